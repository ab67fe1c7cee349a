// A real fight of the sample characters under the rollback library's sync-test session, through
// the game's rollback glue: every frame is saved, and every 31 frames (the farthest the session
// reaches back) the last 31 are loaded and run again, their checksums compared.

#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Libraries/ggpo/src/source/GGPOHost.h"
#include "Libraries/ggpo/src/source/ggpo.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Scene/Scene.h"
#include "system/GameState.h"
#include "system/GameStateGGPO.h"
#include "tests/include_Z/Scene/HeadlessFight.h"
#include "tests/system/SessionInputs.h"
#include "tests/system/SyncTestSession.h"
#include "ui/views/UIHudHandler.h"
#include "ui/views/VantorelleScreens.h"

namespace {

constexpr int kRollbackDistance = 31;

// What a fight under the sync test went through: the session's verdicts as it prints them, and
// the scene states and round results the played (not re-simulated) frames saw.
struct SyncRun {
    int matches = 0;
    int mismatches = 0;
    std::string firstMismatch;
    int fought = 0;
    int knockOuts = 0;
    int firstMatchEndFrame = -1;
    std::set<int32_t> sceneStates;

    static void Collect(void* context, const char* text) {
        SyncRun* v = static_cast<SyncRun*>(context);
        if (std::strstr(text, "does not match") != nullptr) {
            if (v->mismatches++ == 0) {
                v->firstMismatch = text;
            }
        } else if (std::strstr(text, " matches.") != nullptr) {
            ++v->matches;
        }
    }
};

bool IsFightEndState(int32_t state) {
    return state == Scene::SCENE_QUICK_RESTART || state == Scene::SCENE_ARCADE_FIGHT_END ||
           state == Scene::SCENE_TRAINING_FIGHT_END || state == Scene::SCENE_ONLINE_FIGHT_END;
}

bool SessionRollsBack() {
    return GameState::GGPOIsRollback();
}

// Loads the fight and runs `frames` frames of it under a sync-test session.
SyncRun RunUnderSyncTest(HeadlessFight& f, int frames) {
    SyncRun run;
    f.files.rollbackQuery = &SessionRollsBack;
    // Loaded and into the round call before the session starts, as an online match is.
    f.Step();
    EXPECT_EQ(BeginSceneSyncTest(&f.scene, &SyncRun::Collect, &run, kRollbackDistance),
              GGPO_ERRORCODE_SUCCESS);

    // The frame loop ends the session once the scene asks it to (the online end of fight does).
    for (int frame = 0;
         frame < frames && GameState::ggpo != nullptr && !f.files.sessionShutdownRequested;
         ++frame) {
        if (ggpo_idle(GameState::ggpo, 0) != GGPO_ERRORCODE_SUCCESS) {
            ADD_FAILURE() << "idle failed at frame " << frame;
            break;
        }
        for (int side = 0; side < 2; ++side) {
            unsigned char bytes[ZInput::kSerializedSize] = {};
            unsigned char* cursor = bytes;
            ScriptedInput(side, frame).Serialize(cursor);
            EXPECT_EQ(ggpo_add_local_input(GameState::ggpo, ggpo_handle_from_int(side), bytes,
                                           ZInput::kSerializedSize),
                      GGPO_ERRORCODE_SUCCESS);
        }
        unsigned char both[2 * ZInput::kSerializedSize] = {};
        EXPECT_EQ(ggpo_synchronize_input(GameState::ggpo, both, sizeof both, nullptr),
                  GGPO_ERRORCODE_SUCCESS);
        ZInput inputs[2];
        ReadSessionInputs(both, inputs);
        const int32_t resultBefore = f.scene.mFight.mRoundResult;
        f.scene.Update(true, inputs);
        ggpo_advance_frame(GameState::ggpo);
        run.sceneStates.insert(f.scene.mSceneState);
        run.fought += f.scene.mFight.mMatchState == Scene::MATCH_STATE_FIGHT ? 1 : 0;
        const int32_t result = f.scene.mFight.mRoundResult;
        if (result != resultBefore && result >= Scene::ROUND_RESULT_P1_KO &&
            result <= Scene::ROUND_RESULT_DOUBLE_KO) {
            ++run.knockOuts;
        }
        if (run.firstMatchEndFrame < 0 && IsFightEndState(f.scene.mSceneState)) {
            run.firstMatchEndFrame = frame;
        }
        if (run.mismatches > 0) {
            ADD_FAILURE() << "first mismatch near frame " << frame << " scene state "
                          << f.scene.mSceneState << " match state " << f.scene.mFight.mMatchState;
            break;
        }
    }
    EndSceneSyncTest();
    return run;
}

}  // namespace

