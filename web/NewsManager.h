#pragma once
// The one source of the news feed for the screens (GameState::pNewsManager). GetNewsBundle answers
// at once while the stored feed is fresh (30 minutes after it was stored, by the wall clock);
// otherwise the callback waits for one fetch from the web service. A failed fetch reads the
// packaged "newsfeed/fallback.json" (every language; this build's items) instead; a fallback that
// is missing or not a valid feed stores nothing and keeps the callbacks waiting for the next fetch.
// Callbacks get the address of the manager's feed, which stays the same for its whole life.
// Destroying the manager drops waiting callbacks uncalled. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "web/NewsBundle.h"

class HttpResponse;
class NewsBundleRequest;

class NewsManager final {
public:
    using Callback = std::function<void(NewsBundle*)>;
    // Milliseconds since the epoch.
    using Clock = std::function<uint64_t()>;

    static constexpr uint64_t kFreshMs = 1800000;
    static constexpr const char* kFallbackPath = "newsfeed/fallback.json";

    NewsManager();
    ~NewsManager();
    NewsManager(const NewsManager&) = delete;
    NewsManager& operator=(const NewsManager&) = delete;

    // The manager alive (the game's), or null.
    static NewsManager* Current();

    // May call `callback` before returning (fresh feed, or a fetch that fails at once).
    void GetNewsBundle(Callback callback);
    void ProcessCallbacks();
    void RecordTimestamp();
    void HandleRequestCallback(HttpResponse& response);

    // Replaces the wall clock (tests); null restores it.
    void SetClock(Clock clock);
    bool HasBundle() const { return mHasBundle; }
    bool IsFetching() const { return mPendingRequest != nullptr; }
    size_t WaitingCallbacks() const { return mCallbacks.size(); }
    const NewsBundle& Bundle() const { return mBundle; }

private:
    uint64_t NowMs() const;
    bool ReadFallback();

    bool mHasBundle = false;
    uint64_t mExpiryMs = 0;
    NewsBundle mBundle;
    std::unique_ptr<NewsBundleRequest> mPendingRequest;
    std::vector<Callback> mCallbacks;
    std::unique_ptr<NewsBundleRequest> mFinishedRequest;
    Clock mClock;
};
