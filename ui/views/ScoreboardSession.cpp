/*
 * Runs a visit to the leaderboard as a small state machine driven once a frame. Activated
 * connects, Request starts a download and enters STATE_RETRIEVING, and Update then calls ReadPage
 * until the page has been read. Rows gather in mList, with mCursor as the next row to read, and
 * are handed to the screen together when the reading ends. Exit or a failed result sets
 * mShuttingDown; from then on Update waits for the online side and finally asks the screen to
 * close.
 */
#include "ui/views/ScoreboardSession.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "system/Network/ScoreboardManager_STEAM.h"
#include "system/ZOutput.h"
#include "ui/views/manager/PlatformQueries.h"

namespace {
constexpr int kWinsBoard = ScoreboardManager_STEAM::LEADERBOARD_WINS;
constexpr int kFullPage = ScoreboardManager_STEAM::kMaxEntries;
}  // namespace

ScoreboardSession::ScoreboardSession(ScoreboardManager_STEAM* boards, ScoreboardOnline online,
                                     PlatformQueries& platform)
    : mBoards(boards), mOnline(std::move(online)), mPlatform(platform) {}

void ScoreboardSession::StopLoading(ScoreboardOutput* out) {
    mLoading = false;
    out->playLoading = false;
    out->hideLoading = true;
}

void ScoreboardSession::Activated(ScoreboardOutput* out) {
    mLoading = true;
    out->playLoading = true;
    // The state leaves STATE_NOT_STARTED with the first request, so a later activation shows the
    // loader again without connecting twice.
    if (mState != STATE_NOT_STARTED) {
        return;
    }
    // On failure mState stays STATE_NOT_STARTED, so Exit closes the screen at once instead of
    // shutting the online side down.
    if (mBoards->InitializeConnection() != 0) {
        out->label = "Error Initializing Connection";
        mLoading = false;
        mConnectionFailed = true;
        return;
    }
    mBoards->InitializeScoreboard();
    if (mOnline.takeOver) {
        mOnline.takeOver();
    }
    mBoards->SetShutdownRequest(false);
    out->openDisplay = true;
    mCursor = 0;
}

void ScoreboardSession::Request(const UIScoreboardRequest& request, ScoreboardOutput* out) {
    ZOutputFunc("UIScoreboardHandler PassMsg: INSIDE UIMSG_SCOREBOARDREQUEST \n");
    mState = STATE_RETRIEVING;
    mRequestType = request.filter;
    mRequestMode = request.kind;
    // Rows past a full page cannot be read: the manager keeps one page.
    mLength = std::max(0, std::min(request.rows, kFullPage));
    out->banner = "Please Wait... Retrieving Leaderboard";
    // A request made while another page is half read drops the rows of that page. List and cursor
    // restart together, because during a retrieval mCursor equals the number of rows in the list.
    mList.entries.clear();
    mCursor = 0;
    mNameWaitFrames = 0;
    // The clamp has to come before the cast: a firstRank of -5 becomes 1, where the cast alone
    // would make it a huge unsigned number.
    const unsigned start = static_cast<unsigned>(std::max(1, request.firstRank));
    int result = 0;
    const char* failed = nullptr;
    switch (request.filter) {
        case TYPE_GLOBAL:
            ZOutputFunc("UIScoreboardHandler OnAnimationEnded: requesting scoreboard \n");
            result = mBoards->RequestScoreboard(start, static_cast<unsigned>(mLength), kWinsBoard);
            failed = "UIScoreboardHandler OnAnimationEnded: requesting scoreboard result NOT OK\n";
            break;
        case TYPE_AROUND_ME:
            ZOutputFunc("UIScoreboardHandler OnAnimationEnded: requesting ME scoreboard \n");
            result =
                mBoards->RequestMeScoreboard(start, static_cast<unsigned>(mLength), kWinsBoard);
            failed =
                "UIScoreboardHandler OnAnimationEnded: requesting ME scoreboard result NOT OK\n";
            break;
        case TYPE_FRIENDS:
            ZOutputFunc("UIScoreboardHandler OnAnimationEnded: requesting scoreboard \n");
            // The friends download asks for a fixed length whatever the request says, but mLength
            // still limits what ReadPage takes: for 20 rows, 100 are asked for and at most 20 are
            // listed.
            result = mBoards->RequestFriendScoreboard(start, kFriendsLength, kWinsBoard);
            failed =
                "UIScoreboardHandler OnAnimationEnded: requesting friend scoreboard result "
                "NOT OK\n";
            break;
        default:
            return;
    }
    if (result != 0) {
        out->label = "Error Requesting Scoreboard";
        StopLoading(out);
        // The list above the loader hides its label: the banner says why no rows come.
        out->banner = "LB_UNREACHABLE";
        // The list waits, locked, for rows: an empty page lets the player leave it.
        out->rows = mList;
        ZOutputFunc("%s", failed);
    }
}

