/*
 * Checks the AI controller from script text to the inputs it hands to the players. A script is
 * placed in the in-memory files, compiled into a flat list of blocks, and then run directly or
 * through FightInit and Update. Results are read from the holder's numbered value slots, the input
 * queue, or the two ZInput objects passed to Update. The file and host doubles are installed for
 * the whole test and supply the scripts, options and stage data the controller asks for.
 */
#include "include_Z/Fighter/AIController.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/OptionsContainer.h"
#include "tests/common/RefusalCapture.h"
#include "tests/include_Z/Fighter/AIScriptFiles.h"
#include "tests/include_Z/Fighter/FightFixture.h"

namespace {

using Kind = AIController::BlockKind;

struct Expected {
    int kind;
    int jump;
};

void ExpectBlocks(const AIController::BlockList& blocks, const std::vector<Expected>& expected) {
    // Fatal only within this helper: it prevents reading past the shorter list, while the calling
    // test goes on.
    ASSERT_EQ(blocks.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(blocks[i].mKind, expected[i].kind) << "block " << i;
        // Other kinds carry no jump, so the 0 in their table rows is a filler and is not compared.
        if (expected[i].kind == Kind::SCRIPT_BLOCK_CONDITION ||
            expected[i].kind == Kind::SCRIPT_BLOCK_JUMP) {
            EXPECT_EQ(blocks[i].mJump, expected[i].jump) << "block " << i;
        }
    }
}

class AIControllerTest : public ::testing::Test {
protected:
    // Can be called repeatedly in one test, since each load starts from fresh blocks and values.
    // The file sits under "temp/" although the controller is given the bare name, because it adds
    // that folder itself.
    void Load(const std::string& script) {
        files.files["temp/ai.txt"] = script;
        ai.Init(nullptr);
        ai.ParseScriptFile("ai.txt");
    }
    // Script variable S0 is slot 163 of the holder, S1 is slot 164, and so on.
    float S(int n) { return ai.Holder().GetCurrentValueOf(163 + n); }
    void Set(int n, float v) { ai.Holder().SetCurrentValueOf(163 + n, v); }

    // The doubles come before ai so that they are installed when it is built and outlive it.
    AIScriptFiles files;
    AIHost host;
    AIController ai;
};

constexpr int kCond = Kind::SCRIPT_BLOCK_CONDITION;
constexpr int kArith = Kind::SCRIPT_BLOCK_ARITHMETIC;
constexpr int kJump = Kind::SCRIPT_BLOCK_JUMP;
constexpr int kPlay = Kind::SCRIPT_BLOCK_PLAY_SEQUENCE;
constexpr int kCall = Kind::SCRIPT_BLOCK_CALL;

// A jump counts the blocks to pass over, so the target is index + 1 + mJump. In the first case a
// failed condition at 0 goes to 0 + 1 + 2 = 3, the ElseIf, and the jump at 2 goes to 2 + 1 + 4 =
// 7, the end of the list. DEFAULT compiles to a condition block like a CASE.
TEST_F(AIControllerTest, CompilesConditionChainsAndSwitchesIntoSkipCounts) {
    struct Case {
        const char* script;
        std::vector<Expected> blocks;
    };
    const Case cases[] = {
        {"[Update]\nIf: S1=1\nS0 = 1\nElseIf: S1=2\nS0 = 2\nELSE\nS0 = 3\n[End]\n[End]\n",
         {{kCond, 2}, {kArith, 0}, {kJump, 4}, {kCond, 2}, {kArith, 0}, {kJump, 1}, {kArith, 0}}},
        {"[Update]\nSWITCH S1\nCASE 1\nS0 = 1\n[END_case]\nCASE 2\nS0 = 2\n[END_case]\n"
         "DEFAULT\nS0 = 3\n[END_case]\n[end_switch]\n[End]\n",
         {{kCond, 2},
          {kArith, 0},
          {kJump, 6},
          {kCond, 2},
          {kArith, 0},
          {kJump, 3},
          {kCond, 2},
          {kArith, 0},
          {kJump, 0}}},
        // Two assignments form one block; a play between them splits it.
        {"[Update]\nS0 = 1\nS1 = 2\nPlaySequence: a\nS2 = 3\nCall: f\n[End]\n",
         {{kArith, 0}, {kPlay, 0}, {kArith, 0}, {kCall, 0}}},
        // Stray ELSE, [END_case] and CASE are refused rather than becoming endless jumps.
        {"[Update]\nELSE\nS0 = 1\n[END_case]\nCASE 3\nS1 = 1\n[End]\n", {{kArith, 0}, {kArith, 0}}},
        {"[Update]\nIf: S1=1\nS0 = 1\nELSE\nS0 = 2\nELSE\nS0 = 3\n[End]\n[End]\n",
         {{kCond, 2}, {kArith, 0}, {kJump, 2}, {kArith, 0}, {kArith, 0}}},
    };
    for (const Case& c : cases) {
        Load(c.script);
        SCOPED_TRACE(c.script);
        ExpectBlocks(ai.GetUpdateBlocks(), c.blocks);
    }
}

TEST_F(AIControllerTest, RunsTheBranchThatHoldsAndContinuesAfterTheStatement) {
    const char* script =
        "[Update]\nIf: S1=1\nS0 = 1\nElseIf: S1=2\nS0 = 2\nELSE\nS0 = 3\n[End]\n"
        "S2 += 1\n[End]\n";
    struct Case {
        float s1;
        float s0;
    };
    // 7 matches neither condition and so reaches ELSE. Set has to follow Load, which clears the
    // values; that is also why S2 is 1 in every round and does not add up. S2 itself shows that
    // control leaves the statement and goes on exactly once.
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{7, 3}}) {
        Load(script);
        Set(1, c.s1);
        ai.ExecuteScript(ai.GetUpdateBlocks());
        EXPECT_EQ(S(0), c.s0) << c.s1;
        EXPECT_EQ(S(2), 1.0f) << c.s1;
    }
    const char* switchScript =
        "[Update]\nSWITCH S1\nCASE 1\nS0 = 1\n[END_case]\nCASE 2\nS0 = 2\n[END_case]\n"
        "DEFAULT\nS0 = 3\n[END_case]\n[end_switch]\nS2 += 1\n[End]\n";
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{9, 3}}) {
        Load(switchScript);
        Set(1, c.s1);
        ai.ExecuteScript(ai.GetUpdateBlocks());
        EXPECT_EQ(S(0), c.s0) << c.s1;
        EXPECT_EQ(S(2), 1.0f) << c.s1;
    }
}

