/*
 * Draws player input on screen in two ways. InputScrollList compares the newest input with the one
 * from its last call, puts what changed at the front of a history and draws that as a row of
 * arrows and button blocks. InputDisplay keeps no state: it reads the latest inputs again each
 * time and draws the stick's path as a fading trail beside the buttons. Positions are pixels of a
 * 1280 by 720 layout with y down, turned into screen fractions only at the draw calls.
 */
#include "include_Z/Modes/TrainingModeHelper.h"

#include <algorithm>
#include <cmath>

#include "include_Z/Character/ZInputRingBuffer.h"
#include "render/DebugDraw.h"

#include "morvane/poison_clock.h"

const ZInput TrainingModeHelper::BLANK_INPUT(ZInput::kDirNeutral, false);
const Color32BGRA TrainingModeHelper::BUTTON_COLORS[6] = {
    Color32BGRA(226, 194, 42, 255), Color32BGRA(210, 114, 41, 255),
    Color32BGRA(206, 56, 35, 255),  Color32BGRA(121, 189, 199, 255),
    Color32BGRA(97, 127, 181, 255), Color32BGRA(153, 106, 164, 255),
};
const Color32BGRA TrainingModeHelper::COLOR32BGRA_TRANSBLACK(0, 0, 0, 128);
const Color32BGRA TrainingModeHelper::COLOR32BGRA_WHITE(255, 255, 255, 255);
const Color32BGRA TrainingModeHelper::COLOR32BGRA_BLACK(0, 0, 0, 255);

namespace {

constexpr float kScreenW = 1280.0f;
constexpr float kScreenH = 720.0f;
constexpr int kShownButtons = 6;
constexpr float kEntrySpacing = 100.0f;
constexpr float kListBandHeight = 90.0f;

using Point = TrainingModeHelper::Point;

// Layout pixels (y down) to the debug-draw layer's screen fractions (y up).
Vector3 Screen(float x, float y) {
    // The pixel (640, 180) becomes (0.5, 0.75).
    return Vector3{x / kScreenW, (kScreenH - y) / kScreenH, 0.0f};
}

// The stick offset of a direction in pixels, y up (screen terms, right = forward).
Point StickOffset(int dir, float r, float t) {
    // Callers pass t as about 0.707 of r, so diagonals reach as far from the centre as straight
    // directions; neutral gives the centre itself.
    switch (dir) {
        case ZInput::kDirForward:
            return {r, 0.0f};
        case ZInput::kDirDownForward:
            return {t, -t};
        case ZInput::kDirDown:
            return {0.0f, -r};
        case ZInput::kDirDownBack:
            return {-t, -t};
        case ZInput::kDirBack:
            return {-r, 0.0f};
        case ZInput::kDirUpBack:
            return {-t, t};
        case ZInput::kDirUp:
            return {0.0f, r};
        case ZInput::kDirUpForward:
            return {t, t};
        default:
            return {0.0f, 0.0f};
    }
}

// An offset (y up) added to a layout position (y down).
Point Offset(Point at, Point offset) {
    return {at.x + offset.x, at.y - offset.y};
}

void Oct(Point centre, float size, Color32BGRA c) {
    const float h = size * 0.5f;
    DebugDraw::DrawScreenOct(Screen(centre.x + h, centre.y), Screen(centre.x, centre.y + h),
                             Screen(centre.x, centre.y - h), Screen(centre.x - h, centre.y), c);
}

// A quad of `width` pixels from a to b, coloured ca at a and cb at b.
void Stem(Point a, Point b, float width, Color32BGRA ca, Color32BGRA cb) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // Two equal points would divide by zero; the floor keeps the normal finite, and the quad
    // collapses to nothing.
    const float length = std::max(std::sqrt(dx * dx + dy * dy), 1e-6f);
    const float nx = -dy / length * width * 0.5f;
    const float ny = dx / length * width * 0.5f;
    DebugDraw::DrawScreenRect(Screen(a.x + nx, a.y + ny), Screen(b.x + nx, b.y + ny),
                              Screen(a.x - nx, a.y - ny), Screen(b.x - nx, b.y - ny), ca, cb, ca,
                              cb);
}

bool ButtonDown(const ZInput& input, int button) {
    const int state = input.GetButton(button);
    return state == ZInput::kPressed || state == ZInput::kHeld;
}

bool AnyShownButtonDown(const ZInput& input) {
    for (int b = 0; b < kShownButtons; ++b) {
        if (ButtonDown(input, b)) {
            return true;
        }
    }
    return false;
}

