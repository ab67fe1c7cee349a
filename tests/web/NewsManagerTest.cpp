// The news feed from the platform service's web side: fresh answers from the store, one fetch for
// many askers, the 30-minute freshness on a controllable clock, and the packaged fallback for every
// kind of failure (HTTP errors, bad answers, the service down) with the game's locale.

#include "web/NewsManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/web/WebFixture.h"

namespace {

// Two items, of which the filter leaves one on this build. Only "en" and "ja" have their own text;
// other languages show NEWS_HEADER.
constexpr const char* kFallback = R"({"name":"packaged","version":1,"newsItems":[
    {"platform":"Steam","sku":"STEAM_LINUX","bannerHeaderText":"NEWS_HEADER",
     "bannerHeaderLangCodeToText":{"en":"Packaged","ja":"Hōsō"}},
    {"platform":"Steam","sku":"STEAM_WINDOWS","bannerHeaderText":"other build"}]})";

// Drives a news manager with a clock the tests move by hand and a fallback held in memory. Ask
// records who was answered and with which bundle, so tests can check both the order and the
// content of the answers.
class NewsManagerTest : public WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        // The lambda reads mNowMs at each call, so adding to it is enough to age the stored feed.
        mNewsManager.SetClock([this] { return mNowMs; });
        mFiles.files[NewsManager::kFallbackPath] = kFallback;
    }
    void ServeFeed(const std::string& locale, const std::string& body) {
        WriteNews(locale + "/STEAM_LINUX.json", body);
    }
    // Asks for the feed; the answers land in mAnswers, tagged.
    void Ask(const std::string& tag) {
        mNewsManager.GetNewsBundle([this, tag](NewsBundle* bundle) {
            mAnswers.push_back(tag);
            mLastBundle = bundle;
        });
    }
    // Waits for the fetch to end, which doesn't mean that anyone was answered; tests check
    // mAnswers for that.
    bool Settle() {
        return PumpUntil([this] { return !mNewsManager.IsFetching(); });
    }
    // Gives an empty text when there is no bundle or no item, so a failed test reports a mismatch
    // instead of crashing.
    std::string Header() const {
        return mLastBundle != nullptr && mLastBundle->GetNewsItemCount() > 0
                   ? mLastBundle->mItems[0].mBannerHeaderText
                   : "";
    }

    uint64_t mNowMs = 1000000000;
    NewsManager mNewsManager;
    std::vector<std::string> mAnswers;
    // Points at the manager's own feed, so its content changes with the next fetch.
    NewsBundle* mLastBundle = nullptr;
};

}  // namespace

TEST_F(NewsManagerTest, OneFetchAnswersEveryAskerAndStaysFreshFor30Minutes) {
    ServeFeed("en", R"({"data":{"name":"web","newsItems":[{"bannerHeaderText":"From web"}]}})");
    Ask("a");
    Ask("b");
    Ask("c");
    EXPECT_EQ(mHttp->LastRequestId(), 1) << "one request for three askers";
    // Nothing has run the callback pump yet, so the three askers are still waiting.
    EXPECT_TRUE(mAnswers.empty());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(mAnswers, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Header(), "From web");
    NewsBundle* const first = mLastBundle;

    // One millisecond before the limit the feed is still fresh; the step of 1 below reaches
    // exactly kFreshMs, which already counts as stale.
    mNowMs += NewsManager::kFreshMs - 1;
    Ask("fresh");
    EXPECT_EQ(mAnswers.back(), "fresh") << "answered at once";
    EXPECT_EQ(mLastBundle, first) << "always the manager's own feed";
    EXPECT_EQ(mHttp->LastRequestId(), 1);

    mNowMs += 1;
    ServeFeed("en", R"({"data":{"newsItems":[{"bannerHeaderText":"Newer"}]}})");
    Ask("stale");
    // The four are a, b, c and fresh; "stale" has to wait for the new fetch.
    EXPECT_EQ(mAnswers.size(), 4u) << "a stale feed is not served";
    EXPECT_EQ(mHttp->LastRequestId(), 2);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(mAnswers.back(), "stale");
    EXPECT_EQ(Header(), "Newer");
    // A new fetch refills the same object, so a caller that kept the pointer sees the newer items.
    EXPECT_EQ(mLastBundle, first);

    // "data" holding an empty object is a good feed without items.
    mNowMs += NewsManager::kFreshMs;
    ServeFeed("en", R"({"data":{}})");
    Ask("empty");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(mAnswers.back(), "empty");
    EXPECT_EQ(mLastBundle->GetNewsItemCount(), 0);
}

