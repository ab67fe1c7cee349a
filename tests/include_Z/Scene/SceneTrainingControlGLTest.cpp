// The practice step's overlays and the typing mode drawn by the scene on a real context: the
// record and play marks, the frame meter, both input displays (list and stick) of a player who
// has been moving and pressing buttons, and the typing mode's dimming, timer bars and side
// marker. Frames are saved as PNGs in the build tree.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Modes/TypingOfTheVants.h"
#include "include_Z/Scene/Scene.h"
#include "tests/include_Z/Fighter/StandingPoseSource.h"
#include "tests/include_Z/Scene/DrawnFightFixture.h"

namespace {

constexpr int kWidth = DrawnFightFixture::kWidth;
constexpr int kHeight = DrawnFightFixture::kHeight;

const std::string kSampleSource = StandingPoseSource(R"(NAME Sample
SLOT 56 1
SLOT 159 1
SLOT 160 1
SLOT 161 1
PALETTE
  TABLE
    COLORS 00000000 FF804020
  END
  BAND 0 0
  BAND 1 1
END
)",
                                                     "");

// Pixel (fx, fy) of screen fractions, y from the top.
uint32_t At(const CapturedPixels& frame, float fx, float fy) {
    return frame.RGB(static_cast<int>(fx * kWidth), static_cast<int>(fy * kHeight));
}

int Red(uint32_t rgb) {
    return static_cast<int>(rgb >> 16 & 0xFFu);
}
int Green(uint32_t rgb) {
    return static_cast<int>(rgb >> 8 & 0xFFu);
}
int Blue(uint32_t rgb) {
    return static_cast<int>(rgb & 0xFFu);
}

class RunningFight final : public TypingOfTheVants::SceneQueries {
public:
    bool IsSwitchOn() const override { return true; }
    bool HasScene() const override { return true; }
    bool IsOnlineMatch() const override { return false; }
    bool HasTrainingOptions() const override { return false; }
    int GetSceneState() const override { return 4; }
    int GetMatchState() const override { return 7; }
    bool IsPaused() const override { return false; }
};

// A super flash of side 1 that goes on.
class FlashingFight final : public TypingOfTheVants::FightHooks {
public:
    Flash GetSuperFlash() const override {
        Flash flash;
        flash.exists = true;
        flash.owner = 1;
        flash.superFlash = 1.0f;
        flash.playerNum = 1;
        return flash;
    }
    bool AnySuperShadows() const override { return true; }
    bool AnyPointInHitstun() const override { return false; }
    void AddPointMeter(float) override {}
    void RaisePointCheckFrames(int, float) override {}
    void CreateTypingSpark(TypingOfTheVants::SparkKind, float) override {}
    void CopyWordToClipboard(const std::string&) override {}
    void SendHudRecord(const TypingOfTheVants::HudRecord& record) override { hud = record; }
    void PlayAnnouncer(const char*) override {}

    TypingOfTheVants::HudRecord hud;
};

}  // namespace