// Jab, Strong, Fierce above Short, Fwd, RH, the first column's centre `left` pixels from x.
void ButtonBlock(const ZInput& input, Point at, float left, float scale) {
    const float spacing = 22.0f * scale;
    for (int b = 0; b < kShownButtons; ++b) {
        // b % 3 picks the column and b / 3 the row, with the rows half a spacing above and below
        // at.y: at scale 1, button 4 lands 22 pixels right of the first column and 11 below at.y.
        const bool down = ButtonDown(input, b);
        const Point centre{at.x + left + spacing * static_cast<float>(b % 3),
                           at.y + spacing * (static_cast<float>(b / 3) - 0.5f)};
        Oct(centre, 22.0f * scale,
            down ? TrainingModeHelper::COLOR32BGRA_WHITE : TrainingModeHelper::COLOR32BGRA_BLACK);
        Oct(centre, 16.0f * scale, TrainingModeHelper::GetButtonColor(b, down));
    }
}

void ListEntry(const ZInput& entry, Point at, float scale) {
    const int dir = entry.GetDir();
    // A direction wins over buttons, so an entry holding both shows only its arrow;
    // InputScrollList therefore adds a second entry for the buttons. An entry with neither draws
    // nothing, which is how blank history slots stay empty.
    if (dir >= ZInput::kDirForward && dir <= ZInput::kDirUpForward) {
        const Point tip = Offset(at, StickOffset(dir, 30.0f * scale, 21.21f * scale));
        Oct(at, 24.0f * scale, TrainingModeHelper::COLOR32BGRA_TRANSBLACK);
        Stem(at, tip, 6.0f * scale, Color32BGRA(255, 255, 0, 255), Color32BGRA(255, 127, 0, 127));
        Oct(tip, 24.0f * scale, TrainingModeHelper::COLOR32BGRA_BLACK);
        Oct(tip, 18.0f * scale, TrainingModeHelper::COLOR32BGRA_WHITE);
    } else if (AnyShownButtonDown(entry)) {
        ButtonBlock(entry, at, -18.0f * scale, scale);
    }
}

}  // namespace

TrainingModeHelper::TrainingModeHelper() : mLastInput(BLANK_INPUT) {
    ClearInputs();
}

void TrainingModeHelper::SetStickPosition(int x, int y, float scale) {
    mStickPosition = {static_cast<float>(x), static_cast<float>(y)};
    mStickScale = scale;
}

void TrainingModeHelper::SetListPosition(int x, int y) {
    mListPosition = {static_cast<float>(x), static_cast<float>(y)};
}

void TrainingModeHelper::ClearInputs() {
    while (!mHistory.empty()) {
        mHistory.pop_back();
    }
    for (int i = 0; i < kHistoryLength; ++i) {
        mHistory.push_back(BLANK_INPUT);
    }
    mListUsed = false;
    // With a blank last input, a direction or shown button still held at the next InputScrollList
    // call is listed as new.
    mLastInput = BLANK_INPUT;
}

Color32BGRA TrainingModeHelper::GetButtonColor(int button, bool lit) {
    // The second remainder keeps negative indexes in range: -1 gives 5, and 6 wraps to 0.
    const int index = ((button % kShownButtons) + kShownButtons) % kShownButtons;
    Color32BGRA c = BUTTON_COLORS[index];
    if (!lit) {
        // Alpha is left alone, so an unlit button is darker but just as opaque.
        c.r = static_cast<uint8_t>(c.r / 2);
        c.g = static_cast<uint8_t>(c.g / 2);
        c.b = static_cast<uint8_t>(c.b / 2);
    }
    return c;
}

void TrainingModeHelper::AddEntry(const ZInput& entry) {
    if (mHistory.full()) {
        mHistory.pop_back();
    }
    mHistory.push_front(entry);
}

void TrainingModeHelper::InputScrollList(const ZInputRingBuffer& inputs, bool frameSkipped) {
    mListUsed = true;
    const ZInputValues* newest = inputs.GetNth(0);
    ZInput current(newest != nullptr ? *newest : BLANK_INPUT);
    for (int b = 0; b < kShownButtons; ++b) {
        const int state = current.GetButton(b);
        // Folds the edge states into plain down and up, so that a press on one frame and a hold on
        // the next compare equal and the button is listed once.
        if (state == ZInput::kPressed) {
            current.SetButton(b, ZInput::kHeld);
        } else if (state == ZInput::kReleased) {
            current.SetButton(b, ZInput::kUp);
        }
    }
    // Only what changed since the last frame is listed.
    ZInput change(current);
    // A held direction is reduced to neutral and not listed again; letting go of the stick adds
    // nothing either, because neutral makes no arrow.
    if (change.GetDir() == mLastInput.GetDir()) {
        change.SetDir(ZInput::kDirNeutral);
    }
    for (int b = 0; b < ZInput::kNumButtons; ++b) {
        // A release leaves the button up in the change, so only new presses count: with Down held,
        // pressing button 0 adds one entry without an arrow.
        if (change.GetButton(b) == mLastInput.GetButton(b)) {
            change.SetButton(b, ZInput::kUp);
        }
    }
    const bool neutral = change.GetDir() == ZInput::kDirNeutral;
    const bool buttons = AnyShownButtonDown(change);
    if (!neutral && buttons) {
        // The arrow behind, the buttons newest.
        AddEntry(change);
        ZInput pressed(change);
        pressed.SetDir(ZInput::kDirNeutral);
        AddEntry(pressed);
    } else if (!neutral || buttons) {
        AddEntry(change);
    }
    // The history is updated on skipped frames too, so presses made then still appear at the next
    // draw.
    if (!frameSkipped) {
        DrawList();
    }
    // The whole input is kept, not the change: with the change stored, a held direction would be
    // listed again every second frame.
    mLastInput = current;
}

