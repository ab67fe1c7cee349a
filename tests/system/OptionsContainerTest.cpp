/*
 * Pins down how the container keeps integers and strings under text keys, turns them into tagged
 * text for saving and takes that text back. Values enter through the typed setters or through
 * ApplySavedValue, and leave through the getters or through ForEachSavedValue, which Saved gathers
 * into a map for comparison. A new container already holds one entry, so a test that compares a
 * whole saved set against a literal list calls ResetOptions first. Each test builds its own
 * containers and shares no state with the others.
 */
#include "system/OptionsContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The map orders entries by key, so comparisons don't depend on the order of the visits. A key
// visited twice would show only its last value.
std::map<std::string, std::string> Saved(const OptionsContainer& options) {
    std::map<std::string, std::string> saved;
    options.ForEachSavedValue(
        [&saved](const std::string& key, const std::string& value) { saved[key] = value; });
    return saved;
}

}  // namespace

TEST(OptionsContainer, NewContainerHoldsFirstOption) {
    const OptionsContainer options;
    EXPECT_EQ(options.EntryCount(), 1u);
    std::string text;
    ASSERT_TRUE(options.GetOptionString("FirstOption", &text));
    EXPECT_EQ(text, "for init purposes only");
    // The saved form is a type letter, an underscore, then the value; at() throws if the entry was
    // not offered for saving.
    EXPECT_EQ(Saved(options).at("FirstOption"), "S_for init purposes only");
}

TEST(OptionsContainer, ResetRemovesEverything) {
    OptionsContainer options;
    options.SetOptionInt("OPT_INT_A", 1);
    options.ResetOptions();
    EXPECT_EQ(options.EntryCount(), 0u);
    int32_t value = 0;
    EXPECT_FALSE(options.GetOptionInt("FirstOption", &value));
}

TEST(OptionsContainer, EncodesSavedValues) {
    OptionsContainer options;
    options.ResetOptions();
    options.SetOptionInt("OPT_INT_VIDEO_WINDOWED_WIDTH", 1280);
    options.SetOptionInt("OPT_INT_NEG", -42);
    options.SetOptionString("OPT_STR_NAME", "Vant");
    options.SetOptionString("OPT_STR_EMPTY", "");
    // NO_SAVE keeps an entry out of the saved set whether it ends the key or stands in the middle,
    // so neither of these two keys is in the expected map.
    options.SetOptionInt("OPT_INT_X_NO_SAVE", 5);
    options.SetOptionString("OPT_NO_SAVE_STR_Y", "mid");
    const std::map<std::string, std::string> expected = {
        {"OPT_INT_VIDEO_WINDOWED_WIDTH", "I_1280"},
        {"OPT_INT_NEG", "I_-42"},
        {"OPT_STR_NAME", "S_Vant"},
        {"OPT_STR_EMPTY", "S_"},
    };
    EXPECT_EQ(Saved(options), expected);
}

TEST(OptionsContainer, SaveFlagFollowsTheLatestKeyNotTheType) {
    OptionsContainer options;
    options.SetOptionString("OPT_STR_BETASWITCH_NO_SAVE", "Yes");
    // Writing an integer over the string changes the entry's type, yet it must stay unsaved
    // because the key still carries NO_SAVE.
    options.SetOptionInt("OPT_STR_BETASWITCH_NO_SAVE", 1);
    EXPECT_FALSE(options.Entries().at("OPT_STR_BETASWITCH_NO_SAVE").save);
    EXPECT_TRUE(options.Entries().at("FirstOption").save);
}

