// The cutscene player's handler without a window: which script it reads, what a second Init
// keeps, and where leaving takes the game.
#include "ui/views/UICutsceneTestHandler2013.h"

#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Modes/StoryAssets.h"
#include "system/OptionsContainer.h"
#include "system/ShellDataHooks.h"
#include "system/ShellSceneHooks.h"
#include "tests/morvane/TestPackage.h"
#include "ui/views/CutscenePlayer.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OptionsQueries.h"
#include "ui/views/manager/TocQueries.h"
#include "ui/views/manager/UIGameSeams.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

// Runs the handler with a null window against scripts held in memory. Files answers file requests
// from a map, and Game stores the scene state and fight type that the handler sets. Init reads the
// script through the file hook into Script() and Player(), and Deinit writes the next state to
// Game. Every test declares the hooks and the game before the UI, and keeps the handler in an
// inner block that closes before DeinitViews, so nothing is used after it is gone.
class Files final : public ShellDataHooks {
public:
    Files() = default;
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;
    // The path must equal a key exactly. A path that is not in the map gives a null pointer, which
    // is how the tests make a script, picture or voice missing.
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        const auto found = files.find(gamePath);
        return found != files.end() ? MemoryFile(found->second)
                                    : boost::shared_ptr<mv::input_file>();
    }
    std::map<std::string, std::string> files;

private:
    // Declared after the map, so the map is built before the installation and destroyed after it.
    ShellDataHooks::Installation mInstallation{this};
};

// Answers the menus (state and fight type) and the options; no story helper.
class Game final : public MenuQueries, public OptionsQueries {
public:
    int state = SCENE_MAIN_MENU;
    int fightType = FIGHT_TYPE_LOCAL_VERSUS;
    // Counts every call, even one that sets the same state again, so a repeated exit shows up
    // although the state would look unchanged.
    int stateChanges = 0;

    int SceneState() const override { return state; }
    void SetSceneState(int next, bool) override {
        state = next;
        ++stateChanges;
    }
    int FightType() const override { return fightType; }
    void SetFightType(int type) override { fightType = type; }
    OptionsContainer* GameOptions() override { return &options; }
    OptionsContainer options;
};

class JapaneseStoryVoices final : public ShellSceneHooks {
public:
    JapaneseStoryVoices() = default;
    JapaneseStoryVoices(const JapaneseStoryVoices&) = delete;
    JapaneseStoryVoices& operator=(const JapaneseStoryVoices&) = delete;
    bool JPStoryVoicesExist() override { return true; }

private:
    ShellSceneHooks::Installation mInstallation{this};
};

TEST(UICutsceneTestHandler2013, ReadsItsNamedScriptAndASecondInitKeepsOnlyTheSecondRead) {
    Files files;
    // The handler is given "story/a.txt" and the file is found under "temp/". Scene and View fill
    // the script's names. The other four lines make three events, since a Header belongs to the
    // Text before it.
    files.files["temp/story/a.txt"] =
        "Scene: Yard\nView: YardView\nMsg: DIALOGUE_ON\nPortrait: Left Brasca missing\n"
        "Text: _RAW_ Hi\nHeader: Left Ann\n";
    Game game;
    VantorelleUI ui;
    ui.Init(UIGameSeams().SetMenus(&game).SetOptions(&game));
    {
        UICutsceneTestHandler2013 handler(ui.ScreenContext(), nullptr, "story/a.txt",
                                          ScreenShell::Current(), game, game, TocQueries::None());
        handler.Init();
        EXPECT_EQ(handler.Script().sceneName, "Yard");
        EXPECT_EQ(handler.Script().viewName, "YardView");
        EXPECT_EQ(handler.Script().portraitMax, 1);
        ASSERT_NE(handler.Player(), nullptr);
        EXPECT_EQ(handler.Player()->EventsLeft(), 3u);
        // The portrait's picture is missing: its slot stays without a texture.
        EXPECT_EQ(StoryAssets::SlotCount(), 2);
        EXPECT_EQ(UICutsceneTestHandler2013::GetStoryTexByID(1), nullptr);

        // No Deinit comes between the two reads. If the second were added to the first, the counts
        // below would be 6 instead of 3.
        handler.Init();
        EXPECT_EQ(handler.Player()->EventsLeft(), 3u);
        EXPECT_EQ(handler.Script().events.size(), 3u);

        // Leaving an unfinished cutscene goes to the where-to menu with no fight type.
        handler.Deinit();
        EXPECT_EQ(game.state, UISceneQueries::SCENE_GENERIC_WHERE_TO);
        EXPECT_EQ(game.fightType, UISceneQueries::FIGHT_TYPE_NONE);
        EXPECT_EQ(StoryAssets::SlotCount(), 0);
        // A second Deinit must change nothing: the count stays at 1, which the state alone could
        // not show.
        handler.Deinit();
        EXPECT_EQ(game.stateChanges, 1);

        // The name is forgotten: a later Init takes story mode's script, which has none here.
        handler.Init();
        EXPECT_TRUE(handler.Script().events.empty());
        EXPECT_EQ(handler.Script().sceneName, "CutsceneTest1");
        handler.Deinit();
    }
    ui.DeinitViews();
}