void ScoreboardSession::Update(bool busy, ScoreboardOutput* out) {
    // Comes before the shutdown branch so that the manager is still updated while the session
    // waits to close.
    const int result = mBoards->Update();
    if (mShuttingDown) {
        const bool onlineBusy = mOnline.shuttingDown && mOnline.shuttingDown();
        // The timer is -1 unless an error banner set it. From 300 it drops by one a frame and
        // reaches 0 on the 300th, when the session may close if the online side is done. If not,
        // later frames find 0 and wait for the online side alone.
        if (mShutdownTimer > 0) {
            --mShutdownTimer;
            if (mShutdownTimer % 30 == 0) {
                ZOutputFunc("Scoreboard Timer: %d\n", mShutdownTimer);
            }
            if (onlineBusy || mShutdownTimer > 0) {
                return;
            }
        } else if (onlineBusy) {
            return;
        }
        // A countdown has run, so its error banner is taken down before closing. Without a
        // countdown the timer is -1 and this is skipped.
        if (mShutdownTimer != -1) {
            ZOutputFunc("Cleaning up shutdowntimer\n");
            mShutdownTimer = -1;
            out->banner = "";
        }
        ZOutputFunc(
            "ScoreboardHandler heard that NetworkManager is done shutting down, so it is "
            "shutting down too\n");
        mShuttingDown = false;
        mBoards->SetShutdownRequest(false);
        out->close = true;
        return;
    }
    // Results 0 and 1 let the retrieval go on; any other ends it. Result 3 also starts the
    // shutdown, but once per session, as mErrorShown is not reset.
    if (result != 0 && result != 1 && mState == STATE_RETRIEVING) {
        mState = STATE_IDLE;
        StopLoading(out);
        // No rows will come for the locked list: it gets what was read (nothing).
        out->rows = mList;
        if (result == 3) {
            ZOutputFunc("Got a failed Result\n");
            if (!mErrorShown) {
                mShutdownTimer = kErrorFrames;
                const std::string error = mOnline.errorText ? mOnline.errorText() : std::string();
                ZOutputFunc("NetworkMan has an error msg of %s\n", error.c_str());
                out->banner = error;
                if (mOnline.requestShutdown) {
                    mOnline.requestShutdown();
                }
                mShuttingDown = true;
                mErrorShown = true;
            }
        }
    }
    // While the loader is busy the state stays STATE_RETRIEVING, so a page that has already
    // arrived is read on the first frame after. A failure handled above has set STATE_IDLE and is
    // not read.
    if (!busy && mState == STATE_RETRIEVING) {
        ReadPage(out);
    }
}

