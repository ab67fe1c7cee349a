// The transport against the platform service's web side: answers reach the callback that fits
// their status, with the mapped code; unsendable requests fail inside Send; time-outs, a service
// that is down and requests in flight at shutdown.

#include "web/HttpManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

#include "tests/web/WebFixture.h"

namespace {

// Sends requests through HttpManager to the fixture's service and checks which callback runs and
// what it is given. Start clears mLast and calls Send, and both callbacks end in Record, which
// copies the answer into mLast. An answer normally arrives after Send has returned, so tests pump
// until mLast.done is set; a request refused inside Send needs no pumping. Because mLast holds a
// single outcome, requests on this path must run one after another, and the test with several in
// flight passes its own callbacks to Send.
struct Outcome {
    bool done = false;
    bool success = false;
    // Starts at -1 so that an outcome nobody recorded differs from a time-out, whose raw status is
    // 0.
    int64_t raw = -1;
    int mapped = -1;
    bool failed = false;
    std::string body;
};

class HttpManagerTest : public WebFixture {
protected:
    // Sends a GET and returns what the callbacks saw once one has run.
    Outcome Get(const std::string& url) {
        HttpRequest request;
        request.mUrl = url;
        Outcome outcome = Start(request);
        EXPECT_TRUE(PumpUntil([&] { return mLast.done; })) << url;
        return mLast;
    }
    Outcome Start(const HttpRequest& request) {
        // Must be cleared before Send: a refused request runs Record inside Send, and clearing
        // afterwards would wipe its result.
        mLast = Outcome();
        mHttp->Send(
            request, [this](HttpResponse& r) { Record(r, true); },
            [this](HttpResponse& r) { Record(r, false); });
        // A copy taken as Send returns: done is already true for a refused request and still false
        // for one waiting for its answer.
        return mLast;
    }
    void Record(const HttpResponse& response, bool success) {
        // Start cleared done, so a second callback for the same request would find it set and fail
        // here.
        EXPECT_FALSE(mLast.done) << "one callback, once";
        mLast = {true,
                 success,
                 response.mRawResponseCode,
                 response.mResponseCode,
                 response.mFailed,
                 response.mBody};
    }

    Outcome mLast;
};

}  // namespace

