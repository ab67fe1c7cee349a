#pragma once
// The leaderboard screen's logic without a UI: starts the leaderboard manager when the loader has
// appeared, runs the requests the display menu sends (global, friends, around the player), reads
// the downloaded page a row at a time into display rows, and shuts the online side down before
// the screen closes (at least kErrorFrames after an error banner). Every call fills a
// ScoreboardOutput with what the screen should show or do; the screen applies it. The names of
// players not met before are asked of the platform family.

#include <optional>
#include <string>

#include "ui/views/UIListEntries.h"
#include "ui/views/manager/ScoreboardOnline.h"
#include "ui/views/manager/UIMessage.h"

class PlatformQueries;
class ScoreboardManager_STEAM;

struct ScoreboardOutput {
    std::optional<std::string> banner;  // staying banner text; empty hides it
    std::optional<std::string> label;   // the loader's status line
    bool playLoading = false;
    bool hideLoading = false;
    bool openDisplay = false;
    std::optional<UIListEntries> rows;  // for the display menu
    bool close = false;
};

class ScoreboardSession final {
public:
    enum State { STATE_NOT_STARTED = 0, STATE_IDLE = 1, STATE_RETRIEVING = 2 };
    enum Type { TYPE_FRIENDS = 0, TYPE_GLOBAL = 2, TYPE_AROUND_ME = 4 };
    static constexpr int kErrorFrames = 300;
    static constexpr int kFriendsLength = 100;
    // Frames (10 s of play) a page waits for the names of players not met before.
    static constexpr int kNameWaitFrames = 600;

    // `boards` and `platform` outlive the session.
    ScoreboardSession(ScoreboardManager_STEAM* boards, ScoreboardOnline online,
                      PlatformQueries& platform);

    // The loader's activation has ended: connect and open the display menu.
    void Activated(ScoreboardOutput* out);
    void Request(const UIScoreboardRequest& request, ScoreboardOutput* out);
    // Once a frame; `busy` while the loader's activation still plays.
    void Update(bool busy, ScoreboardOutput* out);
    // The display menu closed.
    void Exit(ScoreboardOutput* out);

    State GetState() const { return mState; }
    bool ShuttingDown() const { return mShuttingDown; }
    // No connection at the start: no list opened, so the loader itself is left with Back.
    bool ConnectionFailed() const { return mConnectionFailed; }

private:
    void ReadPage(ScoreboardOutput* out);
    void StopLoading(ScoreboardOutput* out);

    ScoreboardManager_STEAM* mBoards;
    ScoreboardOnline mOnline;
    PlatformQueries& mPlatform;
    State mState = STATE_NOT_STARTED;
    UIListEntries mList;
    bool mLoading = false;
    int mCursor = 0;
    int mLength = 0;
    int mRequestType = 0;
    int mRequestMode = 0;
    bool mShuttingDown = false;
    bool mConnectionFailed = false;
    int mNameWaitFrames = 0;
    bool mErrorShown = false;
    int mShutdownTimer = -1;
};