TEST_F(AIControllerTest, FunctionsEngineCallsAndCycles) {
    Load(
        "[Function] pick\nIf: S1=1\nS0 = 10\nELSE\nS0 = 20\n[End]\n[End]\n"
        "[Function] pick\nIf: S1=1\nS0 = 11\nELSE\nS0 = 21\n[End]\n[End]\n"
        "[Function] ping\nS3 += 1\nCall: pong\n[End]\n"
        "[Function] pong\nS4 += 1\nCall: ping\n[End]\n"
        "[Update]\nCall: pick\nS2 = 5\nCall: GetLevelDimensions\nCall: getfloorheight\n"
        "Call: ping\n[End]\n");
    // 2 is not 1, so pick takes its ELSE branch: 21 from the second definition, where the first
    // would have given 20.
    Set(1, 2);
    ai.ExecuteScript(ai.GetUpdateBlocks());
    // The second section of the same name replaced the first; the caller went on afterwards.
    EXPECT_EQ(S(0), 21.0f);
    EXPECT_EQ(S(2), 5.0f);
    // GetLevelDimensions puts the stage width in slot 6 and the height in slot 7. Engine call
    // names are case-sensitive: had "getfloorheight" been accepted, it would have replaced 3000
    // with the stage bottom, -40.
    EXPECT_EQ(ai.Holder().GetCurrentValueOf(6), 3000.0f);
    EXPECT_EQ(ai.Holder().GetCurrentValueOf(7), 900.0f);
    // A cycle ping -> pong -> ping stops at the repeated call.
    EXPECT_EQ(S(3), 1.0f);
    EXPECT_EQ(S(4), 1.0f);

    // A sequence name of 64 characters is refused, so its line yields no block and the call before
    // it still runs.
    const std::string longName(64, 'n');
    Load("[Update]\nCall: GetFloorHeight\nPlaySequence: " + longName + "\n[End]\n");
    ExpectBlocks(ai.GetUpdateBlocks(), {{kCall, 0}});
    ai.ExecuteScript(ai.GetUpdateBlocks());
    EXPECT_EQ(ai.Holder().GetCurrentValueOf(6), -40.0f);
}

TEST_F(AIControllerTest, SequencesFeedPlayerTwoOneInputPerFrame) {
    // Three recorded inputs with directions 0, 0 and 2, each with jab pressed.
    files.files["temp/sequences/walk"] = SequenceFile("002", ZInput::kJab);
    Load("[Sequences]\nwalk\nWALK\nmissing\n[End]\n[Init]\nPlaySequence: walk\n[End]\n");
    EXPECT_EQ(files.binds["temp/sequences/walk"], 1);
    ai.FightInit(nullptr, nullptr);
    // The host double starts with the display on and slow motion at -1, so these values prove that
    // FightInit wrote both.
    EXPECT_FALSE(host.display1);
    EXPECT_EQ(host.slowMotion, 0);
    ASSERT_EQ(ai.GetQueueSize(), 3u);
    std::vector<int> dirs;
    std::vector<float> complete;
    // One frame more than there are inputs. Slot 0 turns to 1 on the third frame, together with
    // the last input, and on the fourth the empty queue gives player two direction 8.
    for (int frame = 0; frame < 4; ++frame) {
        ZInput p1(8, false);
        ZInput p2(8, false);
        ai.Update(p1, p2);
        dirs.push_back(p2.GetDir());
        complete.push_back(ai.Holder().GetCurrentValueOf(0));
        if (frame < 3) {
            EXPECT_EQ(p2.GetButton(ZInput::kJab), ZInput::kPressed) << frame;
        }
    }
    EXPECT_EQ(dirs, (std::vector<int>{0, 0, 2, 8}));
    EXPECT_EQ(complete, (std::vector<float>{0, 0, 1, 1}));

    // A sequence announcing more records than its bytes hold plays as empty, not in part.
    std::string damaged = SequenceFile("0022", ZInput::kJab);
    // Four records of 18 bytes after a 5-byte header make 77 bytes. Dropping one leaves the count
    // at 4 but the last record incomplete.
    damaged.resize(damaged.size() - 1);
    files.files["temp/sequences/damaged"] = damaged;
    {
        const RefusalCapture refusals;
        ai.loadSequence("damaged");
        EXPECT_NE(refusals.Text().find("refused: a damaged recorded input file: "
                                       "temp/sequences/damaged"),
                  std::string::npos)
            << refusals.Text();
    }
    ai.playSequence("damaged");
    EXPECT_EQ(ai.GetQueueSize(), 0u);

    // A missing sequence plays as empty; an unknown one changes nothing.
    ai.playSequence("missing");
    // Starting even an empty sequence sets the completion value back to 0.
    EXPECT_EQ(ai.Holder().GetCurrentValueOf(0), 0.0f);
    ai.AddInput(ZInput(4, false));
    ai.playSequence("never-loaded");
    EXPECT_EQ(ai.GetQueueSize(), 1u);
}

