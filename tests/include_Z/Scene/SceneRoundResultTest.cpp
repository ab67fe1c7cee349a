/*
 * These tests put a fight into a chosen state, step it, and check how the scene scores the round
 * and where it goes next. A DummyFight is loaded and run to the fight state, then life bars, the
 * clock or fields of the scene are overwritten, and Step lets the scene judge them. The outcome is
 * read back from mFight and mSceneState, or from the messages a recording HUD view hears.
 * Overwriting comes after the run to the fight, so that the start of the match cannot replace the
 * values. For the HUD tests the view table goes in before the match is loaded and is taken out
 * again before it is destroyed.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "include_Z/Modes/TwoInputsPlus.h"
#include "include_Z/World/World.h"
#include "render/RenderableBase.h"
#include "system/DJB2Hash.h"
#include "tests/include_Z/Scene/DummyFight.h"
#include "tests/include_Z/Scene/RecordingView.h"
#include "tests/ui/runtime/SceneFixture.h"
#include "ui/views/manager/UIMessage.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UIViewTable.h"

using namespace FighterSlots;

namespace {

// Two against two: an ordinary fight, one round to win.
void StartTeams(DummyFight* f) {
    f->scene.mNumRoundsTeamsSetting = 1;
    // Positions 0 and 1 belong to side 1, and 3 and 4 to side 2, so a side's second character is
    // its first position plus one. Position 2 stays unused here.
    f->Load({0, 1, 3, 4});
    f->RunToFight();
}

}  // namespace

// With the clock at 0 the side with more life left wins: 1900 against 2000 goes to side 2, 2000
// against 1001 to side 1, and equal life is a draw. With time remaining, a side loses only when
// both its characters are at zero, so 10 life on one of them still wins. The last row has one
// character down on each side and decides nothing.
TEST(Scene, TimeOutsAndKnockOutsDecideTheRound) {
    const struct {
        int timer;
        float side1[2];
        float side2[2];
        int result;
    } cases[] = {
        {0, {1000, 1000}, {1000, 1000}, Scene::ROUND_RESULT_DRAW},
        {0, {900, 1000}, {1000, 1000}, Scene::ROUND_RESULT_P2_TIMEOUT},
        {0, {1000, 1000}, {1000, 1}, Scene::ROUND_RESULT_P1_TIMEOUT},
        {500, {0, 0}, {0, 0}, Scene::ROUND_RESULT_DOUBLE_KO},
        {500, {10, 0}, {0, 0}, Scene::ROUND_RESULT_P1_KO},
        {500, {0, 0}, {1000, 0}, Scene::ROUND_RESULT_P2_KO},
        {500, {0, 1000}, {1000, 0}, Scene::ROUND_RESULT_NONE},
    };
    for (const auto& c : cases) {
        // A fresh fight per row, since a decided round would carry over into the next case.
        DummyFight f;
        StartTeams(&f);
        f.scene.mFight.mRoundTimer = c.timer;
        for (int k = 0; k < 2; ++k) {
            f.At(k).SetSlot(LIFEBAR, c.side1[k]);
            f.At(3 + k).SetSlot(LIFEBAR, c.side2[k]);
        }
        f.Step();
        // The row's index comes from pointer subtraction, which works because c is a reference
        // into cases; a copy would give a meaningless number.
        EXPECT_EQ(f.scene.mFight.mRoundResult, c.result) << "case " << (&c - cases);
        // A result of 0 must leave the match fighting, and any other must move it to round over in
        // the same step that decided it.
        EXPECT_EQ(f.scene.mFight.mMatchState,
                  c.result == 0 ? Scene::MATCH_STATE_FIGHT : Scene::MATCH_STATE_ROUND_OVER)
            << "case " << (&c - cases);
    }
}

// The text depends on the life the winning side has left over both characters, where 2000 is full.
// The perfect flag counts only with full life: 1990 with the flag still gives VictoryBig, the same
// as without it.
TEST(Scene, VictoryTextFollowsTheWinnersLifeAndPerfectFlag) {
    const struct {
        float life;
        bool perfect;
        const char* victory;
    } cases[] = {
        {2000, true, "VictoryPerfect"},    {1990, false, "VictoryBig"},
        {1990, true, "VictoryBig"},        {1700, false, "VictoryBig"},
        {1000, false, "VictoryP1Generic"}, {200, false, "VictoryCloseCall"},
    };
    for (const auto& c : cases) {
        DummyFight f;
        StartTeams(&f);
        // The side's total is split over its two bars, filling the first up to 1000: 1700 becomes
        // 1000 and 700, while 200 becomes 200 and 0. In the latter case side 1 wins with one
        // character already down.
        f.At(0).SetSlot(LIFEBAR, std::min(c.life, 1000.0f));
        f.At(1).SetSlot(LIFEBAR, std::max(c.life - 1000.0f, 0.0f));
        f.At(3).SetSlot(LIFEBAR, 0.0f);
        f.At(4).SetSlot(LIFEBAR, 0.0f);
        f.scene.mFight.mPerfect = {{c.perfect, false}};
        f.Step();
        ASSERT_EQ(f.scene.mFight.mRoundResult, Scene::ROUND_RESULT_P1_KO) << c.life;
        // The event is held as the hash of its name, so the expected text is hashed too, and the
        // cast makes both sides of the comparison unsigned.
        EXPECT_EQ(static_cast<uint32_t>(f.scene.mFight.mVictorySparkEvent), DJB2Hash(c.victory))
            << c.life << " perfect " << c.perfect;
        EXPECT_EQ(f.scene.mFight.mRoundsWon[0], 1) << c.life;
    }
}

// One round wins this match, so a double knock-out that scored for both sides would end it with
// two winners. Instead the rounds stay at 0-0, no game is counted and the scene moves on to
// another round.
TEST(Scene, ADoubleKnockOutAtMatchPointCountsNoRoundAndReplaysIt) {
    DummyFight f;
    StartTeams(&f);
    for (const int position : {0, 1, 3, 4}) {
        f.At(position).SetSlot(LIFEBAR, 0.0f);
    }
    // The round-over phase takes many steps. The cap turns a scene that never leaves the fight
    // into a failed check instead of an endless loop.
    for (int i = 0; i < 3000 && f.scene.mSceneState == Scene::SCENE_FIGHT; ++i) {
        f.Step();
    }
    EXPECT_EQ(f.scene.mFight.mRoundResult, Scene::ROUND_RESULT_DOUBLE_KO);
    // The parentheses keep the comma in the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ(f.scene.mFight.mRoundsWon, (std::array<int32_t, 2>{{0, 0}}));
    EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_BETWEEN_ROUNDS);
    EXPECT_EQ(f.scene.mFight.mGamesWon, (std::array<int32_t, 2>{{0, 0}}));
}

// Drawn rounds at match point score nothing; once the round count has stopped rising, such a
// round ends the match rather than being fought again for ever.
TEST(Scene, ADrawnRoundAfterTheLastCountedRoundEndsTheMatch) {
    // In these rows at least one side needs a single round more. Started at 5, the round number
    // rises to 6 and play goes on; started at 6, it stays there and the match ends. The side with
    // more rounds then takes the game, even short of the target: 2-1 with three needed goes to
    // side 1, while 1-1 has no winner.
    const struct {
        int roundNumber;
        int roundsToWin;
        std::array<int32_t, 2> roundsWon;
        Scene::SceneState_Enum next;
        std::array<bool, 2> winner;
        std::array<int32_t, 2> gamesWon;
    } cases[] = {
        {5, 1, {{0, 0}}, Scene::SCENE_BETWEEN_ROUNDS, {{false, false}}, {{0, 0}}},
        {6, 1, {{0, 0}}, Scene::SCENE_QUICK_RESTART, {{false, false}}, {{0, 0}}},
        {6, 2, {{1, 1}}, Scene::SCENE_QUICK_RESTART, {{false, false}}, {{0, 0}}},
        {6, 2, {{0, 1}}, Scene::SCENE_QUICK_RESTART, {{false, true}}, {{0, 1}}},
        {6, 3, {{2, 1}}, Scene::SCENE_QUICK_RESTART, {{true, false}}, {{1, 0}}},
    };
    for (const auto& c : cases) {
        DummyFight f;
        StartTeams(&f);
        // These replace what loading the match set up, so they have to follow StartTeams.
        f.scene.mFight.mRoundNumber = c.roundNumber;
        f.scene.mRoundsToWin = c.roundsToWin;
        f.scene.mFight.mRoundsWon = c.roundsWon;
        for (const int position : {0, 1, 3, 4}) {
            f.At(position).SetSlot(LIFEBAR, 0.0f);
        }
        for (int i = 0; i < 3000 && f.scene.mSceneState == Scene::SCENE_FIGHT; ++i) {
            f.Step();
        }
        const int at = static_cast<int>(&c - cases);
        EXPECT_EQ(f.scene.mFight.mRoundResult, Scene::ROUND_RESULT_DOUBLE_KO) << at;
        EXPECT_EQ(f.scene.mSceneState, c.next) << at;
        EXPECT_EQ(f.scene.mFight.mRoundNumber, 6) << at;
        EXPECT_EQ(f.scene.mFight.mMatchWinner, c.winner) << at;
        EXPECT_EQ(f.scene.mFight.mGamesWon, c.gamesWon) << at;
    }
}

// One step is enough to act on the request, and it clears the flag so that the request is not
// obeyed twice. The match ends with no round result and no game for either side.
TEST(Scene, EndingTheGameFromThePauseMenuEndsTheMatchUncounted) {
    DummyFight f;
    f.Load({0, 3});
    f.RunToFight();
    f.scene.mPauseInfo.endGameRequested = true;
    f.Step();
    EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_QUICK_RESTART);
    EXPECT_FALSE(f.scene.mPauseInfo.endGameRequested);
    EXPECT_EQ(f.scene.mFight.mGamesWon, (std::array<int32_t, 2>{{0, 0}}));
    EXPECT_EQ(f.scene.mFight.mRoundResult, Scene::ROUND_RESULT_NONE);
}

// In a downs fight needing two rounds, a first knock-out is a down and not a round result. The
// attacker's round is counted when the downed character is revived: life goes from 0 back to 1000
// and the score becomes 1-0. Without the Down_Revive_OK tag the match waits in the down state with
// life and score at zero.
TEST(Scene, ADownBelowMatchPointRevivesOnlyWhenTheDownedSideIsReady) {
    const struct {
        const char* file;
        bool revived;
    } cases[] = {{"temp/Dummy.foit", false}, {"temp/Reviver.foit", true}};
    for (const auto& c : cases) {
        DummyFight f;
        // Lying down, out of reach: what a character's down state shows.
        f.files.WriteCharacter(
            "temp/Reviver.foit",
            DummySource("", "  TAG Down_Revive_OK\n  OPS INVINCIBLE = 7\n").c_str());
        // Characters are chosen by file before Start, which takes the place of Load here. Only
        // side 2's file differs between the rows, as that is the side knocked down.
        f.Choose(0, "temp/Dummy.foit");
        f.Choose(3, c.file);
        f.Start();
        // The rest of the test means something only in a downs fight where one down does not win
        // the match, so both are required first.
        ASSERT_TRUE(f.scene.mDownsFight);
        ASSERT_EQ(f.scene.mRoundsToWin, 2);
        f.RunToFight();
        f.At(3).SetSlot(LIFEBAR, 0.0f);
        for (int i = 0; i < 3; ++i) {
            f.Step();
        }
        EXPECT_EQ(f.scene.mFight.mRoundResult, Scene::ROUND_RESULT_NONE) << c.file;
        EXPECT_EQ(f.scene.mFight.mRoundsWon[0], c.revived ? 1 : 0) << c.file;
        EXPECT_EQ(f.At(3).Slot(LIFEBAR), c.revived ? 1000.0f : 0.0f) << c.file;
        EXPECT_EQ(f.scene.mFight.mMatchState,
                  c.revived ? Scene::MATCH_STATE_DOWN_REVIVE : Scene::MATCH_STATE_DOWN)
            << c.file;
    }
}

namespace {

// These two slots are written as hashes of names, through SetAsHashCurrentValueOf.
constexpr int POINTNAME = 48;
constexpr int ATTACKERNAME = 51;

// Records the stage's background events.
class CrowdLog final : public RenderableBase {
public:
    void SubmitDrawCommands(Camera*) override {}
    void SetModelToWorld(const Matrix44&) override {}
    void SetWorldToView(const Matrix44&) override {}
    void SetViewToClip(const Matrix44&) override {}
    void SetSuperFlashValues(const Vector3&) override {}
    // Object and animation are joined with a colon, so that one string comparison checks both, as
    // in "Fan:KOPositive".
    void PlayAnimationOnObject(const char* object, const char* name) override {
        calls.push_back(std::string(object) + ":" + name);
    }
    std::vector<std::string> calls;
};

}  // namespace

// The crowd follows single characters, not the round: side 1 loses one of two, the round goes on,
// and the fan still reacts once.
TEST(Scene, TheCrowdReactsToAKnockOutByItsAttacker) {
    DummyFight f;
    StartTeams(&f);
    f.scene.mWorlds.mWorld = std::make_unique<World>();
    World* world = f.scene.mWorlds.mWorld.get();
    // The world and the test share the log, so the test can read the calls after the scene has
    // made them.
    const boost::shared_ptr<CrowdLog> log = boost::make_shared<CrowdLog>();
    world->mBackground = log;
    // Affinities are looked up by the hash of a name, the same form in which the attacker slot
    // holds it.
    world->mNPCAffinities["Fan"][DJB2Hash("Torvia")] = World::AFFINITY_POSITIVE;
    // An assist falls to Torvia: no knock-out of the round, but the crowd sees it.
    ZSprite& fallen = f.At(1);
    fallen.mSlots.SetAsHashCurrentValueOf(ATTACKERNAME, DJB2Hash("Torvia"));
    // The fan has no affinity for this name, so the positive reaction must come from the
    // attacker's name and not from this slot.
    fallen.mSlots.SetAsHashCurrentValueOf(POINTNAME, DJB2Hash("Somebody"));
    fallen.SetSlot(LIFEBAR, 0.0f);
    f.Step();
    ASSERT_EQ(f.scene.mFight.mRoundResult, Scene::ROUND_RESULT_NONE);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Fan:KOPositive"}));
}

// The restart command is expected once after a versus match or an arcade loss by side 1. An arcade
// win leads to the next fight and survival does not offer one, so there the count must be zero.
// Player data is hidden in all four cases.
TEST(Scene, TheMatchEndTellsTheHUDToOfferARestart) {
    struct Case {
        const char* name;
        int fightType;
        bool survival;
        bool side1Wins;
        bool told;
    };
    const Case cases[] = {
        {"versus", Scene::FIGHT_TYPE_LOCAL_VERSUS, false, true, true},
        {"arcade, side 2 wins", Scene::FIGHT_TYPE_ARCADE, false, false, true},
        {"arcade, side 1 wins: the next fight follows", Scene::FIGHT_TYPE_ARCADE, false, true,
         false},
        {"survival", Scene::FIGHT_TYPE_ARCADE, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DummyFight f;
        const std::vector<uint8_t> hud =
            uitest::Build(R"({"id": 3, "views": [{"name": "HUD", "size": [1280, 720]}]})");
        f.files.dir.write("temp/UI/Win/HUD.gbs", std::string(hud.begin(), hud.end()));
        std::vector<std::string> commands;
        int hidden = 0;
        UIViewTable table;
        // The factory captures the counters by reference; they are declared outside it and outlive
        // the views' use of them in this row.
        table.Register("HUD", UIViewTable::Row{[&](const UIScreenContext& context, Dodov::View*) {
                                                   return std::make_unique<RecordingView>(
                                                       context, "HUD", [&](const UIMessage& m) {
                                                           if (m.id == UIMSG_COMMAND) {
                                                               commands.push_back(
                                                                   *UIMessageData<std::string>(m));
                                                           }
                                                           hidden += m.id == UIMSG_HIDE_PLAYER_DATA;
                                                       });
                                               },
                                               false, false});
        f.scene.mUI.SetViewTable(&table);
        f.scene.mFightType = c.fightType;
        StartTeams(&f);
        f.scene.mUI.AddScene("HUD.gbs", nullptr);
        f.scene.mUI.AddView("HUD");
        f.scene.mUI.Update(nullptr, true);
        // Set once the fight is running, but before the knock-out, so it is in place when the
        // match end is handled.
        f.scene.mSurvival.active = c.survival;
        for (const int k : {0, 1}) {
            // The losing side is emptied: positions 3 and 4 when side 1 wins, otherwise 0 and 1.
            f.At((c.side1Wins ? 3 : 0) + k).SetSlot(LIFEBAR, 0.0f);
        }
        for (int i = 0; i < 2000 && f.scene.mSceneState == Scene::SCENE_FIGHT; ++i) {
            f.Step();
        }
        f.scene.mUI.Update(nullptr, true);
        // This catches a loop that ran out of steps, where the message counts would say nothing
        // about the match end.
        ASSERT_NE(f.scene.mSceneState, Scene::SCENE_FIGHT);
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "quickrestart"), c.told ? 1 : 0);
        EXPECT_GE(hidden, 1);
        // The table is declared after the fight and so is destroyed first; the UI must let go of
        // it before that.
        f.scene.mUI.SetViewTable(nullptr);
    }
}

namespace {

// A HUD screen on the fight's UI that hands every message it hears to `listen`. Call before
// the match is loaded.
void AddRecordingHud(DummyFight* f, UIViewTable* table, RecordingView::Listener listen) {
    const std::vector<uint8_t> hud =
        uitest::Build(R"({"id": 3, "views": [{"name": "HUD", "size": [1280, 720]}]})");
    f->files.dir.write("temp/UI/Win/HUD.gbs", std::string(hud.begin(), hud.end()));
    // The listener is captured by value because the factory runs after this function has returned.
    // Whatever the listener itself refers to must live as long as the views do.
    table->Register("HUD", UIViewTable::Row{[listen](const UIScreenContext& context, Dodov::View*) {
                                                return std::make_unique<RecordingView>(
                                                    context, "HUD", listen);
                                            },
                                            false, false});
    f->scene.mUI.SetViewTable(table);
}

// Call after AddRecordingHud and once the match is started. The scene is added before the view it
// contains, and the update follows both.
void ShowRecordingHud(DummyFight* f) {
    f->scene.mUI.AddScene("HUD.gbs", nullptr);
    f->scene.mUI.AddView("HUD");
    f->scene.mUI.Update(nullptr, true);
}

}  // namespace

// The result message is a map with one entry, naming the outcome and giving the winner's remaining
// life as a percentage: 500 plus an untouched 1000 out of 2000 is 75. Story fights send no result,
// yet a pause notice of 0 is still expected there.
TEST(Scene, TheRoundResultReachesTheHUD) {
    struct Case {
        const char* name;
        int fightType;
        bool superKO;
        bool resultSent;
        float superFinish;  // after the round-over step
    };
    const Case cases[] = {
        {"versus", Scene::FIGHT_TYPE_LOCAL_VERSUS, false, true, 0.0f},
        {"knocked out by a super", Scene::FIGHT_TYPE_LOCAL_VERSUS, true, true, 89.0f},
        {"story tells the HUD nothing", Scene::FIGHT_TYPE_STORY, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DummyFight f;
        std::vector<std::map<std::string, int>> results;
        std::vector<float> notices;
        UIViewTable table;
        // The payload type has to match the message id, so the id is tested before the data is
        // read.
        AddRecordingHud(&f, &table, [&](const UIHandler::UIMessage& m) {
            if (m.id == UIMSG_ROUND_RESULT) {
                results.push_back(*UIMessageData<std::map<std::string, int>>(m));
            } else if (m.id == UIMSG_PAUSE_NOTICE) {
                notices.push_back(*UIMessageData<float>(m));
            }
        });
        f.scene.mFightType = c.fightType;
        StartTeams(&f);
        ShowRecordingHud(&f);
        f.At(0).SetSlot(LIFEBAR, 500.0f);
        f.At(3).SetSlot(LIFEBAR, 0.0f);
        f.At(4).SetSlot(LIFEBAR, 0.0f);
        f.At(3).mComboHits = 3;
        f.At(3).mSuperKO = c.superKO;
        // Notices heard while the match was starting are dropped, so the 0 looked for below must
        // come from the deciding step.
        notices.clear();
        f.Step();
        ASSERT_EQ(f.scene.mFight.mMatchState, Scene::MATCH_STATE_ROUND_OVER);
        if (c.resultSent) {
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(results[0], (std::map<std::string, int>{{"P1_WIN_KO", 75}}));
        } else {
            EXPECT_TRUE(results.empty());
        }
        EXPECT_NE(std::find(notices.begin(), notices.end(), 0.0f), notices.end());
        EXPECT_EQ(f.scene.Effect(Scene::FX_SUPER_FINISH_FRAMES), c.superFinish);
        f.scene.mUI.SetViewTable(nullptr);
    }
}

// Nobody's life is touched here, which in an ordinary fight would make a time-out a draw. With
// side 1 leading 1-0 in a downs fight, the time-out goes to side 1, and the HUD is told to redraw
// the wins exactly once.
TEST(Scene, ADownsFightTimeOutRaisesTheWinnersRoundsAndRedrawsThem) {
    DummyFight f;
    int redraws = 0;
    UIViewTable table;
    AddRecordingHud(&f, &table,
                    [&](const UIHandler::UIMessage& m) { redraws += m.id == UIMSG_WIN_DISPLAY; });
    StartTeams(&f);
    ShowRecordingHud(&f);
    // The team match is turned into a downs fight after it has started, with three rounds needed
    // so that a 1-0 lead is not yet match point.
    f.scene.mDownsFight = true;
    f.scene.mRoundsToWin = 3;
    f.scene.mFight.mRoundsWon = {{1, 0}};
    f.scene.mFight.mRoundTimer = 0;
    redraws = 0;
    f.Step();
    EXPECT_EQ(f.scene.mFight.mRoundResult, Scene::ROUND_RESULT_P1_TIMEOUT);
    EXPECT_EQ(redraws, 1);
    f.scene.mUI.SetViewTable(nullptr);
}

// Each case starts with a forced disconnect result left over from before. A new round resets it to
// 0 unless the peer is really gone, in which case it must survive into the fight. A requested end
// of game takes the scene to the restart instead of the next round.
TEST(Scene, BetweenRoundsKeepsADisconnectAndEndsARequestedGame) {
    struct Case {
        const char* name;
        bool disconnected;
        bool endGame;
        int forcedAfter;
        int stateAfter;
    };
    const Case cases[] = {
        {"a new round forgets a forced result", false, false, 0, Scene::SCENE_FIGHT},
        {"a peer that left keeps the disconnect", true, false, Scene::ROUND_RESULT_DISCONNECT,
         Scene::SCENE_FIGHT},
        {"ending the game between rounds ends the match", false, true, 0,
         Scene::SCENE_QUICK_RESTART},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DummyFight f;
        StartTeams(&f);
        f.files.disconnected = c.disconnected;
        f.scene.mFight.mForcedRoundResult = Scene::ROUND_RESULT_DISCONNECT;
        f.scene.SetSceneState(Scene::SCENE_BETWEEN_ROUNDS, true);
        if (c.endGame) {
            // Requested once the scene is already between rounds, so the single step below has to
            // notice it there.
            f.scene.mGameOptions.SetOptionString("OPT_STR_RESTARTACTION", "EndGame");
        }
        f.Step();
        EXPECT_EQ(f.scene.mFight.mForcedRoundResult, c.forcedAfter);
        EXPECT_EQ(f.scene.mSceneState, c.stateAfter);
    }
}

// Two recorded frames feed the first two steps, which leave the fight undecided. The third finds
// no input and aborts the match as a draw, with side 1's round count set to the number needed so
// that the match is over.
TEST(Scene, AReplayWhoseInputsRunOutEndsItsMatch) {
    DummyFight f;
    f.files.replays = true;
    StartTeams(&f);
    // Two recorded frames of standing still.
    f.scene.mReplays.mReplayPlayback.Start(std::vector<TwoInputsPlus>(2));
    f.scene.mFight.mFightFrameNumber = 0;
    ASSERT_TRUE(f.scene.mReplays.IsReplayPlayback());
    f.Step();
    f.Step();
    EXPECT_EQ(f.scene.mFight.mMatchState, Scene::MATCH_STATE_FIGHT);
    EXPECT_EQ(f.scene.mFight.mRoundResult, Scene::ROUND_RESULT_NONE);
    f.Step();
    EXPECT_EQ(f.scene.mFight.mRoundResult, Scene::ROUND_RESULT_DRAW);
    EXPECT_EQ(f.scene.mFight.mMatchState, Scene::MATCH_STATE_ABORTED);
    EXPECT_EQ(f.scene.mFight.mRoundsWon[0], f.scene.mRoundsToWin);
}

// Entering the next round must send the HUD one "reset" command, neither none nor a repeat.
TEST(Scene, EveryRoundStartResetsTheHUD) {
    DummyFight f;
    std::vector<std::string> commands;
    UIViewTable table;
    AddRecordingHud(&f, &table, [&](const UIHandler::UIMessage& m) {
        if (m.id == UIMSG_COMMAND) {
            commands.push_back(*UIMessageData<std::string>(m));
        }
    });
    StartTeams(&f);
    ShowRecordingHud(&f);
    // Commands heard during the first round's start are thrown away, leaving the count below to
    // the new round alone.
    commands.clear();
    f.scene.SetSceneState(Scene::SCENE_BETWEEN_ROUNDS, true);
    f.Step();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "reset"), 1);
    f.scene.mUI.SetViewTable(nullptr);
}
