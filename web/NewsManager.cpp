/*
 * Keeps one news feed in memory and shares it among callers. GetNewsBundle answers at once while
 * the feed is fresh; otherwise it queues the callback and starts a web request unless one is
 * running. HandleRequestCallback stores the web answer or, failing that, the packaged file, renews
 * the expiry and empties the queue. If both sources fail, the callbacks stay queued and a later
 * ask can start a new request.
 */
#include "web/NewsManager.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include <boost/shared_ptr.hpp>

#include <nlohmann/json.hpp>

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "system/ShellDataHooks.h"
#include "ui/views/manager/Localizer.h"
#include "web/NewsBundleRequest.h"

namespace {

NewsManager* gCurrent = nullptr;

// A fallback file larger than this is not a news feed.
constexpr uint64_t kMostFallbackBytes = 4 * 1024 * 1024;

}  // namespace

NewsManager::NewsManager() {
    gCurrent = this;
}

NewsManager::~NewsManager() {
    // A newer manager may have taken the slot; destroying the older one must not clear it.
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

NewsManager* NewsManager::Current() {
    return gCurrent;
}

void NewsManager::SetClock(Clock clock) {
    mClock = std::move(clock);
}

uint64_t NewsManager::NowMs() const {
    if (mClock) {
        return mClock();
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void NewsManager::GetNewsBundle(Callback callback) {
    mFinishedRequest.reset();
    if (mHasBundle && NowMs() < mExpiryMs) {
        if (callback) {
            callback(&mBundle);
        }
        return;
    }
    mCallbacks.push_back(std::move(callback));
    if (mPendingRequest) {
        return;
    }
    // Stored before Send, because without an HttpManager the request finishes inside Send and
    // HandleRequestCallback then takes it from mPendingRequest.
    mPendingRequest = std::make_unique<NewsBundleRequest>();
    mPendingRequest->Send([this](HttpResponse& response) { HandleRequestCallback(response); });
}

void NewsManager::ProcessCallbacks() {
    // Taken out first: a callback may ask again, which must not reach this list.
    std::vector<Callback> waiting;
    waiting.swap(mCallbacks);
    for (Callback& callback : waiting) {
        if (callback) {
            callback(&mBundle);
        }
    }
}

void NewsManager::RecordTimestamp() {
    mExpiryMs = NowMs() + kFreshMs;
}

bool NewsManager::ReadFallback() {
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(kFallbackPath);
    if (!file) {
        return false;
    }
    if (file->size() > kMostFallbackBytes) {
        std::fprintf(stderr, "NewsManager: %s is %llu bytes, not a news feed\n", kFallbackPath,
                     static_cast<unsigned long long>(file->size()));
        return false;
    }
    std::string text(static_cast<size_t>(file->size()), '\0');
    const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    size_t have = 0;
    while (reader && have < text.size()) {
        const size_t got = reader->read(&text[have], text.size() - have);
        if (got == 0) {
            break;
        }
        have += got;
    }
    // After a short read, say 6 of 10 bytes, the zero padding is cut so the parser does not see
    // it. With no reader the text is empty and the parse below fails.
    text.resize(have);
    // Parsed apart, so a feed that throws halfway leaves mBundle as it was.
    NewsBundle parsed;
    try {
        const nlohmann::json root = nlohmann::json::parse(text);
        parsed.ParseJson(&root, true, Localizer::GetLocale(), true);
    } catch (const nlohmann::json::exception& error) {
        std::fprintf(stderr, "NewsManager: %s is not a news feed: %s\n", kFallbackPath,
                     error.what());
        return false;
    }
    mBundle = std::move(parsed);
    return true;
}

void NewsManager::HandleRequestCallback(HttpResponse&) {
    std::unique_ptr<NewsBundleRequest> request = std::move(mPendingRequest);
    if (request->mSucceeded) {
        mBundle = request->GetNewsBundle();
        mHasBundle = true;
        // The expiry is renewed before the callbacks run, so one that asks again is answered from
        // mBundle instead of starting another request.
        RecordTimestamp();
        ProcessCallbacks();
    } else if (ReadFallback()) {
        mHasBundle = true;
        RecordTimestamp();
        ProcessCallbacks();
    }
    // We are inside `request`'s own handler: it is freed on the next ask or with the manager.
    mFinishedRequest = std::move(request);
}
