// The cutscene player on a real context with the game's built scenes, pictures, script and
// texts: the UI manager opens it for the sample story's script, the backdrop and the first line
// with its speaker's portrait and name come up, an attack key moves to the next line and Start
// skips to the end, which tears the story tables down. Checked by pixels and by the handler.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Controls/Controller.h"
#include "include_Z/Modes/StoryAssets.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "system/InputManager.h"
#include "system/OptionsContainer.h"
#include "system/ShellSoundHooks.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/system/DrawnTextCheck.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "tests/ui/views/ScreenPads.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/CutscenePlayer.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/UICutsceneTestHandler2013.h"
#include "ui/views/UITocHandlerBase.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/DodovRenderer.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

class Game final : public UISceneQueries {
public:
    OptionsContainer options;
    int state = SCENE_MAIN_MENU;
    int fightType = FIGHT_TYPE_LOCAL_VERSUS;

    int SceneState() const override { return state; }
    void SetSceneState(int next, bool) override { state = next; }
    int FightType() const override { return fightType; }
    void SetFightType(int type) override { fightType = type; }
    OptionsContainer* GameOptions() override { return &options; }
};

// The renderer asks the story table for story-texture batches, as the scene's sources do.
class StorySources final : public DodovRenderer::TextureSources {
public:
    const Texture* StoryTexture(int id) override { return StoryAssets::GetStoryTexByID(id); }
};

// Pixels that differ from `rgb` in the rectangle.
int Other(const CapturedPixels& frame, int x0, int y0, int x1, int y1, uint32_t rgb) {
    return (x1 - x0) * (y1 - y0) - CountColour(frame, x0, y0, x1, y1, rgb);
}

// The screen's world: built packages, texts, a keyboard with the attack keys and Start, and the
// cutscene screens registered; undone in reverse.
class CutsceneWorld final {
public:
    explicit CutsceneWorld(std::initializer_list<const char*> packages = {"ui-win", "ui",
                                                                          "ui-storyart"})
        : context(1280, 720, BuiltPackages(packages)) {
        localizer.LoadLocalization();
        using Map = Controller::map_struct;
        Controller::AssignKeyToPlayer({0, 1});
        Map* keys = Controller::GetKeyboardLayout(0);
        const std::pair<Map::ButtonEnum, int> kKeys[] = {
            {Map::LightPunch, 65}, {Map::MediumPunch, 83}, {Map::HardPunch, 68},
            {Map::LightKick, 90},  {Map::MediumKick, 88},  {Map::HardKick, 67},
            {Map::Start, 13}};
        for (const auto& key : kKeys) {
            keys->ButtonFor(key.first).code = key.second;
        }
        VantorelleScreens::Register();
    }
    ~CutsceneWorld() { VantorelleScreens::Unregister(); }

    GLTestContext context;
    Localizer localizer;
    KeyShell shell;
    ScreenShell::Installation installed{&shell};
    StorySources sources;
    const DodovRenderer::TextureSources::Installation sourcesInstalled{&sources};
};