void ScoreboardSession::ReadPage(ScoreboardOutput* out) {
    std::string name;
    std::string score;
    std::string rank;
    uint64_t user = 0;
    bool local = false;
    // All calls write to the same locals, so the values of a row must be copied out before the
    // next call.
    auto entryAt = [&](int index) {
        return mBoards->GetScoreboardEntry(static_cast<unsigned>(index), &name, &score, &rank,
                                           &user, &local, nullptr, nullptr);
    };
    // Looks at the next unread row before the loader is touched: row 0 on a new page, a later one
    // if an earlier pass stopped to wait. While the answer is WAITING nothing changes and the next
    // frame asks again.
    const int first = entryAt(mCursor);
    if (first == NetworkCommon::NETWORK_RESULT_WAITING) {
        return;
    }
    if (first == ScoreboardManager_STEAM::NETWORK_RESULT_NO_ENTRY) {
        out->rows = mList;
        if (mRequestType == TYPE_GLOBAL || mRequestType == TYPE_AROUND_ME) {
            out->banner = "NoScore";
        } else if (mRequestType == TYPE_FRIENDS) {
            out->banner = mRequestMode == 5 ? "NoScore" : "NoFriends";
        }
        mState = STATE_IDLE;
        return;
    }
    if (first != NetworkCommon::NETWORK_RESULT_OK) {
        return;
    }
    // Set to idle in advance; the two waits inside the loop put STATE_RETRIEVING back so that
    // Update calls again.
    mState = STATE_IDLE;
    StopLoading(out);
    while (mCursor < mLength) {
        const int result = entryAt(mCursor);
        // The rows read so far stay in mList and mCursor stays on this row: after a wait at row 7
        // the next pass goes on with 7 and does not add rows 0 to 6 twice. The loader stopped
        // above is shown again.
        if (result == NetworkCommon::NETWORK_RESULT_WAITING) {
            mState = STATE_RETRIEVING;
            out->label = "Please Wait... Retrieving Scores";
            out->hideLoading = false;
            out->playLoading = true;
            mLoading = true;
            return;
        }
        if (result == ScoreboardManager_STEAM::NETWORK_RESULT_NO_ENTRY) {
            break;
        }
        // A player met for the first time has no name yet: it is asked for, and the row waits
        // for it a while (a name that never comes leaves the row without one).
        if (name.empty() && mNameWaitFrames < kNameWaitFrames &&
            mPlatform.UserInfoPending(user, true)) {
            // The count covers the whole page, not one row: if one name takes 400 frames, the
            // remaining rows share the other 200, and after that rows are added without a name.
            ++mNameWaitFrames;
            mState = STATE_RETRIEVING;
            return;
        }
        UIListEntry entry;
        entry.name = name;
        entry.userId = user;
        entry.rank = static_cast<int32_t>(std::strtol(rank.c_str(), nullptr, 10));
        const int count = mBoards->GetNumEntries();
        // A count equal to a full page cannot tell whether the board goes on, so it is passed on
        // as one more than the page holds; a shorter page keeps its own count.
        entry.entryCount = count == kFullPage ? kFullPage + 1 : count;
        entry.isLocalUser = local;
        entry.columns = {rank, score};
        mList.entries.push_back(std::move(entry));
        ++mCursor;
    }
    out->rows = mList;
    out->banner = "";
    mCursor = 0;
    mNameWaitFrames = 0;
}

void ScoreboardSession::Exit(ScoreboardOutput* out) {
    // Once a request has been made the screen is not closed here: Update does it when the online
    // side is no longer busy, and after any error countdown still running.
    if (mState != STATE_NOT_STARTED) {
        out->label = "SHUTTING_DOWN";
        if (mOnline.requestShutdown) {
            mOnline.requestShutdown();
        }
        mShuttingDown = true;
        out->banner = "";
        ZOutputFunc(
            "UIScoreboardHandler PASS MSG: STATE_NOT_STARTED!= _curState ------ Shutting "
            "down\n");
        return;
    }
    out->close = true;
    ZOutputFunc("UIScoreboardHandler PASS MSG: ELSE ------ Shutting down\n");
}
