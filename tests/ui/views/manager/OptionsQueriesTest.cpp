// The options family's key-driven reads, writes and save over the game's option container, as
// the title, start-up and main-menu screens use them.
#include "ui/views/manager/OptionsQueries.h"

#include <string>

#include <gtest/gtest.h>

#include "system/OptionsContainer.h"
#include "system/SaveData.h"

namespace {

class OneContainerGame final : public OptionsQueries {
public:
    OptionsContainer* GameOptions() override { return &options; }

    OptionsContainer options;
};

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
        EXPECT_EQ(game.CheckAndResetGameOption("OPT_LOBBY_KICK", "Yes", "No"), c.taken) << c.stored;
        EXPECT_EQ(game.GameOptionText("OPT_LOBBY_KICK", "fallback"), c.after) << c.stored;
    }
    EXPECT_FALSE(OptionsQueries::None().CheckAndResetGameOption("OPT_LOBBY_KICK", "", "No"));
}

TEST(OptionsQueries, NoContainerOrAnUnloadedOneTakesNothing) {
    EXPECT_EQ(OptionsQueries::None().GameOptionText("OPT_STR_VIEWEDCREDITS", "fallback"),
              "fallback");
    OptionsQueries::None().SetGameOption("OPT_STR_VIEWEDCREDITS", "true");
    EXPECT_EQ(OptionsQueries::None().GameOptionText("OPT_STR_VIEWEDCREDITS", "fallback"),
              "fallback");
    EXPECT_FALSE(OptionsQueries::None().SaveGameOptions());

    OneContainerGame unloaded;
    unloaded.options.ResetOptions();
    unloaded.SetGameOption("OPT_STR_VIEWEDCREDITS", "true");
    EXPECT_EQ(unloaded.GameOptionText("OPT_STR_VIEWEDCREDITS", "fallback"), "fallback");
}

TEST(OptionsQueries, SavingWritesTheSavableOptionsToTheSaveTable) {
    OneContainerGame game;
    game.SetGameOption("OPT_STR_OPTIONSQUERIESTEST", "saved");
    game.SetGameOption("OPT_STR_OPTIONSQUERIESTEST_NO_SAVE", "kept");
    game.SaveGameOptions();
    EXPECT_EQ(theSaveData.Get("OPT_STR_OPTIONSQUERIESTEST"), "S_saved");
    EXPECT_EQ(theSaveData.Get("OPT_STR_OPTIONSQUERIESTEST_NO_SAVE"), "");
}
