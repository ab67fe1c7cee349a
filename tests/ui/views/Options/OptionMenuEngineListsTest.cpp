// The leaderboard and room lists of the option engine over a recording host: the requests they
// send, the one-update wait before rows show, paging that keeps the cursor on its rank text, the
// filter and details answers, and joining a room.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/SteamTypes.h"
#include "system/GameOptions.h"
#include "tests/ui/views/Options/RecordingOptionHost.h"
#include "ui/views/Options/OptionMenuEngine.h"
#include "ui/views/UIListEntries.h"
#include "ui/views/manager/UIMessage.h"

namespace {

// Instance 1 and a nonzero account make this an id that the details check accepts; different
// accounts give different ids.
uint64_t UserId(uint32_t account) {
    return CSteamID(account, 1, k_EUniversePublic, k_EAccountTypeIndividual).ConvertToUint64();
}

// `count` leaderboard rows from rank `first`, handed over out of order; `total` is the entry
// count the leaderboard screen reads with them (13 for a full page).
UIListEntries Page(int first, int count, int total) {
    UIListEntries rows;
    // Counts down, so Page(1, 12, 13) holds ranks 12 to 1. A list that shows rank 1 on top must
    // therefore have sorted the rows itself.
    for (int i = count - 1; i >= 0; --i) {
        UIListEntry row;
        row.rank = first + i;
        row.name = "P" + std::to_string(first + i);
        // Rank 1 gets account 1001 and rank 12 gets 1012, so a test can work out a row's id from
        // its rank.
        row.userId = UserId(static_cast<uint32_t>(1000 + first + i));
        row.entryCount = total;
        // The second column falls as the rank rises: rank 1 carries "1" and "99". The two columns
        // can't be mistaken for each other in the label checks.
        row.columns = {std::to_string(first + i), std::to_string(100 - first - i)};
        rows.entries.push_back(row);
    }
    return rows;
}

// Takes a pointer to a member, so one helper can press whichever key a test names while the other
// fields keep their defaults.
OptionMenuHost::MenuInput Key(bool OptionMenuHost::MenuInput::*field) {
    OptionMenuHost::MenuInput in;
    in.*field = true;
    return in;
}

// A list screen already opened past its intro, with its first request sent and still unanswered. A
// leaderboard therefore starts locked, and tests that need the cursor deliver a page first.
struct List {
    explicit List(int kind = OptionMenuEngine::OMT_LEADERBOARD)
        : engine(&host, kind, "",
                 kind == OptionMenuEngine::OMT_LEADERBOARD ? "LeaderboardDisplay" : "RoomList") {
        host.viewAnimations = {"P1MenuIntro", "P1MenuOutro", "3_Col_Align"};
        engine.Init();
        engine.OnActivated();
        engine.OnActivationEnded();
        engine.OnAnimationEnded(host.played["P1MenuIntro"]);
    }
    PlayerMenuData& Menu() { return engine.Menus()[0]; }
    std::vector<std::string> Requests() const { return host.Calls("scoreboard"); }
    void Frame(const OptionMenuHost::MenuInput& input = {}) {
        host.input[0] = input;
        engine.Update();
    }
    // The second, empty frame releases the key, so the next press counts as a new one and not as a
    // held key. A press therefore costs two updates, which matters to tests that count updates.
    void Press(const OptionMenuHost::MenuInput& input) {
        Frame(input);
        Frame();
    }
    // Rows arrive and the next update shows them.
    void Deliver(const UIListEntries& rows) {
        engine.ReceiveLeaderboardRows(rows);
        Frame();
    }
    // Uses at(), so an index past the rows throws and fails the test where plain indexing would
    // read out of bounds.
    std::string RankAt(int index) {
        return Menu().Options.at(static_cast<size_t>(index)).columns[0];
    }
    // Plays the part of a dialog: it leaves the answer in the shared options, where the engine
    // picks it up on its next update.
    void Answer(const char* key, const char* value) {
        GameOptions::Set(&host.gameOptions, key, value);
        Frame();
    }

