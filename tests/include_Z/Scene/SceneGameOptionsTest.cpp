// The game option defaults and appliers on a scene without a window: what each writes into the
// containers, the fight rules and the process-wide targets (the default GameOptionTargets).
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "system/ButtonConfigSaveData.h"
#include "system/GameOptionTargets.h"
#include "system/SaveData.h"
#include "system/VideoSettingsSaveData.h"
#include "ui/views/manager/Localizer.h"

namespace {

// The fallback text keeps a missing option apart from one that is stored but empty.
std::string Text(const OptionsContainer& options, const char* key) {
    std::string text;
    return options.GetOptionString(key, &text) ? text : "<absent>";
}

// Starts from a value no test expects, so an option that was never written cannot pass for a real
// setting.
int32_t Int(const OptionsContainer& options, const char* key) {
    int32_t value = -12345;
    options.GetOptionInt(key, &value);
    return value;
}

// RestoreDefaultOptions returns whether the language has to be applied again, which is why the
// first call, with no other language chosen, reports false.
TEST(SceneGameOptions, DefaultsAndWhatThePauseMenuLeavesAlone) {
    auto scene = std::make_unique<Scene>();
    OptionsContainer& options = scene->mGameOptions;
    EXPECT_FALSE(scene->mOptionAppliers.RestoreDefaultOptions());
    EXPECT_EQ(Int(options, "OPT_INT_MUSIC"), 100);
    EXPECT_EQ(Text(options, "OPT_STR_UI_SAFE_ZONE"), "Full");
    // Time limits are stored as text because they can also be "Infinity"; round counts are
    // integers.
    EXPECT_EQ(Text(options, "OPT_STR_TIME_LIMIT"), "99");
    EXPECT_EQ(Int(options, "OPT_INT_NUM_ROUNDS"), 3);
    EXPECT_EQ(Int(options, "OPT_INT_GGPO_DELAY"), 2);
    EXPECT_EQ(Text(options, "OPT_STR_GAME_LANGUAGE"), "Default");
    EXPECT_EQ(Text(options, "OPT_STR_ANNOUNCER_VOICE"), "AnnouncerMale");

    // A language other than "Default" must be applied again.
    options.SetOptionString("OPT_STR_GAME_LANGUAGE", "French");
    EXPECT_TRUE(scene->mOptionAppliers.RestoreDefaultOptions());

    // Paused: only volumes, UI size, screen size and offline delay; reports false.
    options.SetOptionInt("OPT_INT_MUSIC", 10);
    // One option that a paused restore resets is changed along with two that it must leave alone,
    // so both sides of the rule are seen in a single call.
    options.SetOptionInt("OPT_INT_NUM_ROUNDS", 5);
    options.SetOptionString("OPT_STR_GAME_LANGUAGE", "French");
    scene->mPaused = true;
    EXPECT_FALSE(scene->mOptionAppliers.RestoreDefaultOptions());
    // The music volume is back at its default, while the five rounds and the French setting below
    // survive.
    EXPECT_EQ(Int(options, "OPT_INT_MUSIC"), 100);
    EXPECT_EQ(Int(options, "OPT_INT_NUM_ROUNDS"), 5);
    EXPECT_EQ(Text(options, "OPT_STR_GAME_LANGUAGE"), "French");
}

TEST(SceneGameOptions, FightRulesFollowTheirOptions) {
    auto scene = std::make_unique<Scene>();
    OptionsContainer& options = scene->mGameOptions;
    const struct {
        const char* limit;
        int32_t expected;
    } limits[] = {{"30", 30}, {"Infinity", -1}, {"45", -1}, {"60", 60}, {"99", 99}};
    // A limit that is not offered, such as "45", ends up as -1, the same value as "Infinity". Solo
    // and team limits have separate options and appliers but follow the same mapping.
    for (const auto& c : limits) {
        options.SetOptionString("OPT_STR_TIME_LIMIT", c.limit);
        options.SetOptionString("OPT_STR_TIME_LIMIT_TEAMS", c.limit);
        scene->mOptionAppliers.ApplyTimeLimitSetting();
        scene->mOptionAppliers.ApplyTimeLimitTeamsSetting();
        EXPECT_EQ(scene->mTimeLimitSolo, c.expected) << c.limit;
        EXPECT_EQ(scene->mTimeLimitTeam, c.expected) << c.limit;
    }
    // The option holds the rounds of a match, the scene the wins needed to take it: half the
    // rounds, rounded down, plus one. Five rounds give 5 / 2 + 1 = 3 wins, and two rounds still
    // need 2.
    const struct {
        int32_t rounds;
        int32_t wins;
    } rounds[] = {{1, 1}, {2, 2}, {3, 2}, {5, 3}};
    for (const auto& c : rounds) {
        options.SetOptionInt("OPT_INT_NUM_ROUNDS", c.rounds);
        options.SetOptionInt("OPT_INT_NUM_ROUNDS_TEAMS", c.rounds);
        scene->mOptionAppliers.ApplyNonInteractiveGameOptions();
        EXPECT_EQ(scene->mNumRoundsSetting, c.wins) << c.rounds;
        EXPECT_EQ(scene->mNumRoundsTeamsSetting, c.wins) << c.rounds;
    }
    GameOptionTargets& targets = GameOptionTargets::Get();
    options.SetOptionInt("OPT_INT_GGPO_DELAY", 4);
    scene->mOptionAppliers.ApplyGGPOSetting();
    EXPECT_EQ(targets.GGPODelay(), 4);
    // The targets outlive this scene, so the delay goes back to 2, the default option value,
    // before other tests run.
    targets.SetGGPODelay(2);
}

// The option is a percentage and the target a factor, so 80 becomes 0.8.
TEST(SceneGameOptions, ScreenSizeScalesTheWantedMode) {
    auto scene = std::make_unique<Scene>();
    GameOptionTargets& targets = GameOptionTargets::Get();
    scene->mGameOptions.SetOptionInt("OPT_INT_SCREEN_SIZE", 80);
    scene->mOptionAppliers.ApplyScreenSizeSetting();
    EXPECT_FLOAT_EQ(targets.DesiredVideoMode().scaleAmount, 0.8f);
    scene->mGameOptions.ResetOptions();
    // An unrelated option keeps the container from being empty while the screen size itself is
    // missing; the scale then falls back to 1.0.
    scene->mGameOptions.SetOptionInt("OPT_INT_MUSIC", 100);
    scene->mOptionAppliers.ApplyScreenSizeSetting();
    EXPECT_FLOAT_EQ(targets.DesiredVideoMode().scaleAmount, 1.0f);
}

TEST(SceneGameOptions, VideoSettingsAskForTheSavedModeOnlyWhenTheDisplayHasIt) {
    auto scene = std::make_unique<Scene>();
    GameOptionTargets& targets = GameOptionTargets::Get();
    // Each mode is refresh rate, width and height, and its position in this list is the mode
    // index. The targets are shared by the whole process, so the current and desired modes are
    // cleared as well.
    targets.mModes = {{60, 1280, 720}, {60, 1920, 1080}};
    targets.mCurrent = VideoModeInfo();
    targets.mDesired = VideoModeInfo();
    OptionsContainer& video = scene->mVideoSettings;

    // Saved fullscreen 1920x1080 at 75 Hz: the display lacks it, nothing is applied.
    video.SetOptionInt("OPT_INT_VIDEO_SCREEN_MODE", 1);
    video.SetOptionInt("OPT_INT_VIDEO_FULLSCREEN_WIDTH", 1920);
    video.SetOptionInt("OPT_INT_VIDEO_FULLSCREEN_HEIGHT", 1080);
    video.SetOptionInt("OPT_INT_VIDEO_FULLSCREEN_REFRESH", 75);
    video.SetOptionInt("OPT_INT_VIDEO_WINDOWED_WIDTH", 1600);
    video.SetOptionInt("OPT_INT_VIDEO_WINDOWED_HEIGHT", 900);
    scene->mOptionAppliers.ApplyVideoSettings();
    EXPECT_EQ(targets.DesiredVideoMode().screenMode, 0);

    // Only the refresh rate changes. Width, height and rate now all match the second entry, so the
    // fullscreen request goes through with index 1.
    video.SetOptionInt("OPT_INT_VIDEO_FULLSCREEN_REFRESH", 60);
    scene->mOptionAppliers.ApplyVideoSettings();
    EXPECT_EQ(targets.DesiredVideoMode().screenMode, 1);
    EXPECT_EQ(targets.DesiredVideoMode().modeIndex, 1);
    EXPECT_FLOAT_EQ(targets.DesiredVideoMode().width, 1920.0f);

    // Windowed: the windowed size; without a saved screen mode the current one stays.
    video.SetOptionInt("OPT_INT_VIDEO_SCREEN_MODE", 0);
    scene->mOptionAppliers.ApplyVideoSettings();
    EXPECT_EQ(targets.DesiredVideoMode().screenMode, 0);
    EXPECT_FLOAT_EQ(targets.DesiredVideoMode().width, 1600.0f);
    video.ResetOptions();
    // Leaves the container filled but without a saved screen mode, so the mode has to come from
    // the current one set on the next line.
    video.SetOptionInt("OPT_INT_OTHER", 1);
    targets.mCurrent.screenMode = 2;
    // Display mode 0 is 1280x720, and the resulting width is 1280 rather than the 800 passed in:
    // in screen mode 2 the size comes from the display mode.
    scene->mOptionAppliers.SetVideoMode(0, 800, 450);
    EXPECT_EQ(targets.DesiredVideoMode().screenMode, 2);
    EXPECT_FLOAT_EQ(targets.DesiredVideoMode().width, 1280.0f);
    // Puts the shared targets back to an empty mode list and default modes, so later tests do not
    // inherit this display.
    targets.mModes.clear();
    targets.mCurrent = VideoModeInfo();
    targets.mDesired = VideoModeInfo();
}

// The title, menu and option screens work on the scene's own containers; a game without a scene
// has none.
TEST(SceneGameOptions, WhatTheTitleAndMenuScreensUse) {
    auto scene = std::make_unique<Scene>();
    OptionsQueries& options = scene->mUI.Seams().Options();
    // Compares addresses, not contents: a screen must edit the scene's own container, since
    // changes to a copy would never reach the appliers.
    EXPECT_EQ(options.GameOptions(), &scene->mGameOptions);
    EXPECT_EQ(options.ButtonConfig(), &scene->mButtonConfig);
    EXPECT_EQ(options.VideoSettings(), &scene->mVideoSettings);
    EXPECT_EQ(OptionsQueries::None().GameOptions(), nullptr);
}

// The option screens' key-driven writes land in the scene's container of the set they name, and
// each set's save in its own save file.
TEST(SceneGameOptions, TheOptionScreensSetsAreTheScenesContainers) {
    using Set = OptionsQueries::OptionSet;
    auto scene = std::make_unique<Scene>();
    OptionsQueries& options = scene->mUI.Seams().Options();
    // Pairs each set with the container its writes must reach and the save file its save must
    // fill.
    const struct {
        Set set;
        OptionsContainer* container;
        SaveData* file;
    } cases[] = {
        {Set::Game, &scene->mGameOptions, &theSaveData},
        {Set::Buttons, &scene->mButtonConfig, &theButtonConfigSaveData},
        {Set::Video, &scene->mVideoSettings, &theVideoSettingsSaveData},
    };
    for (const auto& c : cases) {
        const int set = static_cast<int>(c.set);
        // A loaded container (an empty one takes no values).
        c.container->SetOptionString("OPT_STR_SCENESETLOADED", "1");
        // The set's number is part of the key, so every set writes a different option and a write
        // that went to the wrong container shows up in the checks after the loop.
        options.SetOption(c.set, "OPT_STR_SCENESET" + std::to_string(set), "Written");
        EXPECT_EQ(Text(*c.container, ("OPT_STR_SCENESET" + std::to_string(set)).c_str()),
                  "Written");
        EXPECT_TRUE(options.SaveOptions(c.set)) << set;
        // The save file keeps a string option with "S_" in front of its value, whereas the
        // container returns the bare text.
        EXPECT_EQ(c.file->Get("OPT_STR_SCENESET" + std::to_string(set)), "S_Written") << set;
    }
    // Each write reached its own set only.
    EXPECT_EQ(Text(scene->mGameOptions, "OPT_STR_SCENESET1"), "<absent>");
    EXPECT_EQ(Text(scene->mButtonConfig, "OPT_STR_SCENESET2"), "<absent>");
    EXPECT_EQ(Text(scene->mVideoSettings, "OPT_STR_SCENESET0"), "<absent>");
    EXPECT_EQ(theVideoSettingsSaveData.Get("OPT_STR_SCENESET0"), "");
}

TEST(SceneGameOptions, TheOptionScreensModeRequestRefusesWhatTheDisplayCannotShow) {
    auto scene = std::make_unique<Scene>();
    GameOptionTargets& targets = GameOptionTargets::Get();
    targets.mModes = {{60, 1280, 720}, {60, 1920, 1080}};
    targets.mCurrent = VideoModeInfo();
    targets.mDesired = VideoModeInfo();
    OptionsQueries& queries = scene->mUI.Seams().Options();
    OptionsContainer& video = scene->mVideoSettings;
    // Fullscreen rows are judged by the mode index: the last row is accepted with index 1 although
    // its size is that of mode 0. Windowed rows pass -1 as index and are judged by size, which
    // must be above zero and fit the display, as 1600x900 does.
    const struct {
        int32_t screenMode;
        int modeIndex;
        int width;
        int height;
        bool accepted;
    } cases[] = {
        {1, 2, -1, -1, false},       // no third display mode
        {1, -1, 1280, 720, false},   // fullscreen without a mode
        {0, -1, 2560, 1440, false},  // a window larger than the display
        {0, -1, 0, 0, false},       {0, -1, 1600, 900, true}, {1, 1, 1280, 720, true},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so a mode accepted earlier cannot be mistaken for the result of
        // this one.
        targets.mDesired = VideoModeInfo();
        video.SetOptionInt("OPT_INT_VIDEO_SCREEN_MODE", c.screenMode);
        EXPECT_EQ(queries.ApplyVideoSettings(c.modeIndex, c.width, c.height), c.accepted)
            << c.screenMode << " " << c.modeIndex << " " << c.width;
        // A refused request leaves the desired mode as it was just cleared. In windowed rows both
        // outcomes are 0, so there the returned value tells them apart.
        EXPECT_EQ(targets.DesiredVideoMode().screenMode, c.accepted ? c.screenMode : 0);
    }
    targets.mModes.clear();
    targets.mDesired = VideoModeInfo();
}

TEST(SceneGameOptions, LanguagesSetTheLocaleOverride) {
    auto scene = std::make_unique<Scene>();
    // The order of the rows matters, because the locale carries over from one to the next.
    // "Klingon" is unknown and leaves the "fr" of the row before it in place; "Default" then drops
    // that override.
    const struct {
        const char* option;
        const char* locale;
    } cases[] = {{"French", "fr"}, {"Klingon", "fr"}, {"Default", "en"}, {"German", "de"}};
    // The override is process-wide, so it is cleared before the first row and again after the
    // last.
    Localizer::SetOverrideLocaleOption("");
    for (const auto& c : cases) {
        scene->mGameOptions.SetOptionString("OPT_STR_GAME_LANGUAGE", c.option);
        scene->mOptionAppliers.ApplyGameLanguageSetting();
        EXPECT_EQ(Localizer::GetLocale(), c.locale) << c.option;
    }
    Localizer::SetOverrideLocaleOption("");
}

// The accepted range is 1 to 42; a value outside it, such as 0 or 43, becomes 1.
TEST(SceneGameOptions, StartUpKeepsTheLobbyNameInRange) {
    const struct {
        int32_t stored;
        int32_t expected;
    } cases[] = {{43, 1}, {0, 1}, {42, 42}, {7, 7}};
    for (const auto& c : cases) {
        auto scene = std::make_unique<Scene>();
        // The first load fills the container with defaults. The test then overwrites the lobby
        // name and loads again, which keeps a value in range and corrects one that is not.
        scene->mOptionAppliers.LoadGameOptions();
        EXPECT_EQ(Int(scene->mGameOptions, "OPT_INT_NUM_ROUNDS"), 3);  // defaults under the save
        scene->mGameOptions.SetOptionInt("OPT_INT_LOBBY_OPTION_NAME", c.stored);
        scene->mOptionAppliers.LoadGameOptions();
        EXPECT_EQ(Int(scene->mGameOptions, "OPT_INT_LOBBY_OPTION_NAME"), c.expected) << c.stored;
    }
    // Loading the options can also touch the process-wide locale override, so it is cleared for
    // the tests that follow.
    Localizer::SetOverrideLocaleOption("");
}

}  // namespace

