#include "system/Network/NetworkManager.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/GameOptions.h"
#include "system/Network/NetworkManagerHooks.h"
#include "system/ShellDataHooks.h"
#include "tests/morvane/TestPackage.h"

namespace {

// Game files served from memory.
class SettingsFiles final : public ShellDataHooks {
public:
    // A path that is not in the map gives an empty pointer, which is how the tests present a
    // missing file to the parser.
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        const auto found = files.find(gamePath);
        return found != files.end() ? MemoryFile(found->second)
                                    : boost::shared_ptr<mv::input_file>();
    }
    std::map<std::string, std::string> files;
};

}  // namespace

// Checks fixed pairs first and then a sweep of the range. The pairs pin exact values, because a
// formula that merely stayed in range would pass the sweep.
TEST(NetworkManager, TheSharedSeedStepsWithinItsRangeAndNeverStandsStill) {
    const struct {
        int seed;
        int next;
    } cases[] = {
        {1, 68},
        {1000000, 31},
        {0, 66},
        // A step that would give the seed back adds 181.
        {5, 186},
        // Out of range (a settings file may give anything): wrapped into 1..1000000.
        {-500, 999563},
        {INT_MAX, 483681},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NetworkManager::NextSeed(c.seed), c.next) << c.seed;
    }
    // The sweep starts below the valid range and ends above it, so both kinds of wrapping are
    // covered. The upper bound is 1000000 + 181 because the step that avoids repeating a seed adds
    // 181 after the wrap, as 5 becoming 186 shows.
    for (int seed = -200; seed <= 1000200; seed += 37) {
        const int next = NetworkManager::NextSeed(seed);
        EXPECT_NE(next, seed);
        EXPECT_GE(next, 1);
        EXPECT_LE(next, 1000000 + 181);
    }
    NetworkManager manager;
    manager.mConnection.seed = 1;
    manager.AdvanceSeed();
    manager.AdvanceSeed();
    // Two advances from 1 go through 68, so the result must equal one step from 68. This shows
    // that AdvanceSeed stores its result back for the next call.
    EXPECT_EQ(manager.mConnection.seed, NetworkManager::NextSeed(68));
}

namespace {

// The game as the online manager sees it: what it shows, removes and switches to, and a peer
// link whose state the test sets.
class RecordingHooks final : public NetworkManagerHooks {
public:
    // The ping option needs its unanswered value from the start, because the manager polls it
    // while a ping is being confirmed.
    RecordingHooks() { options.SetOptionString(NetworkManager::kPingOption, "none"); }
    void AddView(const char* view) override { views.push_back(view); }
    void SendText(const char* view, int id, const std::string& text) override {
        // Flattens a call into "view id text", for example "OnlineLoader 1 hideloading", so that
        // tests can compare plain strings. A null view is written as "top".
        texts.push_back(std::string(view != nullptr ? view : "top") + " " + std::to_string(id) +
                        " " + text);
    }
    void SetLabel(const char*, const std::string& label, const std::string& text) override {
        labels[label] = text;
    }
    void SendOptionCode(const char* view, int code, int value) override {
        optionCodes.push_back(std::string(view) + " " + std::to_string(code) + " " +
                              std::to_string(value));
    }
    void ScheduleRemoveView(int count, bool reinit) override {
        removals.push_back({count, reinit});
    }
    // A view missing from the map counts as not being up and gives -1, whereas 0 means that it is
    // the top screen. Tests must keep these two apart.
    int NumHandlersFromTopToTarget(const char* view) override {
        const auto found = above.find(view);
        return found != above.end() ? found->second : -1;
    }
    void EnterOnlineCharacterSelect(bool reset) override {
        ++characterSelects;
        resetChoices = reset;
    }
    OptionsContainer* GameOptions() override { return &options; }
    void PeerLinkInit(uint64_t, bool iAmPlayer1) override {
        ++linkInits;
        linkPlayer1 = iAmPlayer1;
    }
    void PeerLinkHangUp(bool skip) override {
        ++hangUps;
        // Hanging up changes what the link queries answer from then on, so the manager sees a dead
        // link in later frames just as it would after a real hang-up.
        killed = true;
        connected = false;
        hangUpSkippedPackets = skip;
    }
    // Keeps just the latest status, so a test has to check it before a later frame can overwrite
    // it.
    void PeerLinkSendStatus(uint8_t status) override { sentStatus = status; }
    bool PeerLinkConnected() override { return connected; }
    bool PeerLinkKilled() override { return killed; }
    uint8_t PeerLinkTheirStatus() override { return theirStatus; }
    bool PeerLinkDelivered() override { return delivered; }

