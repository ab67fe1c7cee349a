// The rollback glue driven through its events and through a sync-test session standing in for a
// peer-to-peer one, with a fake frame clock and a scene, without a window.

#include "system/GameStateGGPO.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Libraries/ggpo/src/source/ggpo.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Scene/Scene.h"
#include "system/BufferedWriter.h"
#include "system/FramePacing.h"
#include "system/FrameSyncTimer.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/InputManager.h"
#include "tests/common/AllocationCounter.h"
#include "tests/common/TempDir.h"
#include "tests/system/FakeFrameClock.h"
#include "tests/system/SyncTestSession.h"
#include "ui/views/manager/RemoteCharSelect2.h"
#include "ui/views/manager/UIHandler.h"
#include "ui/views/manager/UIViewTable.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

// The overlay "Global": counts its updates (the draw-only frames update only it).
class CountingOverlay final : public UIHandler {
public:
    // The counter is borrowed, not owned, so whatever it points to has to outlive the overlay. The
    // fixture keeps it as a member and tears the views down in TearDown, before its members go.
    CountingOverlay(const UIScreenContext& context, int* updates)
        : UIHandler(context, nullptr), mUpdates(updates) {
        mName = "Global";
    }
    // Counts the call and leaves the input untouched, so it makes no difference whether an input
    // comes with the update.
    void Update(ZInput*) override { ++*mUpdates; }
    void PassMsg(UIMessage) override {}

private:
    int* mUpdates;
};

// The banner the overlay shows once the queued requests are handed over ("" while hidden), and
// its countdown.
std::string ShownBanner(VantorelleUI* ui, uint32_t* frames = nullptr) {
    // The loop ends only when the queue is empty, so it relies on UpdateStayBanner taking requests
    // off it. Draining first means that a later request, such as one hiding the banner, has
    // already taken effect when the state is read.
    while (ui->NumQueuedOverlayRequests() > 0) {
        ui->UpdateStayBanner();
    }
    // The countdown is copied out whether or not a banner is active, so it means something only
    // alongside a non-empty text.
    if (frames != nullptr) {
        *frames = ui->GetTimerState().value;
    }
    return ui->IsBannerActive() ? ui->GetBannerState().text : std::string();
}