// Voices are Japanese when that set is installed and the player did not choose English.
TEST(UICutsceneTestHandler2013, TheVoiceLanguageFollowsTheInstalledSetAndTheChoice) {
    // The language option matters only with the set installed: unset and "Japanese" both give the
    // lang_jp path, and "English" gives the same lang_en path as having no set.
    struct Case {
        const char* name;
        bool installed;
        const char* choice;  // "OPT_STR_STORY_LANGUAGE_NONJP"; null: not set
        const char* voice;
    } cases[] = {
        {"no Japanese set", false, nullptr, "temp/story_VO/lang_en/INTRO_01_EN.wav"},
        {"installed, not chosen", true, nullptr, "temp/story_VO/lang_jp/INTRO_01_JP.wav"},
        {"installed, Japanese", true, "Japanese", "temp/story_VO/lang_jp/INTRO_01_JP.wav"},
        {"installed, English", true, "English", "temp/story_VO/lang_en/INTRO_01_EN.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files files;
        // The Text value is also the stem of the voice file: INTRO_01 becomes INTRO_01_EN.wav or
        // INTRO_01_JP.wav.
        files.files["temp/story/v.txt"] = "Text: INTRO_01\nHeader: Left Guide\n";
        Game game;
        game.options.SetOptionString("OPT_STR_OPTIONSSTATUS", "Nothing");
        if (c.choice != nullptr) {
            game.options.SetOptionString("OPT_STR_STORY_LANGUAGE_NONJP", c.choice);
        }
        // Declared outside the if so that the hook lasts through Init, and inside the loop so that
        // it is gone before the next case.
        std::optional<JapaneseStoryVoices> voices;
        if (c.installed) {
            voices.emplace();
        }
        VantorelleUI ui;
        ui.Init(UIGameSeams().SetMenus(&game).SetOptions(&game));
        {
            UICutsceneTestHandler2013 handler(ui.ScreenContext(), nullptr, "story/v.txt",
                                              ScreenShell::Current(), game, game,
                                              TocQueries::None());
            handler.Init();
            // No voice file is there: the reader names the one it looked for.
            ASSERT_EQ(handler.Script().events.size(), 1u);
            // One matching problem is enough, as the reader may report others too.
            bool named = false;
            for (const std::string& problem : handler.Script().problems) {
                named = named || problem.find(std::string("Path: ") + c.voice) != std::string::npos;
            }
            EXPECT_TRUE(named) << ::testing::PrintToString(handler.Script().problems);
            handler.Deinit();
        }
        ui.DeinitViews();
    }
}

// The file map stays empty, so the script's lookup gives null. Init must still create a player,
// because Player() is used here without a null check.
TEST(UICutsceneTestHandler2013, AMissingScriptReadsAsAnEmptyCutscene) {
    Files files;
    Game game;
    VantorelleUI ui;
    ui.Init(UIGameSeams().SetMenus(&game).SetOptions(&game));
    {
        UICutsceneTestHandler2013 handler(ui.ScreenContext(), nullptr, "story/none.txt",
                                          ScreenShell::Current(), game, game, TocQueries::None());
        handler.Init();
        EXPECT_EQ(handler.Player()->EventsLeft(), 0u);
        ASSERT_EQ(handler.Script().problems.size(), 1u);
        // With start position 0, rfind can match only at the beginning, so a result of 0 means the
        // problem starts with this path.
        EXPECT_EQ(handler.Script().problems[0].rfind("temp/story/none.txt:0: ", 0), 0u);
        handler.Deinit();
    }
    ui.DeinitViews();
}

}  // namespace
