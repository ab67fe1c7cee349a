// A real fight of the sample characters under the rollback library's sync-test session, through
// the game's rollback glue: every frame is saved, and every 31 frames (the farthest the session
// reaches back) the last 31 are loaded and run again, their checksums compared.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Libraries/ggpo/src/source/GGPOHost.h"
#include "Libraries/ggpo/src/source/ggpo.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Scene/Scene.h"
#include "system/GameState.h"
#include "system/GameStateGGPO.h"
#include "tests/include_Z/Scene/HeadlessFight.h"

namespace {

constexpr int kFrames = 10000;
constexpr int kRollbackDistance = 31;

// Counts the session's verdicts as it prints them.
struct Verdicts {
    int matches = 0;
    int mismatches = 0;
    std::string firstMismatch;

    static void Collect(void* context, const char* text) {
        Verdicts* v = static_cast<Verdicts*>(context);
        if (std::strstr(text, "does not match") != nullptr) {
            if (v->mismatches++ == 0) {
                v->firstMismatch = text;
            }
        } else if (std::strstr(text, " matches.") != nullptr) {
            ++v->matches;
        }
    }
};

bool SessionRollsBack() {
    return GameState::GGPOIsRollback();
}

}  // namespace

TEST(GameStateGGPOFight, SampleFightRunsUnderTheSyncTestWithoutAMismatch) {
    // Long enough a match that it is still being fought at the end: a long clock and eight
    // downs to revive from, so knock-outs and revivals are re-simulated too.
    HeadlessFight f(/*roundSeconds=*/999, /*roundsToWin=*/9);
    ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
    f.files.rollbackQuery = &SessionRollsBack;
    // Loaded and into the round call before the session starts, as an online match is.
    f.Step();
    GameState::pScene = &f.scene;
    Verdicts verdicts;
    ggpo::GGPOHost::SetConsole(&Verdicts::Collect, &verdicts);

    GGPOSessionCallbacks callbacks{};
    callbacks.start_game = &GameState::gTESTggpoBegin;
    callbacks.save_state = &GameState::gcreateSaveState;
    callbacks.load_state = &GameState::gloadSaveState;
    callbacks.log_state = &GameState::gGGPOLogGameState;
    callbacks.free_state = &GameState::gfreeSaveStateBuffer;
    callbacks.advance_frame = &GameState::gTESTggpoAdvance;
    callbacks.on_event = &GameState::gTESTggpoOnEvent;
    ASSERT_EQ(ggpo_start_synctest(&GameState::ggpo, &callbacks, "Vantorelle", 2,
                                  ZInput::kSerializedSize, kRollbackDistance, kRollbackDistance),
              GGPO_ERRORCODE_SUCCESS);
    GameState::inputBufSize = ZInput::kSerializedSize;
    GameState::GGPOState = 5;

    int fought = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        ASSERT_EQ(ggpo_idle(GameState::ggpo, 0), GGPO_ERRORCODE_SUCCESS);
        for (int side = 0; side < 2; ++side) {
            unsigned char bytes[ZInput::kSerializedSize] = {};
            unsigned char* cursor = bytes;
            ScriptedInput(side, frame).Serialize(cursor);
            ASSERT_EQ(ggpo_add_local_input(GameState::ggpo, ggpo_handle_from_int(side), bytes,
                                           ZInput::kSerializedSize),
                      GGPO_ERRORCODE_SUCCESS);
        }
        unsigned char both[2 * ZInput::kSerializedSize] = {};
        ASSERT_EQ(ggpo_synchronize_input(GameState::ggpo, both, sizeof both, nullptr),
                  GGPO_ERRORCODE_SUCCESS);
        ZInput inputs[2];
        unsigned char* cursor = both;
        for (ZInput& input : inputs) {
            ZInput received;
            received.Deserialize(cursor);
            received.CopyTo(&input, true);
        }
        f.scene.Update(true, inputs);
        ggpo_advance_frame(GameState::ggpo);
        fought += f.scene.mMatchState == Scene::MATCH_STATE_FIGHT ? 1 : 0;
    }
    GameState::DeInitGGPO();
    ggpo::GGPOHost::SetConsole(nullptr, nullptr);
    GameState::pScene = nullptr;
    GameState::GGPOState = 1;

    EXPECT_EQ(verdicts.mismatches, 0) << verdicts.firstMismatch;
    // The session compared the frames it re-ran, most of them in the fought round.
    EXPECT_GT(verdicts.matches, kFrames / 2);
    EXPECT_GT(fought, kFrames / 2);
    EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_FIGHT);
}
