#pragma once
// The service's web side: what each HTTP request under "/v1" answers. The version; the news feed
// of a locale and platform ("/v1/news/<locale>/<platform>", the file
// <news>/<locale>/<platform>.json) and the news pictures ("/v1/newsfeed/<path>", files under
// <news>/newsfeed); analytics events
// ("POST /v1/gamesight/event", a JSON body handed to the caller to store). Names from the request
// only ever pick files through a checked path: plain name segments, no "..", nothing outside the
// news folder. While the news folder holds the marker file ".updating" (a deployment replacing its
// files), news and pictures answer 503; a path that is not a regular file answers 500.

#include <cstddef>
#include <string>

struct WebAnswer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

class WebRoutes final {
public:
    static constexpr const char* kVersion = "1.0.0";
    static constexpr const char* kUpdatingMarker = ".updating";

    // `newsDir` "" serves no news (404).
    WebRoutes(std::string newsDir, size_t maxEventBytes)
        : mNewsDir(std::move(newsDir)), mMaxEventBytes(maxEventBytes) {}

    // For a valid event, `*event` is what to store (the answer holds until it is stored);
    // otherwise it is left empty.
    WebAnswer Answer(const std::string& method, const std::string& target, const std::string& body,
                     std::string* event) const;

private:
    WebAnswer File(const std::string& relative, const char* contentType) const;

    std::string mNewsDir;
    size_t mMaxEventBytes;
};
