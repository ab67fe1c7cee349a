// The art gallery on a real context with the game's built "ArtGallery.gbs", its sample pictures,
// font and texts: it opens from the view table through its posters onto the grid, opens a
// picture in the viewer and closes it, pages to the next main tag and leaves; and a cutscene
// entry is handed to the cutscene player, after which the gallery comes back on the same main
// tag; a keyboard player sees the keys and leaves with Escape. Checked by the screen's state and
// by pixels.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/system/DrawnTextCheck.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "tests/ui/views/ScreenPads.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/GalleryViewedFlags.h"
#include "ui/views/UIGalleryHandler.h"
#include "ui/views/UIGalleryPrivate.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/DodovRenderer.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/ScreenPictures.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

std::map<std::string, std::string> BuiltContent() {
    return BuiltPackages({"ui-win", "ui-artgallery"});
}

// The renderer's gallery pictures, as the scene serves them in the game.
class GallerySources final : public DodovRenderer::TextureSources {
public:
    const Texture* GalleryTexture(int id) override { return GalleryPictures::Get().Picture(id); }
};

// A game that remembers the fight type the gallery sets, the achievements it reports, and the
// extras' progress it keeps (in memory; the writes of the save file are counted).
class Game final : public UISceneQueries {
public:
    int FightType() const override { return mFightType; }
    void SetFightType(int type) override { mFightType = type; }
    void SetSceneState(int state, bool) override { mState = state; }
    void UnlockAchievement(int id) override { mAchievements.push_back(id); }
    std::string ExtrasProgress(const std::string& key) const override {
        const auto found = mSaved.find(key);
        return found != mSaved.end() ? found->second : std::string();
    }
    void SetExtrasProgress(const std::string& key, const std::string& value) override {
        mSaved[key] = value;
    }
    void SaveExtrasProgress() override { ++mSaves; }
    int mFightType = FIGHT_TYPE_NONE;
    int mState = -1;
    std::vector<int> mAchievements;
    std::map<std::string, std::string> mSaved;
    int mSaves = 0;
};

UIGalleryHandler* Gallery(VantorelleUI* ui) {
    return dynamic_cast<UIGalleryHandler*>(ui->GetActiveView("ArtGallery"));
}

class Screen {
public:
    Screen() : Screen(BuiltContent()) {}
    explicit Screen(const std::map<std::string, std::string>& files) : mContext(1280, 720, files) {
        mLocalizer.LoadLocalization();
        VantorelleScreens::Register();
    }
    ~Screen() { VantorelleScreens::Unregister(); }
    void Frames(VantorelleUI* ui, int count) { mPads.Frames(ui, count); }
    // `ui` started for `game` with the gallery opened over the global view and come in; the
    // gallery's handler, null when it did not open.
    UIGalleryHandler* Open(VantorelleUI* ui, Game* game) {
        ui->Init(game);
        ui->AddView("Global");
        ui->AddView("ArtGallery");
        Frames(ui, 90);
        return Gallery(ui);
    }
    void Hold(int direction) { mPads.Pad(0).SetDir(direction); }
    void HoldButton(int button, bool down) { mPads.Hold(button, down); }
    void Press(VantorelleUI* ui, int button) { mPads.Press(ui, button); }
    CapturedPixels Draw(VantorelleUI* ui) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        ui->SubmitDrawCommands(nullptr);
        ui->SubmitDrawCommands(nullptr);
        ui->SubmitDrawCommands(nullptr);
        return ReadWindowPixels(0, 0, 1280, 720);
    }

private:
    GLTestContext mContext;
    Localizer mLocalizer;
    GallerySources mSources;
    const DodovRenderer::TextureSources::Installation mSourcesInstalled{&mSources};
    ScreenPads mPads;
};

