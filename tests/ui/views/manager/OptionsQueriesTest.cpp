// The options family's key-driven reads, writes and save over the game's option container, as
// the title, start-up and main-menu screens use them.
#include "ui/views/manager/OptionsQueries.h"

#include <string>

#include <gtest/gtest.h>

#include "system/ButtonConfigSaveData.h"
#include "system/OptionsContainer.h"
#include "system/SaveData.h"
#include "system/VideoSettingsSaveData.h"

namespace {

// Exercises reads, writes, the answer swap and saving of options by key, using small doubles that
// hand out real containers. The doubles only choose which container a set gets; the rules for
// keys, fallbacks and missing containers come from the base class under test. A save goes on from
// the container to save tables shared by the whole process, so the tests that save use keys of
// their own and clear them where a leftover could mislead.
class OneContainerGame final : public OptionsQueries {
public:
    OptionsContainer* GameOptions() override { return &options; }

    OptionsContainer options;
};

// A game with all three sets, each loaded (an empty container takes no values).
class ThreeSetGame final : public OptionsQueries {
public:
    // The seed goes straight into each container rather than through SetOption, which would be
    // refused by a container that holds nothing yet.
    ThreeSetGame() {
        for (OptionsContainer* options : {&game, &buttons, &video}) {
            options->SetOptionString("OPT_STR_LOADED", "1");
        }
    }
    OptionsContainer* GameOptions() override { return &game; }
    OptionsContainer* ButtonConfig() override { return &buttons; }
    OptionsContainer* VideoSettings() override { return &video; }

    OptionsContainer game;
    OptionsContainer buttons;
    OptionsContainer video;
};

using Set = OptionsQueries::OptionSet;
// The order must match the arrays in the per-set test, which turn a set's enum value into an
// index: Game 0, Buttons 1, Video 2.
constexpr Set kSets[] = {Set::Game, Set::Buttons, Set::Video};

}  // namespace

TEST(OptionsQueries, KeysFollowTheGameOptionsRulesOnTheGamesContainer) {
    const struct {
        const char* key;
        const char* text;
        const char* read;
    } cases[] = {
        {"OPT_STR_VIEWEDCREDITS", "true", "true"},
        // An integer key keeps the number the text starts with.
        {"OPT_INT_MUSICVOLUME", "42abc", "42"},
        {"OPT_LOBBY_KICK", "Yes", "Yes"},
        // A key of no kind is not stored.
        {"VIEWEDCREDITS", "true", "fallback"},
    };
    // Each case gets a new game, so a value stored by one key cannot answer for the next.
    for (const auto& c : cases) {
        OneContainerGame game;
        game.SetGameOption(c.key, c.text);
        EXPECT_EQ(game.GameOptionText(c.key, "fallback"), c.read) << c.key;
    }
}

// A dialog's answer is taken once: replaced only while it holds the expected text.
TEST(OptionsQueries, AnAnswerIsReplacedOnlyWhenItIsTheExpectedOne) {
    const struct {
        const char* stored;
        bool taken;
        const char* after;
    } cases[] = {
        {"Yes", true, "No"},
        {"No", false, "No"},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        OneContainerGame game;
        game.SetGameOption("OPT_LOBBY_KICK", c.stored);
        // Stored "Yes" matches, so the call returns true and leaves "No". Stored "No" or an empty
        // text returns false and stays as it was; the empty text then reads back as empty and not
        // as the fallback, because the key exists.
        EXPECT_EQ(game.CheckAndResetGameOption("OPT_LOBBY_KICK", "Yes", "No"), c.taken) << c.stored;
        EXPECT_EQ(game.GameOptionText("OPT_LOBBY_KICK", "fallback"), c.after) << c.stored;
    }
    // Expecting an empty text does not match here either: without a container there is no value to
    // compare, which is not the same as an empty one.
    EXPECT_FALSE(OptionsQueries::None().CheckAndResetGameOption("OPT_LOBBY_KICK", "", "No"));
}

TEST(OptionsQueries, NoContainerOrAnUnloadedOneTakesNothing) {
    EXPECT_EQ(OptionsQueries::None().GameOptionText("OPT_STR_VIEWEDCREDITS", "fallback"),
              "fallback");
    // None() is one shared object, so the read that follows also shows that a write leaves nothing
    // behind in it for later callers.
    OptionsQueries::None().SetGameOption("OPT_STR_VIEWEDCREDITS", "true");
    EXPECT_EQ(OptionsQueries::None().GameOptionText("OPT_STR_VIEWEDCREDITS", "fallback"),
              "fallback");
    EXPECT_FALSE(OptionsQueries::None().SaveGameOptions());

    OneContainerGame unloaded;
    // The reset is what makes the container refuse values; a freshly built one accepts them, as
    // the key test above relies on.
    unloaded.options.ResetOptions();
    unloaded.SetGameOption("OPT_STR_VIEWEDCREDITS", "true");
    EXPECT_EQ(unloaded.GameOptionText("OPT_STR_VIEWEDCREDITS", "fallback"), "fallback");
}

