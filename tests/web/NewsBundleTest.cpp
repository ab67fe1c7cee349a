// The feed's JSON form: defaults, the fallback file's languages and platform filter, strict types.

#include "web/NewsBundle.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// The parsed JSON lives only until this returns, so the bundle handed back must hold its own
// copies of the texts. The defaults mean English with the filter on.
NewsBundle Parse(const std::string& text, bool platformFields, const std::string& locale = "en",
                 bool filter = true) {
    const nlohmann::json json = nlohmann::json::parse(text);
    NewsBundle bundle;
    bundle.ParseJson(&json, platformFields, locale, filter);
    return bundle;
}

}  // namespace

TEST(NewsBundle, ReadsItemsWithDefaultsAlignmentsAndImages) {
    // The first item leaves out image 01, mixes letter case in the alignments and carries unknown
    // keys; the second is a bare number.
    const NewsBundle bundle = Parse(R"({"name":"Spring","version":3.9,"other":1,"newsItems":[
        {"bannerImage02":"sale\\big","bannerImage01Flip":true,"bannerImage02Flip":true,
         "bannerImage03Flip":true,"bannerHeaderAlign":"CENTER","bannerBodyAlign":"Right",
         "popupHeaderAlign":"middle","bannerTextPosDeltaX":4,"popupHeaderPosDeltaY":-2.5,
         "popupBodyText":"B","redirectURL":"store::123","platform":"x","extra":[]},
        7]})",
                                    false);
    EXPECT_EQ(bundle.mName, "Spring");
    // A fractional version is cut, not rounded: 3.9 gives 3.
    EXPECT_EQ(bundle.mVersion, 3);
    ASSERT_EQ(bundle.GetNewsItemCount(), 2);
    const NewsItem& item = bundle.mItems[0];
    EXPECT_EQ(item.GetBannerImage(0), "BLANK");
    EXPECT_EQ(item.GetBannerImage(1), "sale\\big");
    EXPECT_EQ(item.GetBannerImage(2), "BLANK");
    EXPECT_EQ(item.GetBannerImage(7), "BLANK") << "any other layer is image 01";
    // Index 2 is image 03, whose flip is true. Index 3 gives false although image 01's flip is
    // true, so flips don't fall back to image 01 as the names do.
    EXPECT_TRUE(item.GetBannerImageFlip(2));
    EXPECT_FALSE(item.GetBannerImageFlip(3));
    // Alignment words match in any letter case, and an unknown word such as "middle" gives left.
    EXPECT_EQ(item.mBannerHeaderAlign, NEWS_ALIGN_CENTER);
    EXPECT_EQ(item.mBannerBodyAlign, NEWS_ALIGN_RIGHT);
    EXPECT_EQ(item.mPopupHeaderAlign, NEWS_ALIGN_LEFT);
    EXPECT_FLOAT_EQ(item.mBannerTextPosDeltaX, 4.0f);
    EXPECT_FLOAT_EQ(item.mPopupHeaderPosDeltaY, -2.5f);
    EXPECT_EQ(item.mRedirectURL, "store::123");
    EXPECT_EQ(item.mPlatform, "") << "platform fields only from the fallback file";
    EXPECT_EQ(bundle.mItems[1].GetPopupImage(0), "BLANK") << "a non-object item has defaults";
    // An index past the end gives the last item, here 5 of 2 items gives item 1; only an empty
    // bundle gives null.
    EXPECT_EQ(bundle.GetNewsItem(5), &bundle.mItems[1]);
    EXPECT_EQ(NewsBundle().GetNewsItem(0), nullptr);

    // A null item list and a missing one read the same, and neither stops the name and version
    // from being read.
    for (const char* empty :
         {R"({"name":"N","version":2,"newsItems":null})", R"({"name":"N","version":2})"}) {
        const NewsBundle none = Parse(empty, false);
        EXPECT_EQ(none.mName, "N");
        EXPECT_EQ(none.mVersion, 2);
        EXPECT_EQ(none.GetNewsItemCount(), 0);
    }
    // "b" is written first but "a" is read first, because the JSON library sorts object keys.
    const NewsBundle keyed = Parse(R"({"newsItems":{"b":{"popupBodyText":"2"},
                                                   "a":{"popupBodyText":"1"}}})",
                                   false);
    ASSERT_EQ(keyed.GetNewsItemCount(), 2);
    EXPECT_EQ(keyed.mItems[0].mPopupBodyText, "1") << "an object's members in key order";
}

