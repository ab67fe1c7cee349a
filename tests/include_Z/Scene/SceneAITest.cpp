// The computer opponent in the fight: which fights give it side 2, that what it plays is what
// side 2's point receives, and that a rollback re-simulation never runs it.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "system/DJB2Hash.h"
#include "system/GamePaths.h"
#include "system/ZOutput.h"
#include "tests/common/RunLogLock.h"
#include "tests/include_Z/Scene/HeadlessFight.h"

using namespace FighterSlots;

namespace {

bool SameInput(const ZInputValues& a, const ZInputValues& b) {
    if (a.GetDir() != b.GetDir()) {
        return false;
    }
    for (int button = 0; button < ZInput::kNumButtons; ++button) {
        if (a.GetButton(button) != b.GetButton(button)) {
            return false;
        }
    }
    return true;
}

// Steps a fight with the computer on side 2 into the fought part of the round.
void RunIntoTheRound(HeadlessFight* f) {
    while (f->scene.mFight.mMatchState != Scene::MATCH_STATE_FIGHT && f->frame < 2000) {
        f->Step();
    }
    ASSERT_EQ(f->scene.mFight.mMatchState, Scene::MATCH_STATE_FIGHT);
}

}  // namespace

TEST(Scene, QuickMatchesAndPracticeGiveSide2ToTheComputer) {
    const struct {
        int fightType;
        bool computer;
    } cases[] = {
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, false},
        {Scene::FIGHT_TYPE_QUICK_MATCH, true},
        {Scene::FIGHT_TYPE_PRACTICE, true},
    };
    for (const auto& c : cases) {
        HeadlessFight f;
        ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
        f.scene.mFightType = c.fightType;
        f.ai.SetDisablePlayer1Input(true);
        f.Step();
        EXPECT_EQ(f.scene.mUsingAI, c.computer) << c.fightType;
        // The sample script loads and runs.
        EXPECT_EQ(f.ai.IsLuaLoaded(), c.computer) << c.fightType;
        // Loading clears what a previous fight's script asked for.
        EXPECT_FALSE(f.ai.GetDisablePlayer1Input()) << c.fightType;
        // Bound to side 2's point and its opponent.
        const ZSprite* controlled = f.scene.GetCharacter(3);
        ASSERT_NE(controlled, nullptr);
        EXPECT_EQ(f.ai.Holder().GetLeader(), c.computer ? &controlled->mSlots : nullptr);
        EXPECT_EQ(f.ai.Holder().GetEnemy(),
                  c.computer ? &f.scene.GetCharacter(0)->mSlots : nullptr);
    }
}

TEST(Scene, CharacterSelectTakesTheFightFromTheComputer) {
    HeadlessFight f(99, 1, HeadlessFight::Side2::kComputer);
    f.Step();
    ASSERT_TRUE(f.scene.mUsingAI);
    ASSERT_TRUE(f.ai.IsLuaLoaded());
    f.scene.SetSceneState(Scene::SCENE_CHAR_SELECT, true);
    ZInput inputs[2] = {ZInput(ZInput::kDirNeutral, false), ZInput(ZInput::kDirNeutral, false)};
    f.scene.Update(true, inputs);
    EXPECT_FALSE(f.scene.mUsingAI);
    // The controller starts over: the next fight names its own script.
    EXPECT_FALSE(f.ai.IsLuaLoaded());
}

