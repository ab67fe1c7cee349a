#include "ui/views/ButtonConfigCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include_Z/Controls/ButtonConfigStorage.h"
#include "system/GameOptions.h"
#include "system/OptionsContainer.h"
#include "tests/include_Z/Controls/ControlsFixture.h"
#include "tests/ui/views/HeldOptions.h"
#include "ui/views/ButtonConfigNames.h"

namespace {

using Map = Controller::map_struct;

class RecordingPresenter final : public ButtonConfigCapture::Presenter {
public:
    RecordingPresenter() {
        // Non-empty containers: an empty one counts as not loaded and takes no values.
        gameOptions.SetOptionString("OPT_STR_LPKEY0", "A Key");
        gameOptions.SetOptionString("OPT_STR_HKKEY0", "C Key");
        buttonConfig.SetOptionString("OPT_STR_MACRO10", "{lk}{mp}");
    }
    void PlayOverlayAnimation(const std::string& name) override { animations.push_back(name); }
    void UseOneMenuPromptLayout() override { ++oneMenuLayouts; }
    void SetOverlayLabel(const std::string& name, const std::string& text, bool,
                         uint32_t colour) override {
        labels.push_back(name + "|" + text);
        lastColour = colour;
    }
    void PlayRefusedSound() override { ++refusedSounds; }
    void CopyLabelToClipboard(const std::string&, const std::string& suffix) override {
        clipboard.push_back(suffix);
    }
    OptionsQueries& OptionsOf(OptionsQueries::OptionSet) override { return family; }
    OptionsContainer* ButtonConfig() override { return &buttonConfig; }
    void BindingsChanged(int menu, int player) override { changed.push_back(menu * 10 + player); }

    OptionsContainer gameOptions;
    OptionsContainer buttonConfig;
    HeldOptions family{&gameOptions, &buttonConfig};
    std::vector<std::string> animations;
    std::vector<std::string> labels;
    std::vector<std::string> clipboard;
    std::vector<int> changed;
    uint32_t lastColour = 0;
    int oneMenuLayouts = 0;
    int refusedSounds = 0;
};

class ButtonConfigCaptureTest : public ControlsTest {
protected:
    // One frame with `key` newly pressed, then a frame with it let go; the configure-all step of
    // menu 0 (player 0) runs on each while the sequence runs, as the screen runs it.
    void PressInSequence(int key) {
        KeyDown(key);
        StepFrame();
        KeyUp(key);
        StepFrame();
    }
    void StepFrame() {
        Frame();
        mCapture.BeginFrame();
        if (mCapture.Menu(0).ConfigAllRunning) {
            mCapture.StepConfigAll(mInput.get(), 0, 0, true);
        }
    }
    int Step() const { return mCapture.Menu(0).ConfigStep; }
    std::string LastLabel() const { return mPresenter.labels.back(); }

