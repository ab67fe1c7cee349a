// The platform's in-game overlay drawn over the game's frame on a real context with the built
// "PlatformOverlay.gbs": "Global" pushes the overlay's screen when the platform opens a page, each
// page (achievements with progress, a profile, the invite list, the note without a service) draws
// its gold title, its rows and the close hint (saved as test_output/s2-overlay-<page>.png), and
// the platform's close key takes the screen away again.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/PlatformOverlay.h"
#include "platform/impl/ServiceFriends.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/ui/views/OptionScreenGLTest.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/UIPlatformOverlayHandler.h"
#include "ui/views/VantorelleScreens.h"

namespace {

// Colours are 0xRRGGBB. CountNear takes the allowed difference as its last argument, so blended
// glyph edges still count as text.
constexpr uint32_t kGold = 0xE0C040u;
constexpr uint32_t kPanel = 0x142433u;
constexpr uint32_t kWhite = 0xFFFFFFu;

// Hands the UI the platform overlay's own static state, so a test that opens or closes a page
// through PlatformOverlay makes "Global" add or drop the screen without touching the view stack
// itself.
class OverlayGame : public MainMenuOptionsGame {
public:
    // Null means no page is open. Otherwise the pointer is to the overlay's live page, not a copy.
    const PlatformOverlayPage* PlatformOverlayShown() const override {
        return PlatformOverlay::IsOpen() ? &PlatformOverlay::Page() : nullptr;
    }
    void ClosePlatformOverlay() override { PlatformOverlay::Close(); }
};

// Text looked up in the current language's table, with args put into it. Name below makes literal
// text that stays the same in every language.
PlatformOverlayText Key(const char* key, std::vector<std::string> args = {}) {
    return PlatformOverlayText::Key(key, std::move(args));
}

PlatformOverlayText Name(const char* name) {
    return PlatformOverlayText::Literal(name);
}

// The numbers agree with each other: 2 unlocked rows, 2 locked rows and "45 more" make the 49 of
// the title. A row holds its text, its unlocked flag, then progress and goal; only "Prolix" has
// progress, 7 of 50.
PlatformOverlayPage AchievementsPage() {
    PlatformOverlayPage page;
    page.kind = PlatformOverlayPage::Kind::kAchievements;
    page.title = Key(PlatformOverlay::kAchievementsCount, {"2", "49"});
    page.rows = {{Name("Season Finale"), true, 0, 0},
                 {Name("Vantorelle"), true, 0, 0},
                 {Name("Threads Of Fate"), false, 0, 0},
                 {Name("Prolix"), false, 7, 50},
                 {Key(PlatformOverlay::kMoreLocked, {"45"}), false, 0, 0}};
    return page;
}

PlatformOverlayPage ProfilePage() {
    PlatformOverlayPage page;
    page.kind = PlatformOverlayPage::Kind::kProfile;
    page.title = Name("Alice");
    page.rows = {{Key(PlatformOverlay::kOnline), true, 0, 0},
                 {Key(PlatformOverlay::kPlayerId, {"76561197960265729"}), false, 0, 0},
                 {Key(PlatformOverlay::kPlayedWithYou), true, 0, 0}};
    return page;
}

// Here the row's flag means online, not unlocked: Alice gets an online state and Bob an empty one.
PlatformOverlayPage InvitePage() {
    PlatformOverlayPage page;
    page.kind = PlatformOverlayPage::Kind::kInvite;
    page.title = Key(PlatformOverlay::kInvite);
    page.rows = {{Name("Alice"), true, 0, 0}, {Name("Bob"), false, 0, 0}};
    return page;
}

class PlatformOverlayGL : public OptionScreenGLTest<OverlayGame> {
protected:
    // The language is loaded and the screens registered before any view is added. Only "Global" is
    // added by hand; the overlay's screen has to come from it.
    void SetUp() override {
        Localizer::SetLocale("en");
        mLocalizer.LoadLocalization();
        VantorelleScreens::Register();
        ui.Init(&game);
        ui.AddView("Global");
        Frames(5);
    }
    // The overlay's page and the locale are static and outlive the fixture, so both are put back
    // for the next test. The views go before their registration does.
    void TearDown() override {
        PlatformOverlay::Reset();
        ui.DeinitViews();
        VantorelleScreens::Unregister();
        Localizer::SetDefaultLocale();
    }
    // The screen's leaving takes the page off the frame too: the last page must not stay drawn
    // over a game that already takes keys again.
    void ExpectPageGone() {
        // Measures the same panel and hint rectangles as CheckDrawn, with the same tolerances: a
        // drawn panel counts over 2000 pixels there, a gone one under 200 here.
        const CapturedPixels shown = DrawUi(&ui);
        EXPECT_LT(CountNear(shown, 330, 460, 940, 560, kPanel, 12), 200) << "the panel stayed";
        EXPECT_EQ(CountNear(shown, 344, 566, 940, 618, kWhite, 40), 0) << "the close hint stayed";
    }
    // Draws the page shown now, saves it and checks the panel, the title and the rows' text.
    void CheckDrawn(const std::string& name, size_t rows) {
        Frames(10);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global PlatformOverlay ");
        const CapturedPixels shown = DrawUi(&ui);
        WritePng(TestOutputPath("s2-overlay-" + name), shown);
        EXPECT_GT(CountNear(shown, 330, 460, 940, 560, kPanel, 12), 2000) << "the panel";
        EXPECT_GT(CountNear(shown, 344, 104, 900, 152, kGold, 40), 50) << "the title";
        EXPECT_GT(CountNear(shown, 344, 566, 940, 618, kWhite, 40), 20) << "the close hint";
        // Each used row has text; the first unused one has none.
        for (size_t i = 0; i < rows + 1 && i < 10; ++i) {
            // Rows are 38 pixels apart from y = 168: row 0 is searched from 172 to 200, row 4 from
            // 324 to 352. With 5 rows the loop also looks at row 5 (362 to 390), which must be
            // blank; with 10 rows there is no unused row left to check.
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
        // HandleKey returning true means the overlay took the key. The screen itself leaves during
        // the frames that follow, and the next case needs the stack back at "Global" alone.
        EXPECT_TRUE(PlatformOverlay::HandleKey(PlatformOverlay::kCloseKey));
        Frames(10);
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
        ExpectPageGone();
    }
}

TEST_F(PlatformOverlayGL, WithoutTheServiceThePageSaysSo) {
    // Null services and stub callbacks: asking for achievements then opens the no-service page,
    // whose two rows are drawn like those of any other page.
    ServiceFriends friends(
        nullptr, nullptr, [](uint64) { return std::string(); }, [](const std::string&) {});
    friends.ActivateGameOverlay("Achievements");
    ASSERT_EQ(PlatformOverlay::Page().kind, PlatformOverlayPage::Kind::kNoService);
    CheckDrawn("noservice", 2);
    PlatformOverlay::Close();
    Frames(10);
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
    ExpectPageGone();
}

// The page's fixed texts are the player's language's: every key the page shows has its text in
// each of the seven tables, with its values put in; names stay as they are.
TEST_F(PlatformOverlayGL, ThePagesTextsAreInThePlayersLanguage) {
    auto labelText = [&](const char* name) {
        Dodov::Scene* scene = ui.GetActiveScene(UIPlatformOverlayHandler::kSceneFile);
        Dodov::View* view =
            scene != nullptr ? scene->GetView(UIPlatformOverlayHandler::kViewName) : nullptr;
        auto* label =
            view != nullptr ? dynamic_cast<Dodov::Label*>(view->GetControl(name)) : nullptr;
        return label != nullptr ? std::string(label->GetText().CStr()) : std::string("<none>");
    };
    std::vector<std::string> titles;
    for (const char* locale : {"en", "de", "es", "fr", "it", "jp", "pt"}) {
        SCOPED_TRACE(locale);
        // The new table has to be loaded before the page opens, as the expected strings below are
        // read from the same localizer.
        Localizer::SetLocale(locale);
        mLocalizer.LoadLocalization();
        PlatformOverlay::Open(AchievementsPage(), nullptr, nullptr);
        Frames(10);
        const std::string title = labelText("OverlayTitle");
        EXPECT_EQ(title, mLocalizer.FormatString(PlatformOverlay::kAchievementsCount, {"2", "49"}));
        // The comparison above would also hold for a table entry that lost its placeholders, since
        // both sides come from that entry; these two lines prove the values are really in the
        // text.
        EXPECT_NE(title.find("2"), std::string::npos);
        EXPECT_NE(title.find("49"), std::string::npos);
        titles.push_back(title);
        EXPECT_EQ(labelText("OverlayRow1"), "Season Finale");
        // Label names count from 1, page rows from 0: OverlayState1 belongs to "Season Finale",
        // OverlayState4 to "Prolix" with 7 of 50.
        EXPECT_EQ(labelText("OverlayState1"), mLocalizer.GetString(PlatformOverlay::kUnlocked));
        EXPECT_EQ(labelText("OverlayState4"),
                  mLocalizer.FormatString(PlatformOverlay::kLockedProgress, {"7", "50"}));
        EXPECT_EQ(labelText("OverlayClose"), mLocalizer.GetString(PlatformOverlay::kCloseHint));
        // A label still containing "OVERLAY_" would be showing its raw key instead of a
        // translation.
        for (const char* name : {"OverlayTitle", "OverlayRow5", "OverlayState3", "OverlayClose"}) {
            EXPECT_EQ(labelText(name).find("OVERLAY_"), std::string::npos) << name;
        }
        if (std::string(locale) == "de") {
            EXPECT_EQ(labelText("OverlayClose"), "Esc: schließen");
            EXPECT_EQ(labelText("OverlayRow5"), "... und 45 weitere gesperrt");
            WritePng(TestOutputPath("s2-overlay-achievements-de"), DrawUi(&ui));
        }
        PlatformOverlay::Close();
        Frames(10);
    }
    // Titles follow the order of the locale list, so index 0 is English and 1 is German;
    // reordering the list breaks these checks.
    EXPECT_EQ(titles.front(), "Achievements  2/49");
    EXPECT_NE(titles[1], titles[0]) << "the German title is not the English one";
}

// StateText works from the page and a row index alone, so this test needs no context or fixture.
TEST(PlatformOverlayStates, RowsSayWhatTheyAre) {
    PlatformOverlayPage page = AchievementsPage();
    // Unlocked wins first; a locked row shows progress only if it has some, so row 2 (0 of 0) is
    // plain locked and row 3 shows 7 of 50. The closing "45 more" row is no single achievement and
    // has an empty state.
    const PlatformOverlayText expected[] = {
        Key(PlatformOverlay::kUnlocked), Key(PlatformOverlay::kUnlocked),
        Key(PlatformOverlay::kLocked), Key(PlatformOverlay::kLockedProgress, {"7", "50"}),
        PlatformOverlayText{}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(UIPlatformOverlayHandler::StateText(page, i), expected[i]) << i;
    }
    page = InvitePage();
    EXPECT_EQ(UIPlatformOverlayHandler::StateText(page, 0), Key(PlatformOverlay::kOnline));
    EXPECT_EQ(UIPlatformOverlayHandler::StateText(page, 1), PlatformOverlayText{});
}

}  // namespace
