/*
 * Builds lists of coloured rectangles for two training displays without drawing anything.
 * HitstunBarBoxes works in screen pixels around a character, FrameHistoryBoxes in fractions of the
 * 1280 x 720 layout. In both, boxes meant to lie on top come later in the list, so that order has
 * to be kept.
 */
#include "include_Z/Scene/TrainingOverlays.h"

#include <algorithm>

#include "morvane/poison_clock.h"

namespace {

// The strip and the bar are laid out on the 1280 x 720 screen.
constexpr float kScreenW = 1280.0f;
constexpr float kScreenH = 720.0f;
constexpr int kMaxHitstunShown = 100;
constexpr int kSegmentsPerRow = 20;
constexpr int kHistoryColumns = 212;

}  // namespace

std::vector<TrainingOverlays::ScreenBox> TrainingOverlays::HitstunBarBoxes(float sx, float sy,
                                                                           int hitstun,
                                                                           bool facingRight) {
    std::vector<ScreenBox> boxes;
    const int total = std::min(hitstun, kMaxHitstunShown);
    // Each pass handles what the rows before it left over: 47 gives rows of 20, 20 and 7. Zero or
    // negative hitstun gives no boxes.
    for (int row = 0; total - kSegmentsPerRow * row > 0; ++row) {
        const int left = total - kSegmentsPerRow * row;
        const int n = std::min(left, kSegmentsPerRow);
        Color32BGRA c;
        if (left >= kSegmentsPerRow) {
            c = Color32BGRA::FromArgb(0xff00ffff);
        } else if (left > 10) {
            c = Color32BGRA::FromArgb(0xff00ff00);
        } else {
            // Tests the total, not this row's remainder, so red appears only when the whole bar is
            // down to 5 or less. The last row of 47 has 7 segments and is orange.
            c = total > 5 ? Color32BGRA::FromArgb(0xffff9600) : Color32BGRA::FromArgb(0xffff0000);
        }
        const float dy = 11.0f * row;
        // The backing reaches one pixel past the segments on every side; segments are 14 wide at a
        // pitch of 15.
        boxes.push_back({sx - 101.0f, sx - 100.0f + 15.0f * n, sy - 4.0f + dy, sy + 8.0f + dy,
                         Color32BGRA::FromArgb(0xff000000)});
        for (int k = 0; k < n; ++k) {
            boxes.push_back({sx - 100.0f + 15.0f * k, sx - 86.0f + 15.0f * k, sy - 3.0f + dy,
                             sy + 7.0f + dy, c});
        }
    }
    if (facingRight) {
        for (ScreenBox& b : boxes) {
            // Mirroring swaps the edges, which keeps x0 left of x1: with sx 600, a box from 499 to
            // 515 becomes 685 to 701.
            const float x0 = 2.0f * sx - b.x1;
            b.x1 = 2.0f * sx - b.x0;
            b.x0 = x0;
        }
    }
    return boxes;
}

std::vector<TrainingOverlays::ScreenBox> TrainingOverlays::FrameHistoryBoxes(
    const std::vector<FrameAttributeRecord>& history) {
    std::vector<ScreenBox> boxes;
    const float px = 1.0f / kScreenW;
    boxes.push_back({(1270.0f - 6.0f * kHistoryColumns) * px, 1.0015625f, 0.93333334f, 0.99583334f,
                     Color32BGRA::FromArgb(0xd8000000)});
    float start = 1276.0f;
    // Until the strip is full, a white marker stands at its right end and the columns start 6
    // pixels further left to make room for it.
    if (history.size() < static_cast<size_t>(kHistoryColumns)) {
        boxes.push_back(
            {0.99296874f, 0.996875f, 0.9444444f, 0.98888886f, Color32BGRA::FromArgb(0xffffffff)});
        start = 1270.0f;
    }
    // The oldest record stands rightmost; the strip holds 212 columns.
    const size_t shown = std::min(history.size(), static_cast<size_t>(kHistoryColumns));
    for (size_t j = 0; j < shown; ++j) {
        const FrameAttributeRecord& r = history[j];
        const float i = static_cast<float>(j);
        // Columns are 5 pixels wide with a 1 pixel gap: from 1270, record 0 spans 1265 to 1270 and
        // record 1 spans 1259 to 1264.
        const float x0 = (start - 6.0f * i - 5.0f) * px;
        const float x1 = (start - 6.0f * i) * px;
        boxes.push_back({x0, x1, 0.98194444f, 0.98888886f, r.colours[3]});
        boxes.push_back({x0, x1, 0.9708333f, 0.9777777f, r.colours[2]});
        boxes.push_back({x0, x1, 0.95972216f, 0.9666666f, r.colours[1]});
        // A fifth colour with any alpha becomes an inset in a taller top cell. The black box under
        // it keeps a translucent colour from mixing with colours[0].
        if (r.colours[4].a != 0) {
            boxes.push_back({x0, x1, 0.9472221f, 0.95694435f, r.colours[0]});
            boxes.push_back(
                {x0 + px, x1 - px, 0.95f, 0.9541666f, Color32BGRA::FromArgb(0xff000000)});
            boxes.push_back({x0 + px, x1 - px, 0.95f, 0.9541666f, r.colours[4]});
        } else {
            boxes.push_back({x0, x1, 0.948611f, 0.95555544f, r.colours[0]});
        }
        // Counters 5, 10, 15 and so on get a dashed line of five 3-pixel marks at the column's
        // right edge; 0 is excluded because it would pass the remainder test.
        if (r.counter > 0 && r.counter % 5 == 0) {
            for (int p = 5; p <= 37; p += 8) {
                boxes.push_back({x1 - px, x1, 1.0f - (p + 3) / kScreenH, 1.0f - p / kScreenH,
                                 Color32BGRA::FromArgb(0xbfffffff)});
            }
        }
    }
    return boxes;
}