// GameState and theRCS2 are global and would carry values from one test into the next, so the
// fixture puts known values in before and after each test. It owns the scene, input manager and
// timer, and GameState only borrows them through raw pointers.
class GGPOGlueTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        GameState::pScene = mScene.get();
        GameState::pInput = mInput.get();
        GameState::_pFrameSyncTimer = mTimer.get();
        GameState::ResetPacing();
        // AddView is given nothing but a name, so the row has to be registered and the table
        // handed to the scene before "Global" is asked for. The factory captures the fixture,
        // which ties every overlay it makes to this fixture's counter.
        mViews.Register("Global",
                        UIViewTable::Row{[this](const UIScreenContext& context, Dodov::View*) {
                                             return std::make_unique<CountingOverlay>(
                                                 context, &mOverlayUpdates);
                                         },
                                         false, false});
        mScene->mUI.SetViewTable(&mViews);
        mScene->mUI.AddView("Global");
    }
    void TearDown() override {
        // This runs first, while the scene is still reachable and before Reset overwrites the
        // session bookkeeping. Tests may therefore end with a session open, as the allocation test
        // does.
        GameState::DeInitGGPO();
        mScene->mUI.DeinitViews();
        Reset();
        // The objects behind these pointers die with the fixture right after TearDown, so the
        // pointers are cleared to keep them from dangling between tests.
        GameState::pScene = nullptr;
        GameState::pInput = nullptr;
        GameState::_pFrameSyncTimer = nullptr;
    }

    // Restores the bookkeeping but does not touch GameState::ggpo or inputBufSize. An open session
    // must be closed through DeInitGGPO, because Reset alone would leave it running under a state
    // that says otherwise.
    static void Reset() {
        GameState::gghelp = GameState::GGPOHelper();
        GameState::ClearGGPOLogMessages();
        // The same value DeInitGGPO leaves behind, so a fresh fixture looks like one whose session
        // has been closed.
        GameState::GGPOState = 1;
        GameState::bGGPODisconnect = false;
        GameState::bGGPODoShutdown = false;
        GameState::ggpoPreFightDiscoCounter = 0;
        // Counted in frames: at 60 a second, 3600 frames are one minute. The pre-fight test lowers
        // it to 5 to reach the end of the wait quickly.
        GameState::ggpoPreFightDiscoCounterMax = 3600;
        GameState::accumulatedExtraFramesAheadForGGPO = 0;
        GameState::ggpoLastRollbackStart = -1;
        GameState::ggpoLastRollbackSoundFrameNum = -1;
        // -1 stands for no rollback measured yet and must not be added to as if it were a time:
        // the rollback test expects 3 after a first 3.5 ms, not 2.
        GameState::ggpoLastRollbackTimeMS = -1;
        GameState::bSubtractGGPOTimeSyncAmountForFrameskip = true;
        GameState::fAccumulatedDT = 0.0f;
        theRCS2 = RemoteCharSelect2();
    }

    // An online fight in its running state.
    void StartOnlineFight() {
        // Fight type 1 is what makes the fight count as online; the offline replay test sets it
        // back to 0. Log lines are kept only with this type and a scene in a fight state, so the
        // log tests call this first.
        mScene->mFightType = 1;
        mScene->mSceneState = 4;
        mScene->mFight.mMatchState = 7;
    }

    // Two counted players: the local one ready, the remote one connecting.
    void TwoPlayersWaiting() {
        // Handles and table indices coincide here, so an event for handle 1 lands on players[1].
        // The 100 and the 0 in fourth place are the synchronising progress: finished for the local
        // side, not begun for the remote one.
        GameState::gghelp.numPlayers = 2;
        GameState::gghelp.players[0] = {0, 0, 0, 100, 0, 0};
        GameState::gghelp.players[1] = {1, 1, 0, 0, 0, 0};
        GameState::gghelp.localPlayerHandle = 0;
        GameState::gghelp.localPlayerIndex = 0;
    }

    // The handle is written through the connected member whatever the code is, which works because
    // the union's other player events also begin with the player handle. The rest is zeroed, so
    // callers fill in counts, timeouts or frames_ahead afterwards. The time-sync value shares
    // storage with the handle, so setting it earlier would lose it.
    static GGPOEvent Event(GGPOEventCode code, intptr_t handle = 0) {
        GGPOEvent event{};
        event.code = code;
        event.u.connected.player = ggpo_handle_from_int(handle);
        return event;
    }
    // Takes the event by value, so the handler works on a copy and the caller can go on using its
    // own. The handler has to return true for every event sent this way, including one with an
    // unknown handle.
    static void Send(GGPOEvent event) { EXPECT_TRUE(GameState::gTESTggpoOnEvent(&event)); }

    // Returns copies of the texts, so the result stays valid when a test clears the log
    // afterwards.
    std::vector<std::string> LogTexts() const {
        std::vector<std::string> texts;
        for (const GameState::LogMessage& message : GameState::GetGGPOLogMessages()) {
            texts.push_back(message.text);
        }
        return texts;
    }

    FakeFrameClock mClock;
    TempDir mNoMappings;
    // Members are destroyed in reverse order, so the table and the update counter, declared ahead
    // of the scene, outlive it and its views.
    UIViewTable mViews;
    int mOverlayUpdates = 0;
    std::unique_ptr<Scene> mScene = std::make_unique<Scene>();
    std::unique_ptr<InputManager> mInput = std::make_unique<InputManager>(
        InputManager::MappingDirs{mNoMappings.path(), mNoMappings.path()});
    std::unique_ptr<FrameSyncTimer> mTimer = std::make_unique<FrameSyncTimer>();
};

