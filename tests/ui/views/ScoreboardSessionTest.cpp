// The leaderboard screen's logic against a real platform service (build/bin/platformd on a
// loopback port): forty players' wins paged twelve at a time, the last short page, "center me"
// starting at the player's own row, a friends list of the player alone, leaving before and during a
// request, and no service at all.

#include "ui/views/ScoreboardSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "include_Z/Scene/ScenePlatform.h"
#include "system/Network/ScoreboardManager_STEAM.h"
#include "tests/ui/views/WinsBoardPlayers.h"

namespace {

constexpr int kPlayers = 40;
// Accounts, ranks and wins all follow from a player's index: index 0 has account 7001, rank 1 and
// 100 wins, and the viewer at index 19 has account 7020, rank 20 and 81 wins. The row checks below
// rely on this.
constexpr uint32_t kFirstAccount = 7001;
constexpr int kViewer = 19;  // the player watching, 20th by wins

std::string PlayerName(int index) {
    return WinsBoardPlayerName(index);
}

// Stands in for the online side by counting the calls it gets and answering from shuttingDown,
// which a test may flip between frames. The hooks capture this, so the fake must outlive the
// session that holds them and must not move.
struct OnlineFake {
    bool shuttingDown = false;
    int shutdownRequests = 0;
    int takeOvers = 0;
    ScoreboardOnline Hooks() {
        return {[this] { ++takeOvers; }, [this] { return shuttingDown; },
                [] { return std::string("ERROR_NETWORK_FAILED"); }, [this] { ++shutdownRequests; }};
    }
};

// Runs the session a frame at a time (pumping the service) until it hands over rows.
ScoreboardOutput UntilRows(ScoreboardSession* session) {
    ScoreboardOutput out;
    PlatformSession::PumpUntil([&] {
        // Starts each frame with an empty output, so the result holds what the frame with the rows
        // reported and nothing left from earlier ones. If pumping ends without rows, the optional
        // stays empty, which is why callers assert it before reading entries.
        out = ScoreboardOutput();
        session->Update(false, &out);
        return out.rows.has_value();
    });
    return out;
}

std::vector<int> Ranks(const UIListEntries& rows) {
    std::vector<int> ranks;
    for (const UIListEntry& row : rows.entries) {
        ranks.push_back(row.rank);
    }
    return ranks;
}

// Brings up a session in the order its parts depend on each other: the service process, the filled
// board with the viewer's platform session, the manager, and the ScoreboardSession on top. The
// board has to be found before the session is activated, because a request without a found board
// ends in an error, as the last test shows. Each test therefore begins with an open display and no
// request made.
class ScoreboardSessionService : public ::testing::Test {
protected:
    void SetUp() override {
        service = std::make_unique<PlatformServiceProcess>();
        ASSERT_NE(service->Port(), 0);
        viewer = FillWinsBoard(*service, kFirstAccount, kPlayers, kViewer, dir.path());
        ASSERT_NE(viewer, nullptr);
        boards = std::make_unique<ScoreboardManager_STEAM>();
        // The manager gets the address of the pointer, not the text, so the member has to stay
        // alive as long as boards does.
        boards->SetErrorText(&error);
        // A find the platform could not start yet is resumed, as the screen does.
        ASSERT_TRUE(PlatformSession::PumpUntil([&] {
            if (boards->Update() == 0 && !boards->IsBoardFound(0)) {
                boards->InitializeScoreboard();
            }
            return boards->IsBoardFound(0);
        }));
        session = std::make_unique<ScoreboardSession>(boards.get(), online.Hooks(), platform);
        ScoreboardOutput out;
        session->Activated(&out);
        ASSERT_TRUE(out.openDisplay);
        EXPECT_TRUE(out.playLoading);
        EXPECT_EQ(online.takeOvers, 1);
    }
    // Takes things down in the reverse order of SetUp, since the session holds a raw pointer to
    // boards and the service has to go last. GoogleTest also runs this after a failed assertion in
    // SetUp, when some pointers are still null; reset does nothing on those.
    void TearDown() override {
        session.reset();
        boards.reset();
        viewer.reset();
        service.reset();
    }

