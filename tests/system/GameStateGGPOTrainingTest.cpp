// A practice fight of the sample characters under the rollback library's sync-test session: the
// player takes control of the dummy, records it, plays the recording back and makes and loads the
// training savestate, all on Select, while every frame is saved and every 31 frames the last 31
// are loaded and run again, their checksums compared.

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
#include "tests/system/SessionInputs.h"
#include "tests/system/SyncTestSession.h"

namespace {

constexpr int kRollbackDistance = 31;

struct SyncVerdicts {
    int matches = 0;
    int mismatches = 0;
    std::string firstMismatch;

    static void Collect(void* context, const char* text) {
        SyncVerdicts* v = static_cast<SyncVerdicts*>(context);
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

// Side 1's Select taps: control the dummy, record 3 s, stop, play back, make the savestate,
// play again, load the savestate mid-playback.
bool SelectTapped(int frame) {
    for (const int tap : {100, 130, 310, 360, 600, 700, 760}) {
        if (frame == tap) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(GameStateGGPOTraining, PracticeRecordingAndSavestatesStayInSyncUnderTheSyncTest) {
    constexpr int kFrames = 1200;
    HeadlessFight f(/*roundSeconds=*/999, /*roundsToWin=*/9);
    ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
    f.scene.mFightType = Scene::FIGHT_TYPE_PRACTICE;
    f.scene.mTrainingModeOptions.trainingActive = true;
    f.scene.mGameOptions.SetOptionString("OPT_STR_SELECTBUTTON", "Both");
    f.scene.mGameOptions.SetOptionString("OPT_STR_ATTACK_DATA", "Advanced");
    f.scene.ApplyTrainingModeOptions(false);
    f.files.rollbackQuery = &SessionRollsBack;
    f.Step();
    // The dummy is played from the inputs below, not by the computer.
    f.scene.mUsingAI = false;
    SyncVerdicts verdicts;
    ASSERT_EQ(BeginSceneSyncTest(&f.scene, &SyncVerdicts::Collect, &verdicts, kRollbackDistance),
              GGPO_ERRORCODE_SUCCESS);

    int recordedFrames = 0;
    int playedFrames = 0;
    for (int frame = 0; frame < kFrames && GameState::ggpo != nullptr; ++frame) {
        ASSERT_EQ(ggpo_idle(GameState::ggpo, 0), GGPO_ERRORCODE_SUCCESS);
        for (int side = 0; side < 2; ++side) {
            ZInput input = ScriptedInput(side, frame);
            if (side == 0 && SelectTapped(frame)) {
                input.SetButton(ZInput::kSelect, ZInput::kPressed);
            }
            unsigned char bytes[ZInput::kSerializedSize] = {};
            unsigned char* cursor = bytes;
            input.Serialize(cursor);
            ASSERT_EQ(ggpo_add_local_input(GameState::ggpo, ggpo_handle_from_int(side), bytes,
                                           ZInput::kSerializedSize),
                      GGPO_ERRORCODE_SUCCESS);
        }
        unsigned char both[2 * ZInput::kSerializedSize] = {};
        ASSERT_EQ(ggpo_synchronize_input(GameState::ggpo, both, sizeof both, nullptr),
                  GGPO_ERRORCODE_SUCCESS);
        ZInput inputs[2];
        ReadSessionInputs(both, inputs);
        f.scene.Update(true, inputs);
        ggpo_advance_frame(GameState::ggpo);
        const int state = f.scene.mTrainingModeOptions.record.recordingState;
        recordedFrames += state == TrainingModeRecord::kRecording ? 1 : 0;
        playedFrames += state == TrainingModeRecord::kPlaying ? 1 : 0;
        if (verdicts.mismatches > 0) {
            ADD_FAILURE() << "first mismatch near frame " << frame;
            break;
        }
    }
    EndSceneSyncTest();

    EXPECT_EQ(verdicts.mismatches, 0) << verdicts.firstMismatch;
    EXPECT_GT(verdicts.matches, kFrames / 2);
    // The Select taps did what they say: 3 s recorded and played back more than once.
    EXPECT_EQ(f.scene.mTrainingModeOptions.record.slots[1].length, 180);
    EXPECT_EQ(recordedFrames, 180);
    EXPECT_GT(playedFrames, 180);
    EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_FIGHT);
}