// A time-sync event can be paid for in two ways. In a running fight the frames to give up are
// first taken out of the pacing debt and the rest is stored for later frames; otherwise, or when
// the amount is too large, the thread sleeps at once and the debt is dropped.
TEST_F(GGPOGlueTest, TimeSyncIsAbsorbedByThePacingDebtInAFight) {
    struct Case {
        const char* name;
        float debt;
        int framesAhead;
        int sceneState;
        int matchState;
        bool timingFix;
        float expectedDebt;
        int expectedFrames;
        int expectedSleepMs;  // -1: no sleep
    };
    // A frame is 1/60 s. Three frames are 0.05 s, so a debt of 0.06 pays them all and keeps 0.01.
    // A debt of 0.02 is worth 1.2 frames; 1.8 remain, which gives 2. With 14 frames the same 0.06
    // is worth 3.6, and the remaining 10.4 gives 10. Sleeps are the whole milliseconds of the
    // frames: 20 / 60 s is 333 ms and 3 / 60 s is 50 ms.
    const Case cases[] = {
        {"debt covers it", 0.06f, 3, 4, 7, true, 0.01f, 0, -1},
        {"debt covers part", 0.02f, 3, 4, 7, true, 0.0f, 2, -1},
        {"no debt", 0.0f, 3, 4, 7, true, 0.0f, 3, -1},
        {"negative debt", -0.004f, 3, 4, 7, true, -0.004f, 3, -1},
        {"timing fix off", 0.06f, 3, 4, 7, false, 0.06f, 3, -1},
        {"largest absorbed", 0.06f, 14, 4, 5, true, 0.0f, 10, -1},
        {"too large", 0.06f, 20, 4, 7, true, 0.0f, 0, 333},
        {"character select", 0.06f, 3, 2, 0, true, 0.0f, 0, 50},
        {"after the match", 0.06f, 3, 4, 16, true, 0.0f, 0, 50},
    };
    for (const Case& c : cases) {
        // Debt and stored frames would otherwise carry over from the previous case. The fake clock
        // keeps its list of sleeps, which is why each case compares against the count taken
        // beforehand.
        Reset();
        const size_t sleepsBefore = mClock.Sleeps().size();
        mScene->mSceneState = c.sceneState;
        mScene->mFight.mMatchState = c.matchState;
        // With this off the debt must stay as it was and all the frames ahead are stored, as the
        // "timing fix off" row expects.
        GameState::bSubtractGGPOTimeSyncAmountForFrameskip = c.timingFix;
        GameState::fAccumulatedDT = c.debt;
        GGPOEvent event = Event(GGPO_EVENTCODE_TIMESYNC);
        event.u.timesync.frames_ahead = c.framesAhead;
        Send(event);
        EXPECT_NEAR(GameState::fAccumulatedDT, c.expectedDebt, 1e-6) << c.name;
        EXPECT_EQ(GameState::accumulatedExtraFramesAheadForGGPO, c.expectedFrames) << c.name;
        if (c.expectedSleepMs < 0) {
            EXPECT_EQ(mClock.Sleeps().size(), sleepsBefore) << c.name;
        } else {
            // An assertion rather than an expectation, because back() on an empty list would be
            // undefined.
            ASSERT_EQ(mClock.Sleeps().size(), sleepsBefore + 1) << c.name;
            EXPECT_EQ(mClock.Sleeps().back(), c.expectedSleepMs) << c.name;
        }
    }
}

