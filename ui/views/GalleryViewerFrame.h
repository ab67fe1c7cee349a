#pragma once
// Where the gallery's picture viewer shows its picture, in the viewer view's coordinates (1280 x
// 720, y down): a picture opens fitted into 1128.9 x 635 around the focus point (97.141, 360),
// pans by 5.5 a frame but always keeps the focus point inside it, and zooms by 2.5 % a frame
// between 0.8 and its zoom limit (3, or 4 for a picture of 3000 pixels or more) times its fitted
// width. Also the search for the next or previous openable picture of the grid list. Main thread
// only.

#include <vector>

#include "ui/views/GalleryRecords.h"

class GalleryViewerFrame final {
public:
    static constexpr float kFocusX = 97.141f;
    static constexpr float kFocusY = 360.0f;
    static constexpr float kMaxHeight = 635.0f;
    static constexpr float kMaxWidth = 1128.9f;
    static constexpr float kPanStep = 5.5f;

    struct Pair {
        float x = 0.0f;
        float y = 0.0f;
    };

    // Fits a picture of w x h pixels and places it on the focus point.
    void Open(float w, float h);
    // Pans for a held direction (0 right .. 7 up-right, screen terms); 8 does nothing.
    void Pan(int direction);
    // Zooms in (true) or out one step when the limits allow it.
    void Zoom(bool in);

    // The first unlocked picture after (`forward`) or before `current` in `list`; -1 when none.
    static int FindPicture(const std::vector<AssetInfo>& list, int current, bool forward);

    Pair mSize;
    Pair mCenter;
    Pair mBaseSize;
    float mMaxZoom = 0.0f;
};
