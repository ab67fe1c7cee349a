#pragma once
// The base of every call to the web service. A derived request builds its HttpRequest on
// HttpUrlUtil::GetUrl() + its path and sends it through HttpManager::Current(); the manager calls
// OnBackendResponse or OnBackendError, and a request whose caller wants the outcome calls
// FinishRequest from there. A request destroyed while in flight is never reached by its answer.
// Without a manager a request fails at once, inside Send, as an unsendable one does.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "web/HttpManager.h"

class NetworkRequest {
public:
    using Callback = std::function<void(HttpResponse&)>;

    // Keeps the callback, dropping an earlier one; sends nothing.
    virtual void Send(Callback callback);
    // Record the mapped code and the outcome; they do not call FinishRequest.
    virtual void OnBackendResponse(HttpResponse& response);
    virtual void OnBackendError(HttpResponse& response);

    void FinishRequest(bool succeeded, HttpResponse& response);

    bool mSucceeded = false;
    Callback mCallback;
    int32_t mResponseCode = -1;

protected:
    NetworkRequest() = default;
    ~NetworkRequest() = default;
    // Sends `request` with this object's handlers as the callbacks.
    void SendThrough(const HttpRequest& request);

private:
    // The manager's callbacks hold a weak copy: a request destroyed while in flight is not
    // reached by its completion.
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};