    // Looks for an exact entry anywhere in the history, regardless of order. Tests that care about
    // which text came last compare texts.back() instead.
    bool Shown(const std::string& text) const {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Plays the part of the ping dialog by writing the option that the manager reads on its next
    // Update.
    void Answer(const char* answer) {
        GameOptions::Set(&options, NetworkManager::kPingOption, answer);
    }

    OptionsContainer options;
    std::vector<std::string> views;
    std::vector<std::string> texts;
    std::map<std::string, std::string> labels;
    std::vector<std::string> optionCodes;
    std::vector<std::pair<int, bool>> removals;
    std::map<std::string, int> above;
    int characterSelects = 0;
    bool resetChoices = false;
    int linkInits = 0;
    bool linkPlayer1 = false;
    int hangUps = 0;
    // Starts as true so that a later false can come only from a recorded hang-up that did not skip
    // the packets.
    bool hangUpSkippedPackets = true;
    // Starts at -1, a value no uint8_t status can produce, so a sent 0 can be told from nothing
    // having been sent.
    int sentStatus = -1;
    bool connected = false;
    bool killed = false;
    uint8_t theirStatus = 0;
    // Delivery succeeds by default, so tests that are not about delayed acceptance move on in the
    // same frame.
    bool delivered = true;
};

// Shared set-up for the frame tests. Tests that loop over cases build their own hooks and manager
// instead, so that no recorded call or status leaks from one case into the next.
class OnlineManager : public ::testing::Test {
protected:
    OnlineManager() : mInstall(&mHooks) { mNet.InitializeNetwork(); }
    // The manager in a task's status, as its earlier steps leave it.
    void At(int task, int status) {
        // Task and status are written directly, so nothing that the skipped steps would have
        // recorded appears in the hooks.
        mNet.mCurrentTask = task;
        mNet.mCurrentStatus = status;
    }

