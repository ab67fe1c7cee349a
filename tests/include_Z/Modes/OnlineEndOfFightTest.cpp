/*
 * Checks what happens once an online fight is over, in two stages. Enter turns the facts of the
 * finished match into a plan: whether to close the session, which result to post, and where to go
 * next. Frame is then called on an object for each later frame and decides when to send the prompt
 * and when to move on. Enter needs no object, whereas Frame depends on what earlier frames did, so
 * its steps have to run in order on one object.
 */
#include "include_Z/Modes/OnlineEndOfFight.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using Next = OnlineEndOfFight::Next;
// Expected as the winner wherever no result may be posted; a ranked draw is posted, with -1 as its
// winner.
constexpr int kNo = OnlineEndOfFight::kNoPost;

TEST(OnlineEndOfFight, EntrySettlesTheMatchByItsKindOutcomeAndInvite) {
    // One row holds the facts first and then the plan expected from them. Kind 1 is a ranked
    // match, 2 an unranked room, 3 a lobby match and 0 none of these. The winner is 0 for player 1
    // and 1 for player 2.
    struct Case {
        const char* name;
        bool syncTest, online, invite;
        int outcome;
        bool kept;
        int kind;
        bool rematch;
        int ticks;
        // The plan.
        bool close, followInvite, inviteRanked, endUnranked;
        int winner;
        bool disconnect, disconnectRanked;
        Next next;
    } cases[] = {
        {"ranked, player 1 won by KO", false, true, false, 4, false, 1, false, 50,  //
         true, false, false, false, 0, false, false, Next::Stay},
        {"ranked, player 2 won on time", false, true, false, 2, false, 1, false, 50,  //
         true, false, false, false, 1, false, false, Next::Stay},
        {"ranked draw", false, true, false, 3, false, 1, false, 50,  //
         true, false, false, false, -1, false, false, Next::Stay},
        {"ranked double KO", false, true, false, 6, false, 1, false, 50,  //
         true, false, false, false, -1, false, false, Next::Stay},
        {"ranked rematch posts nothing", false, true, false, 4, false, 1, true, 50,  //
         true, false, false, true, kNo, false, false, Next::RematchMenu},
        {"unranked room", false, true, false, 5, false, 2, false, 50,  //
         true, false, false, true, kNo, false, false, Next::RematchMenu},
        {"lobby match waits", false, true, false, 4, false, 3, false, 50,  //
         true, false, false, false, kNo, false, false, Next::Stay},
        {"ranked disconnect after the fight ran", false, true, false, 7, false, 1, false, 10,  //
         true, false, false, false, kNo, true, true, Next::Stay},
        {"ranked disconnect at once", false, true, false, 7, false, 1, false, 9,  //
         true, false, false, false, kNo, true, false, Next::Stay},
        {"a kept decided outcome is no disconnect", false, true, false, 7, true, 2, false, 50,  //
         true, false, false, true, kNo, false, false, Next::RematchMenu},
        {"online with an invite", false, true, true, 4, false, 1, false, 50,  //
         true, true, true, false, kNo, false, false, Next::Stay},
        {"offline with an invite", false, false, true, 4, false, 0, false, 50,  //
         false, false, false, false, kNo, false, false, Next::ExitToMenu},
        {"sync test with an invite", true, false, true, 4, false, 0, false, 50,  //
         true, false, false, false, kNo, false, false, Next::ExitToMenu},
        {"offline disconnect", false, false, false, 7, false, 0, false, 50,  //
         false, false, false, false, kNo, false, false, Next::ExitToMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineEndOfFight::EntryFacts f;
        f.syncTest = c.syncTest;
        f.online = c.online;
        f.invite = c.invite;
        f.outcome = c.outcome;
        f.keptOutcome = c.kept;
        f.matchKind = c.kind;
        f.rematch = c.rematch;
        f.timerTicks = c.ticks;
        // The plan comes from these facts alone, so the rows can run in any order.
        const OnlineEndOfFight::EntryPlan p = OnlineEndOfFight::Enter(f);
        EXPECT_EQ(p.closeSession, c.close);
        EXPECT_EQ(p.followInvite, c.followInvite);
        EXPECT_EQ(p.inviteRanked, c.inviteRanked);
        EXPECT_EQ(p.endUnranked, c.endUnranked);
        EXPECT_EQ(p.submitWinner, c.winner);
        EXPECT_EQ(p.showDisconnect, c.disconnect);
        EXPECT_EQ(p.disconnectRanked, c.disconnectRanked);
        EXPECT_EQ(p.next, c.next);
    }
}

TEST(OnlineEndOfFight, LaterFramesWaitForTheScorePostThenAButtonTheLobbyOrAnInvite) {
    // The first six flags are what the frame sees, the last three what Frame must answer.
    struct Step {
        bool ranked, waiting, invite, inLobby, button, pair;
        bool prompt, moveOn, bothToLobby;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"ranked: on once the post is done",
         {{true, true, false, false, true, false, false, false, false},
          {true, false, false, false, false, false, false, true, false}}},
        {"a button after the prompt",
         {{false, true, false, false, true, false, false, false, false},
          {false, false, false, false, true, false, true, false, false},
          {false, false, false, false, false, false, false, false, false},
          {false, false, false, false, true, false, false, true, false}}},
        {"an invite goes on with the prompt",
         {{false, false, true, false, false, false, true, true, false}}},
        {"a lobby pair goes on without a press, choices open",
         {{false, false, false, true, false, true, true, false, false},
          {false, false, false, true, false, true, false, true, false}}},
        {"any other lobby: both to the lobby",
         {{false, false, false, true, false, false, true, false, false},
          {false, false, false, true, false, false, false, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made once per case, not per step: the object has to remember that the prompt was sent.
        // With a new one for each step, the prompt would come again and the button would never
        // move on.
        OnlineEndOfFight state;
        for (const Step& s : c.steps) {
            OnlineEndOfFight::FrameFacts f;
            f.ranked = s.ranked;
            f.waitingForScorePost = s.waiting;
            f.invite = s.invite;
            f.inLobby = s.inLobby;
            f.buttonPressed = s.button;
            f.lobbyPair = s.pair;
            const OnlineEndOfFight::FramePlan p = state.Frame(f);
            EXPECT_EQ(p.sendPrompt, s.prompt);
            EXPECT_EQ(p.moveOn, s.moveOn);
            EXPECT_EQ(p.bothToLobby, s.bothToLobby);
        }
    }
}

}  // namespace
