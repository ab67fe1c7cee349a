#pragma once
// The online loader pop-up's logic without its scene: the status texts the online manager sends
// wait in a queue and are shown one per frame once the status label is bound (so a burst shows
// each for a frame and the last stays), the manager's animation messages become animations to
// play or stop, "onlinecancel" marks the task as abandoned (the main menu is then not told
// "startingmp" when the pop-up goes), and Select or an attack button of either pad becomes a
// cancel or a button for the online manager. Main thread only.

#include <cstdint>
#include <deque>
#include <string>

class ZInput;

class OnlineLoaderStatus final {
public:
    // What one message asks of the view.
    struct Reaction {
        bool stopLoading = false;  // stop the running "PlayLoading" (when one runs)
        // Non-null: play this animation of the view.
        const char* play = nullptr;
        // The played animation is the loading one: keep its id.
        bool keepAsLoading = false;
    };
    struct Buttons {
        bool cancel = false;  // Select: the online task is abandoned
        bool attack = false;  // buttons 0-4: handed to the online manager
    };

    // Message ids 0-5 with their text (null for the ids without data).
    Reaction OnMessage(uint32_t id, const std::string* text);
    // One frame: the status text to show now, if the label is bound and one waits.
    bool NextStatus(bool labelBound, std::string* text);
    static Buttons ReadButtons(const ZInput& pad1, const ZInput& pad2);

    // Taken when the pop-up goes: whether the task was abandoned (then cleared).
    bool TakeCancelled();
    size_t Waiting() const { return mQueue.size(); }
    // Whether the busy animation belongs on the pop-up: it opens busy, and the manager's last
    // word decides after that (a pop-up opened only to show an error is told before it appears).
    bool Busy() const { return mBusy; }

private:
    std::deque<std::string> mQueue;
    bool mCancelled = false;
    bool mBusy = true;
};
