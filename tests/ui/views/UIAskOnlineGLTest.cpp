// The play-online prompt "AskOnline" on a real context with the game's built "Main.gbs": its
// panel, gold question and the two answers draw over the frame (saved as
// test_output/s2-askonline-no.png and -yes.png), No first and brighter; a push down moves the
// brightness to Yes.
#include <string>

#include <gtest/gtest.h>

#include "tests/common/FramebufferCapture.h"
#include "tests/ui/views/OptionScreenGLTest.h"
#include "ui/views/VantorelleScreens.h"

namespace {

constexpr uint32_t kGold = 0xE0C040u;
constexpr uint32_t kWhite = 0xFFFFFFu;
constexpr int kNeutral = 8;
constexpr int kDownDir = 2;

class AskOnlineGL : public OptionScreenGLTest<MainMenuOptionsGame> {
protected:
    void SetUp() override {
        Localizer::SetLocale("en");
        mLocalizer.LoadLocalization();
        VantorelleScreens::Register();
        ui.Init(&game);
        ui.AddView("Global");
        Frames(5);
    }
    void TearDown() override {
        ui.DeinitViews();
        VantorelleScreens::Unregister();
        Localizer::SetDefaultLocale();
    }
    // White pixels of the answer whose row starts at panel y `row`.
    int WhiteIn(const CapturedPixels& shown, int row) {
        return CountNear(shown, 370, 220 + row, 910, 220 + row + 60, kWhite, 24);
    }
};

TEST_F(AskOnlineGL, ThePromptDrawsItsQuestionAndAnswersAndDownMovesToYes) {
    ui.AddView("AskOnline");
    Frames(40);
    ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global AskOnline ");
    const CapturedPixels no = DrawUi(&ui);
    WritePng(TestOutputPath("s2-askonline-no"), no);
    EXPECT_GT(CountNear(no, 350, 230, 930, 490, 0x101820u, 10), 20000) << "the panel";
    EXPECT_GT(CountNear(no, 370, 244, 910, 304, kGold, 40), 50) << "the question";
    const int yesBefore = WhiteIn(no, 110);
    const int noBefore = WhiteIn(no, 180);
    EXPECT_GT(noBefore, 50) << "No is chosen first";
    EXPECT_GT(noBefore, yesBefore);

    mInputs[0].SetDir(kDownDir);
    Frames(2);
    mInputs[0].SetDir(kNeutral);
    Frames(30);
    const CapturedPixels yes = DrawUi(&ui);
    WritePng(TestOutputPath("s2-askonline-yes"), yes);
    EXPECT_GT(WhiteIn(yes, 110), 50) << "Yes is chosen now";
    EXPECT_GT(WhiteIn(yes, 110), WhiteIn(yes, 180));
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global AskOnline ");
}

}  // namespace
