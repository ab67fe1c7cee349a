// The main menu's news banner and the news pop-up on a real context with the game's own built
// scenes, pictures, texts and packaged news (no web service: the fallback feed): the banner slides
// in with the first item, turns to the next after its idle time, turns on a direction, and opens
// the pop-up on the item it shows; the pop-up pages, offers the item's link and closes on back.
// Frames are saved as test_output/news-banner.png and news-popup.png.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "platform/PlatformTestApi.h"
#include "platform/steam_api.h"
#include "system/OptionsContainer.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/UINewsFeed.h"
#include "ui/views/UINewsFeedPopupHandler.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"
#include "web/NewsManager.h"

namespace {

class Game final : public UISceneQueries {
public:
    OptionsContainer options;
    OptionsContainer buttons;
    int state = SCENE_SPLASH;
    bool invite = false;

    int SceneState() const override { return state; }
    void SetSceneState(int next, bool) override { state = next; }
    OptionsContainer* GameOptions() override { return &options; }
    OptionsContainer* ButtonConfig() override { return &buttons; }
    bool HasInvite() const override { return invite; }
};

// Menu input the test sets for the next frame (horizontal, page: Hard Punch +1, accept, back),
// and Return on the keyboard as Start.
class ScriptedShell final : public KeyShell {
public:
    MenuInput next;
    MenuInput ReadMenuInput() override {
        MenuInput menu = next;
        next = MenuInput();
        menu.start[0] = menu.start[0] || input.GetRawKeyWasPressed(13);
        return menu;
    }
};

// The banner's picture rectangle, and the pop-up's.
constexpr int kBanner[4] = {670, 556, 1210, 630};
constexpr int kPopup[4] = {330, 80, 950, 380};

// Pixels of the rectangle near `rgb` (pictures are scaled, so edges blend).
int Near(const CapturedPixels& frame, const int (&r)[4], uint32_t rgb) {
    return CountNear(frame, r[0], r[1], r[2], r[3], rgb, 6);
}

class NewsGL : public ::testing::Test {
protected:
    virtual const char* Locale() const { return "en"; }
    void SetUp() override {
        Localizer::SetLocale(Locale());
        mLocalizer.LoadLocalization();
        mInstalled.emplace(&mShell);
        VantorelleScreens::Register();
        mUi.Init(&mGame);
        mUi.AddView("Global");
        mUi.AddView("Splash_2ND");
        Frames(60);
        mShell.input.OnKeyDown(13, false);
        Frames(1);
        mShell.input.OnKeyUp(13, false);
        Frames(120);
        mMenu = dynamic_cast<UIMainMenuHandler*>(mUi.GetActiveView("MainMenu"));
        ASSERT_NE(mMenu, nullptr);
    }
    void TearDown() override {
        mUi.DeinitViews();
        VantorelleScreens::Unregister();
        mInstalled.reset();
        Localizer::SetLocale("en");
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            ZInput inputs[2];
            mShell.input.SampleInputs();
            mUi.Update(inputs, true);
        }
    }
    const UINewsFeed& Banner() const { return mMenu->NewsFeed(); }

    GLTestContext mContext{1280, 720, BuiltUiContent()};
    Localizer mLocalizer;
    NewsManager mNews;  // no HTTP manager: the packaged feed answers at once
    ScriptedShell mShell;
    std::optional<ScreenShell::Installation> mInstalled;
    Game mGame;
    VantorelleUI mUi;
    UIMainMenuHandler* mMenu = nullptr;
};

class NewsGLJapanese : public NewsGL {
protected:
    const char* Locale() const override { return "jp"; }
};

}  // namespace