    // Declared before the engine, which is given its address: members are built in this order and
    // destroyed in reverse, so the host outlives the engine.
    RecordingOptionHost host;
    OptionMenuEngine engine;
};

TEST(OptionMenuEngineLists, TheFirstPageIsAskedForLockedAndShownOneUpdateAfterItArrives) {
    List list;
    // In these requests the third number is the rank asked from, and the first is the kind that
    // the menu keeps in ListRequestKind.
    EXPECT_EQ(list.Requests(), std::vector<std::string>{"scoreboard {2,2,1,12}"});
    EXPECT_TRUE(list.host.Called("viewanim 3_Col_Align"));
    EXPECT_TRUE(list.Menu().Locked);
    list.Press(Key(&OptionMenuHost::MenuInput::cancel));
    EXPECT_FALSE(list.Menu().Closing) << "a locked list does not close";
    list.Press(Key(&OptionMenuHost::MenuInput::start));
    EXPECT_TRUE(list.host.Calls("addview").empty()) << "nor does it filter";

    // Calls the engine directly, not through Deliver, so the state between the arrival and the
    // next update can be checked.
    list.engine.ReceiveLeaderboardRows(Page(1, 12, 13));
    EXPECT_EQ(list.engine.PendingListParse(), "ParseLeaderboard");
    EXPECT_TRUE(list.Menu().Options.empty()) << "rows wait for the next update";
    list.Frame();
    ASSERT_EQ(list.Menu().Options.size(), 12u);
    EXPECT_FALSE(list.Menu().Locked);
    EXPECT_EQ(list.RankAt(0), "1") << "sorted by rank";
    EXPECT_EQ(list.RankAt(11), "12");
    EXPECT_EQ(list.Menu().Options[0].text, "P1");
    EXPECT_EQ(list.Menu().Options[0].keyword, "ACT_OPPONENTDETAILS");
    EXPECT_EQ(list.Menu().Options[0].listEntryId, UserId(1001));
    EXPECT_EQ(list.Menu().LeaderboardTotal, 13);
    EXPECT_TRUE(list.host.Called("label 0 0 DisplayTxt2=raw:P1"));
    EXPECT_TRUE(list.host.Called("label 0 0 DisplayTxt3=raw:99"));
    EXPECT_GT(list.host.scoreboardUpdates, 0) << "the leaderboard screen is kept running";

    // Unlocked, Start opens the filter dialog.
    list.Press(Key(&OptionMenuHost::MenuInput::start));
    // The exact comparison covers the earlier Start too: had the locked list opened a dialog,
    // there would be two entries.
    EXPECT_EQ(list.host.Calls("addview"), std::vector<std::string>{"addview FilterLeaderboard"});
}

TEST(OptionMenuEngineLists, RowsArrivingWhileTheListOpensWaitAndAnEmptyResultUnlocks) {
    List list;
    // Set by hand to act as a menu that is still opening. The rows stay pending across updates
    // until the flag drops, and the first update after that shows them.
    list.Menu().Busy = true;
    list.engine.ReceiveLeaderboardRows(Page(1, 3, 3));
    list.Frame();
    EXPECT_TRUE(list.Menu().Options.empty());
    EXPECT_EQ(list.engine.PendingListParse(), "ParseLeaderboard");
    list.Menu().Busy = false;
    list.Frame();
    EXPECT_EQ(list.Menu().Options.size(), 3u);

    List empty;
    empty.Deliver(UIListEntries());
    EXPECT_TRUE(empty.Menu().Options.empty());
    EXPECT_FALSE(empty.Menu().Locked) << "an empty board is no longer waited for";
}

TEST(OptionMenuEngineLists, FiltersSendTheirRequestsAndStoreTheirType) {
    struct Case {
        const char* choice;
        const char* request;
        int kindStored;
        const char* type;
    };
    const Case cases[] = {
        {"LBFilterAll", "scoreboard {2,2,1,12}", 2, "all"},
        {"LBFilterFriends", "scoreboard {0,0,1,12}", 0, "friends"},
        {"LBCenterMe", "scoreboard {4,4,1,12}", 4, "all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        List list;
        // The page unlocks the list first, so the lock checked below was set by the filter's own
        // request. Clearing the log then drops the request sent at opening.
        list.Deliver(Page(1, 12, 13));
        list.host.log.clear();
        list.Answer("OPT_STR_LBFILTER", c.choice);
        EXPECT_EQ(list.Requests(), std::vector<std::string>{c.request});
        EXPECT_EQ(list.Menu().ListRequestKind, c.kindStored);
        EXPECT_TRUE(list.Menu().Locked);
        EXPECT_EQ(GameOptions::GetAsString(list.host.gameOptions, "OPT_STR_FILTERTYPE", ""),
                  c.type);
        // The answer is used up by being emptied, or the next update would act on it again. The
        // fallback "x" tells a stored empty string from a key that is missing.
        EXPECT_EQ(GameOptions::GetAsString(list.host.gameOptions, "OPT_STR_LBFILTER", "x"), "");
    }
    List done;
    done.Deliver(Page(1, 12, 13));
    done.host.log.clear();
    // Leaving the dialog with Done is an answer without a filter: no request goes out, so the list
    // must not lock and wait for rows.
    done.Answer("OPT_STR_LBFILTER", "Done");
    EXPECT_TRUE(done.Requests().empty());
    EXPECT_FALSE(done.Menu().Locked);
}

TEST(OptionMenuEngineLists, PagingAsksAroundTheRankAndKeepsTheCursorOnItsRankText) {
    List list;
    list.Deliver(Page(1, 12, 13));
    list.host.log.clear();
    // Eleven presses take the cursor from index 0 to 11, the last row of the page, without asking
    // for anything. The twelfth, below, is the one that needs new rows.
    for (int i = 0; i < 11; ++i) {
        list.Press(Key(&OptionMenuHost::MenuInput::down));
    }
    EXPECT_EQ(list.Menu().Selection, 11);
    EXPECT_TRUE(list.Requests().empty());
    list.Press(Key(&OptionMenuHost::MenuInput::down));
    // The cursor is on rank 12 and the request starts three ranks before it: 12 - 3 = 9. The
    // overlap is what lets the cursor find its rank again in the new page.
    EXPECT_EQ(list.Requests(), std::vector<std::string>{"scoreboard {2,3,9,12}"});
    EXPECT_EQ(list.Menu().Selection, 11) << "the cursor waits for the page";
    list.Press(Key(&OptionMenuHost::MenuInput::down));
    EXPECT_EQ(list.Requests().size(), 1u) << "a locked list asks once";

    // This page holds ranks 9 to 20, so rank 12 now sits at index 12 - 9 = 3, and the cursor moves
    // there from 11.
    list.Deliver(Page(9, 12, 13));
    EXPECT_EQ(list.RankAt(list.Menu().Selection), "12");
    EXPECT_EQ(list.Menu().Selection, 3);
    EXPECT_EQ(list.Menu().ScrollTop, 0);

    // Up from the top row: the page before, never below rank 1.
    for (int i = 0; i < 4; ++i) {
        // Three presses climb from index 3 to the top row and the fourth asks for the page before.
        list.Press(Key(&OptionMenuHost::MenuInput::up));
    }
    EXPECT_EQ(list.Requests().back(), "scoreboard {2,3,1,12}");
    // A page without the rank the cursor was on puts it on the top row.
    list.Deliver(Page(30, 5, 5));
    EXPECT_EQ(list.Menu().Selection, 0);

    // The board's last page (fewer rows than a full page read): Down at its end only clamps.
    for (int i = 0; i < 6; ++i) {
        // Five rows end at index 4: four presses get there and two more stay. The request count
        // stays at the two already sent, the one from rank 9 and the one from rank 1.
        list.Press(Key(&OptionMenuHost::MenuInput::down));
    }
    EXPECT_EQ(list.Menu().Selection, 4);
    EXPECT_EQ(list.Requests().size(), 2u);

    // Ranks below 1 are asked for as rank 1, whoever asks.
    for (const int rank : {0, -5}) {
        list.host.log.clear();
        list.engine.SendScoreboardMessage(0, rank, 0);
        list.engine.SendScoreboardFriendMessage(0, rank, 0);
        EXPECT_EQ(list.Requests(),
                  (std::vector<std::string>{"scoreboard {2,3,1,12}", "scoreboard {0,1,1,12}"}));
    }
}

TEST(OptionMenuEngineLists, DetailsOpenOnlyForAValidUserId) {
    struct Case {
        std::string id;
        bool opens;
    };
    // The id arrives as text, so the table mixes strings that are no unsigned 64-bit number with
    // numbers that make no valid user id.
    const Case cases[] = {
        {std::to_string(UserId(4242)), true},
        {"-999", false},
        {"", false},
        {"12abc", false},
        {"0", false},
        {"18446744073709551616", false},  // one past 64 bits
        {std::to_string(
             CSteamID(4242, 0, k_EUniversePublic, k_EAccountTypeIndividual).ConvertToUint64()),
         false},  // a user's id needs instance 1
        {std::to_string(
             CSteamID(0, 1, k_EUniversePublic, k_EAccountTypeIndividual).ConvertToUint64()),
         false},  // and an account number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // No page is delivered, so the list is still locked: the details answer is handled even
        // while rows are awaited.
        List list;
        GameOptions::Set(&list.host.gameOptions, "OPT_STR_ID", c.id);
        list.Answer("OPT_STR_SHOWDETAILS", "LBShowDetails");
        EXPECT_EQ(list.host.Calls("profile").size(), c.opens ? 1u : 0u);
        // The request is emptied whether or not the profile opened, so a refused id is not tried
        // again on later updates.
        EXPECT_EQ(GameOptions::GetAsString(list.host.gameOptions, "OPT_STR_SHOWDETAILS", "x"), "");
    }
}

TEST(OptionMenuEngineLists, ChoosingARowNamesThePlayerAndAsksForDetailsWhenItHasAnId) {
    List list;
    UIListEntries rows = Page(1, 2, 2);
    // Page hands its rows over last rank first, so entry 0 is rank 2. Once sorted it becomes the
    // second row, and the first keeps its id.
    rows.entries[0].userId = 0;  // rank 2, handed over first
    list.Deliver(rows);
    list.Press(Key(&OptionMenuHost::MenuInput::accept));
    EXPECT_EQ(GameOptions::GetAsString(list.host.gameOptions, "OPT_STR_GAMERTAG", ""), "P1");
    EXPECT_EQ(GameOptions::GetAsString(list.host.gameOptions, "OPT_STR_ID", ""),
              std::to_string(UserId(1001)));
    EXPECT_EQ(list.host.Calls("addview"), std::vector<std::string>{"addview ViewOpponent"});

    list.host.log.clear();
    list.Press(Key(&OptionMenuHost::MenuInput::down));
    list.Press(Key(&OptionMenuHost::MenuInput::accept));
    EXPECT_EQ(GameOptions::GetAsString(list.host.gameOptions, "OPT_STR_GAMERTAG", ""), "P2");
    EXPECT_TRUE(list.host.Calls("addview").empty()) << "a row without an id opens nothing";

    // With leaderboards refused, accepting the first row does not even store the name: the option
    // still says P2 from the choice before, not P1.
    list.host.leaderboardsAllowed = false;
    list.Press(Key(&OptionMenuHost::MenuInput::up));
    list.Press(Key(&OptionMenuHost::MenuInput::accept));
    EXPECT_EQ(GameOptions::GetAsString(list.host.gameOptions, "OPT_STR_GAMERTAG", ""), "P2");
}

TEST(OptionMenuEngineLists, TheRoomListShowsRoomsInTheirOrderAndJoinsTheChosenOne) {
    List none(OptionMenuEngine::OMT_ROOM_LIST);
    // Unlike the leaderboard, a room list sends no scoreboard request when it opens; its rows come
    // in through ReceiveRoomRows.
    EXPECT_TRUE(none.Requests().empty());
    none.engine.ReceiveRoomRows(UIListEntries());
    none.Frame();
    EXPECT_TRUE(none.Menu().Options.empty());
    EXPECT_FALSE(none.Menu().Locked) << "zero rooms: an empty list, no longer waiting";
    none.Answer("OPT_STR_JOINUR", "Accept");
    EXPECT_TRUE(none.host.Calls("joinroom").empty()) << "nothing to join";

    List rooms(OptionMenuEngine::OMT_ROOM_LIST);
    UIListEntries found;
    for (const int index : {0, 1, 2}) {
        UIListEntry row;
        row.name = "Host" + std::to_string(index);
        row.rank = index;
        row.columns = {"Beginner", "EU", "English"};
        found.entries.push_back(row);
    }
    // The order is now Host2, Host1, Host0 with ranks 2, 1, 0. Sorting by rank, as the leaderboard
    // does, would put Host0 on top and fail the check below.
    std::swap(found.entries[0], found.entries[2]);  // kept as the search gave them
    rooms.engine.ReceiveRoomRows(found);
    rooms.Frame();
    ASSERT_EQ(rooms.Menu().Options.size(), 3u);
    EXPECT_EQ(rooms.Menu().Options[0].text, "Host2");
    EXPECT_EQ(rooms.Menu().Options[0].keyword, "ACT_JOIN_UNRANKEDROOM");
    EXPECT_TRUE(rooms.host.Called("label 0 0 DisplayTxt1=raw:Host2"));
    EXPECT_TRUE(rooms.host.Called("label 0 0 DisplayTxt3=EU"));

    // The same option key with another value than Accept must not join.
    rooms.Answer("OPT_STR_JOINUR", "LBShowDetails");
    EXPECT_TRUE(rooms.host.Calls("joinroom").empty());
    rooms.Press(Key(&OptionMenuHost::MenuInput::down));
    rooms.Press(Key(&OptionMenuHost::MenuInput::accept));
    EXPECT_EQ(rooms.host.Calls("joinroom"), std::vector<std::string>{"joinroom 1"});
    EXPECT_TRUE(rooms.host.Called("removeview 1"));

    List dialog(OptionMenuEngine::OMT_ROOM_LIST);
    dialog.engine.ReceiveRoomRows(found);
    dialog.Frame();
    dialog.Answer("OPT_STR_JOINUR", "Accept");
    // The cursor is on the top row, index 0, but the call carries 2: a room is joined by the rank
    // its row holds, not by its place in the list.
    EXPECT_EQ(dialog.host.Calls("joinroom"), std::vector<std::string>{"joinroom 2"});
}

TEST(OptionMenuEngineLists, TheFirstRequestAnotherScreenSendsMarksTheList) {
    List list;
    EXPECT_EQ(list.engine.RequestMarker(), -1);
    list.engine.ReceiveScoreboardRequest({4, 4, 1, 12});
    list.engine.ReceiveScoreboardRequest({2, 3, 9, 12});
    // The marker starts at -1 and takes the first number of the first request, 4. The later
    // request, whose first number is 2, does not replace it.
    EXPECT_EQ(list.engine.RequestMarker(), 4);
}

}  // namespace