TEST(UIGalleryHandlerGL, GridViewerPagesAndLeaving) {
    Screen screen;
    Game game;
    {
        VantorelleUI ui;
        UIGalleryHandler* gallery = screen.Open(&ui, &game);
        ASSERT_NE(gallery, nullptr);
        const UIGalleryPrivate& p = gallery->Private();
        ASSERT_TRUE(p.mGridReady);
        EXPECT_EQ(p.mMode, 1);
        EXPECT_EQ(p.mMainTag, "GalleryFighters");
        ASSERT_EQ(p.grid.Size(), 12);
        EXPECT_TRUE(p.grid.Assets()[3].mLocked);  // its arcade unlock is not in the save data
        EXPECT_EQ(p.catalog.EntryCount(), 16);
        EXPECT_EQ(p.catalog.LockedCount(), 6);

        const CapturedPixels grid = screen.Draw(&ui);
        WritePng(TestOutputPath("gallery-grid"), grid);
        // Brasca's skin in the first cell, the locked card's question mark in the fourth,
        // Vesk's vest in the fifth, the knob beside the grid.
        EXPECT_GT(CountColour(grid, 162, 142, 322, 256, 0xE0B090u), 50);
        EXPECT_GT(CountColour(grid, 762, 142, 922, 256, 0xC8B070u), 50);
        EXPECT_GT(CountColour(grid, 962, 142, 1122, 256, 0xE05010u), 50);
        EXPECT_GT(CountColour(grid, 1140, 130, 1152, 170, 0xE0C040u), 100);

        // Light kick opens the first picture in the viewer, fitted around the screen's middle.
        screen.Press(&ui, ZInput::kShort);
        EXPECT_EQ(p.mMode, 2);
        screen.Frames(&ui, 40);
        ASSERT_TRUE(p.mViewerReady);
        EXPECT_FALSE(p.grid.Assets()[0].mUnviewed);
        EXPECT_FLOAT_EQ(p.viewer.mSize.x, 128.0f);
        EXPECT_FLOAT_EQ(p.viewer.mSize.y, 144.0f);
        const CapturedPixels viewer = screen.Draw(&ui);
        WritePng(TestOutputPath("gallery-viewer"), viewer);
        EXPECT_GT(CountColour(viewer, 576, 288, 704, 432, 0xE0B090u), 200);

        // Its description cycles on the info bar; the stick pans and roundhouse zooms; medium
        // punch hides the bar, which stops the cycle.
        EXPECT_TRUE(p.mTitleCycling);
        EXPECT_EQ(p.mInfoCycleState, 7);
        const float left = p.viewer.mCenter.x;
        screen.Hold(ZInput::kDirForward);
        screen.Frames(&ui, 4);
        screen.Hold(ZInput::kDirNeutral);
        EXPECT_FLOAT_EQ(p.viewer.mCenter.x, left - 4 * 5.5f);
        screen.HoldButton(ZInput::kRH, true);
        screen.Frames(&ui, 3);
        screen.HoldButton(ZInput::kRH, false);
        screen.Frames(&ui, 1);
        EXPECT_GT(p.viewer.mSize.x, 128.0f * 1.07f);
        screen.Press(&ui, ZInput::kStrong);
        EXPECT_TRUE(p.mInfobarHidden);
        EXPECT_EQ(p.mInfoCycleState, 0);
        screen.Frames(&ui, 20);
        ASSERT_TRUE(p.mViewerReady);
        screen.Press(&ui, ZInput::kStrong);
        screen.Frames(&ui, 20);
        EXPECT_FALSE(p.mInfobarHidden);
        EXPECT_EQ(p.mInfoCycleState, 7);

        // Light kick again steps to the next picture without leaving the viewer.
        screen.Press(&ui, ZInput::kShort);
        screen.Frames(&ui, 30);
        EXPECT_EQ(p.grid.SelectedPosition(), 1);
        EXPECT_EQ(p.mMode, 2);

        // Medium kick closes the viewer back to the grid on the same cell.
        screen.Press(&ui, ZInput::kFwd);
        screen.Frames(&ui, 50);
        EXPECT_EQ(p.mMode, 1);
        EXPECT_TRUE(p.mGridReady);
        EXPECT_EQ(p.grid.mSelectedSlot, 1);

        // The music menu's choices and its closing reach the gallery by message.
        ui.SendMsgToView("ArtGallery", MakeUIMessage<UIMSG_GALLERY_MUSIC>(std::string("Story6")),
                         true);
        EXPECT_EQ(p.mMusicIntro, "blankmusic");
        EXPECT_EQ(p.mMusicLoop, "qz_o1_loop");
        ui.SendMsgToView("ArtGallery", MakeUIMessage<UIMSG_GALLERY_MUSIC>(std::string("Nope")),
                         true);
        EXPECT_EQ(p.mMusicLoop, "qz_o1_loop");
        // Start opens the music menu over the grid, which waits until the menu says it closed.
        screen.Press(&ui, ZInput::kStart);
        screen.Frames(&ui, 2);
        EXPECT_TRUE(ui.IsHandlerInStack("ArtGalleryBGM")) << ui.GetAllUIHandlerNames();
        EXPECT_TRUE(p.mInputLocked);
        ui.RemoveView("ArtGalleryBGM");
        ui.SendMsgToView("ArtGallery", MakeUIMessage<UIMSG_COMMAND>(std::string("exit")), true);
        screen.Frames(&ui, 2);
        EXPECT_FALSE(p.mInputLocked);

        // Roundhouse pages to the sketches.
        screen.Press(&ui, ZInput::kRH);
        screen.Frames(&ui, 30);
        EXPECT_EQ(p.mMainTag, "GallerySketches");
        EXPECT_EQ(p.grid.Size(), 3);
        EXPECT_EQ(p.grid.mSelectedSlot, 0);

        // The renderer finds the cells' thumbnails through the gallery while it is up.
        ASSERT_FALSE(p.thumbTextures.empty());
        const std::weak_ptr<Texture> thumbnail = p.thumbTextures[0];
        ASSERT_FALSE(thumbnail.expired());
        EXPECT_EQ(GalleryPictures::Get().Picture(2), thumbnail.lock().get());

        // Medium kick leaves through the posters; the gallery removes itself and its pictures
        // go with it.
        screen.Press(&ui, ZInput::kFwd);
        screen.Frames(&ui, 60);
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
        EXPECT_EQ(game.mFightType, UISceneQueries::FIGHT_TYPE_NONE);
        EXPECT_EQ(game.mState, 13);
        EXPECT_TRUE(thumbnail.expired());
        EXPECT_EQ(GalleryPictures::Get().Picture(2), nullptr);
        ui.DeinitViews();
    }
}