TEST_F(GGPOGlueTest, SynchronisingProgressNeverDividesByZero) {
    TwoPlayersWaiting();
    struct Case {
        int count;
        int total;
        int progress;
    };
    // Progress is a percentage held within 0 to 100: 3 of 5 gives 60, 7 of 5 would be 140 and is
    // capped at 100, and -1 of 5 would be -20 and becomes 0. A total of zero or less gives 0
    // without dividing.
    const Case cases[] = {{3, 5, 60}, {0, 0, 0}, {4, -2, 0}, {7, 5, 100}, {-1, 5, 0}};
    for (const Case& c : cases) {
        GGPOEvent event = Event(GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER, 1);
        event.u.synchronizing.count = c.count;
        event.u.synchronizing.total = c.total;
        Send(event);
        EXPECT_EQ(GameState::gghelp.players[1].progress, c.progress) << c.count << "/" << c.total;
    }
    // A handle nobody has changes nothing.
    GGPOEvent stranger = Event(GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER, 9);
    stranger.u.synchronizing.count = 1;
    stranger.u.synchronizing.total = 1;
    Send(stranger);
    EXPECT_EQ(GameState::gghelp.players[0].progress, 100);
}

// Follows the remote entry's state through a session: 0 while waiting, 1 once connected, 2 when
// running, 4 while interrupted and 2 again after resuming. The events build on each other, so
// their order matters.
TEST_F(GGPOGlueTest, ConnectionEventsDriveTheEntriesAndTheBanner) {
    TwoPlayersWaiting();
    Send(Event(GGPO_EVENTCODE_CONNECTED_TO_PEER, 1));
    EXPECT_EQ(GameState::gghelp.players[1].state, 1);
    // -1 switches the pre-fight wait off; the first connection is enough for that, before
    // synchronising has finished.
    EXPECT_EQ(GameState::ggpoPreFightDiscoCounter, -1);
    Send(Event(GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER, 1));
    EXPECT_EQ(GameState::gghelp.players[1].progress, 100);
    // This event concerns the whole session, so it moves both entries to state 2 although Event
    // fills in handle 0.
    Send(Event(GGPO_EVENTCODE_RUNNING));
    EXPECT_EQ(GameState::gghelp.players[0].state, 2);
    EXPECT_EQ(GameState::gghelp.players[1].state, 2);

    GGPOEvent interrupted = Event(GGPO_EVENTCODE_CONNECTION_INTERRUPTED, 1);
    // The timeout is in milliseconds while the banner counts frames: 4000 ms at 60 frames a second
    // is the 240 expected below.
    interrupted.u.connection_interrupted.disconnect_timeout = 4000;
    Send(interrupted);
    EXPECT_EQ(GameState::gghelp.players[1].state, 4);
    EXPECT_EQ(GameState::gghelp.players[1].disconnectTimeout, 4000);
    uint32_t frames = 0;
    EXPECT_EQ(ShownBanner(&mScene->mUI, &frames), "WAITING_FOR_OPPONENT");
    EXPECT_EQ(frames, 240u);

    // A debt is planted so that the check can tell that resuming clears it. Left in place, time
    // lost during the interruption would count against the frames that follow.
    GameState::fAccumulatedDT = 0.1f;
    Send(Event(GGPO_EVENTCODE_CONNECTION_RESUMED, 1));
    EXPECT_EQ(GameState::gghelp.players[1].state, 2);
    EXPECT_EQ(ShownBanner(&mScene->mUI), "");
    EXPECT_EQ(GameState::fAccumulatedDT, 0.0f);
}

// The same event has two outcomes, depending on whether this machine is spectating. In both the
// entry goes to state 3, but only a spectating machine hangs up. The stored time-sync frames are
// dropped as well, since 4 becomes 0 here.
TEST_F(GGPOGlueTest, SpectatorLeavingAPlayerIsIgnoredButEndsSpectating) {
    TwoPlayersWaiting();
    GameState::accumulatedExtraFramesAheadForGGPO = 4;
    Send(Event(GGPO_EVENTCODE_DISCONNECTED_SPECTATOR, 1));
    EXPECT_FALSE(GameState::bGGPODisconnect);
    EXPECT_FALSE(theRCS2.mHungUp);
    EXPECT_EQ(GameState::gghelp.players[1].state, 3);
    EXPECT_EQ(GameState::accumulatedExtraFramesAheadForGGPO, 0);

    mScene->mNetworkManager.mConnection.spectating = true;
    Send(Event(GGPO_EVENTCODE_DISCONNECTED_SPECTATOR, 1));
    EXPECT_TRUE(GameState::bGGPODisconnect);
    EXPECT_TRUE(theRCS2.mHungUp);
}