void TrainingModeHelper::DrawList() const {
    const float top = mListPosition.y - kListBandHeight * 0.5f;
    const float bottom = mListPosition.y + kListBandHeight * 0.5f;
    DebugDraw::DrawScreenRect(
        Rect<float>{0.0f, 1.0f, (kScreenH - bottom) / kScreenH, (kScreenH - top) / kScreenH},
        COLOR32BGRA_TRANSBLACK);
    for (size_t i = 0; i < mHistory.size(); ++i) {
        // The newest entry sits at the list position and older ones step 100 pixels to the left
        // each.
        const Point at{mListPosition.x - kEntrySpacing * static_cast<float>(i), mListPosition.y};
        ListEntry(mHistory[i], at, 1.0f);
    }
}

void TrainingModeHelper::DrawSingleInput(ZInput& input, int x, int y, float scale, bool, int) {
    ListEntry(input, Point{static_cast<float>(x), static_cast<float>(y)}, scale);
}

void TrainingModeHelper::InputDisplay(const ZInputRingBuffer& inputs, bool frameSkipped) {
    std::vector<ZInput> latest;
    latest.reserve(kStickInputs);
    for (int n = 0; n < kStickInputs; ++n) {
        // Null results are skipped, so the list may be shorter than kStickInputs; index 0 is the
        // newest.
        if (const ZInputValues* input = inputs.GetNthNoWrap(n)) {
            latest.emplace_back(*input);
        }
    }
    if (!frameSkipped) {
        VisualizeInputs(latest, static_cast<int>(mStickPosition.x),
                        static_cast<int>(mStickPosition.y), mStickScale);
    }
}

std::vector<TrainingModeHelper::Point> TrainingModeHelper::TrailPoints(
    const std::vector<ZInput>& inputs, int x, int y, float scale) {
    std::vector<Point> points;
    const Point centre{static_cast<float>(x), static_cast<float>(y)};
    const float r = 30.0f * scale;
    const float t = 0.707f * r;
    int previous = -1;
    // Oldest to newest; the newest point ends up first.
    for (size_t i = inputs.size(); i-- > 0;) {
        const int dir = inputs[i].GetDir();
        // Runs of one direction give a single point: newest first, Forward, Forward, Down, Down
        // becomes the two points Forward, Down. The oldest input is taken regardless, so a
        // non-empty list gives at least one point.
        if (i + 1 == inputs.size() || dir != previous) {
            points.insert(points.begin(), Offset(centre, StickOffset(dir, r, t)));
        }
        previous = dir;
    }
    if (points.size() > static_cast<size_t>(kTrailPoints)) {
        points.resize(kTrailPoints);
    }
    return points;
}

void TrainingModeHelper::VisualizeInputs(std::vector<ZInput>& inputs, int x, int y, float scale) {
    // Both trail[0] and inputs[0] are read below and need at least one input.
    if (inputs.empty()) {
        return;
    }
    const Point centre{static_cast<float>(x), static_cast<float>(y)};
    const std::vector<Point> trail = TrailPoints(inputs, x, y, scale);
    Oct(centre, 18.0f * scale, COLOR32BGRA_TRANSBLACK);
    const float n = static_cast<float>(trail.size());
    const auto fade = [&](float i) {
        // Fades from opaque yellow at the newest point towards transparent red: with four points,
        // index 1 gives 255 * 0.75, cut to 191, for both green and alpha.
        const uint8_t v = static_cast<uint8_t>(255.0f * (1.0f - i / n));
        return Color32BGRA(255, v, 0, v);
    };
    for (size_t i = 1; i < trail.size(); ++i) {
        const float fi = static_cast<float>(i);
        const Color32BGRA older = fade(fi);
        Stem(trail[i - 1], trail[i], 6.0f * scale, fade(fi - 1.0f), older);
        if (i + 1 < trail.size()) {
            // The joint to the next segment, in the older colour.
            const float h = 3.0f * scale;
            const Point p = trail[i];
            DebugDraw::DrawScreenRect(Screen(p.x - h, p.y - h), Screen(p.x + h, p.y - h),
                                      Screen(p.x - h, p.y + h), Screen(p.x + h, p.y + h), older);
        }
    }
    // Drawn after the stems so that the knob covers the trail's newest end.
    Oct(trail[0], 24.0f * scale, COLOR32BGRA_BLACK);
    Oct(trail[0], 18.0f * scale, COLOR32BGRA_WHITE);
    // Buttons come from the newest input only, their first column 85 pixels right of the stick's
    // centre at scale 1.
    ButtonBlock(inputs[0], centre, 85.0f * scale, scale);
}