    std::unique_ptr<PlatformServiceProcess> service;
    TempDir dir;
    const char* error = "none";
    OnlineFake online;
    ScenePlatform platform;
    std::unique_ptr<PlatformSession> viewer;
    std::unique_ptr<ScoreboardManager_STEAM> boards;
    std::unique_ptr<ScoreboardSession> session;
};

TEST_F(ScoreboardSessionService, PagesThroughFortyPlayersTwelveAtATime) {
    struct Page {
        UIScoreboardRequest request;
        int firstRank;
        int rows;
        int entryCount;
    };
    // One session serves these pages in turn. entryCount is one above the row count where more
    // rows follow (12 rows, 13) and equal to it on the last page: ranks 37 to 40 are 4 rows, 4.
    const Page pages[] = {
        {{2, 2, 1, 12}, 1, 12, 13},                                // "LBFilterAll"
        {{2, 3, 13, 12}, 13, 12, 13},                              // moving down the list
        {{2, 3, 25, 12}, 25, 12, 13}, {{2, 3, 37, 12}, 37, 4, 4},  // the last, short page
        {{2, 3, 0, 12}, 1, 12, 13},  // a rank below 1 starts at the top
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.request.firstRank);
        ScoreboardOutput asked;
        session->Request(page.request, &asked);
        EXPECT_EQ(asked.banner, "Please Wait... Retrieving Leaderboard");
        EXPECT_EQ(session->GetState(), ScoreboardSession::STATE_RETRIEVING);
        const ScoreboardOutput out = UntilRows(session.get());
        ASSERT_TRUE(out.rows);
        // Stops the test on a wrong size, because the loop below indexes entries up to page.rows.
        ASSERT_EQ(out.rows->entries.size(), static_cast<size_t>(page.rows));
        EXPECT_EQ(out.banner, "") << "the banner goes once the page is read";
        EXPECT_TRUE(out.hideLoading);
        EXPECT_EQ(session->GetState(), ScoreboardSession::STATE_IDLE);
        for (int i = 0; i < page.rows; ++i) {
            const UIListEntry& row = out.rows->entries[i];
            const int rank = page.firstRank + i;
            EXPECT_EQ(row.rank, rank);
            if (row.isLocalUser) {
                EXPECT_EQ(row.name, PlayerName(kViewer));
            }
            // The low 32 bits of a Steam ID are the account number, so rank 20 has to give 7001 +
            // 20 - 1 = 7020.
            EXPECT_EQ(row.userId & 0xffffffffu, kFirstAccount + rank - 1);
            EXPECT_EQ(row.entryCount, page.entryCount);
            EXPECT_EQ(row.isLocalUser, rank - 1 == kViewer);
            ASSERT_EQ(row.columns.size(), 2u);
            EXPECT_EQ(row.columns[0], std::to_string(rank));
            // The second column is the wins, falling by one with each rank: 100 at rank 1, 64 at
            // rank 37 and 61 at rank 40.
            EXPECT_EQ(row.columns[1], std::to_string(100 - (rank - 1)));
        }
    }
}

TEST_F(ScoreboardSessionService, CenterMeStartsAtThePlayersOwnRow) {
    ScoreboardOutput asked;
    // Asks with a first rank of 1, yet the first row is expected at rank 20: in this kind of
    // request the player's own place decides where the list starts.
    session->Request({4, 4, 1, 12}, &asked);  // "LBCenterMe"
    const ScoreboardOutput out = UntilRows(session.get());
    ASSERT_TRUE(out.rows);
    ASSERT_FALSE(out.rows->entries.empty());
    EXPECT_TRUE(out.rows->entries.front().isLocalUser);
    EXPECT_EQ(out.rows->entries.front().rank, kViewer + 1);
    EXPECT_EQ(out.rows->entries.front().name, PlayerName(kViewer));
    const std::vector<int> ranks = Ranks(*out.rows);
    for (size_t i = 1; i < ranks.size(); ++i) {
        EXPECT_EQ(ranks[i], ranks[i - 1] + 1) << "the rows below the player follow in order";
        EXPECT_FALSE(out.rows->entries[i].isLocalUser);
    }
}