TEST_F(GGPOGlueTest, OpponentLeavingHangsUp) {
    TwoPlayersWaiting();
    Send(Event(GGPO_EVENTCODE_DISCONNECTED_REMOTE_PLAYER, 1));
    EXPECT_TRUE(GameState::bGGPODisconnect);
    EXPECT_TRUE(theRCS2.mHungUp);
    EXPECT_EQ(GameState::gghelp.players[1].state, 3);
}

// No frame runs between the two rollbacks, so their times are added together: 3.5 ms is reported
// as 3 whole milliseconds, and another 2.0 ms brings it to 5.
TEST_F(GGPOGlueTest, RollbackTimesAddUpWithinAFrame) {
    Send(Event(GGPO_EVENTCODE_ROLLBACK_START));
    mClock.AdvanceMs(3.5);
    Send(Event(GGPO_EVENTCODE_ROLLBACK_END));
    EXPECT_EQ(GameState::ggpoLastRollbackTimeMS, 3);
    Send(Event(GGPO_EVENTCODE_ROLLBACK_START));
    mClock.AdvanceMs(2.0);
    Send(Event(GGPO_EVENTCODE_ROLLBACK_END));
    EXPECT_EQ(GameState::ggpoLastRollbackTimeMS, 5);
}

TEST_F(GGPOGlueTest, LogLinesOnlyInOnlineFights) {
    const Color32BGRA red(255, 0, 0, 255);
    GameState::AddGGPOLogMessage(red, "GGPO connected!");
    EXPECT_TRUE(GameState::GetGGPOLogMessages().empty());

    StartOnlineFight();
    // The frame number is put in front of each line when it is added, so it has to be set before
    // the calls.
    mScene->mFight.mFightFrameNumber = 812;
    GameState::AddGGPOLogMessage(red, "GGPO connected!");
    GameState::AddGGPOLogMessage(red, "count %d", 3);
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{"[Frame 812]GGPO connected!", "[Frame 812]count 3"}));
    EXPECT_EQ(GameState::GetGGPOLogMessages()[0].colour.r, 255);

    // Outside the fight states the lines vanish, also in online play.
    mScene->mSceneState = 2;
    GameState::AddGGPOLogMessage(red, "dropped");
    EXPECT_EQ(GameState::GetGGPOLogMessages().size(), 2u);
}

TEST_F(GGPOGlueTest, OnlineReplayEndsWithTheLogBlock) {
    StartOnlineFight();
    mScene->mFight.mFightFrameNumber = 7;
    GameState::AddGGPOLogMessage(Color32BGRA(0, 255, 0, 255), "GGPO running!");
    mScene->mFight.mFightFrameNumber = 9;
    GameState::AddGGPOLogMessage(Color32BGRA(255, 0, 0, 255), "second");
    TempDir dir;
    {
        // The inner scope ends the writer's life before the file is read back, so the comparison
        // sees the finished file.
        BufferedWriter writer(dir.file("round_0001.rnd"), 64, true);
        ASSERT_TRUE(writer.IO_OK());
        writer.Write("INPUTS", 6);
        GameState::WriteGGPOLogMessages(&writer);
        EXPECT_TRUE(writer.Flush(0));
    }
    // The block goes after the bytes already written. Each line keeps the frame it was logged on,
    // 7 and 9, not the frame at the time of writing.
    EXPECT_EQ(dir.read("round_0001.rnd"),
              "INPUTS\n\nGGPO log:\n\n[Frame 7]GGPO running!\n[Frame 9]second\n");
    // A null writer must be tolerated; getting past this call is the whole check.
    GameState::WriteGGPOLogMessages(nullptr);
}

