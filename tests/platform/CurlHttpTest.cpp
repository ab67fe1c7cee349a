// The HTTP interface against the service's web side on loopback: version, news files and
// pictures, analytics events stored; errors, refused addresses and a service that never answers.

#include <gtest/gtest.h>

#include <fstream>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/impl/CurlHttp.h"
#include "tests/platformd/service/ServiceHarness.h"

namespace {

struct Answer {
    HTTPRequestCompleted_t completed;
    bool ioFailure = false;
    std::string body;
};

class CurlHttpTest : public ::testing::Test {
protected:
    // Sends a request and pumps until its result; the body is read back through the interface.
    Answer Fetch(EHTTPMethod method, const std::string& url, const std::string& postBody = "",
                 uint32 timeoutMs = 0) {
        Answer answer;
        const HTTPRequestHandle request = mHttp.CreateHTTPRequest(method, url.c_str());
        EXPECT_NE(request, INVALID_HTTPREQUEST_HANDLE);
        EXPECT_TRUE(mHttp.SetHTTPRequestContextValue(request, 77));
        if (timeoutMs != 0) {
            EXPECT_TRUE(mHttp.SetHTTPRequestAbsoluteTimeoutMS(request, timeoutMs));
        }
        if (method == k_EHTTPMethodPOST) {
            EXPECT_TRUE(mHttp.SetHTTPRequestRawPostBody(
                request, "application/json", reinterpret_cast<const uint8*>(postBody.data()),
                static_cast<uint32>(postBody.size())));
        }
        SteamAPICall_t call = 0;
        EXPECT_TRUE(mHttp.SendHTTPRequest(request, &call));
        EXPECT_FALSE(mHttp.SendHTTPRequest(request, &call)) << "a request goes once";
        for (int i = 0; i < 20000 && mSink.ResultOf(call) == nullptr; ++i) {
            mHttp.Poll();
            if (mSink.ResultOf(call) == nullptr) {
                mHttp.Wait(5);
            }
        }
        const auto all = mSink.All<HTTPRequestCompleted_t>(call);
        EXPECT_EQ(all.size(), 1u);
        if (all.empty()) {
            return answer;
        }
        answer.completed = all.back();
        answer.ioFailure = mSink.ResultOf(call)->ioFailure;
        EXPECT_EQ(answer.completed.m_hRequest, request);
        EXPECT_EQ(answer.completed.m_ulContextValue, 77u);
        uint32 size = 0;
        EXPECT_TRUE(mHttp.GetHTTPResponseBodySize(request, &size));
        EXPECT_EQ(size, answer.completed.m_unBodySize);
        answer.body.resize(size);
        EXPECT_TRUE(mHttp.GetHTTPResponseBodyData(request,
                                                  reinterpret_cast<uint8*>(&answer.body[0]), size));
        mContentType.clear();
        uint32 typeBytes = 0;
        if (mHttp.GetHTTPResponseHeaderSize(request, "content-TYPE", &typeBytes)) {
            mContentType.resize(typeBytes);
            EXPECT_TRUE(mHttp.GetHTTPResponseHeaderValue(
                request, "Content-Type", reinterpret_cast<uint8*>(&mContentType[0]), typeBytes));
        }
        EXPECT_TRUE(mHttp.ReleaseHTTPRequest(request));
        EXPECT_FALSE(mHttp.GetHTTPResponseBodySize(request, &size)) << "gone once released";
        return answer;
    }

    void WriteNews(const std::string& relative, const std::string& bytes) {
        std::string path = mService.NewsDir();
        mkdir(path.c_str(), 0700);
        size_t start = 0;
        for (size_t slash = relative.find('/'); slash != std::string::npos;
             slash = relative.find('/', slash + 1)) {
            mkdir((path + "/" + relative.substr(0, slash)).c_str(), 0700);
            start = slash;
        }
        (void)start;
        std::ofstream(path + "/" + relative, std::ios::binary) << bytes;
    }

    ServiceHarness mService;
    RecordingSink mSink;
    CurlHttp mHttp{&mSink};
    std::string mContentType;
};

}  // namespace