// A stage's music fade scales the UI's sounds from the effects setting, then the setting applies
// again at full strength.
TEST(SceneGameOptions, TheStageFadeScalesTheUISoundsAndRestoresThem) {
    auto scene = std::make_unique<Scene>();
    scene->mGameOptions.SetOptionInt("OPT_INT_EFFECTS", 60);
    WorldHost& host = scene->mWorldHost;
    // The fade factor multiplies the effects setting: 0.5 of 60 percent is 0.3. No applier has run
    // here, so the setting is read from the options during this call.
    host.ScaleUISoundVolume(0.5f);
    EXPECT_FLOAT_EQ(scene->mUI.DodovVolume(), 0.3f);
    host.StopUISounds();
    // Restoring goes back to the setting itself, giving 0.6, and does not build on the faded 0.3.
    host.RestoreSoundVolumes();
    EXPECT_FLOAT_EQ(scene->mUI.DodovVolume(), 0.6f);
}

// The practice pause menu's stack is kept until its next opening takes it: one stack at most,
// the latest kept, handed out once.
TEST(SceneGameOptions, ThePracticePauseMenusStackIsTakenOnceAndTheLatestKeptWins) {
    Scene scene;
    OptionsQueries& options = scene.mUI.Seams().Options();
    // Nothing has been kept yet, so taking gives an empty stack rather than failing.
    EXPECT_TRUE(options.TakePauseMenuStack().empty());
    const OptionsQueries::SavedMenuStack first = {{1, "pausemenutr.ini"}};
    // The latest stack repeats the first one's entry and adds another. If keeping appended instead
    // of replacing, three entries would come back and the comparison would fail.
    const OptionsQueries::SavedMenuStack latest = {{1, "pausemenutr.ini"},
                                                   {10, "trainingoptInGame.ini"}};
    options.KeepPauseMenuStack(first);
    options.KeepPauseMenuStack(latest);
    EXPECT_EQ(options.TakePauseMenuStack(), latest);
    // The take above also emptied the store, so a second opening of the menu starts without a
    // saved stack.
    EXPECT_TRUE(options.TakePauseMenuStack().empty());
    EXPECT_TRUE(OptionsQueries::None().TakePauseMenuStack().empty());
}
