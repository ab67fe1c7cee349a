#pragma once
// The main menu's top level without its scene: the carousel of entries (a list rotated as the
// player scrolls, whose entry 4 is the active one), the animations a scroll, an accept or a reset
// plays on the menu's view, and the per-frame reading of the top-level input. The screen handler
// plays what the plans name and reports the animation events back. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class MainMenuCarousel final {
public:
    static constexpr int kActiveSlot = 4;
    static constexpr int kMaxEntries = 10;

    struct MenuItem {
        std::string label;
        std::string description;
        std::string header;  // texture shown while the entry is active
        std::string action;
        bool enabled = true;
    };

    // Animation handles of the carousel; the handler keeps one instance id per handle.
    enum class Handle { kReset, kScrollReset, kFilmUp, kFilmDown, kEdge, kFar, kCentre, kSwap };
    struct AnimCommand {
        enum class Op { kStop, kPlay, kResetLabels } op;
        Handle handle;
        std::string name;  // kPlay: the animation (played on the menu's view)
    };

    // One frame of top-level input, as the menu input reader gives it.
    struct Input {
        bool anyHeld = false;  // any input held on player 1's device
        bool accept = false;
        int vertical = 0;  // +1 up, -1 down
        int horizontal = 0;
    };
    enum class Command { kNone, kScrollUp, kScrollDown, kAccept };

    // The eight entries, or six in the beta build (no achievements, no leaderboards).
    explicit MainMenuCarousel(bool betaBuild);

    const std::vector<MenuItem>& Entries() const { return mEntries; }
    const MenuItem& Active() const { return mEntries[kActiveSlot]; }
    // Sub-screen file of an action word; "" when it opens none.
    static std::string SubscreenFile(const std::string& action);

    // Left moves entry 0 to the end; right moves the last entry to the front.
    void Shift(bool left);
    // Rotates left until the active entry runs `action`, at most one full turn; false (and back
    // where it started) when no entry does.
    bool SetTo(const std::string& action);

    // What a scroll (+1 up, -1 down) or an accept (0) plays now, given the carousel's state; the
    // scroll state changes with it.
    std::vector<AnimCommand> Scroll(int direction);
    // Every slot back at rest: "Menu<N>" (or "Menu<N>Locked") and the title reset.
    std::vector<std::string> RestAnimations() const;
    // The texts of the slot labels "MenuItem0".."MenuItem<n+1>" ("" when hidden, " " past the
    // entries).
    std::vector<std::string> SlotLabels(bool showText) const;

    // Top-level input of one frame; call only in the top-level mode.
    Command ReadInput(const Input& input, bool inputLocked);

    // Animation state, set by the handler's animation events.
    void SetIntroPlaying(bool playing) { mIntroPlaying = playing; }
    bool IntroPlaying() const { return mIntroPlaying; }
    void SetScrollPlaying(bool playing) { mScrollPlaying = playing; }
    bool ScrollPlaying() const { return mScrollPlaying; }
    // Input state the handler sets on (re)activation.
    void WaitForRelease() { mWaitForRelease = true; }
    void SetDirectionHeld(bool held) { mDirectionHeld = held; }
    bool DirectionHeld() const { return mDirectionHeld; }
    void SetMainInputLocked(bool locked) { mMainInputLocked = locked; }
    bool MainInputLocked() const { return mMainInputLocked; }
    // Film handles still running when an accept interrupts a scroll; the handler says which
    // are live.
    void SetFilmRunning(bool up, bool down) {
        mFilmUpRunning = up;
        mFilmDownRunning = down;
    }

private:
    static char Variant(const MenuItem& item) { return item.enabled ? 'U' : 'L'; }

    std::vector<MenuItem> mEntries;
    bool mIntroPlaying = false;
    bool mScrollPlaying = false;
    bool mWaitForRelease = true;
    bool mDirectionHeld = false;
    bool mMainInputLocked = false;
    bool mFilmUpRunning = false;
    bool mFilmDownRunning = false;
};
