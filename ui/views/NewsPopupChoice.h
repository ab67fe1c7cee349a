#pragma once
// The news pop-up's input, without any UI: the Yes/No choice of an item with a link (No selected
// at first; left or right toggles once per press), Ok alone for an item without one, paging
// through the items (once per press, wrapping), and back. Input waits while one of the pop-up's
// animations runs. Main thread only.

#include <string>

class NewsPopupChoice final {
public:
    struct Frame {
        bool accept = false;
        bool back = false;
        int horizontal = 0;
        int page = 0;  // +1 next item, -1 previous
    };
    struct Result {
        bool close = false;
        bool toggled = false;   // the selection changed: show Yes() / No
        bool openLink = false;  // open Link()
        bool paged = false;     // Index() changed: leave the shown item
    };

    // Shows item `index` of `count`, whose link is `link` ("" for none), with No selected.
    void Show(int count, int index, const std::string& link);
    Result Input(const Frame& frame, bool animating);

    int Index() const { return mIndex; }
    bool Yes() const { return mYesSelected; }
    bool HasLink() const { return !mLink.empty(); }
    const std::string& Link() const { return mLink; }

private:
    int mCount = 0;
    int mIndex = 0;
    std::string mLink;
    bool mYesSelected = false;
    bool mHorizontalReleased = false;
    bool mPageReleased = false;
};
