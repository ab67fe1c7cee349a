#pragma once
// Fetches the news feed: GET <service>/v1/news/<game locale>/STEAM_LINUX. The answer must be a
// JSON object whose "data" is a feed object (already localised by the service); anything else is
// a failed request (one trace line), as is any HTTP error. The caller's completion runs in both
// cases, with mSucceeded saying which. Main thread only.

#include <string>

#include "web/NetworkRequest.h"
#include "web/NewsBundle.h"

class NewsBundleRequest final : public NetworkRequest {
public:
    static constexpr const char* kPath = "/news";
    static constexpr const char* kPlatform = "STEAM_LINUX";

    void Send(Callback completion) override;
    void OnBackendResponse(HttpResponse& response) override;
    void OnBackendError(HttpResponse& response) override;

    NewsBundle GetNewsBundle() const { return mNewsBundle; }
    // The address for `locale`, as Send builds it.
    static std::string AddressFor(const std::string& locale);

private:
    NewsBundle mNewsBundle;
};
