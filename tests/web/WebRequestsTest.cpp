// The service address setting, the request base, the version request and store links.

#include <gtest/gtest.h>

#include "tests/web/WebFixture.h"
#include "web/HttpUrlUtil.h"
#include "web/PingRequest.h"
#include "web/WWWUtil.h"

namespace {

// Overrides nothing, so the test below runs the base class's own handlers.
class TestRequest final : public NetworkRequest {};

class WebRequestsTest : public WebFixture {};

}  // namespace

TEST(HttpUrlUtil, AddressesComeFromTheSettings) {
    ScopedEnv prod("VANTORELLE_WEB", "https://news.example.org/");
    ScopedEnv qa("VANTORELLE_WEB_QA", "http://qa.example.org");
    ScopedEnv dev("VANTORELLE_WEB_DEV", nullptr);
    HttpUrlUtil::ReloadSettings();
    EXPECT_EQ(HttpUrlUtil::GetUrl(), "https://news.example.org/v1");
    // Asked twice on purpose, so that "/v1" isn't added again to an address already built.
    EXPECT_EQ(HttpUrlUtil::GetUrl(), "https://news.example.org/v1");
    HttpUrlUtil::SetOverrideEnvironment(BACKEND_QA);
    EXPECT_EQ(HttpUrlUtil::GetUrl(), "http://qa.example.org/v1");
    // A value outside the named environments is treated as development, which has no address set
    // here and so uses the built-in one.
    HttpUrlUtil::SetOverrideEnvironment(static_cast<BackendEnvironment>(7));
    EXPECT_EQ(HttpUrlUtil::GetUrl(), "http://127.0.0.1:27961/v1") << "the development address";
    HttpUrlUtil::SetOverrideEnvironment(BACKEND_LOCAL);
    EXPECT_EQ(HttpUrlUtil::GetUrl(), "http://127.0.0.1:9000/v1");
    HttpUrlUtil::SetOverrideUrl("http://elsewhere:1");
    // An override address is used as it stands, without "/v1" added.
    EXPECT_EQ(HttpUrlUtil::GetUrl(), "http://elsewhere:1");
    HttpUrlUtil::ResetToDefaultEnvironment();
    EXPECT_EQ(HttpUrlUtil::GetUrl(), "https://news.example.org/v1");
    ScopedEnv none("VANTORELLE_WEB", nullptr);
    HttpUrlUtil::ReloadSettings();
    EXPECT_EQ(HttpUrlUtil::GetUrl(), "http://127.0.0.1:27961/v1") << "the run command's service";
    HttpUrlUtil::ReloadSettings();
}

TEST(NetworkRequest, BaseHandlersRecordAndFinishCalls) {
    TestRequest request;
    int calls = 0;
    // The base Send only keeps the callback; it runs when FinishRequest is called.
    request.Send([&](HttpResponse&) { ++calls; });
    HttpResponse busy(HttpRequest(), 503, false);
    request.OnBackendResponse(busy);
    EXPECT_FALSE(request.mSucceeded);
    EXPECT_EQ(request.mResponseCode, 503);
    HttpResponse broken(HttpRequest(), 500, false);
    request.OnBackendError(broken);
    // The error handler records -1 whatever the response says, here in place of 500.
    EXPECT_EQ(request.mResponseCode, -1);
    EXPECT_EQ(calls, 0);
    request.FinishRequest(true, broken);
    EXPECT_TRUE(request.mSucceeded);
    EXPECT_EQ(calls, 1);
    // Finishing without a callback must still record the result.
    request.mCallback = nullptr;
    request.FinishRequest(false, broken);
    EXPECT_FALSE(request.mSucceeded);
}

TEST_F(WebRequestsTest, VersionRequestFinishesOnlyForAJsonObject) {
    PingRequest ping;
    int completions = 0;
    ping.Send([&](HttpResponse&) { ++completions; });
    ASSERT_TRUE(PumpUntil([&] { return completions == 1; }));
    EXPECT_TRUE(ping.mSucceeded);
    EXPECT_EQ(ping.mResponseCode, 200);

    // Other answers, served from the news folder as <base>/news/x/version.
    struct Case {
        const char* body;  // null: the service is busy (503)
        bool completes;
    };
    // A version may be missing, but if present it can't be a number. The busy case has to be last,
    // because its .updating file stays and would turn later answers into 503.
    const Case cases[] = {{R"({"name":"no version"})", true},
                          {"not json", false},
                          {R"({"version":3})", false},
                          {nullptr, false}};
    // The override is taken unchanged, so the request for the version goes to the news folder,
    // where the test can write the answer.
    HttpUrlUtil::SetOverrideUrl(mService.HttpBase() + "/news/x");
    for (const Case& c : cases) {
        if (c.body != nullptr) {
            WriteNews("x/version.json", c.body);
        } else {
            WriteNews(".updating", "");
        }
        completions = 0;
        ping.mResponseCode = -1;
        ping.Send([&](HttpResponse&) { ++completions; });
        // Waits on the response code, reset to -1 above, because a refused answer never runs the
        // callback and waiting for a completion would time out.
        ASSERT_TRUE(PumpUntil([&] { return ping.mResponseCode != -1; }));
        EXPECT_EQ(completions, c.completes ? 1 : 0) << (c.body ? c.body : "503");
        // The same request object is reused, so the success of the first case must not linger into
        // the failing ones.
        EXPECT_EQ(ping.mSucceeded, c.completes);
    }
    EXPECT_EQ(ping.mResponseCode, 503);
}

TEST(WWWUtil, StoreIdsAreDecimal32BitNumbers) {
    struct Case {
        const char* text;
        bool ok;
        int id;
    };
    // Leading spaces and a sign are accepted and reading stops at the first other character, so "
    // +12abc" gives 12. 2147483648 is one above the largest 32-bit value and is refused, not
    // wrapped; the 20-digit number would overflow 64 bits as well.
    const Case cases[] = {{"480", true, 480},       {"  +12abc", true, 12},
                          {"-5", true, -5},         {"2147483647", true, 2147483647},
                          {"2147483648", false, 0}, {"99999999999999999999", false, 0},
                          {"abc", false, 0},        {"", false, 0}};
    for (const Case& c : cases) {
        int id = 0;
        EXPECT_EQ(WWWUtil::ParseStoreId(c.text, &id), c.ok) << c.text;
        // The id is checked only on success; what a refusal leaves in it isn't fixed here.
        if (c.ok) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
}