TEST(UICutsceneTestHandler2013GL, TheSampleStoryShowsItsLinesAndStartSkips) {
    CutsceneWorld world;
    KeyShell& shell = world.shell;
    {
        Game game;
        game.options.SetOptionString("OPT_STR_STORY_AUTOPLAY", "Off");
        VantorelleUI ui;
        ui.Init(&game);
        ZInput inputs[2];
        KeyFrames driver(&shell, &ui, inputs);
        const auto press = [&](int key) {
            shell.input.OnKeyDown(key, false);
            driver.Frames(1);
            shell.input.OnKeyUp(key, false);
        };
        ui.SetNextScene("CutsceneCommon.gbs", "CutsceneGeneral2013", "story/intro.txt");
        driver.Frames(120);
        auto* handler =
            dynamic_cast<UICutsceneTestHandler2013*>(ui.GetActiveView("CutsceneGeneral2013"));
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->Script().sceneName, "StoryYard");
        EXPECT_EQ(handler->Script().portraitMax, 3);
        ASSERT_NE(handler->Player(), nullptr);
        EXPECT_TRUE(handler->Player()->DialogueReady());
        EXPECT_EQ(handler->Player()->Phase(), DIALOGUE_EVENT);
        EXPECT_NE(UICutsceneTestHandler2013::GetStoryTexByID(1), nullptr);  // Brasca's portrait
        EXPECT_EQ(UICutsceneTestHandler2013::GetStoryTexByID(4), nullptr);

        const CapturedPixels first = DrawUi(&ui);
        WritePng(TestOutputPath("cutscene"), first);
        // The gold speaker name and the white line in the dialogue frame.
        EXPECT_GT(CountColour(first, 150, 486, 640, 530, 0xE0C040u), 15);
        EXPECT_GT(CountColour(first, 150, 536, 1130, 680, 0xFFFFFFu), 300);
        // Brasca's portrait stands on the left over the yard; the right side shows the yard only.
        const uint32_t backdrop = first.RGB(700, 100);
        EXPECT_NE(backdrop, 0u);
        EXPECT_GT(Other(first, 90, 150, 410, 470, backdrop), 2000);

        press(65);  // light punch: the next line, spoken by Lioth on the right
        driver.Frames(60);
        EXPECT_TRUE(handler->Player()->DialogueReady());
        EXPECT_FALSE(handler->Player()->RightPortraitHidden());
        const CapturedPixels second = DrawUi(&ui);
        WritePng(TestOutputPath("cutscene-second"), second);
        EXPECT_GT(Other(second, 870, 80, 1190, 470, backdrop), 2000);  // Lioth's portrait
        EXPECT_GT(CountColour(second, 650, 486, 1130, 530, 0xE0C040u), 15);
        EXPECT_EQ(CountColour(second, 150, 486, 640, 530, 0xE0C040u), 0);

        const size_t left = handler->Player()->EventsLeft();
        press(88);  // medium kick never advances
        driver.Frames(30);
        EXPECT_EQ(handler->Player()->EventsLeft(), left);

        press(13);  // Start skips the rest
        driver.Frames(5);
        EXPECT_EQ(ui.GetActiveView("CutsceneGeneral2013"), nullptr);
        EXPECT_EQ(game.state, UISceneQueries::SCENE_GENERIC_WHERE_TO);
        EXPECT_EQ(game.fightType, UISceneQueries::FIGHT_TYPE_NONE);
        EXPECT_EQ(StoryAssets::SlotCount(), 0);
        // Both UI scene references the cutscene took are given back.
        EXPECT_EQ(ui.GetActiveScene("StoryYard.gbs"), nullptr);
        EXPECT_EQ(ui.GetActiveScene("CutsceneCommon.gbs"), nullptr);
        ui.DeinitViews();
    }
}

// The voice-over package counts as mounted, so the chapter's spoken lines load.
class VoicesMounted final : public ShellSoundHooks {
public:
    bool HasVOPackage() override { return true; }
};

// A chapter away from the yard: the harbor's scene and backdrop, Vesk speaking on the right, then
// Brasca on the left, then Maelis taking Vesk's place.
TEST(UICutsceneTestHandler2013GL, TheHarborChapterShowsItsBackdropAndThreeSpeakers) {
    CutsceneWorld world({"ui-win", "ui", "ui-storyart", "story_vo-win"});
    VoicesMounted voices;
    ShellSoundHooks::Installation voicesInstalled(&voices);
    Game game;
    game.options.SetOptionString("OPT_STR_STORY_AUTOPLAY", "Off");
    VantorelleUI ui;
    ui.Init(&game);
    ZInput inputs[2];
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            world.shell.input.SampleInputs();
            ui.Update(inputs, true);
        }
    };
    const auto advance = [&] {
        world.shell.input.OnKeyDown(65, false);
        frames(1);
        world.shell.input.OnKeyUp(65, false);
        frames(60);
    };
    ui.SetNextScene("CutsceneCommon.gbs", "CutsceneGeneral2013", "story/chapter2.txt");
    frames(120);
    auto* handler =
        dynamic_cast<UICutsceneTestHandler2013*>(ui.GetActiveView("CutsceneGeneral2013"));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->Script().sceneName, "StoryHarbor");
    EXPECT_TRUE(handler->Script().problems.empty()) << handler->Script().problems[0];
    ASSERT_NE(handler->Player(), nullptr);
    EXPECT_TRUE(handler->Player()->DialogueReady());

    const CapturedPixels vesk = DrawUi(&ui);
    WritePng(TestOutputPath("cutscene-harbor-vesk"), vesk);
    // The harbor's sea, blue under the evening tint, fills the left; Vesk's crest yellow stands
    // on the right.
    int sea = 0;
    for (int y = 350; y < 470; ++y) {
        for (int x = 130; x < 780; ++x) {
            const uint32_t rgb = vesk.RGB(x, y);
            sea += (rgb & 0xFFu) > ((rgb >> 16) & 0xFFu) + 20 ? 1 : 0;
        }
    }
    EXPECT_GT(sea, 40000);
    EXPECT_GT(CountColour(vesk, 870, 80, 1190, 470, 0xF0E020u), 500);
    EXPECT_EQ(CountColour(vesk, 90, 80, 410, 470, 0xF0E020u), 0);

    advance();  // Brasca answers from the left
    const CapturedPixels brasca = DrawUi(&ui);
    EXPECT_GT(CountColour(brasca, 90, 150, 410, 470, 0x3050C0u), 500);

    advance();  // Maelis takes the right side: her violet hood
    const CapturedPixels maelis = DrawUi(&ui);
    WritePng(TestOutputPath("cutscene-harbor"), maelis);
    EXPECT_GT(CountColour(maelis, 870, 80, 1190, 470, 0x402878u), 1000);
    EXPECT_EQ(CountColour(maelis, 870, 80, 1190, 470, 0xF0E020u), 0);
    ui.DeinitViews();
}