TEST(UIGalleryHandlerGL, ACutsceneIsHandedOverAndTheGalleryComesBackOnItsTag) {
    Screen screen;
    Game game;
    {
        VantorelleUI ui;
        UIGalleryHandler* gallery = screen.Open(&ui, &game);
        ASSERT_NE(gallery, nullptr);
        const UIGalleryPrivate& p = gallery->Private();
        screen.Press(&ui, ZInput::kFierce);  // back from the first main tag: the last one
        screen.Frames(&ui, 30);
        ASSERT_EQ(p.mMainTag, "GalleryMovies");
        ASSERT_EQ(p.grid.Size(), 1);

        screen.Press(&ui, ZInput::kShort);
        EXPECT_TRUE(p.mCutsceneRequested);
        EXPECT_FALSE(p.catalog.Entries()[15].mUnviewed);
        // Handed over: the real cutscene player comes on top of the gallery, which stays below
        // it with the gallery cutscene's type.
        bool playerShown = false;
        for (int frame = 0; frame < 60; ++frame) {
            screen.Frames(&ui, 1);
            playerShown = playerShown || ui.GetActiveView("CutsceneGeneral2013") != nullptr;
        }
        EXPECT_TRUE(playerShown);
        EXPECT_EQ(game.mFightType, UISceneQueries::FIGHT_TYPE_GALLERY_CUTSCENE);
        EXPECT_EQ(p.mMainTagIndex, 2);
        EXPECT_EQ(Gallery(&ui), gallery);
        EXPECT_TRUE(p.mViewsReleased);

        // The entry's script is missing: the player reads it as an empty cutscene and ends by
        // itself, having the gallery initialised again, which reads its files, comes back on
        // the same main tag and reselects the cutscene's cell.
        screen.Frames(&ui, 90);
        EXPECT_EQ(ui.GetActiveView("CutsceneGeneral2013"), nullptr);
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ArtGallery ");
        EXPECT_EQ(p.mMainTag, "GalleryMovies");
        EXPECT_TRUE(p.mGridReady);
        EXPECT_FALSE(p.mCutsceneRequested);
        EXPECT_EQ(p.grid.SelectedPosition(), 0);
        EXPECT_FALSE(p.grid.Assets()[0].mUnviewed);
        ui.DeinitViews();
    }
}

}  // namespace