TEST_F(NewsManagerTest, EveryFailureServesThePackagedFallback) {
    ASSERT_EQ(mkdir(mService.NewsDir().c_str(), 0700), 0);
    ASSERT_EQ(mkdir((mService.NewsDir() + "/de").c_str(), 0700), 0);
    // A directory takes the place of the German feed file, so the service finds the name but can't
    // read it and answers 500. The English folder doesn't exist yet, which gives the 404.
    ASSERT_EQ(mkdir((mService.NewsDir() + "/de/STEAM_LINUX.json").c_str(), 0700), 0);
    struct Case {
        const char* what;
        const char* locale;
        const char* body;  // null: nothing served for the locale
    };
    const Case cases[] = {
        {"404", "en", nullptr},
        {"500", "de", nullptr},
        {"not JSON", "en", "<html>"},
        {"JSON with trailing bytes", "en", R"({"data":{}} x)"},
        {"no data", "en", R"({"name":"web"})"},
        {"root not an object", "en", R"([{"data":{}}])"},
        {"wrong type", "en", R"({"data":{"newsItems":[{"bannerHeaderText":3}]}})"},
        {"empty body", "en", ""},
    };
    // The order matters: a body written for "en" stays on disk for later cases, so the 404 case
    // has to come before the first of them.
    for (const Case& c : cases) {
        if (c.body != nullptr) {
            ServeFeed(c.locale, c.body);
        }
        Localizer::SetLocale(c.locale);
        mAnswers.clear();
        Ask(c.what);
        ASSERT_TRUE(Settle()) << c.what;
        ASSERT_EQ(mAnswers.size(), 1u) << c.what;
        ASSERT_EQ(mLastBundle->GetNewsItemCount(), 1) << c.what << ": this build's items only";
        EXPECT_EQ(mLastBundle->mName, "packaged") << c.what;
        // German has no entry in the fallback's language map, so its plain header shows instead.
        EXPECT_EQ(Header(), std::string(c.locale) == "en" ? "Packaged" : "NEWS_HEADER") << c.what;
        // The fallback is fresh for 30 minutes like a fetched feed.
        const int requests = mHttp->LastRequestId();
        // No Settle here: the answer must come within the call itself and without a new request.
        Ask("again");
        EXPECT_EQ(mAnswers.back(), "again");
        EXPECT_EQ(mHttp->LastRequestId(), requests);
        // Ages the fallback to the limit so that the next case fetches again instead of getting
        // the stored bundle.
        mNowMs += NewsManager::kFreshMs;
    }
    // The service being replaced (503), then down altogether.
    WriteNews(".updating", "");
    Ask("503");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(mAnswers.back(), "503");
    mNowMs += NewsManager::kFreshMs;
    // The .updating file is still there, but with the service stopped the request now fails
    // without any HTTP answer.
    mService.StopService();
    Ask("down");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(mAnswers.back(), "down");
    EXPECT_EQ(mLastBundle->mName, "packaged");
}

TEST_F(NewsManagerTest, TheAddressCarriesTheGameLocaleAndTheFallbackItsLanguage) {
    Localizer::SetLocale("jp");
    ServeFeed("jp", R"({"data":{"newsItems":[{"bannerHeaderText":"jp feed"}]}})");
    Ask("jp");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Header(), "jp feed") << "the locale piece of the address is jp, unchanged";

    mNowMs += NewsManager::kFreshMs;
    // The good jp feed is still on disk; the marker file makes the service answer 503 so that the
    // fallback is used.
    WriteNews(".updating", "");
    Ask("fallback");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Header(), "Hōsō") << "the fallback is read with its ja texts";
}

TEST_F(NewsManagerTest, WithoutAFallbackCallersWaitForTheNextGoodFetch) {
    // Removes the fallback that SetUp put in place. No English feed is served either, so both
    // sources fail.
    mFiles.files.clear();
    Ask("first");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(mAnswers.empty());
    EXPECT_FALSE(mNewsManager.HasBundle());
    // The caller is kept, not dropped, and is answered by a later fetch.
    EXPECT_EQ(mNewsManager.WaitingCallbacks(), 1u);

    // A fallback that is not a feed stores nothing either, and ends nothing.
    mFiles.files[NewsManager::kFallbackPath] = "{\"newsItems\": [";
    // With no bundle stored there is nothing to be fresh, so asking again starts a fetch without
    // moving the clock.
    Ask("second");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(mAnswers.empty());

    ServeFeed("en", R"({"data":{"newsItems":[{"bannerHeaderText":"At last"}]}})");
    Ask("third");
    ASSERT_TRUE(Settle());
    // Callers kept from failed fetches are answered once, in the order they asked.
    EXPECT_EQ(mAnswers, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(Header(), "At last");
}

TEST_F(NewsManagerTest, WithoutThePlatformTheFallbackAnswersAtOnce) {
    SteamAPI_Shutdown();
    Ask("now");
    // There is no Settle, so the answer has to arrive inside GetNewsBundle.
    EXPECT_EQ(mAnswers, (std::vector<std::string>{"now"}));
    EXPECT_EQ(mLastBundle->mName, "packaged");
}

TEST_F(NewsManagerTest, AManagerDestroyedMidFetchIsNeverReached) {
    ServeFeed("en", R"({"data":{}})");
    // A manager of its own, as the fixture's one can't be destroyed in the middle of a test.
    auto manager = std::make_unique<NewsManager>();
    manager->GetNewsBundle([](NewsBundle*) { ADD_FAILURE() << "dropped uncalled"; });
    // The request is still in flight here, and its answer will arrive after the manager is gone.
    manager.reset();
    int served = 0;
    HttpRequest probe;
    probe.mUrl = mService.HttpBase() + "/version";
    mHttp->Send(
        probe, [&](HttpResponse&) { ++served; }, nullptr);
    // Waiting for zero in flight as well as for the probe makes sure the orphaned answer has been
    // handled too; a touch of the dead manager would happen before this returns.
    ASSERT_TRUE(PumpUntil([&] { return served == 1 && mHttp->InFlight() == 0; }));
}
