#pragma once
// One request to the game's web service, as a plain value: the method, the absolute address, a
// query table, the body (a JSON value or a parameter table) and the names of response headers to
// capture. GetFullUrl and GetBody build exactly what the transport sends. Tables order their names
// byte-wise; a query name keeps its values in the order they were added.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

enum HttpMethod : int {
    HTTP_GET = 0,
    HTTP_POST = 1,  // the only method whose body is sent
    HTTP_PUT = 2,
    HTTP_DELETE = 3,
    HTTP_HEAD = 4,
};

class HttpRequest {
public:
    void AddQuery(const std::string& name, const std::string& value);
    void SetHeader(const std::string& name, const std::string& value);
    void SetParameter(const std::string& name, const std::string& value);

    // mUrl, then the queries joined with "?" (or "&" when mUrl holds a "?"); nothing is escaped.
    std::string GetFullUrl() const;
    // The compact JSON of mBodyJson when it holds something, else of the parameters as texts,
    // else "{}" for POST and PUT and "" for the other methods.
    std::string GetBody() const;

    HttpMethod mMethod = HTTP_GET;
    std::string mUrl;
    std::map<std::string, std::vector<std::string>> mQueries;
    std::map<std::string, std::string> mHeaders;
    nlohmann::json mBodyJson;
    std::map<std::string, std::string> mParameters;
    std::vector<std::string> mResponseHeaderNames;
};

// Compact JSON as the web service expects it: no whitespace, members in name order, bytes above
// 127 as they are. Text that is not UTF-8 is replaced, never thrown about.
std::string CompactJson(const nlohmann::json& value);
