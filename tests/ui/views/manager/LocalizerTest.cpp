/*
 * Checks how the locale is chosen and how texts are looked up, formatted and loaded. The locale
 * and the player's override are static, while the texts belong to a Localizer object, which is
 * also the live table for the static lookups as long as it exists. LoadLocalization reads the file
 * of the current locale, so the locale has to be set before it is called. The last test runs the
 * tables produced by the build through the same path.
 */
#include "ui/views/manager/Localizer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/PlatformTestApi.h"
#include "system/DJB2Hash.h"
#include "system/ShellDataHooks.h"
#include "tests/morvane/TestPackage.h"
#include "tests/platform/PlatformFixture.h"
#include "ui/runtime/Scene.h"

namespace {

// Undoes the static locale settings after each test, since they would otherwise carry over into
// the next one.
class LocalizerTest : public PlatformFixture {
protected:
    void TearDown() override {
        // Cleared first, because GetLocale answers with an override as long as one is set.
        Localizer::SetOverrideLocaleOption("");
        Localizer::SetLocale("en");
        PlatformFixture::TearDown();
    }
};

TEST_F(LocalizerTest, DefaultLocaleFollowsThePlayersLanguages) {
    struct Case {
        std::vector<std::string> preferences;
        const char* locale;
        bool japaneseFonts;
    };
    // The first language in the list that has a table wins: "ko" is passed over for "it". "ja"
    // becomes "jp" and turns on the Japanese fonts. "pt-BR" and an empty list fall back to "en".
    const Case cases[] = {
        {{"ja"}, "jp", true}, {{"fr", "de"}, "fr", false}, {{"pt-BR"}, "en", false},
        {{}, "en", false},    {{"ko", "it"}, "it", false}, {{"es"}, "es", false},
    };
    for (const Case& c : cases) {
        PlatformTest::SetLocaleOverride("", c.preferences);
        Localizer::SetDefaultLocale();
        EXPECT_EQ(Localizer::GetLocale(), c.locale) << c.locale;
        EXPECT_EQ(Dodov::Scene::GetIsJPLocale(), c.japaneseFonts) << c.locale;
    }
    // The player's own choice wins until it is cleared again.
    Localizer::SetOverrideLocaleOption("de");
    EXPECT_EQ(Localizer::GetLocale(), "de");
    Localizer::SetOverrideLocaleOption("");
    // "es" is left over from the last case above, so the order of the cases matters here.
    EXPECT_EQ(Localizer::GetLocale(), "es");
}

TEST_F(LocalizerTest, LookupsIgnoreLetterCaseAndPreferThePlatformVariant) {
    Localizer table;
    table.RegisterString("WAITING_FOR_OPPONENT", "Waiting...");
    table.RegisterString("QUIT", "Quit");
    // The platform lookup prefers the key with this suffix, while GetString stays with the plain
    // key.
    table.RegisterString("QUIT_LINUX", "Quit to desktop");
    // Hashes collide (DJB2Hash("AAAA7") == DJB2Hash("AAAFP")): both texts are kept.
    ASSERT_EQ(DJB2Hash("AAAA7"), DJB2Hash("AAAFP"));
    table.RegisterString("AAAA7", "seven");
    table.RegisterString("AAAFP", "fp");
    struct Case {
        const char* key;
        const char* text;
        const char* platformText;
    };
    // An unknown key comes back as it was asked. "aaafp" must find its own text despite the shared
    // hash, so the keys themselves are compared and not just their hashes.
    const Case cases[] = {
        {"waiting_for_opponent", "Waiting...", "Waiting..."},
        {"QUIT", "Quit", "Quit to desktop"},
        {"quit", "Quit", "Quit to desktop"},
        {"NOT_THERE", "NOT_THERE", "NOT_THERE"},
        {"", "", ""},
        {"AAAA7", "seven", "seven"},
        {"aaafp", "fp", "fp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.GetString(c.key), c.text) << c.key;
        EXPECT_EQ(table.GetPlatSpecificString(c.key), c.platformText) << c.key;
    }
    // Registered again in another case: one entry, the last text.
    table.RegisterString("Quit", "Leave");
    EXPECT_EQ(table.GetString("QUIT"), "Leave");
}

TEST_F(LocalizerTest, PlaceholdersAreFilled) {
    Localizer table;
    table.RegisterString("WIN", "the boss");
    table.RegisterString("NAME", "Ruvur");
    // Placeholders count from 1. {2} inserts the argument "WIN" as it stands, while [2] looks it
    // up as a key and inserts "the boss".
    const std::vector<std::string> args = {"Ann", "WIN"};
    struct Case {
        const char* templateText;
        const char* formatted;
        const char* platformFormatted;
    };
    // A doubled bracket prints one and stops the replacement: "{{1}" gives "{1}". Numbers beyond
    // the arguments and an unclosed "{1" stay as written, but a "[" with no number after it is
    // dropped. A key in braces, as in {NAME}, is looked up by FormatString only.
    const Case cases[] = {
        {"Player {1} beat [2]", "Player Ann beat the boss", "Player Ann beat the boss"},
        {"{{1}", "{1}", "{1}"},
        {"[[2]", "[2]", "[2]"},
        {"{3} and {1}", "{3} and Ann", "{3} and Ann"},
        {"Hi {NAME}", "Hi Ruvur", "Hi {NAME}"},
        {"[x] {2}", "x] WIN", "x] WIN"},
        {"open {1", "open {1", "open {1"},
        {"[9]", "[9]", "[9]"},
    };
    for (const Case& c : cases) {
        // Registering "T" again replaces the previous case's template.
        table.RegisterString("T", c.templateText);
        EXPECT_EQ(table.FormatString("T", args), c.formatted) << c.templateText;
        EXPECT_EQ(table.FormatPlatSpecificString("T", args), c.platformFormatted) << c.templateText;
    }
    // A writable array, because argv takes char* and a string literal is const.
    char a[] = "Ann";
    char* argv[] = {a};
    table.RegisterString("T", "Go {1}!");
    // The returned string is a temporary, so CStr is used within the same expression, before it is
    // destroyed.
    EXPECT_STREQ(table.GetFormattedUTF8String("T", 1, argv).CStr(), "Go Ann!");
    EXPECT_STREQ(table.GetUTF8String("name").CStr(), "Ruvur");
}

// The screens' lookups through the live table; without one, the key itself.
TEST_F(LocalizerTest, TheStaticLookupsUseTheLiveTableOrAnswerTheKey) {
    // A precondition: a table still alive from elsewhere would answer the two lookups below.
    ASSERT_EQ(Localizer::Instance(), nullptr);
    const std::vector<std::string> args = {"Ann"};
    EXPECT_EQ(Localizer::TextOf("GREET"), "GREET");
    EXPECT_EQ(Localizer::FormatOf("GREET", args), "GREET");
    {
        // Constructing the table makes it the live one, and the end of the block takes it away
        // again.
        Localizer table;
        table.RegisterString("GREET", "Hi {1}");
        EXPECT_EQ(Localizer::TextOf("greet"), "Hi {1}");
        EXPECT_EQ(Localizer::FormatOf("GREET", args), "Hi Ann");
        // The missing key comes back as its own template, and its placeholder is still filled.
        EXPECT_EQ(Localizer::FormatOf("ABSENT {1}", args), "ABSENT Ann");
    }
    // With no live table the key is returned again, as before the block.
    EXPECT_EQ(Localizer::FormatOf("GREET", args), "GREET");
}

class TableFiles final : public ShellDataHooks {
public:
    TableFiles() = default;
    TableFiles(const TableFiles&) = delete;
    // Copying is ruled out because the installation holds a pointer to this very object.
    TableFiles& operator=(const TableFiles&) = delete;
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        const auto found = files.find(gamePath);
        return found != files.end() ? MemoryFile(found->second)
                                    : boost::shared_ptr<mv::input_file>();
    }
    std::map<std::string, std::string> files;

private:
    // Declared after files and so destroyed first: the hooks are withdrawn while the map they
    // answer from still exists.
    ShellDataHooks::Installation mInstallation{this};
};

TEST_F(LocalizerTest, LoadsTheLocalesTableAndSkipsWhatIsNoText) {
    TableFiles files;
    // The number under "Count" is no text, so it is skipped and the lookup gives back the key.
    files.files["localization/en_loc.json"] = R"({"HELLO": "Hello", "Count": 3, "bye": "Bye"})";
    files.files["localization/de_loc.json"] = R"({"HELLO": "Hallo"})";
    files.files["localization/fr_loc.json"] = R"(["not", "an", "object"])";
    // The closing brace is missing, so the whole file fails to parse and not even "HELLO" is taken
    // from it.
    files.files["localization/it_loc.json"] = R"({"HELLO": "Ciao")";
    struct Case {
        const char* locale;
        const char* hello;
        const char* bye;
    };
    // A key the table lacks comes back as asked.
    const Case cases[] = {
        {"", "Hello", "Bye"},
        {"de", "Hallo", "BYE"},
        {"fr", "hello", "BYE"},
        {"it", "hello", "BYE"},
        {"pt", "hello", "BYE"},
        // A locale that is no code reads no file.
        {"../en", "hello", "BYE"},
    };
    // One table serves all cases, so each load has to replace the one before: after "de" the
    // English "Bye" must be gone.
    Localizer table;
    for (const Case& c : cases) {
        Localizer::SetOverrideLocaleOption(c.locale);
        table.LoadLocalization();
        EXPECT_EQ(table.GetString("hello"), c.hello) << c.locale;
        EXPECT_EQ(table.GetString("BYE"), c.bye) << c.locale;
        EXPECT_EQ(table.GetString("Count"), "Count") << c.locale;
    }
}

// Reads a table from the build tree, so the packages must be built before this test runs. A file
// that cannot be opened gives an empty string, on which json::parse throws and the test fails.
std::string BuiltTable(const std::string& locale) {
    std::ifstream in(std::string(VT_BINARY_DIR) + "/content/packages/ui-win/localization/" +
                         locale + "_loc.json",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(LocalizerTest, EveryShippedLocaleTranslatesEveryEnglishKey) {
    TableFiles files;
    const nlohmann::json english = nlohmann::json::parse(BuiltTable("en"));
    // The loop below walks the English keys, which needs an object.
    ASSERT_TRUE(english.is_object());
    for (const char* locale : {"en", "de", "es", "it", "fr", "jp", "pt"}) {
        const std::string built = BuiltTable(locale);
        // Stored under the path that LoadLocalization asks for, so the built text goes through the
        // real loading code.
        files.files[std::string("localization/") + locale + "_loc.json"] = built;
        const nlohmann::json shipped = nlohmann::json::parse(built);
        Localizer::SetOverrideLocaleOption(locale);
        // A new table for each locale, so no text from the previous one can hide a gap.
        Localizer table;
        table.LoadLocalization();
        // Some keys are their own English text ("Exit"): a key counts as translated when the
        // locale's table holds it, non-empty, and the loaded table gives that text.
        for (auto it = english.begin(); it != english.end(); ++it) {
            // Fatal, because shipped is const and reading an absent key from a const json object
            // is undefined.
            ASSERT_TRUE(shipped.contains(it.key())) << locale << " " << it.key();
            const std::string text = shipped[it.key()].get<std::string>();
            EXPECT_FALSE(text.empty()) << locale << " " << it.key();
            EXPECT_EQ(table.GetString(it.key()), text) << locale << " " << it.key();
        }
    }
}

}  // namespace