TEST(SceneTrainingControlGL, RecordAndPlayMarksTheFrameMeterAndTheInputDisplays) {
    const Rect<float> view{300.0f, 940.0f, 60.0f, 420.0f};
    DrawnFightFixture drawn(kSampleSource, {480, 100}, {760, 100}, view);
    ASSERT_TRUE(drawn.ready);
    Scene& scene = *drawn.scene;
    scene.mTrainingModeOptions.inputDisplayType[0] = 3;
    scene.mTrainingModeOptions.inputDisplayType[1] = 2;
    scene.mTrainingModeHelpers[0].SetStickPosition(64, 420, 1.0f);
    scene.mTrainingModeHelpers[0].SetListPosition(1187, 650);
    scene.mTrainingModeHelpers[1].SetStickPosition(1080, 420, 1.0f);
    scene.mTrainingOverlays.mTrainingOverlayOptions.advancedAttackData = true;
    // The sample has no motion length of its own: its histories get room for the displays.
    drawn.p1->mInputHistory.ResizeAndFill(30, ZInput(ZInput::kDirNeutral, false));
    drawn.p2->mInputHistory.ResizeAndFill(30, ZInput(ZInput::kDirNeutral, false));
    // The player walks forward, crouches into down-forward with Jab, then Fierce and RH.
    const int dirs[] = {8, 0, 0, 0, 1, 1, 2, 8, 8, 4, 4, 8};
    for (int i = 0; i < 12; ++i) {
        ZInput input(dirs[i], false);
        if (i == 4) {
            input.SetButton(ZInput::kJab, ZInput::kPressed);
        }
        if (i == 8) {
            input.SetButton(ZInput::kFierce, ZInput::kPressed);
            input.SetButton(ZInput::kRH, ZInput::kPressed);
        }
        drawn.p1->mInputHistory.Enqueue(input);
        drawn.p2->mInputHistory.Enqueue(ZInput(i < 6 ? 4 : 5, false));
        scene.mTrainingModeHelpers[0].InputScrollList(drawn.p1->mInputHistory, true);
    }
    // A 14-frame attack in the frame meter: startup, active, recovery.
    for (int i = 0; i < 14; ++i) {
        SceneTypes::FrameAttributeRecord entry;
        const bool active = i >= 4 && i < 7;
        entry.colours = {{active ? Color32BGRA(255, 0, 255, 0) : Color32BGRA(255, 0, 255, 153),
                          Color32BGRA(255, 0, 0, i < 8 ? 153 : 0), Color32BGRA(0, 220, 50, 255),
                          active ? Color32BGRA(255, 0, 0, 255) : Color32BGRA(0, 0, 0, 0),
                          Color32BGRA(0, 0, 0, 0)}};
        entry.counter = i;
        scene.mTrainingOverlays.mFrameAttributeHistory.push_back(entry);
    }
    scene.mTrainingModeOptions.record.recordingState = TrainingModeRecord::kRecording;
    scene.UpdateInputDisplays();
    const CapturedPixels recording = drawn.Draw("SceneTrainingControlGL_recording");
    // The record mark: a red dot in a black square at the right edge.
    const uint32_t dot = At(recording, 0.922f, 0.701f);
    EXPECT_GT(Red(dot), 200);
    EXPECT_LT(Green(dot), 60);
    // Player 1's stick display: the ball is back in the centre, white inside a black rim.
    const uint32_t ball = At(recording, 64.0f / kWidth, 420.0f / kHeight);
    EXPECT_GT(Red(ball) + Green(ball) + Blue(ball), 3 * 200);
    const uint32_t square = At(recording, 0.902f, 0.68f);
    EXPECT_LT(Red(square) + Green(square) + Blue(square), 60);

    scene.mTrainingModeOptions.record.recordingState = TrainingModeRecord::kPlaying;
    scene.UpdateInputDisplays();
    const CapturedPixels playing = drawn.Draw("SceneTrainingControlGL_playing");
    const uint32_t play = At(playing, 0.915f, 0.701f);
    EXPECT_GT(Green(play), 200);
    EXPECT_LT(Red(play), 60);
}

TEST(SceneTrainingControlGL, TypingModeDimsTheFightAndShowsItsTimerBars) {
    const Rect<float> view{300.0f, 940.0f, 60.0f, 420.0f};
    DrawnFightFixture drawn(kSampleSource, {480, 100}, {760, 100}, view);
    ASSERT_TRUE(drawn.ready);
    drawn.scene->mFightType = Scene::FIGHT_TYPE_LOCAL_VERSUS;
    RunningFight running;
    FlashingFight flashing;
    TypingOfTheVants* typing = TypingOfTheVants::GetInstance();
    CapturedPixels frame;
    {
        const TypingOfTheVants::SceneQueries::Installation queries(&running);
        const TypingOfTheVants::FightHooks::Installation fight(&flashing);
        typing->Restart();
        typing->SetWordListText("swift keys\n");
        // The flash brings up a word; a quarter of its time gone, the bars are still green.
        bool advance = true;
        typing->Update(advance);
        ASSERT_NE(typing->GetCurrentWord(), nullptr);
        for (int i = 1; i < typing->GetTimeLimit() / 4; ++i) {
            typing->Update(advance);
        }
        frame = drawn.Draw("SceneTrainingControlGL_typing");
        EXPECT_TRUE(flashing.hud.visible);
        EXPECT_EQ(flashing.hud.phase, TypingOfTheVants::kPhaseTyping);
    }
    typing->Restart();
    typing->SetWordListText("");

    const uint32_t bar = At(frame, 0.5f, 0.36f);
    EXPECT_GT(Green(bar), 100);
    EXPECT_LT(Red(bar), 40);
    // Side 1's marker is blue, at the left.
    const uint32_t marker = At(frame, 0.12f, 0.36f);
    EXPECT_GT(Blue(marker), 150);
    // Outside the bars the fight is dimmed.
    const uint32_t outside = At(frame, 0.5f, 0.05f);
    EXPECT_LT(Red(outside) + Green(outside) + Blue(outside), 3 * 140);
}
