/*
 * Sends requests through Steam's HTTP interface and routes the answers back to their callbacks.
 * Send files a copy of the request, its callbacks and its completion registration under a running
 * id, which also travels as the platform's context value. HTTPRequestCompleted uses that id to
 * find them again, empties the tables, runs the fitting callback and releases the handle. Tick has
 * to be called regularly, as finished registrations pile up until then.
 */
#include "web/HttpManager.h"

#include <string>
#include <utility>

#include "platform/steam_api.h"

namespace {

// The manager constructed last wins; a destructor clears this only if it still points to that
// manager.
HttpManager* gCurrent = nullptr;

EHTTPMethod PlatformMethod(HttpMethod method) {
    switch (method) {
        case HTTP_POST:
            return k_EHTTPMethodPOST;
        case HTTP_PUT:
            return k_EHTTPMethodPUT;
        case HTTP_DELETE:
            return k_EHTTPMethodDELETE;
        case HTTP_HEAD:
            return k_EHTTPMethodHEAD;
        default:
            return k_EHTTPMethodGET;
    }
}

}  // namespace

HttpManager::HttpManager(int timeoutSeconds) : mTimeoutSeconds(timeoutSeconds) {
    gCurrent = this;
}

HttpManager::~HttpManager() {
    ISteamHTTP* http = SteamHTTP();
    for (auto& [id, request] : mCompletions) {
        // Cancelling keeps a late completion from calling into a destroyed manager. The handle is
        // released here because HTTPRequestCompleted, which normally does it, will not run.
        request.completion->Cancel();
        if (http != nullptr) {
            http->ReleaseHTTPRequest(request.handle);
        }
    }
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

HttpManager* HttpManager::Current() {
    return gCurrent;
}

void HttpManager::Tick() {
    // Must not be reached from a response callback: the registration still delivering is already
    // in this list and would be destroyed under its own call.
    mFinished.clear();
}

void HttpManager::Send(const HttpRequest& request, Callback onSuccess, Callback onError) {
    const EHTTPMethod method = PlatformMethod(request.mMethod);
    ISteamHTTP* http = SteamHTTP();
    if (http == nullptr) {
        if (onError) {
            HttpResponse response(request, 404, true);
            onError(response);
        }
        return;
    }
    const int id = ++mNextRequestId;
    const HTTPRequestHandle handle = http->CreateHTTPRequest(method, request.GetFullUrl().c_str());
    http->SetHTTPRequestContextValue(handle, static_cast<uint64>(static_cast<int64_t>(id)));
    http->SetHTTPRequestAbsoluteTimeoutMS(handle, static_cast<uint32>(mTimeoutSeconds) * 1000u);
    if (method == k_EHTTPMethodPOST) {
        const std::string body = request.GetBody();
        http->SetHTTPRequestRawPostBody(handle, "application/json",
                                        reinterpret_cast<const uint8*>(body.data()),
                                        static_cast<uint32>(body.size()));
    }
    SteamAPICall_t call = k_uAPICallInvalid;
    // A refused request gets no completion, so its handle is released here. Its id is already used
    // up, which leaves a gap in the numbering.
    if (!http->SendHTTPRequest(handle, &call)) {
        http->ReleaseHTTPRequest(handle);
        if (onError) {
            HttpResponse response(request, 404, true);
            onError(response);
        }
        return;
    }
    // Filling the tables after the send is early enough, since completions are delivered later by
    // SteamAPI_RunCallbacks. The registration lives on the heap because Steam keeps its address,
    // which must not change when it moves to mFinished.
    InFlightRequest& entry = mCompletions[id];
    entry.handle = handle;
    entry.completion = std::make_unique<Completion>();
    entry.completion->Set(call, this, &HttpManager::HTTPRequestCompleted);
    mRequests.emplace(id, request);
    mSuccessCallbacks[id] = std::move(onSuccess);
    if (onError) {
        mErrorCallbacks[id] = std::move(onError);
    }
}

void HttpManager::HTTPRequestCompleted(HTTPRequestCompleted_t* completion, bool) {
    ISteamHTTP* http = SteamHTTP();
    const int id = static_cast<int>(static_cast<int64_t>(completion->m_ulContextValue));
    const auto finished = mCompletions.find(id);
    if (finished != mCompletions.end()) {
        // This function is running inside that registration's delivery, so it is moved aside and
        // not destroyed. InFlight already excludes the request when its callback runs.
        mFinished.push_back(std::move(finished->second.completion));
        mCompletions.erase(finished);
    }
    const auto stored = mRequests.find(id);
    if (stored == mRequests.end()) {
        HttpResponse response(HttpRequest(), false);
        response.SetRawResponseCode(3);
        RunHttpResponseCallbacks(id, response);
        if (http != nullptr) {
            http->ReleaseHTTPRequest(completion->m_hRequest);
        }
        return;
    }
    HttpResponse response(stored->second, false);
    response.SetRawResponseCode(completion->m_eStatusCode);
    // The body and the captured headers are fetched for a successful answer only; an error
    // callback has the status code to go by.
    if (!response.IsError() && http != nullptr) {
        uint32 bodyBytes = 0;
        if (!http->GetHTTPResponseBodySize(completion->m_hRequest, &bodyBytes)) {
            bodyBytes = 0;
        }
        std::string body(bodyBytes, '\0');
        if (bodyBytes > 0 &&
            http->GetHTTPResponseBodyData(completion->m_hRequest,
                                          reinterpret_cast<uint8*>(&body[0]), bodyBytes)) {
            response.mBody = std::move(body);
        }
        for (const std::string& name : stored->second.mResponseHeaderNames) {
            uint32 valueBytes = 0;
            if (!http->GetHTTPResponseHeaderSize(completion->m_hRequest, name.c_str(),
                                                 &valueBytes)) {
                continue;
            }
            std::string value(valueBytes, '\0');
            // A header that is present but empty is added as empty text without asking for its
            // value, while an absent one was skipped above.
            if (valueBytes == 0 ||
                http->GetHTTPResponseHeaderValue(completion->m_hRequest, name.c_str(),
                                                 reinterpret_cast<uint8*>(&value[0]), valueBytes)) {
                response.AddHeader(name, value);
            }
        }
    }
    // The stored copy and the callbacks go before the call: a callback may send again.
    Callback onSuccess = std::move(mSuccessCallbacks[id]);
    Callback onError;
    if (const auto it = mErrorCallbacks.find(id); it != mErrorCallbacks.end()) {
        onError = std::move(it->second);
        mErrorCallbacks.erase(it);
    }
    mSuccessCallbacks.erase(id);
    mRequests.erase(stored);
    // Refers to a local, so a callback that sends again and changes the tables cannot invalidate
    // it. An error without an error callback passes silently.
    Callback& chosen = response.IsError() ? onError : onSuccess;
    if (chosen) {
        chosen(response);
    }
    if (http != nullptr) {
        http->ReleaseHTTPRequest(completion->m_hRequest);
    }
}

// Leaves the tables as they are; the normal completion path does not come through here, as it
// takes its callbacks out first.
void HttpManager::RunHttpResponseCallbacks(int requestId, HttpResponse& response) {
    std::map<int, Callback>& table = response.IsError() ? mErrorCallbacks : mSuccessCallbacks;
    const auto found = table.find(requestId);
    if (found != table.end() && found->second) {
        found->second(response);
    }
}