TEST(OptionsQueries, SavingWritesTheSavableOptionsToTheSaveTable) {
    OneContainerGame game;
    game.SetGameOption("OPT_STR_OPTIONSQUERIESTEST", "saved");
    game.SetGameOption("OPT_STR_OPTIONSQUERIESTEST_NO_SAVE", "kept");
    game.SaveGameOptions();
    // A text option is written with the prefix "S_", so "saved" becomes "S_saved" in the table.
    // The key ending in _NO_SAVE is held by the container but left out of the save, and a key the
    // table lacks reads as empty.
    EXPECT_EQ(theSaveData.Get("OPT_STR_OPTIONSQUERIESTEST"), "S_saved");
    EXPECT_EQ(theSaveData.Get("OPT_STR_OPTIONSQUERIESTEST_NO_SAVE"), "");
}

// Each set's reads, writes and answers reach its own container alone, and its save its own file.
TEST(OptionsQueries, EachSetWorksOnItsOwnContainerAndSaveFile) {
    for (const Set set : kSets) {
        ThreeSetGame game;
        OptionsContainer* const own[] = {&game.game, &game.buttons, &game.video};
        SaveData* const files[] = {&theSaveData, &theButtonConfigSaveData,
                                   &theVideoSettingsSaveData};
        // Used both for the container the set must return and for the one file its save may touch.
        const size_t index = static_cast<size_t>(set);
        EXPECT_EQ(game.Options(set), own[index]);

        game.SetOption(set, "OPT_STR_OPTIONSQUERIESSET", "Yes");
        game.SetOption(set, "OPT_INT_OPTIONSQUERIESSET", "7x");
        EXPECT_EQ(game.OptionText(set, "OPT_STR_OPTIONSQUERIESSET", "fallback"), "Yes");
        // The number comes from the leading digits, so "7x" gives 7. A stored text without digits,
        // such as "Yes", gives 0, while an absent key gives -1, so a caller can tell the two
        // apart.
        EXPECT_EQ(game.OptionNumber(set, "OPT_INT_OPTIONSQUERIESSET"), 7);
        EXPECT_EQ(game.OptionNumber(set, "OPT_STR_OPTIONSQUERIESSET"), 0);
        EXPECT_EQ(game.OptionNumber(set, "OPT_STR_ABSENT"), -1);
        EXPECT_TRUE(game.CheckAndResetOption(set, "OPT_STR_OPTIONSQUERIESSET", "Yes", "No"));
        // The first call already turned "Yes" into "No", so the same question fails the second
        // time and "Again" is never written.
        EXPECT_FALSE(game.CheckAndResetOption(set, "OPT_STR_OPTIONSQUERIESSET", "Yes", "Again"));
        EXPECT_EQ(game.OptionText(set, "OPT_STR_OPTIONSQUERIESSET", "fallback"), "No");
        for (const Set other : kSets) {
            if (other != set) {
                EXPECT_EQ(game.OptionText(other, "OPT_STR_OPTIONSQUERIESSET", "fallback"),
                          "fallback");
            }
        }

        // The save tables outlive each pass of the loop. Without clearing them, the "S_No" saved
        // for an earlier set would still be in its file and look like a save to the wrong place.
        for (SaveData* file : files) {
            file->Set("OPT_STR_OPTIONSQUERIESSET", "");
        }
        EXPECT_TRUE(game.SaveOptions(set));
        for (size_t f = 0; f < 3; ++f) {
            EXPECT_EQ(files[f]->Get("OPT_STR_OPTIONSQUERIESSET"), f == index ? "S_No" : "")
                << "set " << index << " file " << f;
        }
    }
}

// A game without a scene, or a double that holds only the game options, has nothing for the
// other sets: reads give their fallback, writes and saves take nothing.
TEST(OptionsQueries, ASetWithoutAContainerTakesNothing) {
    OneContainerGame gameOnly;
    // The game container is loaded, so the refusals below come from the missing containers of the
    // other sets and not from an empty one.
    gameOnly.options.SetOptionString("OPT_STR_LOADED", "1");
    const struct {
        OptionsQueries* game;
        Set set;
    } cases[] = {
        {&OptionsQueries::None(), Set::Game},
        {&OptionsQueries::None(), Set::Buttons},
        {&OptionsQueries::None(), Set::Video},
        {&gameOnly, Set::Buttons},
        {&gameOnly, Set::Video},
    };
    for (const auto& c : cases) {
        const int set = static_cast<int>(c.set);
        EXPECT_EQ(c.game->Options(c.set), nullptr) << set;
        c.game->SetOption(c.set, "OPT_STR_OPTIONSQUERIESNONE", "Yes");
        EXPECT_EQ(c.game->OptionText(c.set, "OPT_STR_OPTIONSQUERIESNONE", "fallback"), "fallback")
            << set;
        EXPECT_EQ(c.game->OptionNumber(c.set, "OPT_STR_OPTIONSQUERIESNONE"), -1) << set;
        EXPECT_FALSE(c.game->CheckAndResetOption(c.set, "OPT_STR_OPTIONSQUERIESNONE", "", "No"))
            << set;
        EXPECT_FALSE(c.game->SaveOptions(c.set)) << set;
    }
    // The writes meant for the button and video sets must not have spilled into the one container
    // this game does have.
    EXPECT_EQ(gameOnly.GameOptionText("OPT_STR_OPTIONSQUERIESNONE", "fallback"), "fallback");
}
