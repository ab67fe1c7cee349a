#pragma once
// The replay chooser: player 1 steps through the numbered replays (left/right one, up/down 25,
// held directions repeat after 25 frames every 7, by 4 after 120), sees each one's teams and
// player names from its side file, and confirms one to load. Moves step over numbers whose
// replay is gone. The selection is negative while a
// number is only shown and positive once the player asked to load it. A load that fails is
// reported and not tried again until the player confirms again. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

class ReplayChooser final {
public:
    static constexpr int kRepeatDelayFrames = 25;
    static constexpr int kRepeatPeriodFrames = 7;
    static constexpr int kFastRepeatFrames = 120;
    static constexpr int kRowStep = 25;

    // Answers about the replay folder: whether replay `number` exists, and its side file's text
    // (false when there is none).
    struct Files {
        std::function<bool(int number)> replayExists;
        std::function<bool(int number, std::string* text)> readSideFile;
    };

    struct Frame {
        int32_t dir = 8;  // ZInput direction code of player 1
        bool acceptDown = false;
        bool cancelDown = false;
    };

    enum class Action {
        kNone,
        kLeave,  // cancel: back to the mode menu
        kLoad,   // load replay Selection(); answer with LoadSucceeded or LoadFailed
    };

    // `nextNumber` is the number the next saved replay would get (one past the last).
    Action Update(const Frame& frame, int nextNumber, const Files& files);
    void LoadSucceeded();
    void LoadFailed();
    // The next entry asks at once to load replay `number` (the match just played), without the
    // numbered prompt; a failed load then shows its error and the chooser as usual.
    void LoadOnEntry(int number) { mLoadOnEntry = number; }

    int Selection() const { return mSelection; }
    const std::string& Display() const { return mDisplay; }
    const std::string& P1Name() const { return mP1Name; }
    const std::string& P2Name() const { return mP2Name; }
    // The global overlay's text for this frame.
    std::string OverlayText() const;

private:
    void Enter();
    int StepFromDirection(int32_t dir);
    void Move(int steps, int nextNumber, const Files& files);
    void ReadDisplay(int number, const Files& files);

    int mSelection = -1;
    int mFramesInMode = 0;
    bool mDirectionHeld = false;
    bool mAcceptWasDown = false;
    bool mFirstFrameWantLoadFile = false;
    int32_t mLastDir = 8;
    int mDirHeldFrames = 0;
    bool mLoadPending = false;
    bool mLoadFailed = false;
    int mLoadOnEntry = 0;
    std::string mDisplay;
    std::string mP1Name;
    std::string mP2Name;
};
