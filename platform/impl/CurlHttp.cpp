#include "platform/impl/CurlHttp.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

#include <curl/curl.h>

#include "platform/impl/ServiceEventSink.h"

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool WebAddress(const char* url) {
    return url != nullptr &&
           (std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0);
}

// A header name or value that could not smuggle another header line.
bool HeaderText(const char* text) {
    return text != nullptr && std::strpbrk(text, "\r\n") == nullptr;
}

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

}  // namespace

struct CurlHttp::Request {
    HTTPRequestHandle handle = 0;
    EHTTPMethod method = k_EHTTPMethodGET;
    std::string url;
    uint64 context = 0;
    uint32 activitySeconds = 60;
    uint32 absoluteMs = 0;
    std::vector<std::string> headers;
    bool hasBody = false;
    std::string contentType;
    std::string body;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    SteamAPICall_t call = k_uAPICallInvalid;
    bool sent = false;
    bool done = false;
    bool tooLarge = false;
    long status = 0;
    std::map<std::string, std::string> responseHeaders;  // lower-case names
    std::string responseBody;

    ~Request() {
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headerList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<Request*>(user);
        const size_t bytes = size * count;
        if (request->responseBody.size() + bytes > CurlHttp::kMostBodyBytes) {
            request->tooLarge = true;
            return 0;  // aborts the transfer
        }
        request->responseBody.append(data, bytes);
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<Request*>(user);
        const size_t bytes = size * count;
        std::string line(data, bytes);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        if (line.compare(0, 5, "HTTP/") == 0) {
            // A new answer (after a redirect or a 100 Continue) replaces the earlier headers.
            request->responseHeaders.clear();
            return bytes;
        }
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            request->responseHeaders[Lower(line.substr(0, colon))] = value;
        }
        return bytes;
    }
};

CurlHttp::CurlHttp(ServiceEventSink* sink) : mSink(sink) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    mMulti = curl_multi_init();
}

CurlHttp::~CurlHttp() {
    for (auto& [handle, request] : mRequests) {
        if (request->sent && !request->done) {
            curl_multi_remove_handle(Multi(mMulti), request->easy);
        }
    }
    mRequests.clear();
    curl_multi_cleanup(Multi(mMulti));
}

CurlHttp::Request* CurlHttp::Find(HTTPRequestHandle handle) {
    const auto found = mRequests.find(handle);
    return found == mRequests.end() ? nullptr : found->second.get();
}

HTTPRequestHandle CurlHttp::CreateHTTPRequest(EHTTPMethod method, const char* url) {
    if (method < k_EHTTPMethodGET || method > k_EHTTPMethodDELETE || !WebAddress(url)) {
        return INVALID_HTTPREQUEST_HANDLE;
    }
    auto request = std::make_unique<Request>();
    request->handle = mNext++;
    if (mNext == INVALID_HTTPREQUEST_HANDLE) {
        mNext = 1;
    }
    request->method = method;
    request->url = url;
    const HTTPRequestHandle handle = request->handle;
    mRequests[handle] = std::move(request);
    return handle;
}

bool CurlHttp::SetHTTPRequestContextValue(HTTPRequestHandle handle, uint64 context) {
    Request* request = Find(handle);
    if (request == nullptr || request->sent) {
        return false;
    }
    request->context = context;
    return true;
}

bool CurlHttp::SetHTTPRequestNetworkActivityTimeout(HTTPRequestHandle handle, uint32 seconds) {
    Request* request = Find(handle);
    if (request == nullptr || request->sent) {
        return false;
    }
    request->activitySeconds = seconds;
    return true;
}

bool CurlHttp::SetHTTPRequestAbsoluteTimeoutMS(HTTPRequestHandle handle, uint32 ms) {
    Request* request = Find(handle);
    if (request == nullptr || request->sent) {
        return false;
    }
    request->absoluteMs = ms;
    return true;
}

bool CurlHttp::SetHTTPRequestHeaderValue(HTTPRequestHandle handle, const char* name,
                                         const char* value) {
    Request* request = Find(handle);
    if (request == nullptr || request->sent || !HeaderText(name) || !HeaderText(value) ||
        *name == '\0' || std::strchr(name, ':') != nullptr) {
        return false;
    }
    request->headers.push_back(std::string(name) + ": " + value);
    return true;
}

bool CurlHttp::SetHTTPRequestRawPostBody(HTTPRequestHandle handle, const char* contentType,
                                         const uint8* body, uint32 bytes) {
    Request* request = Find(handle);
    if (request == nullptr || request->sent || !HeaderText(contentType) ||
        (body == nullptr && bytes != 0)) {
        return false;
    }
    request->hasBody = true;
    request->contentType = contentType;
    request->body.assign(reinterpret_cast<const char*>(body), bytes);
    return true;
}