// A story table's scene node: the cutscene plays its script over the table; once skipped, the
// node is completed and the table comes back hidden and starts the fight the seen scene opened.
class StoryRun final : public UISceneQueries {
public:
    int SceneState() const override { return state; }
    void SetSceneState(int next, bool) override { state = next; }
    int FightType() const override { return fightType; }
    void SetFightType(int type) override { fightType = type; }
    OptionsContainer* GameOptions() override { return &options; }
    std::shared_ptr<StoryModeHelper> StoryHelper() override { return helper; }
    void StartTocFight(const std::string& file, int type) override {
        tocFights.push_back(file + " " + std::to_string(type));
    }
    OptionsContainer options;
    int state = SCENE_MAIN_MENU;
    int fightType = FIGHT_TYPE_NONE;
    std::shared_ptr<StoryModeHelper> helper = std::make_shared<StoryModeHelper>();
    std::vector<std::string> tocFights;
};

TEST(UICutsceneTestHandler2013GL, AStoryTablesSceneNodePlaysItsCutsceneThenTheStoryGoesOn) {
    CutsceneWorld world({"ui-win", "ui", "ui-storyart", "characters-ruvur", "levels"});
    StoryRun game;
    game.options.SetOptionString("OPT_STR_STORY_AUTOPLAY", "Off");
    game.helper->LoadStoryMode();
    VantorelleUI ui;
    ui.Init(&game);
    ScreenPads pads;
    ZInput* inputs = pads.Both();
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            world.shell.input.SampleInputs();
            ui.Update(inputs, true);
        }
    };
    ui.AddView("StoryMode_TOC");
    frames(30);
    auto* toc = dynamic_cast<UITocHandlerBase*>(ui.GetActiveView("StoryMode_TOC"));
    ASSERT_NE(toc, nullptr);
    ASSERT_TRUE(toc->GridBuilt());
    // Only Brasca's opening scene is open in the first column; the cursor stands on it.
    ASSERT_NE(toc->Layout().CursorNodeId(), nullptr);
    EXPECT_EQ(*toc->Layout().CursorNodeId(), (StoryModeHelper::nodeIdentifier{"Brasca", 1}));
    inputs[0].SetButton(ZInput::kJab, ZInput::kPressed);
    frames(1);
    inputs[0].SetButton(ZInput::kJab, ZInput::kUp);
    frames(120);
    auto* cutscene =
        dynamic_cast<UICutsceneTestHandler2013*>(ui.GetActiveView("CutsceneGeneral2013"));
    ASSERT_NE(cutscene, nullptr) << ui.GetAllUIHandlerNames();
    EXPECT_EQ(cutscene->Script().sceneName, "StoryYard");
    EXPECT_TRUE(game.tocFights.empty());
    // The node's scene plays from the helper's current scene file; it is completed only once the
    // scene has ended.
    EXPECT_EQ(game.helper->GetCurrentSceneFile(), "story/chapter1.txt");
    EXPECT_EQ(game.helper->CheckUnlock("Brasca", 1), StoryModeHelper::kNodeUnlocked);
    EXPECT_EQ(game.helper->GetCurrentPosition(), 1);
    WritePng(TestOutputPath("story-toc-scene"), DrawUi(&ui));

    world.shell.input.OnKeyDown(13, false);  // Start skips the rest
    frames(1);
    world.shell.input.OnKeyUp(13, false);
    frames(60);
    EXPECT_EQ(ui.GetActiveView("CutsceneGeneral2013"), nullptr);
    EXPECT_EQ(game.helper->CheckUnlock("Brasca", 1), StoryModeHelper::kNodeCompleted);
    ASSERT_EQ(game.tocFights.size(), 1u) << ui.GetAllUIHandlerNames();
    EXPECT_EQ(game.tocFights[0],
              "storymode/fights/brasca_1.fgt " + std::to_string(UISceneQueries::FIGHT_TYPE_STORY));
    EXPECT_EQ(game.helper->GetCurrentTimeline(), "Brasca");
    EXPECT_EQ(game.helper->GetCurrentPosition(), 2);
    EXPECT_FALSE(game.helper->IsContinuing());
    ui.DeinitViews();
}