TEST(NewsBundle, FallbackFieldsPickTheLocaleAndFilterThePlatform) {
    // With the filter on, items 0 and 1 stay: Steam with STEAM_LINUX, and NA with NA. Item 2 goes
    // because "steam" is lower case, item 3 because it names no platform, and item 4 because its
    // sku is for another build.
    const std::string feed = R"({"newsItems":[
        {"platform":"Steam","sku":"STEAM_LINUX","bannerHeaderText":"default",
         "bannerHeaderLangCodeToText":{"en":"Hello","ja":"Konnichiwa","pt-br":"Ola"},
         "popupBodyLangCodeToText":"not a map","popupBodyText":"kept",
         "redirectURL":"https://a","redirectURL_Steam":""},
        {"platform":"NA","sku":"NA","redirectURL":"https://a","redirectURL_Steam":"store::42"},
        {"platform":"steam","sku":"NA"},
        {"sku":"NA"},
        {"platform":"Steam","sku":"STEAM_WINDOWS"}]})";
    struct Case {
        const char* locale;
        const char* header;
    };
    // The game's "jp" looks up "ja" and "pt" looks up "pt-br"; "de" has no entry, so the plain
    // header text stays.
    const Case cases[] = {{"en", "Hello"}, {"jp", "Konnichiwa"}, {"pt", "Ola"}, {"de", "default"}};
    for (const Case& c : cases) {
        const NewsBundle bundle = Parse(feed, true, c.locale);
        ASSERT_EQ(bundle.GetNewsItemCount(), 2) << c.locale;
        EXPECT_EQ(bundle.mItems[0].mBannerHeaderText, c.header) << c.locale;
        // A language map that isn't an object is skipped without an error and leaves the plain
        // text as it was.
        EXPECT_EQ(bundle.mItems[0].mPopupBodyText, "kept");
        // An empty Steam link doesn't replace the general one, while the filled one of the next
        // item does.
        EXPECT_EQ(bundle.mItems[0].mRedirectURL, "https://a");
        EXPECT_EQ(bundle.mItems[1].mRedirectURL, "store::42");
    }
    EXPECT_EQ(Parse(feed, true, "en", false).GetNewsItemCount(), 5) << "no filter";
    // The filter flag is still on here, but without platform fields it drops nothing, and the
    // language maps and Steam links aren't read.
    const NewsBundle web = Parse(feed, false, "en");
    ASSERT_EQ(web.GetNewsItemCount(), 5) << "a web answer keeps every item";
    EXPECT_EQ(web.mItems[0].mBannerHeaderText, "default");
    EXPECT_EQ(web.mItems[1].mRedirectURL, "https://a");
}

TEST(NewsBundle, AValueOfTheWrongTypeThrows) {
    // Each text has one bad value. The last is a number, but 1e300 doesn't fit the version's
    // integer, so it must throw instead of being cut as 3.9 is.
    for (const char* bad :
         {R"({"name":5})", R"({"version":"3"})", R"({"newsItems":[{"bannerHeaderText":1}]})",
          R"({"newsItems":[{"bannerImage01Flip":"yes"}]})",
          R"({"newsItems":[{"bannerTextPosDeltaX":"1"}]})",
          R"({"newsItems":[{"bannerBodyAlign":2}]})", R"({"version":1e300})"}) {
        const nlohmann::json json = nlohmann::json::parse(bad);
        NewsBundle bundle;
        EXPECT_THROW(bundle.ParseJson(&json, false, "en", true), nlohmann::json::exception) << bad;
    }
    // Unlike a wrong type inside the feed, a wrong root type doesn't throw.
    const nlohmann::json array = nlohmann::json::parse("[1]");
    NewsBundle bundle;
    bundle.ParseJson(&array, false, "en", true);
    EXPECT_EQ(bundle.GetNewsItemCount(), 0) << "a feed that is not an object is empty";
}