    RecordingPresenter mPresenter;
    ButtonConfigCapture mCapture{&mPresenter};
};

TEST_F(ButtonConfigCaptureTest, ConfigureAllBindsEveryItemRefusesRepeatsAndStepsBack) {
    mCapture.Menu(0).ConfigAllRunning = true;
    Frame();
    mCapture.StepConfigAll(mInput.get(), 0, 0, true);
    EXPECT_EQ(mPresenter.animations, std::vector<std::string>{"P1MenuIntro"});
    EXPECT_EQ(mPresenter.oneMenuLayouts, 1);
    EXPECT_EQ(LastLabel(), "P1_TitleTxt|Press the key or button to use for Up");

    PressInSequence('1');  // Up
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(LastLabel(), "P1_TitleTxt|Press the key or button to use for Down");
    // The same key again is refused: red prompt, error sound, the item stays.
    PressInSequence('1');
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(mPresenter.lastColour, ButtonConfigCapture::kRefusedColour);
    EXPECT_EQ(mPresenter.refusedSounds, 1);
    EXPECT_EQ(mPresenter.clipboard.back(), ". Input already used! (P1)");
    // A key of the other keyboard's set cannot be bound and is not taken for the pass.
    PressInSequence(97);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(mCapture.UsedButtons(0).size(), 1u);
    PressInSequence('2');  // Down, and the prompt is white again
    EXPECT_EQ(mPresenter.lastColour, ButtonConfigCapture::kPromptColour);
    PressInSequence('3');  // Left
    PressInSequence('4');  // Right
    PressInSequence('E');  // Light Punch, taken back at once
    EXPECT_EQ(Step(), 5);
    PressInSequence(27);
    EXPECT_EQ(Step(), 4);
    EXPECT_EQ(LastLabel(), "P1_TitleTxt|Press the key or button to use for Light Punch");
    EXPECT_EQ(mCapture.UsedButtons(0).size(), 4u);
    for (int key : {'Q', 'W', 'E', 'R', 'T', 'Y', 'P', 'O'}) {
        PressInSequence(key);  // the six attacks, Start, Select
    }
    EXPECT_EQ(Step(), 12);
    PressInSequence('P');  // Start leaves Macro 1 unbound
    EXPECT_EQ(Step(), 13);
    for (int key : {'M', 'N', 'U'}) {
        PressInSequence(key);  // Macro 2, the right stick
    }
    EXPECT_FALSE(mCapture.Menu(0).ConfigAllRunning);
    EXPECT_EQ(Step(), 0);
    EXPECT_FALSE(mCapture.Menu(0).CaptureEnded);
    EXPECT_EQ(mPresenter.animations.back(), "P1MenuOutro");
    EXPECT_EQ(mPresenter.changed, std::vector<int>{0});

    const Map* layout = Controller::GetKeyboardLayout(0);
    EXPECT_EQ(layout->ButtonFor(Map::Up).code, '1');
    EXPECT_EQ(layout->ButtonFor(Map::LightPunch).code, 'Q');
    EXPECT_EQ(layout->ButtonFor(Map::HardPunch).code, 'E');
    EXPECT_EQ(layout->ButtonFor(Map::Start).code, 'P');
    EXPECT_EQ(layout->ButtonFor(Map::Macro1).code, InputManager::kKeyUnmapped);
    EXPECT_EQ(layout->ButtonFor(Map::Macro2).code, 'M');
    // The rows' stored values and the button-configuration container both hold the new keys.
    EXPECT_EQ(GameOptions::GetAsString(mPresenter.gameOptions, "OPT_STR_LP0", ""), "Q Key");
    EXPECT_EQ(GameOptions::GetAsString(mPresenter.gameOptions, "OPT_STR_UP0", ""), "1 Key");
    EXPECT_EQ(GameOptions::GetAsString(mPresenter.buttonConfig,
                                       ButtonConfigStorage::BindingKey(
                                           Map::LightPunch, ButtonConfigStorage::Device::Key, 0),
                                       ""),
              "Q Key");

    // In the fight the new key does the bound action.
    KeyDown('Q');
    const ZInput pressed = FrameAndSample(0);
    EXPECT_EQ(pressed.GetButton(ZInput::kJab), ZInput::kPressed);
    KeyUp('Q');
    FrameAndSample(0);
}

// Escape on the sequence's first item gives it up: the maps it started from come back, the rows
// are rebuilt and the Escape is swallowed, so it does not also close the screen.
TEST_F(ButtonConfigCaptureTest, EscapeOnTheFirstItemGivesUpTheSequence) {
    const Map before = *Controller::GetKeyboardLayout(0);
    mCapture.Menu(0).ConfigAllRunning = true;
    Frame();
    mCapture.StepConfigAll(mInput.get(), 0, 0, true);
    PressInSequence('1');  // Up is bound at once
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(Controller::GetKeyboardLayout(0)->ButtonFor(Map::Up).code, '1');
    PressInSequence(27);  // back to the first item
    ASSERT_EQ(Step(), 0);
    EXPECT_TRUE(mCapture.Menu(0).ConfigAllRunning);
    PressInSequence(27);  // and out
    EXPECT_FALSE(mCapture.Menu(0).ConfigAllRunning);
    EXPECT_TRUE(mCapture.Menu(0).CaptureEnded);
    EXPECT_EQ(mPresenter.animations.back(), "P1MenuOutro");
    EXPECT_EQ(mPresenter.changed, std::vector<int>{0});
    const Map* layout = Controller::GetKeyboardLayout(0);
    for (int action = 0; action < Map::NumButtons; ++action) {
        EXPECT_EQ(layout->entries[action], before.entries[action]) << action;
    }
}

TEST_F(ButtonConfigCaptureTest, SingleCaptureAsksForItsRowOnlyAndSwallowsAfterwards) {
    mCapture.Menu(0).SingleCaptureRunning = true;
    Frame();
    mCapture.StepSingle(mInput.get(), 0, 0, "OPT_STR_HK", false);
    EXPECT_EQ(LastLabel(), "P1_TitleTxt|Press the key or button to use for Hard Kick");
    EXPECT_EQ(mPresenter.oneMenuLayouts, 0);
    KeyDown('A');  // Light Punch's key: swapped over to Hard Kick
    Frame();
    mCapture.StepSingle(mInput.get(), 0, 0, "OPT_STR_HK", false);
    EXPECT_FALSE(mCapture.Menu(0).SingleCaptureRunning);
    EXPECT_TRUE(mCapture.Menu(0).CaptureEnded);
    const Map* layout = Controller::GetKeyboardLayout(0);
    EXPECT_EQ(layout->ButtonFor(Map::HardKick).code, 'A');
    EXPECT_EQ(layout->ButtonFor(Map::LightPunch).code, 'C');
    EXPECT_EQ(GameOptions::GetAsString(mPresenter.gameOptions, "OPT_STR_LP0", ""), "C Key");
    KeyUp('A');
    Frame();
}

TEST_F(ButtonConfigCaptureTest, StepKeysOnTheFirstFrameSkipTheIntroAndF1TakesOnlyMenuOne) {
    mCapture.Menu(0).ConfigAllRunning = true;
    mCapture.Menu(1).ConfigAllRunning = true;
    mCapture.Menu(0).ConfigStep = 3;
    mCapture.Menu(0).PromptShown = true;
    mCapture.Menu(1).ConfigStep = 2;
    mCapture.Menu(1).PromptShown = true;
    KeyDown(112);
    Frame();
    mCapture.BeginFrame();
    mCapture.StepConfigAll(mInput.get(), 0, 0, false);
    mCapture.StepConfigAll(mInput.get(), 1, 1, false);
    EXPECT_EQ(mCapture.Menu(0).ConfigStep, 2);
    EXPECT_EQ(mCapture.Menu(1).ConfigStep, 2);
    KeyUp(112);
    Frame();
    // A fresh pass started with Escape shows its prompt without the intro.
    ButtonConfigCapture fresh(&mPresenter);
    fresh.Menu(0).ConfigAllRunning = true;
    KeyDown(27);
    Frame();
    fresh.StepConfigAll(mInput.get(), 0, 0, false);
    EXPECT_TRUE(mPresenter.animations.empty());
    EXPECT_TRUE(fresh.Menu(0).PromptShown);
    EXPECT_EQ(fresh.Menu(0).ConfigStep, 0);
    KeyUp(27);
    Frame();
}

}  // namespace
