/*
 * Exercises the option helpers that choose a value's type from a marker inside its key, over an
 * OptionsContainer that stores integers and text. Filled() gives each reading test its own sample
 * container, so a write in one test cannot reach another. The remaining tests write through Set
 * and CheckAndReset and read the result back.
 */
#include "system/GameOptions.h"

#include <gtest/gtest.h>

#include <string>

#include "system/OptionsContainer.h"

namespace {

OptionsContainer Filled() {
    OptionsContainer options;
    options.SetOptionInt("OPT_INT_ROUNDS", 3);
    options.SetOptionString("OPT_STR_COUNT", "17");
    options.SetOptionString("OPT_STR_NAME", "Vant");
    options.SetOptionString("OPT_LOBBY_REGION", "5");
    options.SetOptionInt("P1_OPT_INT_BUTTON", 4);
    // This key has no type marker, so both getters must answer their fallback even though "8" is
    // stored.
    options.SetOptionString("OTHER_KEY", "8");
    return options;
}

}  // namespace

TEST(GameOptions, GetAsInt) {
    const OptionsContainer options = Filled();
    // Stored text is parsed: "17" gives 17 and "Vant" gives 0. An absent key gives -1, and so does
    // a lobby key, even though it holds "5".
    const std::pair<const char*, int32_t> cases[] = {
        {"OPT_INT_ROUNDS", 3},    {"OPT_STR_COUNT", 17},    {"OPT_STR_NAME", 0},
        {"OPT_LOBBY_REGION", -1}, {"P1_OPT_INT_BUTTON", 4}, {"OTHER_KEY", -1},
        {"OPT_INT_ABSENT", -1},   {"OPT_STR_ABSENT", -1},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(GameOptions::GetAsInt(options, key), expected) << key;
    }
}

TEST(GameOptions, GetAsString) {
    const OptionsContainer options = Filled();
    // The integer 3 comes back as "3", and lobby text is readable here, unlike through GetAsInt.
    const std::pair<const char*, const char*> cases[] = {
        {"OPT_INT_ROUNDS", "3"}, {"OPT_STR_NAME", "Vant"},   {"OPT_LOBBY_REGION", "5"},
        {"OTHER_KEY", "dflt"},   {"OPT_STR_ABSENT", "dflt"},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(GameOptions::GetAsString(options, key, "dflt"), expected) << key;
    }
}

TEST(GameOptions, SetChoosesTheTypeFromTheKey) {
    OptionsContainer options;
    GameOptions::Set(&options, "OPT_INT_TIME", "99");
    GameOptions::Set(&options, "OPT_STR_TEAM", "abc");
    GameOptions::Set(&options, "OPT_LOBBY_NAME", "room");
    GameOptions::Set(&options, "UNMARKED", "1");
    EXPECT_EQ(options.Entries().at("OPT_INT_TIME").type, OptionsContainer::OptionType::Integer);
    EXPECT_EQ(options.Entries().at("OPT_INT_TIME").number, 99);
    EXPECT_EQ(options.Entries().at("OPT_STR_TEAM").text, "abc");
    EXPECT_EQ(options.Entries().at("OPT_LOBBY_NAME").text, "room");
    EXPECT_EQ(options.Entries().count("UNMARKED"), 0u);
}

TEST(GameOptions, EmptyContainerGivesFallbacks) {
    OptionsContainer options = Filled();
    options.ResetOptions();
    EXPECT_EQ(GameOptions::GetAsInt(options, "OPT_INT_ROUNDS"), -1);
    EXPECT_EQ(GameOptions::GetAsString(options, "OPT_STR_NAME", "d"), "d");
    // After ResetOptions, Set adds nothing, unlike on the fresh container of the test above.
    // CheckAndReset still answers true, as the absent value reads as "", but stores nothing
    // either.
    GameOptions::Set(&options, "OPT_INT_ROUNDS", "2");
    EXPECT_EQ(options.EntryCount(), 0u);
    EXPECT_TRUE(GameOptions::CheckAndReset(&options, "OPT_INT_ROUNDS", "", "5"));
    EXPECT_EQ(options.EntryCount(), 0u);
}

TEST(GameOptions, CheckAndReset) {
    OptionsContainer options = Filled();
    // The current value is compared as text: 3 is not "2", so it stays; "3" matches, so 5 replaces
    // it.
    EXPECT_FALSE(GameOptions::CheckAndReset(&options, "OPT_INT_ROUNDS", "2", "5"));
    EXPECT_EQ(GameOptions::GetAsInt(options, "OPT_INT_ROUNDS"), 3);
    EXPECT_TRUE(GameOptions::CheckAndReset(&options, "OPT_INT_ROUNDS", "3", "5"));
    EXPECT_EQ(GameOptions::GetAsInt(options, "OPT_INT_ROUNDS"), 5);
    // An absent integer option reads as "".
    EXPECT_TRUE(GameOptions::CheckAndReset(&options, "OPT_INT_NEW", "", "7"));
    EXPECT_EQ(GameOptions::GetAsInt(options, "OPT_INT_NEW"), 7);
}
