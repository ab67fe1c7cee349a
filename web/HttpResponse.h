#pragma once
// What a request's callback receives: a copy of the request, the raw status and its mapped code,
// whether the transport failed, the captured headers and the body. IsError is the one test of
// success the rest of the game uses; it looks only at the raw status and the failure flag.
// A callback gets the response for the length of its call and copies what it keeps.

#include <cstdint>
#include <map>
#include <string>

#include "web/HttpRequest.h"

class HttpResponse {
public:
    HttpResponse(const HttpRequest& request, bool failed);
    HttpResponse(const HttpRequest& request, long rawCode, bool failed);

    // Stores the raw status and its mapped code (-1 for a status outside the known list).
    void SetRawResponseCode(long raw);
    // An HTTP status came (any, 404 included) and the transport did not fail.
    bool DidSucceed() const;
    // Raw status outside 200..299 (or none), or the transport failed.
    bool IsError() const;
    // Body bytes; 0 without an HTTP status or when the transport failed.
    int64_t GetContentLength() const;
    // The captured header of exactly `name` (case matters), else `defaultValue`.
    std::string TryGetHeader(const std::string& name, const std::string& defaultValue) const;
    void AddHeader(const std::string& name, const std::string& value);

    static int MapResponseCode(long raw);

    HttpRequest mRequest;
    int64_t mRawResponseCode = -1;
    int32_t mResponseCode = -1;
    bool mFailed = false;
    std::map<std::string, std::string> mHeaders;
    std::string mBody;
};
