/*
 * Keeps a raw status beside its mapped code and answers the outcome questions from the raw one, so
 * a status missing from the map can still be a success: 202 maps to -1, yet IsError is false.
 */
#include "web/HttpResponse.h"

HttpResponse::HttpResponse(const HttpRequest& request, bool failed)
    : mRequest(request), mFailed(failed) {}

HttpResponse::HttpResponse(const HttpRequest& request, long rawCode, bool failed)
    : HttpResponse(request, failed) {
    SetRawResponseCode(rawCode);
}

int HttpResponse::MapResponseCode(long raw) {
    switch (raw) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 200:
        case 201:
        case 204:
        case 304:
        case 400:
        case 401:
        case 403:
        case 404:
        case 503:
            return static_cast<int>(raw);
        default:
            return -1;
    }
}

void HttpResponse::SetRawResponseCode(long raw) {
    mRawResponseCode = raw;
    mResponseCode = MapResponseCode(raw);
}

// A 404 without a transport failure gives true here and in IsError, so the two are not opposites.
bool HttpResponse::DidSucceed() const {
    return mRawResponseCode >= 100 && !mFailed;
}

bool HttpResponse::IsError() const {
    return mRawResponseCode < 200 || mRawResponseCode > 299 || mFailed;
}

int64_t HttpResponse::GetContentLength() const {
    if (mRawResponseCode < 100 || mFailed) {
        return 0;
    }
    return static_cast<int64_t>(mBody.size());
}

std::string HttpResponse::TryGetHeader(const std::string& name,
                                       const std::string& defaultValue) const {
    const auto found = mHeaders.find(name);
    return found == mHeaders.end() ? defaultValue : found->second;
}

// A repeated name replaces the earlier value.
void HttpResponse::AddHeader(const std::string& name, const std::string& value) {
    mHeaders[name] = value;
}
