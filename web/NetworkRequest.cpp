/*
 * Passes a request to the current manager and routes its answer to the virtual handlers, which by
 * default keep the outcome in this object.
 */
#include "web/NetworkRequest.h"

#include <utility>

void NetworkRequest::Send(Callback callback) {
    mCallback = std::move(callback);
}

void NetworkRequest::OnBackendResponse(HttpResponse& response) {
    mResponseCode = response.mResponseCode;
    mSucceeded = !response.IsError();
}

void NetworkRequest::OnBackendError(HttpResponse& response) {
    mSucceeded = false;
    mResponseCode = response.mResponseCode;
}

void NetworkRequest::FinishRequest(bool succeeded, HttpResponse& response) {
    // Set before the callback runs, so the callback can read the outcome from the request.
    mSucceeded = succeeded;
    if (mCallback) {
        mCallback(response);
    }
}

void NetworkRequest::SendThrough(const HttpRequest& request) {
    HttpManager* manager = HttpManager::Current();
    if (manager == nullptr) {
        // 404 is in the known list, so the base handler records 404 rather than -1, while the
        // failure flag makes IsError true.
        HttpResponse response(request, 404, true);
        OnBackendError(response);
        return;
    }
    const std::weak_ptr<int> alive = mAlive;
    manager->Send(
        request,
        [this, alive](HttpResponse& response) {
            if (!alive.expired()) {
                OnBackendResponse(response);
            }
        },
        [this, alive](HttpResponse& response) {
            if (!alive.expired()) {
                OnBackendError(response);
            }
        });
}