TEST_F(GGPOGlueTest, OfflineReplayGetsNoLogBlock) {
    StartOnlineFight();
    GameState::AddGGPOLogMessage(Color32BGRA(0, 255, 0, 255), "kept while online");
    // The line is already in the log, so an empty file tail here comes from the check of the fight
    // type at writing time, not from an empty log.
    mScene->mFightType = 0;
    TempDir dir;
    {
        BufferedWriter writer(dir.file("round_0002.rnd"), 64, true);
        writer.Write("INPUTS", 6);
        GameState::WriteGGPOLogMessages(&writer);
        EXPECT_TRUE(writer.Flush(0));
    }
    EXPECT_EQ(dir.read("round_0002.rnd"), "INPUTS");
}

TEST_F(GGPOGlueTest, PreFightWaitGivesUpAfterItsFrames) {
    StartOnlineFight();
    TwoPlayersWaiting();
    // State 5 is the one PrepareGGPO_Match leaves for a coming match. It is set by hand here, with
    // no session behind it, so that only the waiting logic runs.
    GameState::GGPOState = 5;
    GameState::ggpoPreFightDiscoCounterMax = 5;
    ZInput inputs[2];
    bool advance = true;
    const int frameBefore = mScene->mFight.mFightFrameNumber;
    for (int frame = 0; frame < 5; ++frame) {
        GameState::UpdateGGPO(inputs, advance);
        uint32_t frames = 0;
        EXPECT_EQ(ShownBanner(&mScene->mUI, &frames), "WAITING_FOR_OPPONENT");
        // Every waiting frame shows the full limit of 5, not what is left of it. The five calls in
        // the loop are all still within the wait; the sixth, after it, gives up.
        EXPECT_EQ(frames, 5u);
        EXPECT_FALSE(GameState::bGGPODisconnect);
    }
    GameState::UpdateGGPO(inputs, advance);
    EXPECT_TRUE(GameState::bGGPODisconnect);
    EXPECT_TRUE(theRCS2.mHungUp);
    EXPECT_EQ(GameState::ggpoPreFightDiscoCounter, -1);
    EXPECT_EQ(ShownBanner(&mScene->mUI), "");
    // The scene never advanced, but the screen kept moving.
    EXPECT_EQ(mScene->mFight.mFightFrameNumber, frameBefore);
    // Five waiting frames and the one that gives up each update the overlay and the network once.
    EXPECT_EQ(mOverlayUpdates, 6);
    EXPECT_EQ(mScene->mNetworkManager.mUpdates, 6);

    // The next frame's housekeeping ends the match and closes the session.
    GameState::TickGGPOSession();
    // Giving up only raised the disconnect flag. The session is closed and the match state set to
    // 18 when TickGGPOSession acts on that flag.
    EXPECT_EQ(GameState::GGPOState, 1);
    EXPECT_EQ(mScene->mFight.mMatchState, 18);
}