// The sample opponent script plays a whole match of up to three rounds: it walks in, its attacks
// land, it guards some of side 1's and now and then jumps.
TEST(Scene, TheSampleOpponentWalksInHitsGuardsAndJumps) {
    HeadlessFight f(99, 2, HeadlessFight::Side2::kComputer);
    ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
    const uint32_t walking = DJB2Hash("Walking");
    const uint32_t blockstun = DJB2Hash("Blockstun");
    const uint32_t airborne = DJB2Hash("Airborne");
    const uint32_t hitstun = DJB2Hash("Hitstun");
    int walked = 0;
    int guarded = 0;
    int jumped = 0;
    int landed = 0;
    for (int i = 0; i < 30000 && (f.frame < 2 || f.scene.mSceneState != Scene::SCENE_QUICK_RESTART);
         ++i) {
        f.Step();
        const ZSprite* computer = f.scene.GetPlayerByNum(3);
        const ZSprite* player = f.scene.GetPlayerByNum(0);
        if (computer == nullptr || player == nullptr ||
            f.scene.mFight.mMatchState != Scene::MATCH_STATE_FIGHT) {
            continue;
        }
        walked += computer->CurrentStateHasTag(walking) ? 1 : 0;
        guarded += computer->CurrentStateHasTag(blockstun) ? 1 : 0;
        jumped += computer->CurrentStateHasTag(airborne) ? 1 : 0;
        landed += player->CurrentStateHasTag(hitstun) ? 1 : 0;
    }
    EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_QUICK_RESTART);
    EXPECT_GT(walked, 0);
    EXPECT_GT(guarded, 0);
    EXPECT_GT(jumped, 0);
    EXPECT_GT(landed, 0);
}

// Every fought frame side 2's point receives the input the controller had queued first (or a
// neutral one when its queue ran dry), whatever side 2's device gave. When the rollback session
// re-simulates frames, the controller is left alone and side 2 gets the frame's own input.
TEST(Scene, TheComputersInputsReachSide2ExceptInRollbackReSimulation) {
    HeadlessFight f(99, 1, HeadlessFight::Side2::kComputer);
    ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
    RunIntoTheRound(&f);
    const ZInput neutral(ZInput::kDirNeutral, false);
    int acted = 0;
    for (int i = 0; i < 240 && f.scene.mFight.mMatchState == Scene::MATCH_STATE_FIGHT; ++i) {
        ZInput expected = neutral;
        if (const ZInput* next = f.ai.GetNextInput()) {
            expected = *next;
        }
        f.Step();
        const ZSprite* point = f.scene.GetPlayerByNum(3);
        ASSERT_NE(point, nullptr);
        const ZInputValues* received = point->mInputHistory.GetNth(0);
        ASSERT_NE(received, nullptr);
        EXPECT_TRUE(SameInput(*received, expected)) << "frame " << f.frame;
        acted += SameInput(expected, neutral) ? 0 : 1;
    }
    EXPECT_GT(acted, 0) << "the computer never moved";

    unsigned char* bytes = nullptr;
    int length = 0;
    int checksum = 0;
    ASSERT_TRUE(f.scene.createSaveState(&bytes, &length, &checksum, f.frame));
    for (int i = 0; i < 20; ++i) {
        f.Step();
    }
    ASSERT_TRUE(f.scene.loadSaveState(bytes, length));
    f.scene.freeSaveStateBuffer(bytes);
    f.files.rollback = true;
    const uint32_t generation = f.ai.GetQueueGeneration();
    const size_t queued = f.ai.GetQueueSize();
    for (int i = 0; i < 20; ++i) {
        f.Step();
        const ZInputValues* received = f.scene.GetPlayerByNum(3)->mInputHistory.GetNth(0);
        ASSERT_NE(received, nullptr);
        EXPECT_TRUE(SameInput(*received, neutral)) << "re-simulated frame " << i;
    }
    EXPECT_EQ(f.ai.GetQueueGeneration(), generation);
    EXPECT_EQ(f.ai.GetQueueSize(), queued);
}