TEST(OptionsContainer, AppliesSavedValues) {
    struct Case {
        const char* key;
        const char* value;
        bool applied;
        const char* asText;
    };
    // The key must begin with OPT: "OPTX" passes, while "X_OPT_INT_A" is refused although it
    // contains the prefix. The value needs its tag, so "Vant" and "S" are refused but "S_" gives
    // an empty string. Number text never causes a refusal here: 99999999999 is held at the 32-bit
    // maximum, 2147483647, and "abc" becomes 0.
    const Case cases[] = {
        {"OPT_INT_ROUNDS", "I_3", true, "3"},
        {"OPT_INT_BIG", "I_99999999999", true, "2147483647"},
        {"OPT_INT_JUNK", "I_abc", true, "0"},
        {"OPT_STR_NAME", "S_Vant", true, "Vant"},
        {"OPT_STR_EMPTY", "S_", true, ""},
        {"OPTX", "S_any OPT prefix", true, "any OPT prefix"},
        {"OPT_STR_PLAIN", "Vant", false, nullptr},
        {"OPT_STR_SHORT", "S", false, nullptr},
        {"X_OPT_INT_A", "I_4", false, nullptr},
        {"BUILD", "S_2872", false, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh container for each row means a refused key is really absent, so the lookup has
        // to fail as well.
        OptionsContainer options;
        EXPECT_EQ(options.ApplySavedValue(c.key, c.value), c.applied) << c.key;
        std::string text;
        EXPECT_EQ(options.GetOptionAsString(c.key, &text), c.applied) << c.key;
        // Refused rows have a null asText, which must not reach the string comparison.
        if (c.applied) {
            EXPECT_EQ(text, c.asText) << c.key;
        }
    }
}

TEST(OptionsContainer, SavedValuesRoundTrip) {
    OptionsContainer written;
    written.SetOptionInt("OPT_INT_A", -7);
    written.SetOptionString("OPT_STR_B", "text with spaces");
    OptionsContainer read;
    // The written container still holds FirstOption and offers it for saving, but its key lacks
    // the OPT prefix, so ApplySavedValue refuses it. With the reader emptied too, only the two OPT
    // entries remain.
    read.ResetOptions();
    written.ForEachSavedValue([&read](const std::string& key, const std::string& value) {
        read.ApplySavedValue(key, value);
    });
    EXPECT_EQ(Saved(read), (std::map<std::string, std::string>{
                               {"OPT_INT_A", "I_-7"}, {"OPT_STR_B", "S_text with spaces"}}));
}

TEST(OptionsContainer, LongTextIsCutAtACharacterBoundary) {
    OptionsContainer options;
    options.SetOptionString("OPT_STR_A", std::string(100, 'a'));
    std::string text;
    ASSERT_TRUE(options.GetOptionString("OPT_STR_A", &text));
    // At most 63 bytes of a text are kept.
    EXPECT_EQ(text, std::string(63, 'a'));

    // 62 ASCII bytes then a two-byte character that would straddle the limit.
    options.ApplySavedValue("OPT_STR_B", "S_" + std::string(62, 'b') + "\xC3\xA9" + "tail");
    ASSERT_TRUE(options.GetOptionString("OPT_STR_B", &text));
    // A plain cut at 63 bytes would keep 0xC3 without its second byte. The whole character is
    // dropped instead, leaving 62 bytes.
    EXPECT_EQ(text, std::string(62, 'b'));
}

TEST(OptionsContainer, GettersConvertByType) {
    OptionsContainer options;
    // The setter decides the stored type, not the INT or STR in the key, so both getters below
    // have to convert. Reading "12abc" as a number takes the leading digits, 12.
    options.SetOptionString("OPT_INT_AS_TEXT", "12abc");
    options.SetOptionInt("OPT_STR_AS_INT", 34);
    int32_t value = 0;
    std::string text;
    ASSERT_TRUE(options.GetOptionInt("OPT_INT_AS_TEXT", &value));
    EXPECT_EQ(value, 12);
    ASSERT_TRUE(options.GetOptionString("OPT_STR_AS_INT", &text));
    EXPECT_EQ(text, "34");
    EXPECT_FALSE(options.GetOptionAsInt("absent", &value));
    EXPECT_FALSE(options.GetOptionAsString("absent", &text));
}

TEST(OptionsContainer, AssignmentCopiesEntries) {
    OptionsContainer source;
    source.SetOptionInt("OPT_INT_A", 9);
    OptionsContainer target;
    target.ResetOptions();
    target.SetOptionInt("OPT_INT_OLD", 1);
    target = source;
    EXPECT_EQ(Saved(target), Saved(source));
    // Assignment replaces the target's entries rather than merging them, so a key only the target
    // had is gone.
    EXPECT_EQ(target.Entries().count("OPT_INT_OLD"), 0u);
}

// Every write gives the entries a number never given before, whichever way it comes; reading
// keeps it; a copy carries its source's, so a reader that kept the number reads the same entries.
TEST(OptionsContainer, EveryChangeGivesANewGeneration) {
    OptionsContainer options;
    std::vector<uint64_t> seen{options.Generation()};
    // The lambdas work on one container in this order. The second repeats the first's value and
    // must still give a new number; the last empties the container, which the failed read below
    // relies on.
    const std::function<void()> writes[] = {
        [&] { options.SetOptionString("OPT_STR_A", "x"); },
        [&] { options.SetOptionString("OPT_STR_A", "x"); },
        [&] { options.SetOptionInt("OPT_INT_B", 3); },
        [&] { options.ApplySavedValue("OPT_STR_C", "S_y"); },
        [&] { options.ResetOptions(); },
    };
    for (const std::function<void()>& write : writes) {
        write();
        // Checked against every earlier number, not just the previous one, so a reset that went
        // back to an old number would fail.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), options.Generation()), 0);
        seen.push_back(options.Generation());
    }
    std::string text;
    EXPECT_FALSE(options.GetOptionString("OPT_STR_A", &text));
    // A refused value is not a write and leaves the number alone.
    EXPECT_FALSE(options.ApplySavedValue("NOT_AN_OPTION", "S_z"));
    EXPECT_EQ(options.Generation(), seen.back());
    OptionsContainer other;
    EXPECT_NE(other.Generation(), options.Generation());
    other = options;
    EXPECT_EQ(other.Generation(), options.Generation());
}
