#include "platform/LocaleHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL.h>

#include "platform/impl/LocaleSource.h"
#include "tests/platform/PlatformFixture.h"

namespace {

// Takes the helper's answers and releases them as the callers do.
std::string Country() {
    char* code = LOC_GetCountryCode();
    const std::string result = code ? code : "(null)";
    SDL_free(code);
    return result;
}

std::vector<std::string> Languages() {
    std::vector<std::string> result;
    char** list = LOC_GetLanguageList();
    if (list == nullptr) {
        return {"(null)"};
    }
    for (char** entry = list; *entry; ++entry) {
        result.emplace_back(*entry);
        SDL_free(*entry);
    }
    SDL_free(list);
    return result;
}

class LocaleHelperTest : public PlatformFixture {
protected:
    ScopedEnv mCountry{"VANTORELLE_COUNTRY", nullptr};
    ScopedEnv mLanguages{"VANTORELLE_LANGUAGES", nullptr};
    ScopedEnv mLanguage{"LANGUAGE", nullptr};
    ScopedEnv mLang{"LANG", nullptr};
    ScopedEnv mAll{"LC_ALL", nullptr};
};

}  // namespace

TEST_F(LocaleHelperTest, SystemLocales) {
    // SDL lists LANG first, then the LANGUAGE entries; repeats are dropped.
    ScopedEnv lang("LANG", "fr_FR.UTF-8");
    ScopedEnv language("LANGUAGE", "de_AT:fr_FR:it");
    EXPECT_EQ(Country(), "FR");
    EXPECT_EQ(Languages(), (std::vector<std::string>{"fr", "de", "it"}));
}

TEST_F(LocaleHelperTest, CountryFromTheFirstLocaleThatNamesOne) {
    ScopedEnv lang("LANG", "C.UTF-8");
    ScopedEnv language("LANGUAGE", "de:pt_BR");
    EXPECT_EQ(Country(), "BR");
    EXPECT_EQ(Languages(), (std::vector<std::string>{"de", "pt"}));
}

TEST_F(LocaleHelperTest, NothingKnown) {
    EXPECT_EQ(Country(), "(null)");
    EXPECT_EQ(Languages(), std::vector<std::string>{"(null)"});
}

TEST_F(LocaleHelperTest, SettingsWinOverTheSystem) {
    ScopedEnv lang("LANG", "en_US.UTF-8");
    ScopedEnv country("VANTORELLE_COUNTRY", "jp");
    ScopedEnv languages("VANTORELLE_LANGUAGES", "ja,en-GB,ja,x1,pt_BR");
    EXPECT_EQ(Country(), "JP");
    EXPECT_EQ(Languages(), (std::vector<std::string>{"ja", "en", "pt"}));
}

TEST_F(LocaleHelperTest, MalformedCountrySettingIsUnknown) {
    ScopedEnv lang("LANG", "en_US.UTF-8");
    ScopedEnv country("VANTORELLE_COUNTRY", "USA");
    EXPECT_EQ(Country(), "(null)");
}

TEST_F(LocaleHelperTest, TestOverrideIsReturnedAsGiven) {
    ScopedEnv country("VANTORELLE_COUNTRY", "US");
    PlatformTest::SetLocaleOverride("USA", {"pt-BR", "fr"});
    EXPECT_EQ(Country(), "USA");
    EXPECT_EQ(Languages(), (std::vector<std::string>{"pt-BR", "fr"}));
    PlatformTest::SetLocaleOverride("", {});
    EXPECT_EQ(Country(), "(null)");
    EXPECT_EQ(Languages(), std::vector<std::string>{"(null)"});
    PlatformTest::ClearLocaleOverride();
    EXPECT_EQ(Country(), "US");
}

TEST(LocaleSource, LanguageOfLocaleNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"fr_FR.UTF-8", "fr"}, {"en-GB", "en"}, {"DE", "de"}, {"ast", "ast"},     {"C", ""},
        {"POSIX", ""},         {"C.UTF-8", ""}, {"", ""},     {"sr@latin", "sr"}, {"e1", ""},
    };
    for (const auto& [code, language] : cases) {
        EXPECT_EQ(LocaleSource::LanguageOf(code), language) << code;
    }
}