TEST_F(AIControllerTest, MotionsQueueOldestFirstAndBadTextIsRefused) {
    ai.Init(nullptr);
    std::string error;
    // D, DF and F become directions 2, 1 and 0, handed out in the order they were written.
    ASSERT_TRUE(ai.DoMotion("D, DF, F", &error)) << error;
    std::vector<int> dirs;
    for (int frame = 0; frame < 3; ++frame) {
        ZInput p1;
        ZInput p2;
        ai.Update(p1, p2);
        dirs.push_back(p2.GetDir());
    }
    EXPECT_EQ(dirs, (std::vector<int>{2, 1, 0}));
    ai.AddInput(ZInput(4, false));
    EXPECT_FALSE(ai.DoMotion("F+FLAG40>1", &error));
    // Refused text must add nothing, not even its valid start, so only the input added above is
    // left.
    EXPECT_EQ(ai.GetQueueSize(), 1u);
}

TEST_F(AIControllerTest, UpdateStaysOutOfPracticeWithTheOpponentOffAndOutsideFights) {
    TestScene scene;
    scene.values.fightType = 8;
    const FighterSceneQueries::Installation installed(&scene);
    OptionsContainer options;
    options.SetOptionString("OPT_STR_TRAINING_CPU_DIFFICULTY", "Off");
    files.options = &options;
    Load("[Update]\nS0 += 1\n[End]\n");
    ai.SetDisablePlayer1Input(true);
    ZInput p1(6, false);
    ZInput p2(4, false);
    ai.Update(p1, p2);
    // While the AI stays out, both inputs pass through unchanged, player one's too, although
    // disabling it was requested.
    EXPECT_EQ(p2.GetDir(), 4);
    EXPECT_EQ(p1.GetDir(), 6);
    EXPECT_EQ(S(0), 0.0f);

    options.SetOptionString("OPT_STR_TRAINING_CPU_DIFFICULTY", "Hard");
    ai.Update(p1, p2);
    EXPECT_EQ(S(0), 1.0f);
    // Once the script runs, the controller owns both inputs: player two's held direction is
    // replaced even with nothing queued, and player one's is now suppressed.
    EXPECT_NE(p2.GetDir(), 4);
    EXPECT_NE(p1.GetDir(), 6);

    host.inFight = false;
    ai.Update(p1, p2);
    EXPECT_EQ(S(0), 1.0f);
}

TEST_F(AIControllerTest, ReloadRereadsOnlyWhatTheCurrentFightNamed) {
    Load("[Update]\nS0 += 1\n[End]\n");
    ai.Reload();
    EXPECT_EQ(ai.GetUpdateBlocks().size(), 1u);
    // The next fight names no script.
    ai.Init(nullptr);
    // The script file still exists in memory, so the empty list shows that Init forgot its name.
    ai.Reload();
    EXPECT_TRUE(ai.GetUpdateBlocks().empty());
}

TEST_F(AIControllerTest, HolderReachesTheFightersThroughItsLinks) {
    FightFixture fight;
    ZSprite* me = fight.Spawn();
    ZSprite* enemy = fight.Spawn(true, {300, 0});
    ASSERT_NE(enemy, nullptr);
    // Slot 163 on the enemy is what the script reads as E.S0.
    enemy->SetSlot(163, 7.0f);
    Load("[Init]\nS0 = E.S0\nL.S1 = 4\n[End]\n");
    // Links the fighters and runs [Init]: plain S0 stays in the holder, E. reads from the enemy,
    // and L. writes to the controller's own fighter, where S1 is slot 164.
    ai.FightInit(me, enemy);
    EXPECT_EQ(S(0), 7.0f);
    EXPECT_EQ(me->Slot(164), 4.0f);
}

}  // namespace