TEST_F(CurlHttpTest, VersionAndNewsComeFromTheWebSide) {
    Answer version = Fetch(k_EHTTPMethodGET, mService.HttpBase() + "/version");
    EXPECT_TRUE(version.completed.m_bRequestSuccessful);
    EXPECT_FALSE(version.ioFailure);
    EXPECT_EQ(version.completed.m_eStatusCode, 200);
    EXPECT_EQ(version.body, "{\"version\":\"1.0.0\"}");
    EXPECT_EQ(mContentType, "application/json");

    const std::string feed = "{\"name\":\"Spring\",\"version\":3,\"newsItems\":[]}";
    WriteNews("en/STEAM_LINUX.json", feed);
    const std::string picture("DDS \x01\x00\x02\xff", 8);
    WriteNews("newsfeed/textures/banner/sale.dds", picture);
    EXPECT_EQ(Fetch(k_EHTTPMethodGET, mService.HttpBase() + "/news/en/STEAM_LINUX").body, feed);
    const Answer image =
        Fetch(k_EHTTPMethodGET, mService.HttpBase() + "/newsfeed/textures/banner/sale.dds");
    EXPECT_EQ(image.completed.m_eStatusCode, 200);
    EXPECT_EQ(image.body, picture);

    // A missing feed, or a name that tries to leave the news folder, is simply not there.
    for (const char* path : {"/news/jp/STEAM_LINUX", "/news/../STEAM_LINUX", "/news/%2e%2e/x",
                             "/newsfeed/../en/STEAM_LINUX.json", "/nothing"}) {
        const Answer missing = Fetch(k_EHTTPMethodGET, mService.HttpBase() + path);
        EXPECT_TRUE(missing.completed.m_bRequestSuccessful) << path;
        EXPECT_EQ(missing.completed.m_eStatusCode, 404) << path;
    }
}

TEST_F(CurlHttpTest, AnalyticsEventsAreStored) {
    const std::string event =
        "{\"identifiers\":{\"os\":\"Linux\",\"resolution\":\"1920x1080\"},\"type\":\"game_launch\","
        "\"user_id\":\"193359061\"}";
    EXPECT_EQ(Fetch(k_EHTTPMethodPOST, mService.HttpBase() + "/gamesight/event", event)
                  .completed.m_eStatusCode,
              200);
    EXPECT_EQ(Fetch(k_EHTTPMethodPOST, mService.HttpBase() + "/gamesight/event", "not json")
                  .completed.m_eStatusCode,
              400);
    EXPECT_EQ(
        Fetch(k_EHTTPMethodGET, mService.HttpBase() + "/gamesight/event").completed.m_eStatusCode,
        405);
    mService.StopService();
    std::string error;
    auto storage = SqlStorage::Create(
        SqliteConnection::Open(mService.DataDir() + "/platform.db", &error), &error);
    ASSERT_TRUE(storage) << error;
    EXPECT_EQ(storage->EventCount(), 1u);
}

TEST_F(CurlHttpTest, RefusedAddressesAndHeadersAndAServiceThatNeverAnswers) {
    EXPECT_EQ(mHttp.CreateHTTPRequest(k_EHTTPMethodGET, "file:///etc/passwd"),
              INVALID_HTTPREQUEST_HANDLE);
    EXPECT_EQ(mHttp.CreateHTTPRequest(k_EHTTPMethodInvalid, "http://127.0.0.1/"),
              INVALID_HTTPREQUEST_HANDLE);
    const HTTPRequestHandle request =
        mHttp.CreateHTTPRequest(k_EHTTPMethodGET, (mService.HttpBase() + "/version").c_str());
    EXPECT_FALSE(mHttp.SetHTTPRequestHeaderValue(request, "X-A", "1\r\nX-Injected: 2"));
    EXPECT_TRUE(mHttp.SetHTTPRequestHeaderValue(request, "X-A", "1"));
    uint32 bytes = 0;
    EXPECT_FALSE(mHttp.GetHTTPResponseBodySize(request, &bytes)) << "no answer before sending";
    // Released while running: its result never comes.
    SteamAPICall_t call = 0;
    ASSERT_TRUE(mHttp.SendHTTPRequest(request, &call));
    EXPECT_TRUE(mHttp.ReleaseHTTPRequest(request));
    EXPECT_EQ(mHttp.Running(), 0u);

    // A listener that accepts and never says a word: the time-out ends the request.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    socklen_t length = sizeof(address);
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    const Answer timedOut =
        Fetch(k_EHTTPMethodGET, "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/",
              "", 200);
    close(silent);
    EXPECT_FALSE(timedOut.completed.m_bRequestSuccessful);
    EXPECT_TRUE(timedOut.ioFailure);
    EXPECT_EQ(timedOut.completed.m_eStatusCode, 0);
    EXPECT_TRUE(timedOut.body.empty());
    EXPECT_TRUE(mSink.All<HTTPRequestCompleted_t>(call).empty());
}