bool CurlHttp::SendHTTPRequest(HTTPRequestHandle handle, SteamAPICall_t* call) {
    Request* request = Find(handle);
    if (request == nullptr || request->sent || mMulti == nullptr) {
        return false;
    }
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        return false;
    }
    request->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Request::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, request);
    if (request->absoluteMs != 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request->absoluteMs));
    }
    if (request->activitySeconds != 0) {
        // Slower than one byte a second for this long counts as no traffic.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request->activitySeconds));
    }
    switch (request->method) {
        case k_EHTTPMethodHEAD:
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
            break;
        case k_EHTTPMethodPOST:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            break;
        case k_EHTTPMethodPUT:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
        case k_EHTTPMethodDELETE:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
        default:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
    }
    if (request->method == k_EHTTPMethodPOST || request->hasBody) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request->body.size()));
        if (request->hasBody) {
            request->headers.push_back("Content-Type: " + request->contentType);
        }
    }
    for (const std::string& header : request->headers) {
        request->headerList = curl_slist_append(request->headerList, header.c_str());
    }
    // Without this a POST waits a second for a "100 Continue" the service never sends.
    request->headerList = curl_slist_append(request->headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headerList);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request);
    if (curl_multi_add_handle(Multi(mMulti), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->easy = nullptr;
        return false;
    }
    request->sent = true;
    request->call = mSink->NewCall();
    ++mRunning;
    if (call != nullptr) {
        *call = request->call;
    }
    return true;
}

void CurlHttp::Poll() {
    if (mRunning == 0) {
        return;
    }
    int still = 0;
    curl_multi_perform(Multi(mMulti), &still);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(mMulti), &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Request* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        curl_multi_remove_handle(Multi(mMulti), message->easy_handle);
        if (request == nullptr) {
            continue;
        }
        request->done = true;
        --mRunning;
        HTTPRequestCompleted_t completed;
        completed.m_hRequest = request->handle;
        completed.m_ulContextValue = request->context;
        if (message->data.result == CURLE_OK && !request->tooLarge) {
            curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &request->status);
            completed.m_bRequestSuccessful = true;
            completed.m_eStatusCode = static_cast<int32>(request->status);
            completed.m_unBodySize = static_cast<uint32>(request->responseBody.size());
        } else {
            // No usable answer: nothing of it is offered.
            request->responseBody.clear();
            request->responseHeaders.clear();
        }
        mSink->PostResult(request->call, completed, !completed.m_bRequestSuccessful);
    }
}

void CurlHttp::Wait(int timeoutMs) {
    if (mRunning != 0) {
        curl_multi_poll(Multi(mMulti), nullptr, 0, timeoutMs, nullptr);
    }
}

bool CurlHttp::GetHTTPResponseHeaderSize(HTTPRequestHandle handle, const char* name,
                                         uint32* bytes) {
    Request* request = Find(handle);
    if (request == nullptr || !request->done || name == nullptr || bytes == nullptr) {
        return false;
    }
    const auto found = request->responseHeaders.find(Lower(name));
    if (found == request->responseHeaders.end()) {
        return false;
    }
    *bytes = static_cast<uint32>(found->second.size());
    return true;
}

bool CurlHttp::GetHTTPResponseHeaderValue(HTTPRequestHandle handle, const char* name, uint8* buffer,
                                          uint32 bytes) {
    uint32 size = 0;
    if (!GetHTTPResponseHeaderSize(handle, name, &size) || buffer == nullptr || bytes < size) {
        return false;
    }
    const std::string& value = Find(handle)->responseHeaders[Lower(name)];
    std::memcpy(buffer, value.data(), value.size());
    return true;
}

bool CurlHttp::GetHTTPResponseBodySize(HTTPRequestHandle handle, uint32* bytes) {
    Request* request = Find(handle);
    if (request == nullptr || !request->done || bytes == nullptr) {
        return false;
    }
    *bytes = static_cast<uint32>(request->responseBody.size());
    return true;
}

bool CurlHttp::GetHTTPResponseBodyData(HTTPRequestHandle handle, uint8* buffer, uint32 bytes) {
    Request* request = Find(handle);
    if (request == nullptr || !request->done || bytes != request->responseBody.size() ||
        (buffer == nullptr && bytes != 0)) {
        return false;
    }
    if (bytes != 0) {
        std::memcpy(buffer, request->responseBody.data(), bytes);
    }
    return true;
}

bool CurlHttp::ReleaseHTTPRequest(HTTPRequestHandle handle) {
    const auto found = mRequests.find(handle);
    if (found == mRequests.end()) {
        return false;
    }
    Request* request = found->second.get();
    if (request->sent && !request->done) {
        curl_multi_remove_handle(Multi(mMulti), request->easy);
        --mRunning;
    }
    mRequests.erase(found);
    return true;
}
