#pragma once
// The game's one HTTP transport (GameState::pHttpManager). Send hands a request to the platform's
// HTTP interface ("STEAMHTTP_INTERFACE_VERSION003") with the manager's time-out for the whole
// request; its completion arrives inside SteamAPI_RunCallbacks and runs the success callback for a
// 2xx status, else the error callback. A request that cannot be sent (no platform, refused) runs
// the error callback inside Send with code 404 and the failure flag. Requests in flight when the
// manager is destroyed are withdrawn: their callbacks never run. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/ISteamHTTP.h"
#include "platform/SteamCallback.h"
#include "web/HttpRequest.h"
#include "web/HttpResponse.h"

class HttpManager final {
public:
    using Callback = std::function<void(HttpResponse&)>;

    explicit HttpManager(int timeoutSeconds = 30);
    ~HttpManager();
    HttpManager(const HttpManager&) = delete;
    HttpManager& operator=(const HttpManager&) = delete;

    // The manager web requests send through: the one alive (the game's), or null.
    static HttpManager* Current();

    void Init() {}
    // Frees the bookkeeping of requests finished since the last tick.
    void Tick();
    void Shutdown() {}

    // Either callback may be empty; at most one of them runs, once.
    void Send(const HttpRequest& request, Callback onSuccess, Callback onError);
    void HTTPRequestCompleted(HTTPRequestCompleted_t* completion, bool ioFailure);
    void RunHttpResponseCallbacks(int requestId, HttpResponse& response);

    int GetTimeoutSeconds() const { return mTimeoutSeconds; }
    // Requests sent and not yet completed.
    size_t InFlight() const { return mCompletions.size(); }
    int LastRequestId() const { return mNextRequestId; }

private:
    using Completion = CCallResult<HttpManager, HTTPRequestCompleted_t>;
    struct InFlightRequest {
        HTTPRequestHandle handle = INVALID_HTTPREQUEST_HANDLE;
        std::unique_ptr<Completion> completion;
    };

    int32_t mTimeoutSeconds;
    int32_t mNextRequestId = 0;
    std::map<int, HttpRequest> mRequests;
    std::map<int, Callback> mSuccessCallbacks;
    std::map<int, Callback> mErrorCallbacks;
    std::map<int, InFlightRequest> mCompletions;
    // A registration is destroyed after its delivery has returned, never inside it.
    std::vector<std::unique_ptr<Completion>> mFinished;
};