namespace {

// The built content with a gallery of `entries` pictures of the fighters' page.
std::map<std::string, std::string> ContentWithGalleryOf(int entries) {
    std::map<std::string, std::string> files = BuiltContent();
    std::string gallery;
    for (int i = 0; i < entries; ++i) {
        gallery += "Name: Study " + std::to_string(i) + "\nPath: brasca_stand.dds\n" +
                   "Thumbnail: brasca_stand.dds\nTags: GalleryFighters, Brasca\nType: Texture\n\n";
    }
    files["temp/UI/ArtGallery/gallery.ini"] = gallery;
    return files;
}

}  // namespace

// The hundredth entry opened reaches the game as the gallery's achievement, when the gallery
// saves its viewed flags on leaving and when it reads them again on its next opening.
TEST(UIGalleryHandlerGL, AHundredViewedEntriesEarnTheGalleryAchievement) {
    Screen screen(ContentWithGalleryOf(100));
    Game game;
    VantorelleUI ui;
    ui.Init(&game);
    ui.AddView("Global");
    // Opens the gallery, marks entries [first, last) opened as the viewer leaves them (on the
    // catalogue) and leaves through the posters, which saves the flags.
    const auto visit = [&](size_t first, size_t last) {
        ui.AddView("ArtGallery");
        screen.Frames(&ui, 90);
        UIGalleryHandler* gallery = Gallery(&ui);
        ASSERT_NE(gallery, nullptr);
        ASSERT_TRUE(gallery->Private().mGridReady);
        auto& entries = const_cast<UIGalleryPrivate&>(gallery->Private()).catalog.Entries();
        ASSERT_EQ(entries.size(), 100u);
        for (size_t i = first; i < last; ++i) {
            entries[i].mUnviewed = false;
        }
        screen.Press(&ui, ZInput::kFwd);
        screen.Frames(&ui, 60);
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global ");
    };
    ASSERT_NO_FATAL_FAILURE(visit(0, 99));
    EXPECT_TRUE(game.mAchievements.empty()) << "99 viewed";
    // The hundredth: leaving saves the flags and the achievement is reported.
    ASSERT_NO_FATAL_FAILURE(visit(99, 100));
    EXPECT_EQ(game.mAchievements, (std::vector<int>{41}));
    // Opened again, the gallery reads a hundred viewed entries and reports it once more (the
    // achievements ignore the repeat).
    ui.AddView("ArtGallery");
    screen.Frames(&ui, 10);
    EXPECT_GE(game.mAchievements.size(), 2u);
    EXPECT_EQ(game.mAchievements.back(), 41);
    ui.DeinitViews();
}

// The gallery keeps its progress through the extras: an entry's unlock criterion is read there
// ("C" meets it; "GalleryTroll" unlocks every entry), and leaving hands every viewed mark to the
// extras and writes them once.
TEST(UIGalleryHandlerGL, ItsUnlocksAndViewedMarksGoThroughTheExtrasProgress) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> saved;
        bool locked;
    } cases[] = {
        {"nothing kept", {}, true},
        {"its criterion met", {{"Basics1", "C"}}, false},
        {"its criterion begun only", {{"Basics1", "I"}}, true},
        {"another criterion met", {{"Basics2", "C"}}, true},
        {"everything unlocked", {{"GalleryTroll", "C"}}, false},
    };
    std::map<std::string, std::string> files = BuiltContent();
    files["temp/UI/ArtGallery/gallery.ini"] =
        "Name: Study\nPath: brasca_stand.dds\nThumbnail: brasca_stand.dds\n"
        "Tags: GalleryFighters, Brasca\nUnlockCriteria: Basics1\nType: Texture\n";
    Screen screen(files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        game.mSaved = c.saved;
        VantorelleUI ui;
        UIGalleryHandler* gallery = screen.Open(&ui, &game);
        ASSERT_NE(gallery, nullptr);
        ASSERT_TRUE(gallery->Private().mGridReady);
        const std::vector<AssetInfo>& entries = gallery->Private().catalog.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].mLocked, c.locked);
        const char mark = entries[0].mUnviewed ? '0' : '1';
        EXPECT_EQ(game.mSaves, 0);

        screen.Press(&ui, ZInput::kFwd);
        screen.Frames(&ui, 60);
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global ");
        EXPECT_EQ(game.mSaves, 1);
        for (int k = 1; k <= GalleryViewedFlags::kTexts; ++k) {
            const auto kept = game.mSaved.find(GalleryViewedFlags::Key(k));
            ASSERT_NE(kept, game.mSaved.end()) << k;
            EXPECT_EQ(kept->second.size(), static_cast<size_t>(GalleryViewedFlags::kFlagsPerText));
        }
        EXPECT_EQ(game.mSaved[GalleryViewedFlags::Key(1)][0], mark);
        ui.DeinitViews();
    }
}