TEST(GameStateGGPOFight, SampleFightRunsUnderTheSyncTestWithoutAMismatch) {
    constexpr int kFrames = 10000;
    // Long enough a match that it is still being fought at the end: a long clock and eight
    // downs to revive from, so knock-outs and revivals are re-simulated too.
    HeadlessFight f(/*roundSeconds=*/999, /*roundsToWin=*/9);
    ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
    const SyncRun run = RunUnderSyncTest(f, kFrames);

    EXPECT_EQ(run.mismatches, 0) << run.firstMismatch;
    // The session compared the frames it re-ran, most of them in the fought round.
    EXPECT_GT(run.matches, kFrames / 2);
    EXPECT_GT(run.fought, kFrames / 2);
    EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_FIGHT);
}

TEST(GameStateGGPOFight, ShortMatchesStayInSyncThroughTheirRoundEndsAndTheirEnd) {
    struct Case {
        const char* name;
        Scene::FightType_Enum fightType;
        bool teams;
        int roundSeconds;
        int roundsToWin;
        int frames;
        bool betweenRounds;
        bool knockOut;
        Scene::SceneState_Enum endState;
    };
    const Case cases[] = {
        // One on one is fought in downs: a down and its revival, then the knock-out at match
        // point ends the match, and the finished fight runs on under the end of fight.
        {"local downs to a knock-out", Scene::FIGHT_TYPE_LOCAL_VERSUS, false, 999, 2, 6000, false,
         true, Scene::SCENE_QUICK_RESTART},
        // Teams fight rounds: a short clock ends each by time-out, the scene passes between
        // rounds once and the second round ends the match.
        {"local rounds to time-outs", Scene::FIGHT_TYPE_LOCAL_VERSUS, true, 10, 2, 5000, true,
         false, Scene::SCENE_QUICK_RESTART},
        // The same fights in the other modes end in their own end-of-fight states.
        {"online downs to a knock-out", Scene::FIGHT_TYPE_ONLINE, false, 999, 2, 6000, false, true,
         Scene::SCENE_ONLINE_FIGHT_END},
        {"arcade rounds to time-outs", Scene::FIGHT_TYPE_ARCADE, true, 10, 2, 5000, true, false,
         Scene::SCENE_ARCADE_FIGHT_END},
        {"trial to a knock-out", Scene::FIGHT_TYPE_TRIALS, false, 999, 1, 4000, false, true,
         Scene::SCENE_TRAINING_FIGHT_END},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessFight f(c.roundSeconds, c.roundsToWin);
        ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
        f.scene.mFightType = c.fightType;
        if (c.teams) {
            f.AddPartners(c.roundSeconds, c.roundsToWin);
        }
        const SyncRun run = RunUnderSyncTest(f, c.frames);

        EXPECT_EQ(run.mismatches, 0) << run.firstMismatch;
        EXPECT_GT(run.matches, c.frames / 2);
        EXPECT_EQ(run.sceneStates.count(Scene::SCENE_BETWEEN_ROUNDS) > 0, c.betweenRounds);
        EXPECT_EQ(run.knockOuts > 0, c.knockOut);
        // The match ended with time to spare: hundreds of frames of the end of fight were
        // re-simulated and compared too.
        ASSERT_GT(run.firstMatchEndFrame, 0);
        EXPECT_LT(run.firstMatchEndFrame, c.frames - 4 * kRollbackDistance);
        EXPECT_EQ(f.scene.mSceneState, c.endState);
        EXPECT_EQ(f.scene.mFight.mRoundsWon[0] + f.scene.mFight.mRoundsWon[1], c.roundsToWin);
    }
}

// The same fight with the HUD screen up over it: the HUD reads the scene's facts and keeps its
// own display state, and its life-bar fragments go with the savestate, so the frames the session
// runs again still match.
TEST(GameStateGGPOFight, AFightWithItsHudUpStaysInSync) {
    VantorelleScreens::Register();
    {
        HeadlessFight f(/*roundSeconds=*/999, /*roundsToWin=*/9);
        ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
        const SyncRun run = RunUnderSyncTest(f, 3000);
        auto* hud = dynamic_cast<UIHudHandler*>(f.scene.mUI.GetActiveView("HUD"));
        ASSERT_NE(hud, nullptr);
        EXPECT_TRUE(hud->IsHudReady());
        EXPECT_EQ(run.mismatches, 0) << run.firstMismatch;
        EXPECT_GT(run.matches, 1000);
        f.scene.mUI.DeinitViews();
    }
    VantorelleScreens::Unregister();
}