TEST_F(GGPOGlueTest, PrepareMatchStartsAfreshForTheComingMatch) {
    // Leftovers of an earlier match are planted so that the checks below can show that preparing
    // clears them.
    GameState::bGGPODisconnect = true;
    GameState::bGGPODoShutdown = true;
    GameState::accumulatedExtraFramesAheadForGGPO = 3;
    GameState::ggpoPreFightDiscoCounter = -1;
    NetworkManager::ConnectionData& connection = mScene->mNetworkManager.mConnection;
    connection.known = true;
    connection.iAmPlayer2 = true;
    std::snprintf(connection.peer.address, sizeof connection.peer.address, "%s", "4243");
    // More spectators than the table holds; the session itself admits fewer still.
    connection.numSpectators = 40;
    for (int i = 0; i < 40; ++i) {
        std::snprintf(connection.spectators[i].address, sizeof connection.spectators[i].address,
                      "%d", 5000 + i);
    }
    GameState::PrepareGGPO_Match();
    EXPECT_EQ(GameState::GGPOState, 5);
    ASSERT_NE(GameState::ggpo, nullptr);
    EXPECT_FALSE(GameState::bGGPODisconnect);
    EXPECT_FALSE(GameState::bGGPODoShutdown);
    EXPECT_EQ(GameState::accumulatedExtraFramesAheadForGGPO, 0);
    EXPECT_EQ(GameState::ggpoPreFightDiscoCounter, 0);
    EXPECT_EQ(GameState::inputBufSize, 20);
    EXPECT_EQ(GameState::gghelp.numPlayers, 2);
    EXPECT_GT(GameState::gghelp.numSpectators, 0);
    // Only as many spectators as are actually admitted may be counted, so 40 offered ones must not
    // push the count past the table.
    EXPECT_LE(GameState::gghelp.numSpectators, GameState::GGPOHelper::kMaxSpectators);
    // Player 2 sees the remote player 1 first; the local entry is ready from the start.
    EXPECT_EQ(GameState::gghelp.players[0].type, 1);
    EXPECT_EQ(GameState::gghelp.players[0].progress, 0);
    EXPECT_EQ(GameState::gghelp.players[1].type, 0);
    EXPECT_EQ(GameState::gghelp.players[1].progress, 100);
    EXPECT_EQ(GameState::gghelp.localPlayerIndex, 1);
    // The local handle is what ties this machine's input to its place in the session, so it has to
    // match the entry at the local index. Here that is entry 1, because iAmPlayer2 puts the remote
    // player first.
    EXPECT_EQ(GameState::gghelp.localPlayerHandle, GameState::gghelp.players[1].handle);
    EXPECT_NE(GameState::gghelp.players[0].handle, GameState::gghelp.players[1].handle);

    // Without the opponent the fight waits and does not advance.
    StartOnlineFight();
    ZInput inputs[2];
    bool advance = true;
    GameState::UpdateGGPO(inputs, advance);
    EXPECT_EQ(ShownBanner(&mScene->mUI), "WAITING_FOR_OPPONENT");
    EXPECT_EQ(mScene->mFight.mFightFrameNumber, 0);

    GameState::DeInitGGPO();
    EXPECT_EQ(GameState::GGPOState, 1);
    EXPECT_EQ(GameState::ggpo, nullptr);
}

// DeInitGGPO has to go by the session pointer, not by GGPOState. If it trusted the state, a
// session left open while the state was 0 or 4 would never be closed.
TEST_F(GGPOGlueTest, SessionLeftInAnotherScreensStateIsStillClosed) {
    const GGPOSessionCallbacks callbacks = GGPOGlueCallbacks();
    for (const int otherState : {0, 4}) {
        ASSERT_EQ(ggpo_start_synctest(&GameState::ggpo, &callbacks, "Vantorelle", 2, 20, 2, 2),
                  GGPO_ERRORCODE_SUCCESS);
        GameState::GGPOState = otherState;
        GameState::DeInitGGPO();
        EXPECT_EQ(GameState::ggpo, nullptr) << otherState;
        EXPECT_EQ(GameState::GGPOState, 1);
    }
}

// States 3 and 4, gone and interrupted, both count as leaving. With no player left to watch, the
// very first UpdateGGPO call hangs up instead of sitting out the 3600-frame wait.
TEST_F(GGPOGlueTest, SpectatorGivesUpWhenEveryPlayerIsLeaving) {
    StartOnlineFight();
    TwoPlayersWaiting();
    mScene->mNetworkManager.mConnection.spectating = true;
    GameState::gghelp.players[0].state = 3;
    GameState::gghelp.players[1].state = 4;
    GameState::GGPOState = 5;
    ZInput inputs[2];
    bool advance = true;
    GameState::UpdateGGPO(inputs, advance);
    EXPECT_TRUE(GameState::bGGPODisconnect);
    EXPECT_TRUE(theRCS2.mHungUp);
}