// Each round starts the computer afresh: its script is read again and bound to the new
// round's characters.
TEST(Scene, EveryRoundRereadsTheComputersScriptAndRebindsIt) {
    const std::string script = "temp/AI/ArcadeMode/Random.lua";
    HeadlessFight f(5, 2, HeadlessFight::Side2::kComputer);
    ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
    // Teams of two fight in rounds (one on one is a fight of downs, which has no next round).
    f.scene.mMatchSlots[1].fileName = "temp/Lioth.foit";
    f.scene.mMatchSlots[4].fileName = "temp/Brasca.foit";
    f.scene.mMatchSlots[1].takesPart = f.scene.mMatchSlots[4].takesPart = true;
    f.scene.mNumRoundsTeamsSetting = 2;
    f.scene.mTimeLimitTeam = 5;
    f.Step();
    ASSERT_FALSE(f.scene.mDownsFight);
    EXPECT_EQ(f.files.binds[script], 1);
    // Past the first round's end into the next round.
    for (const auto state : {Scene::SCENE_BETWEEN_ROUNDS, Scene::SCENE_FIGHT}) {
        while (f.scene.mSceneState != state && f.frame < 20000) {
            f.Step();
        }
        ASSERT_EQ(f.scene.mSceneState, state);
    }
    ASSERT_EQ(f.scene.mFight.mRoundNumber, 1);
    EXPECT_EQ(f.files.binds[script], 2);
    EXPECT_TRUE(f.ai.IsLuaLoaded());
    EXPECT_EQ(f.ai.Holder().GetLeader(), &f.scene.GetCharacter(3)->mSlots);
    EXPECT_EQ(f.ai.Holder().GetEnemy(), &f.scene.GetCharacter(0)->mSlots);
}

// A computer-opponent script whose update spends its time in C code (the xpcall handler, table
// shifts, pattern backtracking, searches and hashes over megabytes, string building) runs out of
// its instruction budget on its first frame: it is dropped with a log line and the match plays
// on to its end.
TEST(Scene, AnOpponentScriptStuckInCCodeIsDroppedAndTheMatchEnds) {
    const char* const updates[] = {
        "xpcall(error, function() while true do end end)",
        "table.insert({}, -2^31, 1)",
        "string.find(('a'):rep(40), ('a*'):rep(40) .. 'b')",
        "for i = 1, 1e9 do big:find('y', 1, true) end",
        "for i = 1, 1e9 do hash(big) end",
        "for i = 1, 1e9 do local t = big .. 'z' end",
    };
    for (const char* update : updates) {
        const RunLogLock sharedLog;
        const std::string log = GamePaths::GetLogFilePath();
        std::remove(log.c_str());
        EnableZOutputLogToFile(true);
        {
            HeadlessFight f(5, 1, HeadlessFight::Side2::kComputer);
            ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
            f.files.replaced["temp/AI/ArcadeMode/Random.lua"] =
                std::string(
                    "big = ('x'):rep(4 * 1024 * 1024)\n"
                    "setUpdate(function() ") +
                update + " end)\n";
            for (int i = 0;
                 i < 30000 && (f.frame < 2 || f.scene.mSceneState != Scene::SCENE_QUICK_RESTART);
                 ++i) {
                f.Step();
            }
            EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_QUICK_RESTART) << update;
        }
        EnableZOutputLogToFile(false);
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        // String building may meet the memory budget first.
        const std::string all = text.str();
        const size_t dropped = all.find("The script ran out of its ");
        ASSERT_NE(dropped, std::string::npos) << update;
        EXPECT_NE(all.find(" budget; its init and update functions are dropped", dropped),
                  std::string::npos)
            << update;
    }
}

// A script that keeps every savestate it makes meets its cap as a script error; the failure is
// logged once and the match plays on to its end.
TEST(Scene, AnOpponentScriptHoardingSaveStatesMeetsItsCap) {
    const RunLogLock sharedLog;
    const std::string log = GamePaths::GetLogFilePath();
    std::remove(log.c_str());
    EnableZOutputLogToFile(true);
    {
        HeadlessFight f(5, 1, HeadlessFight::Side2::kComputer);
        ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
        f.files.replaced["temp/AI/ArcadeMode/Random.lua"] =
            "held = {}\n"
            "setUpdate(function() for i = 1, 200 do held[#held + 1] = saveState() end end)\n";
        for (int i = 0;
             i < 30000 && (f.frame < 2 || f.scene.mSceneState != Scene::SCENE_QUICK_RESTART); ++i) {
            f.Step();
        }
        EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_QUICK_RESTART);
    }
    EnableZOutputLogToFile(false);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const size_t first = all.find("holds at most 32 savestates at once");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(all.find("holds at most 32 savestates at once", first + 1), std::string::npos);
}