TEST_F(NewsGL, TheBannerTurnsThroughTheFeedAndOpensThePopup) {
    ASSERT_EQ(Banner().State(), 2) << "the feed arrived";
    ASSERT_TRUE(Banner().Visible());
    ASSERT_EQ(Banner().Rotation().Count(), 3);
    const CapturedPixels first = DrawUi(&mUi);
    WritePng(TestOutputPath("news-banner"), first);
    // Item 0: the yard at dusk (its top band), no night floor.
    EXPECT_GT(Near(first, kBanner, 0x2A1E3C), 2000);
    EXPECT_LT(Near(first, kBanner, 0x101828), 100);

    // The idle turn: 301 frames, then the item leaves and the next arrives.
    Frames(301 - Banner().Rotation().Timer() + 30);
    EXPECT_EQ(Banner().Rotation().Index(), 1);
    EXPECT_FALSE(Banner().Rotation().Turning());
    const CapturedPixels second = DrawUi(&mUi);
    EXPECT_GT(Near(second, kBanner, 0x101828), 2000) << "item 1: the night floor";

    // A left press turns back to item 0.
    mShell.next.horizontal[0] = -1;
    Frames(30);
    EXPECT_EQ(Banner().Rotation().Index(), 0);

    // Hard Punch opens the pop-up on the item shown.
    mShell.next.page[0] = 1;
    Frames(20);
    auto* popup = dynamic_cast<UINewsFeedPopupHandler*>(mUi.GetActiveView("NewsPopup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CurrentIndex(), 0);
    const CapturedPixels shown = DrawUi(&mUi);
    WritePng(TestOutputPath("news-popup"), shown);
    EXPECT_GT(Near(shown, kPopup, 0x5A3A5C), 10000) << "the pop-up's yard picture";

    // Paging on to the item with a link (No first), choosing Yes keeps the pop-up.
    mShell.next.page[0] = 1;
    Frames(20);
    EXPECT_EQ(popup->CurrentIndex(), 1);
    EXPECT_GT(Near(DrawUi(&mUi), kPopup, 0x1E3048), 10000) << "the night floor, large";
    EXPECT_FALSE(popup->YesSelected());
    mShell.next.horizontal[0] = 1;
    Frames(2);
    EXPECT_TRUE(popup->YesSelected());
    // The link goes to the desktop's browser (a stand-in here) with the feed's address.
    std::vector<std::string> opened;
    PlatformTest::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ASSERT_TRUE(SteamAPI_Init());
    mShell.next.accept[0] = true;
    Frames(20);
    ASSERT_EQ(mUi.GetActiveView("NewsPopup"), popup) << "the link opened, the pop-up stays";
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/vantorelle/training"});
    PlatformTest::Reset();

    // Back closes it; the menu and its banner are there again.
    mShell.next.back[0] = true;
    Frames(30);
    EXPECT_EQ(mUi.GetActiveView("NewsPopup"), nullptr);
    EXPECT_NE(mUi.GetActiveView("MainMenu"), nullptr);
    EXPECT_TRUE(Banner().Visible());
}

TEST_F(NewsGL, AnInvitationHidesTheBanner) {
    ASSERT_TRUE(Banner().Visible());
    ASSERT_NE(UINewsFeed::GetTexByID(0), nullptr);
    // The invitation takes the menu down (the UI unspools to join): the banner goes with it,
    // its pictures let go, and nothing of it is drawn.
    mGame.invite = true;
    Frames(30);
    EXPECT_EQ(mUi.GetActiveView("MainMenu"), nullptr);
    EXPECT_EQ(UINewsFeed::GetTexByID(0), nullptr);
    EXPECT_LT(Near(DrawUi(&mUi), kBanner, 0x2A1E3C), 100);
}

TEST_F(NewsGLJapanese, TheBannerShowsTheJapaneseFeedInTheJapaneseFont) {
    ASSERT_EQ(Banner().State(), 2);
    const CapturedPixels frame = DrawUi(&mUi);
    WritePng(TestOutputPath("news-banner-jp"), frame);
    // The header line is drawn in white over the dusk picture: glyphs, not the '?' of a missing one
    // (the font page holds the feed's characters, so the header is longer than a row of marks).
    EXPECT_GT(CountNear(frame, 676, 552, 1000, 586, 0xFFFFFF, 40), 150);
}