// The dialogue names its keys below its frame, inside the screen, and Escape skips the rest as
// Start does.
TEST(UICutsceneTestHandler2013GL, TheKeysAreShownAndEscapeSkips) {
    CutsceneWorld world;
    KeyShell& shell = world.shell;
    {
        Game game;
        game.options.SetOptionString("OPT_STR_STORY_AUTOPLAY", "Off");
        VantorelleUI ui;
        ui.Init(&game);
        ZInput inputs[2];
        KeyFrames driver(&shell, &ui, inputs);
        ui.SetNextScene("CutsceneCommon.gbs", "CutsceneGeneral2013", "story/intro.txt");
        driver.Frames(120);
        auto* handler =
            dynamic_cast<UICutsceneTestHandler2013*>(ui.GetActiveView("CutsceneGeneral2013"));
        ASSERT_NE(handler, nullptr);
        ASSERT_NE(handler->Player(), nullptr);
        ASSERT_TRUE(handler->Player()->DialogueReady());
        Dodov::Scene* scene = ui.GetActiveScene("CutsceneCommon.gbs");
        ASSERT_NE(scene, nullptr);
        const auto* keys = dynamic_cast<const Dodov::Label*>(
            scene->GetView("CutsceneGeneral2013")->GetControl("KeysTxt"));
        ASSERT_NE(keys, nullptr);
        EXPECT_STREQ(keys->GetText().CStr(), "A: next   Enter/Esc: skip");
        EXPECT_EQ(DrawnTextCheck::Faults(ui, "cutscene"), std::vector<std::string>{});

        driver.Press(27, 1, 5);
        EXPECT_EQ(ui.GetActiveView("CutsceneGeneral2013"), nullptr);
        EXPECT_EQ(game.state, UISceneQueries::SCENE_GENERIC_WHERE_TO);
        EXPECT_EQ(ui.GetActiveScene("CutsceneCommon.gbs"), nullptr);
        ui.DeinitViews();
    }
}

// In every language the dialogue's key line has its glyphs and stays inside the screen.
TEST(UICutsceneTestHandler2013GL, TheKeyLineFitsInEveryLanguage) {
    for (const char* locale : {"en", "de", "es", "fr", "it", "jp", "pt"}) {
        SCOPED_TRACE(locale);
        Localizer::SetLocale(locale);
        CutsceneWorld world;
        Game game;
        game.options.SetOptionString("OPT_STR_STORY_AUTOPLAY", "Off");
        VantorelleUI ui;
        ui.Init(&game);
        ZInput inputs[2];
        KeyFrames driver(&world.shell, &ui, inputs);
        ui.SetNextScene("CutsceneCommon.gbs", "CutsceneGeneral2013", "story/intro.txt");
        driver.Frames(120);
        ASSERT_NE(ui.GetActiveView("CutsceneGeneral2013"), nullptr);
        const auto* keys = dynamic_cast<const Dodov::Label*>(ui.GetActiveScene("CutsceneCommon.gbs")
                                                                 ->GetView("CutsceneGeneral2013")
                                                                 ->GetControl("KeysTxt"));
        ASSERT_NE(keys, nullptr);
        // The language's own key line is the one laid out.
        EXPECT_EQ(keys->GetText().CStr() == std::string("A: next   Enter/Esc: skip"),
                  std::string(locale) == "en")
            << keys->GetText().CStr();
        EXPECT_EQ(DrawnTextCheck::Faults(ui, locale), std::vector<std::string>{});
        ui.DeinitViews();
    }
    Localizer::SetLocale("en");
}

}  // namespace
