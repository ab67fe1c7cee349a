// Addresses and bodies exactly as sent, and how answers are classified.

#include "web/HttpRequest.h"

#include <gtest/gtest.h>

#include "web/HttpResponse.h"

// Checks the request and response value types on their own, with no manager or service involved.
// The request tests build an HttpRequest from table rows and compare the exact address or body
// text it produces. The response test feeds in raw statuses and checks the mapped code, the
// success and error tests, the content length and the header lookup.
TEST(HttpRequest, FullUrlJoinsQueriesInNameOrderUnescaped) {
    struct Case {
        const char* url;
        std::vector<std::pair<const char*, const char*>> queries;
        const char* expected;
    };
    // The first query is joined with ? unless the address already has one, then with &. Names sort
    // by byte value, so Z comes before a, and repeated names are all kept, even with equal values.
    const Case cases[] = {
        {"http://h/v1/x?", {}, "http://h/v1/x?"},
        {"http://h/p", {{"b", "2"}, {"a", "x y"}, {"b", "3"}}, "http://h/p?a=x y&b=2&b=3"},
        {"http://h/p?k=1", {{"a", "1"}}, "http://h/p?k=1&a=1"},
        {"http://h/p", {{"a", "1"}, {"Z", "2"}}, "http://h/p?Z=2&a=1"},
        {"http://h/p", {{"n", "1"}, {"n", "1"}}, "http://h/p?n=1&n=1"},
    };
    for (const Case& c : cases) {
        HttpRequest request;
        request.mUrl = c.url;
        for (const auto& [name, value] : c.queries) {
            request.AddQuery(name, value);
        }
        EXPECT_EQ(request.GetFullUrl(), c.expected) << c.url;
    }
}

TEST(HttpRequest, BodyIsCompactJsonOrParametersOrEmpty) {
    struct Case {
        HttpMethod method;
        nlohmann::json body;
        std::vector<std::pair<const char*, const char*>> parameters;
        const char* expected;
    };
    // A non-empty JSON body wins over parameters: the last row drops p. With an empty object the
    // parameters become the body, and with nothing set POST and PUT send {} while the other
    // methods send nothing. Keys come out sorted, and UTF-8 text stays unescaped.
    const Case cases[] = {
        {HTTP_POST, nullptr, {}, "{}"},
        {HTTP_PUT, nullptr, {}, "{}"},
        {HTTP_GET, nullptr, {}, ""},
        {HTTP_DELETE, nullptr, {}, ""},
        {HTTP_HEAD, nlohmann::json::array(), {}, ""},
        {HTTP_POST, nlohmann::json::object(), {{"p", "1"}, {"a", "2"}}, R"({"a":"2","p":"1"})"},
        {HTTP_POST, "text", {}, R"("text")"},
        {HTTP_POST, 5, {}, "5"},
        {HTTP_POST,
         {{"z", 1}, {"a", {{"y", "\xc3\xa9\n"}}}},
         {{"p", "1"}},
         "{\"a\":{\"y\":\"\xc3\xa9\\n\"},\"z\":1}"},
    };
    for (const Case& c : cases) {
        HttpRequest request;
        request.mMethod = c.method;
        request.mBodyJson = c.body;
        for (const auto& [name, value] : c.parameters) {
            request.SetParameter(name, value);
        }
        EXPECT_EQ(request.GetBody(), c.expected) << c.body.dump();
    }
}

TEST(HttpResponse, MapsKnownCodesAndClassifiesByTheRawStatus) {
    struct Case {
        long raw;
        bool failed;
        int mapped;
        bool succeeded;
        bool error;
    };
    // DidSucceed asks whether an HTTP answer arrived, so 404 gives true there and for IsError as
    // well. Both go by the raw status: 299 maps to -1 yet is no error. Statuses below 100 count as
    // no answer, and the failed flag overrides even a 201.
    const Case cases[] = {
        {200, false, 200, true, false}, {204, false, 204, true, false},
        {201, true, 201, false, true},  {302, false, -1, true, true},
        {304, false, 304, true, true},  {404, false, 404, true, true},
        {500, false, -1, true, true},   {503, false, 503, true, true},
        {0, false, 0, false, true},     {3, false, 3, false, true},
        {299, false, -1, true, false},  {100, false, -1, true, true},
    };
    for (const Case& c : cases) {
        HttpResponse response(HttpRequest(), c.raw, c.failed);
        response.mBody = "abc";
        EXPECT_EQ(response.mResponseCode, c.mapped) << c.raw;
        EXPECT_EQ(response.DidSucceed(), c.succeeded) << c.raw;
        EXPECT_EQ(response.IsError(), c.error) << c.raw;
        // The three bytes of the body count only when an answer arrived; with status 0 or a failed
        // 201 the length is 0.
        EXPECT_EQ(response.GetContentLength(), c.raw >= 100 && !c.failed ? 3 : 0) << c.raw;
    }
    // Built without a status, the response keeps raw -1, which counts as an error.
    HttpResponse unset(HttpRequest(), false);
    EXPECT_EQ(unset.mRawResponseCode, -1);
    EXPECT_TRUE(unset.IsError());
    unset.AddHeader("Content-Type", "a");
    // A repeated header replaces the earlier value, and the lookup is case-sensitive.
    unset.AddHeader("Content-Type", "b");
    EXPECT_EQ(unset.TryGetHeader("Content-Type", "none"), "b");
    EXPECT_EQ(unset.TryGetHeader("content-type", "none"), "none");
}