namespace {

// The text a label of a gallery view shows now.
std::string LabelText(VantorelleUI* ui, const char* view, const char* label) {
    Dodov::Scene* scene = ui->GetActiveScene("ArtGallery.gbs");
    Dodov::View* shown = scene != nullptr ? scene->GetView(view) : nullptr;
    const auto* control =
        shown != nullptr ? dynamic_cast<const Dodov::Label*>(shown->GetControl(label)) : nullptr;
    return control != nullptr ? control->GetText().CStr() : "<no label>";
}

}  // namespace

// A keyboard player: the key lines name the keys (inside their panels), A opens a picture as
// well as light kick, and Escape goes back from the viewer to the grid, then out of the gallery.
TEST(UIGalleryHandlerGL, KeyboardKeysAreShownAndEscapeGoesBack) {
    Screen screen;
    Game game;
    InstalledKeyShell shell;
    ScreenPads pads;
    VantorelleUI ui;
    KeyFrames keys(&shell, &ui, pads.Both());
    UIGalleryHandler* gallery = screen.Open(&ui, &game);
    ASSERT_NE(gallery, nullptr);
    const UIGalleryPrivate& p = gallery->Private();
    ASSERT_TRUE(p.mGridReady);
    EXPECT_EQ(LabelText(&ui, "ArtGallery", "Help_TXT_1"),
              "Arrows: move   A/Z: open   D/C: page   Enter: music   X/Esc: back");
    EXPECT_EQ(DrawnTextCheck::Faults(ui, "grid"), std::vector<std::string>{});

    pads.Press(&ui, ZInput::kJab);
    keys.Frames(40);
    ASSERT_EQ(p.mMode, 2);
    ASSERT_TRUE(p.mViewerReady);
    EXPECT_EQ(LabelText(&ui, "ArtGallery_Viewer", "Help_TXT_1"),
              "Z/A: next/previous   S: info bar   X/Esc: back");
    EXPECT_EQ(LabelText(&ui, "ArtGallery_Viewer", "Help_TXT_2"), "Arrows: move   C/D: zoom in/out");
    EXPECT_EQ(DrawnTextCheck::Faults(ui, "viewer"), std::vector<std::string>{});

    keys.Press(27, 1, 50);
    EXPECT_EQ(p.mMode, 1);
    EXPECT_TRUE(p.mGridReady);
    EXPECT_EQ(p.grid.mSelectedSlot, 0);

    keys.Press(27, 1, 60);
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
    EXPECT_EQ(game.mState, 13);
    ui.DeinitViews();
}

// In every language the grid's and the viewer's key lines have their glyphs and stay inside
// their panels.
TEST(UIGalleryHandlerGL, TheKeyLinesFitInEveryLanguage) {
    for (const char* locale : {"en", "de", "es", "fr", "it", "jp", "pt"}) {
        SCOPED_TRACE(locale);
        Localizer::SetLocale(locale);
        Screen screen;
        Game game;
        VantorelleUI ui;
        UIGalleryHandler* gallery = screen.Open(&ui, &game);
        ASSERT_NE(gallery, nullptr);
        ASSERT_TRUE(gallery->Private().mGridReady);
        EXPECT_EQ(LabelText(&ui, "ArtGallery", "Help_TXT_1") ==
                      "Arrows: move   A/Z: open   D/C: page   Enter: music   X/Esc: back",
                  std::string(locale) == "en");
        EXPECT_EQ(DrawnTextCheck::Faults(ui, std::string(locale) + " grid"),
                  std::vector<std::string>{});
        screen.Press(&ui, ZInput::kShort);
        screen.Frames(&ui, 40);
        ASSERT_TRUE(gallery->Private().mViewerReady);
        EXPECT_EQ(DrawnTextCheck::Faults(ui, std::string(locale) + " viewer"),
                  std::vector<std::string>{});
        ui.DeinitViews();
    }
    Localizer::SetLocale("en");
}