// A sync-test session stands in for the peer-to-peer one: it re-simulates every two frames, so
// the frame loop's online step, the advance callback and the rollback report all run.
TEST_F(GGPOGlueTest, OnlineFramesRunThroughTheSession) {
    const GGPOSessionCallbacks callbacks = GGPOGlueCallbacks();
    ASSERT_EQ(ggpo_start_synctest(&GameState::ggpo, &callbacks, "Vantorelle", 2, 20, 2, 2),
              GGPO_ERRORCODE_SUCCESS);
    // Must equal the input size of 20 given to ggpo_start_synctest, since both describe the same
    // per-player record.
    GameState::inputBufSize = 20;
    TwoPlayersWaiting();
    GameState::GGPOState = 5;
    StartOnlineFight();

    int rollbackReports = 0;
    for (int frame = 0; frame < 10; ++frame) {
        mClock.AdvanceMs(16.0);
        GameState::FrameUpdate();
        // Reports are counted before the log is cleared, and the clearing keeps a line from being
        // counted again on the next frame.
        for (const std::string& text : LogTexts()) {
            rollbackReports += text.find("GGPO rolled back") != std::string::npos ? 1 : 0;
        }
        GameState::ClearGGPOLogMessages();
    }
    // The first idle poll reports the session running, so every frame reaches the scene. The sync
    // test has only side 1's input: side 2's record arrives zero-filled, which the scene takes
    // for a side without input and so runs only the network and the overlay's draw-only update,
    // re-simulated frames included.
    EXPECT_EQ(mScene->mFight.mFightFrameNumber, 0);
    // Ten frames are run live, and each of the five two-frame rollbacks runs two more, which makes
    // 20.
    EXPECT_EQ(mScene->mNetworkManager.mUpdates, 20);
    EXPECT_EQ(GameState::gghelp.players[1].state, 2);
    EXPECT_GT(rollbackReports, 0);
    EXPECT_EQ(mOverlayUpdates, 20);

    // Setting the flag closes nothing by itself; the next TickGGPOSession call carries it out.
    GameState::bGGPODoShutdown = true;
    GameState::TickGGPOSession();
    EXPECT_EQ(GameState::GGPOState, 1);
    EXPECT_EQ(GameState::ggpo, nullptr);
}

}  // namespace

// A sync-test session saves, loads and re-runs frames every frame: the heaviest steady load of
// the rollback path.
TEST_F(GGPOGlueTest, RollbackFramesAllocateNothingOnceRunning) {
    const GGPOSessionCallbacks callbacks = GGPOGlueCallbacks();
    ASSERT_EQ(ggpo_start_synctest(&GameState::ggpo, &callbacks, "Vantorelle", 2, 20, 2, 2),
              GGPO_ERRORCODE_SUCCESS);
    GameState::inputBufSize = 20;
    TwoPlayersWaiting();
    GameState::GGPOState = 5;
    StartOnlineFight();
    // Past the session's ring of saved frames, so every later save replaces an earlier one.
    for (int frame = 0; frame < 60; ++frame) {
        mClock.AdvanceMs(16.0);
        GameState::FrameUpdate();
    }
    // The fake clock records its sleeps in a list, and the growth of that list would be counted as
    // allocations. Room for the 60 measured frames is therefore made before the counter exists.
    mClock.ReserveSleeps(60);
    const AllocationCounter counter;
    // Nothing but the clock step and the frame itself belongs in this loop, because any allocation
    // a check made here would be blamed on the rollback path. With the 60 frames of warm-up it
    // makes 120 live frames, and as many re-simulated ones bring the network updates to 240.
    for (int frame = 0; frame < 60; ++frame) {
        mClock.AdvanceMs(16.0);
        GameState::FrameUpdate();
    }
    EXPECT_EQ(counter.Count(), 0u) << "first allocation of " << counter.FirstSize() << " bytes";
    // Side 2's input arrives zero-filled in a one-sided sync test: every frame, re-simulated
    // ones included, reaches the scene's network step.
    EXPECT_EQ(mScene->mNetworkManager.mUpdates, 240);
}