TEST_F(HttpManagerTest, StatusesReachTheirCallbackWithTheMappedCode) {
    WriteNews("en/STEAM_LINUX.json", R"({"data":{}})");
    // A folder where the feed file belongs makes the service answer 500.
    ASSERT_EQ(mkdir((mService.NewsDir() + "/de").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((mService.NewsDir() + "/de/STEAM_LINUX.json").c_str(), 0700), 0);
    struct Case {
        const char* path;
        bool success;
        int64_t raw;
        int mapped;
        const char* body;
    };
    // A 500 has no mapped code of its own, so raw stays 500 while mapped becomes -1; 404 maps to
    // itself. An error status is still an answer, hence failed is false in every row.
    const Case cases[] = {
        {"/version", true, 200, 200, R"({"version":"1.0.0"})"},
        {"/news/en/STEAM_LINUX", true, 200, 200, R"({"data":{}})"},
        {"/news/fr/STEAM_LINUX", false, 404, 404, ""},
        {"/news/de/STEAM_LINUX", false, 500, -1, ""},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Get(mService.HttpBase() + c.path);
        EXPECT_EQ(outcome.success, c.success) << c.path;
        EXPECT_EQ(outcome.raw, c.raw) << c.path;
        EXPECT_EQ(outcome.mapped, c.mapped) << c.path;
        EXPECT_FALSE(outcome.failed) << c.path;
        EXPECT_EQ(outcome.body, c.body) << c.path << ": error answers carry no body";
    }
    // While the news is being replaced the service answers 503.
    WriteNews(".updating", "");
    // The same address answered 200 in the table above, so the 503 comes from the .updating file
    // alone. Unlike 500, it maps to itself.
    const Outcome busy = Get(mService.HttpBase() + "/news/en/STEAM_LINUX");
    EXPECT_FALSE(busy.success);
    EXPECT_EQ(busy.raw, 503);
    EXPECT_EQ(busy.mapped, 503);
    // Four table requests and the 503 one make five ids.
    EXPECT_EQ(mHttp->LastRequestId(), 5) << "the first request got id 1";
    EXPECT_EQ(mHttp->InFlight(), 0u);
}

TEST_F(HttpManagerTest, PostSendsItsBodyAsJsonAndAnUnknownMethodIsAGet) {
    HttpRequest post;
    post.mMethod = HTTP_POST;
    post.mUrl = mService.HttpBase() + "/gamesight/event";
    Start(post);
    ASSERT_TRUE(PumpUntil([&] { return mLast.done; }));
    EXPECT_TRUE(mLast.success) << "an empty POST body is {}, a JSON object the service keeps";
    // PUT sends no body: the service's event route takes POST only.
    post.mMethod = HTTP_PUT;
    post.mBodyJson = {{"a", 1}};
    Start(post);
    ASSERT_TRUE(PumpUntil([&] { return mLast.done; }));
    EXPECT_EQ(mLast.raw, 405);
    // A value outside the named methods. The same address accepted a POST above, so a 405 shows
    // that this was not sent as one.
    post.mMethod = static_cast<HttpMethod>(42);
    Start(post);
    ASSERT_TRUE(PumpUntil([&] { return mLast.done; }));
    EXPECT_EQ(mLast.raw, 405) << "sent as GET";

    HttpRequest version;
    version.mUrl = mService.HttpBase() + "/version";
    version.AddQuery("ignored", "1");
    // The query is already joined in, so Get receives an address ending in /version?ignored=1.
    EXPECT_TRUE(Get(version.GetFullUrl()).success);
}

TEST_F(HttpManagerTest, UnsendableRequestsFailInsideSend) {
    HttpRequest request;
    request.mUrl = "file:///etc/passwd";  // the platform refuses anything but http(s)
    Start(request);
    EXPECT_TRUE(mLast.done) << "during Send";
    EXPECT_FALSE(mLast.success);
    // No service answered here; the 404 is set locally. The failed flag tells it from a real 404,
    // which arrives with failed false.
    EXPECT_EQ(mLast.raw, 404);
    EXPECT_EQ(mLast.mapped, 404);
    EXPECT_TRUE(mLast.failed);
    EXPECT_EQ(mHttp->LastRequestId(), 1) << "a refused request spends its id";
    // Without an error callback nothing is called at all.
    mHttp->Send(
        request, [](HttpResponse&) { ADD_FAILURE(); }, nullptr);

    SteamAPI_Shutdown();
    Start(request);
    EXPECT_TRUE(mLast.done);
    EXPECT_TRUE(mLast.failed);
    EXPECT_EQ(mLast.raw, 404);
    // The two sends before the shutdown, with and without an error callback, spent ids 1 and 2;
    // this one leaves the counter alone.
    EXPECT_EQ(mHttp->LastRequestId(), 2) << "no platform, no id spent";
}

TEST_F(HttpManagerTest, TimeOutAndServiceDownAreErrorsWithoutStatus) {
    SilentListener silent;
    // Replaces the fixture's manager, so both requests below run under the short limit.
    mHttp = std::make_unique<HttpManager>(1);  // a second for the whole request
    const Outcome timedOut = Get(silent.Url() + "/v1/version");
    EXPECT_TRUE(timedOut.done);
    EXPECT_FALSE(timedOut.success);
    EXPECT_EQ(timedOut.raw, 0);
    EXPECT_EQ(timedOut.mapped, 0);
    // A time-out is not a refusal: it reaches the error callback with raw 0 and failed false,
    // where a refused request has raw 404 and failed true.
    EXPECT_FALSE(timedOut.failed);

    const std::string root = ServiceRoot();
    mService.StopService();
    const Outcome down = Get(root + "/v1/version");
    EXPECT_FALSE(down.success);
    EXPECT_EQ(down.raw, 0);
}

TEST_F(HttpManagerTest, RequestsInFlightReachTheirOwnCallbacksOrNoneAtShutdown) {
    WriteNews("en/STEAM_LINUX.json", "A");
    WriteNews("de/STEAM_LINUX.json", "B");
    std::vector<std::string> bodies;
    for (const char* locale : {"en", "de"}) {
        HttpRequest request;
        request.mUrl = mService.HttpBase() + "/news/" + locale + "/STEAM_LINUX";
        // The locale is captured by value because the callbacks run after the loop variable is
        // gone, while bodies outlives them. The inner parentheses build a std::string first, as
        // two plain character pointers cannot be added.
        mHttp->Send(
            request, [&, locale](HttpResponse& r) { bodies.push_back(locale + (":" + r.mBody)); },
            nullptr);
    }
    EXPECT_EQ(mHttp->InFlight(), 2u);
    ASSERT_TRUE(PumpUntil([&] { return bodies.size() == 2; }));
    // The two answers may arrive in either order, so they are sorted before comparing.
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, (std::vector<std::string>{"de:B", "en:A"}));

    SilentListener silent;
    HttpRequest never;
    never.mUrl = silent.Url() + "/";
    mHttp->Send(
        never, [](HttpResponse&) { ADD_FAILURE(); }, [](HttpResponse&) { ADD_FAILURE(); });
    HttpRequest answered;
    answered.mUrl = mService.HttpBase() + "/version";
    bool called = false;
    mHttp->Send(
        answered, [&](HttpResponse&) { called = true; }, nullptr);
    // Destroyed with both requests outstanding and no pumping since they were sent, so neither
    // answer has been delivered yet.
    mHttp.reset();
    // Nothing is left to complete: the pump delivers nothing to the destroyed manager.
    for (int i = 0; i < 50; ++i) {
        SteamAPI_RunCallbacks();
    }
    EXPECT_FALSE(called);
}
