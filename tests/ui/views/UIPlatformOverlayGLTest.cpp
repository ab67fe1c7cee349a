// The platform's in-game overlay drawn over the game's frame on a real context with the built
// "PlatformOverlay.gbs": "Global" pushes the overlay's screen when the platform opens a page, each
// page (achievements with progress, a profile, the invite list, the note without a service) draws
// its gold title, its rows and the close hint (saved as test_output/s2-overlay-<page>.png), and
// the platform's close key takes the screen away again.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/PlatformOverlay.h"
#include "platform/impl/ServiceFriends.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/ui/views/OptionScreenGLTest.h"
#include "ui/views/UIPlatformOverlayHandler.h"
#include "ui/views/VantorelleScreens.h"

namespace {

constexpr uint32_t kGold = 0xE0C040u;
constexpr uint32_t kPanel = 0x142433u;
constexpr uint32_t kWhite = 0xFFFFFFu;

class OverlayGame : public MainMenuOptionsGame {
public:
    const PlatformOverlayPage* PlatformOverlayShown() const override {
        return PlatformOverlay::IsOpen() ? &PlatformOverlay::Page() : nullptr;
    }
    void ClosePlatformOverlay() override { PlatformOverlay::Close(); }
};

PlatformOverlayPage AchievementsPage() {
    PlatformOverlayPage page;
    page.kind = PlatformOverlayPage::Kind::kAchievements;
    page.title = "Achievements  2/49";
    page.rows = {{"Season Finale", true, 0, 0},
                 {"Vantorelle", true, 0, 0},
                 {"Threads Of Fate", false, 0, 0},
                 {"Prolix", false, 7, 50},
                 {"... and 45 more locked", false, 0, 0}};
    return page;
}

PlatformOverlayPage ProfilePage() {
    PlatformOverlayPage page;
    page.kind = PlatformOverlayPage::Kind::kProfile;
    page.title = "Alice";
    page.rows = {{"Online", true, 0, 0},
                 {"Player id 76561197960265729", false, 0, 0},
                 {"Played with you this session", true, 0, 0}};
    return page;
}

PlatformOverlayPage InvitePage() {
    PlatformOverlayPage page;
    page.kind = PlatformOverlayPage::Kind::kInvite;
    page.title = "Invite to lobby";
    page.rows = {{"Alice", true, 0, 0}, {"Bob", false, 0, 0}};
    return page;
}

class PlatformOverlayGL : public OptionScreenGLTest<OverlayGame> {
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
        PlatformOverlay::Reset();
        ui.DeinitViews();
        VantorelleScreens::Unregister();
        Localizer::SetDefaultLocale();
    }
    // Draws the page shown now, saves it and checks the panel, the title and the rows' text.
    void CheckDrawn(const std::string& name, size_t rows) {
        Frames(10);
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global PlatformOverlay ");
        const CapturedPixels shown = DrawUi(&ui);
        WritePng(TestOutputPath("s2-overlay-" + name), shown);
        EXPECT_GT(CountNear(shown, 330, 460, 940, 560, kPanel, 12), 2000) << "the panel";
        EXPECT_GT(CountNear(shown, 344, 104, 900, 152, kGold, 40), 50) << "the title";
        EXPECT_GT(CountNear(shown, 344, 566, 940, 618, kWhite, 40), 20) << "the close hint";
        // Each used row has text; the first unused one has none.
        for (size_t i = 0; i < rows + 1 && i < 10; ++i) {
            const int y = 100 + 68 + static_cast<int>(i) * 38;
            const int inked = CountNear(shown, 344, y + 4, 760, y + 32, kWhite, 125);
            if (i < rows) {
                EXPECT_GT(inked, 15) << "row " << i;
            } else {
                EXPECT_EQ(inked, 0) << "row " << i;
            }
        }
    }
};

TEST_F(PlatformOverlayGL, EveryPageDrawsOverTheFrameAndTheCloseKeyTakesItAway) {
    struct Case {
        const char* name;
        PlatformOverlayPage page;
    };
    const Case cases[] = {
        {"achievements", AchievementsPage()},
        {"profile", ProfilePage()},
        {"invite", InvitePage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformOverlay::Open(c.page, nullptr, nullptr);
        CheckDrawn(c.name, c.page.rows.size());
        EXPECT_TRUE(PlatformOverlay::HandleKey(PlatformOverlay::kCloseKey));
        Frames(10);
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
    }
}

TEST_F(PlatformOverlayGL, WithoutTheServiceThePageSaysSo) {
    ServiceFriends friends(
        nullptr, nullptr, [](uint64) { return std::string(); }, [](const std::string&) {});
    friends.ActivateGameOverlay("Achievements");
    ASSERT_EQ(PlatformOverlay::Page().kind, PlatformOverlayPage::Kind::kNoService);
    CheckDrawn("noservice", 2);
    PlatformOverlay::Close();
    Frames(10);
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
}

TEST(PlatformOverlayStates, RowsSayWhatTheyAre) {
    PlatformOverlayPage page = AchievementsPage();
    char buffer[32];
    const char* expected[] = {"Unlocked", "Unlocked", "Locked", "Locked  7/50", ""};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(UIPlatformOverlayHandler::StateText(page, i, buffer, sizeof buffer),
                     expected[i])
            << i;
    }
    page = InvitePage();
    EXPECT_STREQ(UIPlatformOverlayHandler::StateText(page, 0, buffer, sizeof buffer), "Online");
    EXPECT_STREQ(UIPlatformOverlayHandler::StateText(page, 1, buffer, sizeof buffer), "");
}

}  // namespace