    // The declaration order matters: members are built top to bottom and destroyed in reverse. The
    // hooks therefore exist before they are installed, and are still installed when the manager is
    // destroyed.
    RecordingHooks mHooks;
    NetworkManagerHooks::Installation mInstall;
    NetworkManager mNet;
};

}  // namespace

TEST_F(OnlineManager, ConnectionInformationThatNeverComesFailsTheTaskWithTheMatchmakingError) {
    At(NetworkManager::TASK_RANKED_MATCH, NetworkManager::STATUS_WAITING_FOR_CONNECTION_INFO);
    int frames = 0;
    // The limit of 1000 frames turns a time-out that never fires into a failed check rather than
    // an endless loop.
    while (mNet.mCurrentTask != NetworkManager::TASK_NONE && frames < 1000) {
        mNet.Update();
        ++frames;
    }
    // 600 frames counted, the failure raised on the next, handled on the one after.
    EXPECT_EQ(frames, 602);
    // Ended with kill packets (by the failure, and again by the shutdown it requests).
    EXPECT_GE(mHooks.hangUps, 1);
    // False means that the hang-up did not skip its packets, so the other side is told that the
    // link has ended.
    EXPECT_FALSE(mHooks.hangUpSkippedPackets);
    // One further frame lets the shutdown that the failure requested run to its end, after which
    // the request is cleared and the status is back at its uninitialized value.
    mNet.Update();
    EXPECT_FALSE(mNet.IsShutdownRequested());
    EXPECT_EQ(mNet.mCurrentStatus, NetworkManager::STATUS_NOT_INITIALIZED);
    EXPECT_EQ(mHooks.texts.back(), "OnlineLoader 1 hideloading");
    EXPECT_TRUE(mHooks.Shown("OnlineLoader 0 ERROR_CONNECTIONINFO_FETCH"));
    // The loader stays up with the error: nothing cancelled, nothing removed.
    EXPECT_FALSE(mHooks.Shown("OnlineLoader 5 onlinecancel"));
    EXPECT_TRUE(mHooks.removals.empty());
}

// Each case requests a shutdown with a screen count and a reinit flag, runs one frame and compares
// the single removal recorded, if there is one. The cancel text goes to the loader in every case,
// even when no screen is removed.
TEST_F(OnlineManager, AShutdownRemovesTheScreensItWasAskedTo) {
    const struct {
        const char* name;
        int status;
        int screens;
        bool reinit;
        std::vector<std::pair<int, bool>> removals;
    } cases[] = {
        // All screens above the main menu; the count replaces -1.
        {"all", NetworkManager::STATUS_NOT_INITIALIZED, -1, true, {{3, true}}},
        {"two", NetworkManager::STATUS_NOT_INITIALIZED, 2, false, {{2, false}}},
        {"none", NetworkManager::STATUS_NOT_INITIALIZED, 0, false, {}},
        // The ping dialog is up: the loader under it goes too.
        {"dialog", NetworkManager::STATUS_CONFIRMING_PING, 1, true, {{2, true}}},
    };
    for (const auto& c : cases) {
        RecordingHooks hooks;
        // Three handlers above the main menu are what -1 resolves to in the first case. The one
        // handler above the loader stands for the ping dialog, so in the last case a request for 1
        // screen becomes 2.
        hooks.above = {{"MainMenu_New", 3}, {"OnlineLoader", 1}};
        NetworkManagerHooks::Installation install(&hooks);
        NetworkManager net;
        net.InitializeNetwork();
        // The dialog status belongs to a running match task, while the other cases shut down with
        // no task running.
        net.mCurrentTask = c.status == NetworkManager::STATUS_CONFIRMING_PING
                               ? NetworkManager::TASK_RANKED_MATCH
                               : NetworkManager::TASK_NONE;
        net.mCurrentStatus = c.status;
        net.SetShutdownRequest(true, c.screens, c.reinit);
        EXPECT_TRUE(net.IsShutdownRequested()) << c.name;
        // A second request changes nothing but the count.
        net.SetShutdownRequest(true, c.screens, c.reinit);
        net.Update();
        EXPECT_FALSE(net.IsShutdownRequested()) << c.name;
        EXPECT_TRUE(hooks.Shown("OnlineLoader 5 onlinecancel")) << c.name;
        EXPECT_EQ(hooks.removals, c.removals) << c.name;
        // The case without removals has no first entry to read, so the stored count is checked
        // only for the others.
        if (!c.removals.empty()) {
            EXPECT_EQ(net.mScreensToRemove, c.removals[0].first) << c.name;
        }
        EXPECT_EQ(net.GetCurrentTask(), 0) << c.name;
    }
}

TEST_F(OnlineManager, BothAcceptingThePingLeadsToAnOnlineCharacterSelectOnTheSixthFrame) {
    At(NetworkManager::TASK_CREATE_UNRANKED_ROOM, NetworkManager::STATUS_CONFIRMING_PING);
    // The opponent accepted first: nothing waits for this player's confirmation yet.
    mHooks.connected = true;
    // Status 1 is the acceptance, the same value this side sends once its player accepts.
    mHooks.theirStatus = 1;
    mNet.Update();
    EXPECT_EQ(mHooks.sentStatus, 0);
    EXPECT_FALSE(mHooks.Shown("OnlineLoader 0 Waiting for Join Confirmation..."));
    EXPECT_EQ(mNet.mCurrentStatus, NetworkManager::STATUS_CONFIRMING_PING);
    mHooks.Answer("accept");
    mNet.Update();
    EXPECT_EQ(mHooks.sentStatus, 1);
    EXPECT_TRUE(mHooks.Shown("OnlineLoader 0 Waiting for Join Confirmation..."));
    // The answer is taken once and the option set back.
    EXPECT_EQ(GameOptions::GetAsString(mHooks.options, NetworkManager::kPingOption, ""), "none");
    // The final set-up answered at once: the top screen goes, the count begins.
    EXPECT_EQ(mNet.mCurrentStatus, NetworkManager::STATUS_WAITING_TO_START);
    // One screen is removed without reinit, which takes the dialog away and leaves the loader
    // beneath it.
    EXPECT_EQ(mHooks.removals, (std::vector<std::pair<int, bool>>{{1, false}}));
    int frames = 0;
    while (mHooks.characterSelects == 0 && frames < 20) {
        mNet.Update();
        ++frames;
    }
    // The accepting frame was the count's first: character select comes on the sixth.
    EXPECT_EQ(frames, 5);
    EXPECT_TRUE(mHooks.resetChoices);
    EXPECT_EQ(mNet.GetCurrentTask(), 0);
    EXPECT_EQ(mNet.mCurrentStatus, NetworkManager::STATUS_INITIALIZED);
}

// Covers the order in which both players accept but this side's acceptance is still on its way.
// Moving on too early could leave the opponent waiting for an acceptance it never received.
TEST_F(OnlineManager, BothAcceptedMovesOnOnlyOnceTheOpponentHasThisSidesAcceptance) {
    At(NetworkManager::TASK_CREATE_UNRANKED_ROOM, NetworkManager::STATUS_CONFIRMING_PING);
    mHooks.connected = true;
    mHooks.theirStatus = 1;
    mHooks.delivered = false;
    mHooks.Answer("accept");
    mNet.Update();
    EXPECT_EQ(mHooks.sentStatus, 1);
    EXPECT_TRUE(mHooks.Shown("OnlineLoader 0 Waiting for Join Confirmation..."));
    EXPECT_EQ(mNet.mCurrentStatus, NetworkManager::STATUS_CONFIRMING_PING);
    // The opponent saw both acceptances and moved on: its record no longer says it accepted.
    mHooks.theirStatus = 0;
    // Their status now reads 0 and delivery is still pending, so the manager has to remember the
    // acceptance it saw a frame earlier. If it relied on the current status alone, the last step
    // below would never be reached.
    mNet.Update();
    EXPECT_EQ(mNet.mCurrentStatus, NetworkManager::STATUS_CONFIRMING_PING);
    mHooks.delivered = true;
    mNet.Update();
    EXPECT_EQ(mNet.mCurrentStatus, NetworkManager::STATUS_WAITING_TO_START);
}

// The remembered acceptance must not hide a lost link: with delivery still pending, the
// disconnection wins and the task ends as a rejection.
TEST_F(OnlineManager, AnAcceptanceSeenOnceStillEndsWithTheLinkLost) {
    At(NetworkManager::TASK_RANKED_MATCH, NetworkManager::STATUS_CONFIRMING_PING);
    mHooks.connected = true;
    mHooks.theirStatus = 1;
    mHooks.delivered = false;
    mHooks.Answer("accept");
    mNet.Update();
    // The link then goes: that is the opponent's rejection, whatever it said before.
    mHooks.connected = false;
    mNet.Update();
    EXPECT_GE(mHooks.hangUps, 1);
    EXPECT_TRUE(mHooks.Shown("PingConfirm 5 SHUTDOWN_REJECTED"));
    EXPECT_STREQ(mNet.GetErrorString(), "PING_REMOTE_PLAYER_DECLINED_360");
    EXPECT_EQ(mNet.GetCurrentTask(), 0);
}

// Both rejections end the task and leave the loader showing an error, but with different keys. The
// dialog gets its rejection text only when the opponent declined.
TEST_F(OnlineManager, ARejectedPingEndsTheTaskWithTheKeyOfWhoRejected) {
    const struct {
        const char* name;
        bool localRejects;
        const char* key;
    } cases[] = {
        {"this player", true, "PING_LOCAL_PLAYER_DECLINED_360"},
        {"the opponent", false, "PING_REMOTE_PLAYER_DECLINED_360"},
    };
    for (const auto& c : cases) {
        RecordingHooks hooks;
        NetworkManagerHooks::Installation install(&hooks);
        NetworkManager net;
        net.InitializeNetwork();
        net.mCurrentTask = NetworkManager::TASK_RANKED_MATCH;
        net.mCurrentStatus = NetworkManager::STATUS_CONFIRMING_PING;
        hooks.connected = true;
        // This first frame lets the manager see the link connected. Without it, the later
        // disconnection would look like a link that had not come up yet, not like a rejection.
        net.Update();
        if (c.localRejects) {
            hooks.Answer("reject");
        } else {
            // The opponent's rejection is the loss of a link that was live.
            hooks.connected = false;
        }
        net.Update();
        EXPECT_GE(hooks.hangUps, 1) << c.name;
        EXPECT_EQ(hooks.Shown("PingConfirm 5 SHUTDOWN_REJECTED"), !c.localRejects) << c.name;
        // The rejection ends the task in the frame before. This second frame completes the
        // shutdown, whose last text hides the loading display and leaves the error message
        // visible.
        net.Update();
        EXPECT_EQ(hooks.texts.back(), "OnlineLoader 1 hideloading") << c.name;
        EXPECT_TRUE(hooks.Shown(std::string("OnlineLoader 0 ") + c.key)) << c.name;
        EXPECT_FALSE(hooks.Shown("OnlineLoader 5 onlinecancel")) << c.name;
        EXPECT_EQ(net.GetCurrentTask(), 0) << c.name;
        EXPECT_EQ(hooks.characterSelects, 0) << c.name;
    }
}

// A lobby match has no ping dialog: the first frame opens the link and sends status 1 although the
// ping option still reads "none". No view is opened on the way to character select.
TEST_F(OnlineManager, ALobbyMatchIsAcceptedWithoutAskingAndEntersCharacterSelect) {
    mNet.mMatchKind = NetworkManager::MATCH_LOBBY;
    mNet.SetupUnrankedLobbyConnectionInformation();
    EXPECT_EQ(mNet.GetCurrentTask(), NetworkManager::TASK_LOBBY_MATCH);
    mNet.Update();
    EXPECT_EQ(mHooks.linkInits, 1);
    EXPECT_EQ(mHooks.sentStatus, 1);
    EXPECT_EQ(mNet.mCurrentStatus, NetworkManager::STATUS_LOBBY_PING_EXCHANGE);
    mHooks.connected = true;
    mHooks.theirStatus = 1;
    int frames = 0;
    while (mHooks.characterSelects == 0 && frames < 20) {
        mNet.Update();
        ++frames;
    }
    // Accepted, set up and counted from the first frame: the sixth counted frame enters.
    EXPECT_EQ(frames, 6);
    // The lobby keeps the earlier choices, unlike the unranked room match, which enters character
    // select with a reset.
    EXPECT_FALSE(mHooks.resetChoices);
    EXPECT_EQ(mNet.mCurrentStatus, NetworkManager::STATUS_LOBBY_MATCH_STARTED);
    EXPECT_TRUE(mHooks.views.empty());
}

// A dead link does not fail a lobby match. The manager sends the same option code to three lobby
// menus, in this order, and still moves on to waiting for the start.
TEST_F(OnlineManager, ALobbyMatchWhoseOpponentIsGoneTellsTheLobbyMenusAndGoesOn) {
    mNet.mMatchKind = NetworkManager::MATCH_LOBBY;
    mNet.SetupUnrankedLobbyConnectionInformation();
    mNet.Update();
    mHooks.killed = true;
    mNet.Update();
    EXPECT_EQ(mHooks.optionCodes, (std::vector<std::string>{"LobbyCreate 36 0", "LobbyWait 36 0",
                                                            "LobbyWaitHost 36 0"}));
    EXPECT_EQ(mNet.mCurrentStatus, NetworkManager::STATUS_LOBBY_WAITING_TO_START);
}

// Starting a search or a lobby while a ranked task runs must leave both the task and the match
// kind untouched, since a half-applied start would mix two kinds of match. Status 4 is the
// exception for a lobby request, which then also stores the total and private sizes.
TEST_F(OnlineManager, TaskStartsAreIgnoredWhileATaskRuns) {
    mNet.FindRankedMatch();
    EXPECT_EQ(mNet.GetCurrentTask(), NetworkManager::TASK_RANKED_MATCH);
    EXPECT_EQ(mNet.mMatchKind, NetworkManager::MATCH_RANKED);
    OptionsContainer options;
    mNet.PrepareUnrankedSearch(options);
    mNet.PrepareLobby(options, 4, 0);
    EXPECT_EQ(mNet.GetCurrentTask(), NetworkManager::TASK_RANKED_MATCH);
    EXPECT_EQ(mNet.mMatchKind, NetworkManager::MATCH_RANKED);
    // A lobby request replaces a task idling in status 4.
    mNet.mCurrentStatus = NetworkManager::STATUS_INITIALIZING_FOR_MATCHMAKING;
    mNet.PrepareLobby(options, 4, 1);
    EXPECT_EQ(mNet.GetCurrentTask(), NetworkManager::TASK_CREATE_LOBBY);
    EXPECT_EQ(mNet.mLobbySize, 4);
    EXPECT_EQ(mNet.mLobbyPrivateSize, 1);
}

// Both players start with equal ratings, so the expected values come from one direct calculator
// call. The manager must then keep the rating that belongs to this player's place in the player
// order, not simply the winner's.
TEST_F(OnlineManager, RankedResultsRateBothPlayersInPlayerOrder) {
    const TrueSkillCalculator calculator;
    const TrueSkillRating fresh{calculator.initialMean, calculator.initialDeviation};
    const struct {
        const char* name;
        int result;  // 0 player 1 won, 1 player 2 won, -1 draw
        bool iWin;
        bool draw;
    } cases[] = {
        // Outside a room this player is not the host: player 2.
        {"player 2 wins", 1, true, false},
        {"player 1 wins", 0, false, false},
        {"draw", -1, false, true},
    };
    for (const auto& c : cases) {
        NetworkManager net;
        net.mMyTrueSkill = fresh;
        net.mTheirTrueSkill = fresh;
        ASSERT_TRUE(net.SubmitRankedTrueSkill(c.result));
        EXPECT_EQ(net.GetCurrentTask(), NetworkManager::TASK_POST_FIGHT_RESULT) << c.name;
        EXPECT_EQ(net.mFightResult, c.result) << c.name;
        TrueSkillRating winner;
        TrueSkillRating loser;
        calculator.CalculateNewRatings(fresh, fresh, &winner, &loser, c.draw);
        // Picks this player's rating. In a draw player 2 takes the second output, so result -1
        // selects loser; result 1 selects winner because player 2 won; result 0 selects loser.
        const TrueSkillRating& mine = c.iWin || c.draw ? (c.draw ? loser : winner) : loser;
        EXPECT_DOUBLE_EQ(net.mMyTrueSkill.mean, mine.mean) << c.name;
        EXPECT_DOUBLE_EQ(net.mMyTrueSkill.deviation, mine.deviation) << c.name;
        // A second result while this one is being posted changes nothing.
        const TrueSkillRating before = net.mMyTrueSkill;
        // The task is still posting the first result, so this call must not rate the same fight
        // twice.
        net.SubmitRankedTrueSkill(c.result);
        EXPECT_EQ(net.mMyTrueSkill.mean, before.mean) << c.name;
    }
    // Leaving by invite loses: player 2 here, so player 1 wins.
    NetworkManager net;
    net.mMyTrueSkill = fresh;
    net.mTheirTrueSkill = fresh;
    net.DoEoFAcceptedInvite(true);
    EXPECT_EQ(net.GetCurrentTask(), NetworkManager::TASK_POST_FIGHT_LEFT_BY_INVITE);
    // Result 0 means that player 1 won. This player is player 2, so leaving counts as a loss and
    // the mean must fall below its starting value.
    EXPECT_EQ(net.mFightResult, 0);
    EXPECT_LT(net.mMyTrueSkill.mean, fresh.mean);
}

// Each case parses a settings text and reads the connection back. Without usable values the
// address is empty, both ports are 8001, the player is player 1 and the seed is 0; a missing file
// gives exactly these and still reports success.
TEST_F(OnlineManager, TheSettingsFileGivesADirectConnectionAndItsDefaults) {
    const struct {
        const char* name;
        const char* text;
        const char* address;
        int myPort;
        int theirPort;
        bool player2;
        int seed;
    } cases[] = {
        {"full", "IP 10.0.0.7\nMyPort 7001\nTheirPort 7002\nIAmPlayer2 1\nRandSeed 99\n",
         "10.0.0.7", 7001, 7002, true, 99},
        // Keys match case-insensitively by their start; "ipaddress" is the address.
        {"loose keys", "ipaddress 1.2.3.4 extra\niamplayer2 1\nmyport -1\n", "1.2.3.4", 8001, 8001,
         true, 0},
        {"bad values", "MyPort x\nTheirPort\nIAmPlayer2 no\n", "", 0, 8001, false, 0},
        {"long address", "IP 0123456789012345678901234567890123456789\n",
         "0123456789012345678901234567890", 8001, 8001, false, 0},
        {"missing", nullptr, "", 8001, 8001, false, 0},
    };
    for (const auto& c : cases) {
        SettingsFiles files;
        if (c.text != nullptr) {
            files.files[NetworkManager::kSettingsFile] = c.text;
        }
        ShellDataHooks::Installation install(&files);
        NetworkManager net;
        net.ParseOnlineSettingsFile();
        char address[NetworkManager::kAddressBytes] = {};
        int myPort = 0;
        int theirPort = 0;
        bool player2 = false;
        // Starts at a value that no case expects, so a seed of 0 has to be written by the call.
        int seed = -5;
        EXPECT_TRUE(net.GetConnectionInformation(address, myPort, theirPort, player2, seed))
            << c.name;
        EXPECT_STREQ(address, c.address) << c.name;
        EXPECT_EQ(myPort, c.myPort) << c.name;
        EXPECT_EQ(theirPort, c.theirPort) << c.name;
        EXPECT_EQ(player2, c.player2) << c.name;
        EXPECT_EQ(seed, c.seed) << c.name;
    }
}

// A failure message needs a loader to appear on. Whether one is opened again depends on the task
// that failed and on whether the loader is already up.
TEST_F(OnlineManager, AFailureAfterTheLoaderWentPutsItUpAgainForTheError) {
    const struct {
        const char* name;
        int task;
        int status;
        bool loaderUp;
        bool reopened;
    } cases[] = {
        // The rating post took the loader down; the opponent leaves during the count.
        {"count", NetworkManager::TASK_RANKED_MATCH, NetworkManager::STATUS_WAITING_TO_START, false,
         true},
        {"unranked count", NetworkManager::TASK_CREATE_UNRANKED_ROOM,
         NetworkManager::STATUS_WAITING_TO_START, false, true},
        // Still searching: the loader is up and shows the error itself.
        {"searching", NetworkManager::TASK_RANKED_MATCH,
         NetworkManager::STATUS_WAITING_FOR_CONNECTION_INFO, true, false},
        // After the fight no loader belongs over the end-of-fight screen.
        {"after the fight", NetworkManager::TASK_POST_FIGHT_RESULT,
         NetworkManager::STATUS_EOF_WAIT_RESULT, false, false},
    };
    for (const auto& c : cases) {
        RecordingHooks hooks;
        if (c.loaderUp) {
            // Zero handlers above the loader means it is the top screen. In the other cases the
            // map stays empty and the query answers -1, so the loader counts as gone.
            hooks.above = {{"OnlineLoader", 0}};
        }
        NetworkManagerHooks::Installation install(&hooks);
        NetworkManager net;
        net.InitializeNetwork();
        net.mCurrentTask = c.task;
        net.mCurrentStatus = c.status;
        // Raises the failure the way a network step would, by setting the notice and its error
        // key. The first Update handles the notice and ends the task, and the second carries out
        // the shutdown.
        net.mNotice = NetworkCommon::NETWORK_NOTICE_TASK_FAILED;
        net.mErrorString = "ERROR_JOINING_NO_LONGER_AVAILABLE";
        net.Update();
        net.Update();
        const int opened = static_cast<int>(
            std::count(hooks.views.begin(), hooks.views.end(), std::string("OnlineLoader")));
        EXPECT_EQ(opened, c.reopened ? 1 : 0) << c.name;
        EXPECT_EQ(hooks.characterSelects, 0) << c.name;
        EXPECT_EQ(net.GetCurrentTask(), 0) << c.name;
        EXPECT_FALSE(net.IsShutdownRequested()) << c.name;
        EXPECT_EQ(hooks.texts.back(), "OnlineLoader 1 hideloading") << c.name;
        EXPECT_TRUE(hooks.Shown("OnlineLoader 0 ERROR_JOINING_NO_LONGER_AVAILABLE")) << c.name;
        EXPECT_FALSE(hooks.Shown("OnlineLoader 5 onlinecancel")) << c.name;
    }
}
