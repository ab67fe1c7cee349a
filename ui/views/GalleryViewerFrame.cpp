/*
 * Computes the size and place of a picture in the viewer and finds its neighbours in the list.
 * Open must run first, since Zoom measures against the fitted size it records and Pan limits
 * movement by the current size. Despite its name, mCenter holds the picture's upper left corner.
 */
#include "ui/views/GalleryViewerFrame.h"

#include <algorithm>

void GalleryViewerFrame::Open(float w, float h) {
    // Taken from the pixel size, so it must come before the fitting below changes w and h.
    mMaxZoom = (h >= 3000.0f || w >= 3000.0f) ? 4.0f : 3.0f;
    if (h > kMaxHeight) {
        w *= kMaxHeight / h;
        h = kMaxHeight;
    }
    // Tested after the height, on the reduced width: 4000 x 2000 becomes 1270 x 635, then 1128.9 x
    // 564.45. Smaller pictures are not enlarged.
    if (w > kMaxWidth) {
        h *= kMaxWidth / w;
        w = kMaxWidth;
    }
    mSize = mBaseSize = Pair{w, h};
    mCenter = Pair{kFocusX - w / 2.0f, kFocusY - h / 2.0f};
}

void GalleryViewerFrame::Pan(int d) {
    if (d == 3 || d == 4 || d == 5) {
        mCenter.x = std::min(mCenter.x + kPanStep, kFocusX);
    }
    if (d == 0 || d == 1 || d == 7) {
        // The picture moves against the held direction, and stops when its right edge reaches the
        // focus point.
        mCenter.x = std::max(mCenter.x - kPanStep, kFocusX - mSize.x);
    }
    if (d == 5 || d == 6 || d == 7) {
        mCenter.y = std::min(mCenter.y + kPanStep, kFocusY);
    }
    if (d == 1 || d == 2 || d == 3) {
        mCenter.y = std::max(mCenter.y - kPanStep, kFocusY - mSize.y);
    }
}

void GalleryViewerFrame::Zoom(bool in) {
    const float factor = in ? 1.025f : 0.975f;
    const float w = mSize.x * factor;
    if (mBaseSize.x <= 0.0f) {
        return;
    }
    const float ratio = w / mBaseSize.x;
    // Tests the size the step would give, so a step that would reach the limit is refused whole.
    if (in ? ratio >= mMaxZoom : ratio <= 0.8f) {
        return;
    }
    const float h = mSize.y * factor;
    // Keeps the picture's middle where it was.
    mCenter.x -= (w - mSize.x) / 2.0f;
    mCenter.y -= (h - mSize.y) / 2.0f;
    mSize = Pair{w, h};
}

int GalleryViewerFrame::FindPicture(const std::vector<AssetInfo>& list, int current, bool forward) {
    const int n = static_cast<int>(list.size());
    for (int j = forward ? current + 1 : current - 1; forward ? j < n : j >= 0;
         j += forward ? 1 : -1) {
        if (!list[j].mLocked && list[j].mType == AssetInfo::kTypePicture) {
            return j;
        }
    }
    return -1;
}
