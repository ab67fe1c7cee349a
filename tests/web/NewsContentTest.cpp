// The news content as built: the packaged fallback read by the news manager in every locale keeps
// this build's items with their own language, every picture an item names is in the package, and
// the feed the platform service serves for each locale is a good answer.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/common/ContentFolders.h"
#include "ui/views/manager/Localizer.h"
#include "web/NewsBundle.h"
#include "web/NewsManager.h"

namespace {

// A file that can't be opened gives an empty string, which the JSON parser then refuses with an
// exception, so a missing feed fails the test.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Looks at the three layers of both the banner and the popup pictures. "BLANK" stands for no
// picture and needs no file; `where` tells which feed a failure came from.
void ExpectPicturesPackaged(const ContentFolders& content, const NewsBundle& bundle,
                            const std::string& where) {
    for (const NewsItem& item : bundle.mItems) {
        for (int layer = 0; layer < 3; ++layer) {
            for (const auto& [folder, name] :
                 {std::pair<std::string, std::string>{"banner", item.GetBannerImage(layer)},
                  {"popup", item.GetPopupImage(layer)}}) {
                if (name != "BLANK") {
                    EXPECT_FALSE(
                        content.PathOf("newsfeed/textures/" + folder + "/" + name + ".dds").empty())
                        << where << ": " << folder << "/" << name;
                }
            }
        }
    }
}

}  // namespace

TEST(NewsContent, FallbackAndServiceFeedsAreGoodInEveryLocale) {
    const ContentFolders content;
    ASSERT_TRUE(content.Found());
    const std::string fallbackPath = content.PathOf(NewsManager::kFallbackPath);
    ASSERT_FALSE(fallbackPath.empty());
    const nlohmann::json fallback = nlohmann::json::parse(ReadAll(fallbackPath));
    const std::string source = VT_SOURCE_DIR;
    // Collects one header per locale. A text left untranslated would repeat another and make the
    // set smaller than seven.
    std::set<std::string> headers;
    for (const char* locale : {"en", "de", "es", "it", "fr", "jp", "pt"}) {
        NewsBundle packaged;
        // Platform fields and the filter are on, as the one packaged file holds texts for several
        // languages and an item of another build.
        packaged.ParseJson(&fallback, true, locale, true);
        ASSERT_EQ(packaged.GetNewsItemCount(), 3) << locale << ": the other build's item is left";
        headers.insert(packaged.mItems[0].mBannerHeaderText);
        ExpectPicturesPackaged(content, packaged, std::string("fallback ") + locale);

        const std::string served =
            source + "/data/content/newsfeed/service/" + locale + "/STEAM_LINUX.json";
        // Read from the source tree, not through the content folders, since these files belong to
        // the service.
        const nlohmann::json answer = nlohmann::json::parse(ReadAll(served));
        NewsBundle web;
        // Platform fields are off, so the language maps aren't read and the file's plain texts
        // must already be in its own language.
        web.ParseJson(&answer.at("data"), false, "", true);
        ASSERT_EQ(web.GetNewsItemCount(), 3) << served;
        // The first header and the third link must agree with the fallback, so both sources have
        // to be edited together.
        EXPECT_EQ(web.mItems[0].mBannerHeaderText, packaged.mItems[0].mBannerHeaderText) << locale;
        EXPECT_EQ(web.mItems[2].mRedirectURL, packaged.mItems[2].mRedirectURL) << locale;
        ExpectPicturesPackaged(content, web, served);
    }
    EXPECT_EQ(headers.size(), 7u) << "each language its own text";
}