TEST_F(ScoreboardSessionService, FriendsWithoutAnyListOnlyThePlayer) {
    ScoreboardOutput asked;
    session->Request({0, 0, 1, 12}, &asked);  // "LBFilterFriends"
    const ScoreboardOutput out = UntilRows(session.get());
    ASSERT_TRUE(out.rows);
    ASSERT_EQ(out.rows->entries.size(), 1u);
    EXPECT_TRUE(out.rows->entries[0].isLocalUser);
    // The rank stays the one on the whole board, 20, and is not counted anew among friends.
    EXPECT_EQ(out.rows->entries[0].rank, kViewer + 1);
    EXPECT_EQ(out.rows->entries[0].entryCount, 1);
    EXPECT_EQ(session->GetState(), ScoreboardSession::STATE_IDLE);
}

TEST_F(ScoreboardSessionService, LeavingDuringARequestWaitsForTheOnlineShutdown) {
    ScoreboardOutput asked;
    session->Request({2, 2, 1, 12}, &asked);
    // Set before Exit, so that leaving finds the online side still busy. Exit then asks for the
    // shutdown once and shows the label instead of closing, and Update holds the screen open for
    // as long as the hook answers true. Only that answer changes between the last waiting frame
    // and the one that closes.
    online.shuttingDown = true;
    ScoreboardOutput left;
    session->Exit(&left);
    EXPECT_FALSE(left.close);
    EXPECT_EQ(left.label, "SHUTTING_DOWN");
    EXPECT_EQ(left.banner, "");
    EXPECT_EQ(online.shutdownRequests, 1);
    for (int frame = 0; frame < 50; ++frame) {
        ScoreboardOutput out;
        session->Update(false, &out);
        ASSERT_FALSE(out.close) << "closed while the online side still shuts down";
    }
    online.shuttingDown = false;
    ScoreboardOutput out;
    session->Update(false, &out);
    EXPECT_TRUE(out.close);
    EXPECT_FALSE(session->ShuttingDown());
}

TEST(ScoreboardSession, LeavingBeforeAnyRequestClosesAtOnce) {
    ScoreboardManager_STEAM boards;
    OnlineFake online;
    // Declared after boards and online, so it is destroyed before the two objects it refers to.
    ScoreboardSession session(&boards, online.Hooks(), PlatformQueries::None());
    ScoreboardOutput out;
    session.Exit(&out);
    // With no request made there is nothing to wait for: Exit closes in the same call, and the
    // online side is not asked to shut down.
    EXPECT_TRUE(out.close);
    EXPECT_EQ(online.shutdownRequests, 0);
}

TEST(ScoreboardSession, WithoutAServiceTheLoaderSaysSoAndNoMenuOpens) {
    // Begins from a reset platform, so the result does not depend on what an earlier test in the
    // same process set up.
    PlatformTest::Reset();
    ScoreboardManager_STEAM boards;
    OnlineFake online;
    ScoreboardSession session(&boards, online.Hooks(), PlatformQueries::None());
    ScoreboardOutput out;
    session.Activated(&out);
    EXPECT_EQ(out.label, "Error Initializing Connection");
    EXPECT_FALSE(out.openDisplay);
    // A failed activation leaves the online side alone, whereas the fixture's successful one takes
    // over once.
    EXPECT_EQ(online.takeOvers, 0);
    EXPECT_TRUE(session.ConnectionFailed()) << "the loader itself is left with Back";
    // A request the manager cannot serve (no board found) takes the loader down and puts up a
    // banner that says why, above the empty list.
    ScoreboardOutput asked;
    session.Request({2, 2, 1, 12}, &asked);
    EXPECT_EQ(asked.label, "Error Requesting Scoreboard");
    EXPECT_TRUE(asked.hideLoading);
    EXPECT_EQ(asked.banner, "LB_UNREACHABLE");
    EXPECT_EQ(session.GetState(), ScoreboardSession::STATE_RETRIEVING);
    // The list waiting for that page gets an empty one, so the player can leave it.
    ASSERT_TRUE(asked.rows.has_value());
    // Rows that are present but empty count as a delivered page; an absent optional is what
    // UntilRows treats as still waiting.
    EXPECT_TRUE(asked.rows->entries.empty());
}

}  // namespace
