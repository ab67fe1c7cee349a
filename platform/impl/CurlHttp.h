#pragma once
// The HTTP interface on libcurl's multi interface: requests run inside Poll, which the callback
// pump calls every frame, and never block it. Bodies are kept up to a limit (a larger answer fails
// the request). Internal to the platform library; main thread only.

#include <map>
#include <memory>
#include <string>

#include "platform/ISteamHTTP.h"
#include "platform/impl/PlatformInterface.h"

class ServiceEventSink;

class CurlHttp final : public ISteamHTTP, public PlatformInterface {
public:
    explicit CurlHttp(ServiceEventSink* sink);
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    HTTPRequestHandle CreateHTTPRequest(EHTTPMethod method, const char* url) override;
    bool SetHTTPRequestContextValue(HTTPRequestHandle request, uint64 context) override;
    bool SetHTTPRequestNetworkActivityTimeout(HTTPRequestHandle request, uint32 seconds) override;
    bool SetHTTPRequestAbsoluteTimeoutMS(HTTPRequestHandle request, uint32 ms) override;
    bool SetHTTPRequestHeaderValue(HTTPRequestHandle request, const char* name,
                                   const char* value) override;
    bool SetHTTPRequestRawPostBody(HTTPRequestHandle request, const char* contentType,
                                   const uint8* body, uint32 bytes) override;
    bool SendHTTPRequest(HTTPRequestHandle request, SteamAPICall_t* call) override;
    bool GetHTTPResponseHeaderSize(HTTPRequestHandle request, const char* name,
                                   uint32* bytes) override;
    bool GetHTTPResponseHeaderValue(HTTPRequestHandle request, const char* name, uint8* buffer,
                                    uint32 bytes) override;
    bool GetHTTPResponseBodySize(HTTPRequestHandle request, uint32* bytes) override;
    bool GetHTTPResponseBodyData(HTTPRequestHandle request, uint8* buffer, uint32 bytes) override;
    bool ReleaseHTTPRequest(HTTPRequestHandle request) override;

    // Moves every running request on and reports the finished ones to the sink.
    void Poll();
    // Requests sent and not yet finished.
    size_t Running() const { return mRunning; }
    // Waits up to `timeoutMs` for socket activity of the running requests (tests).
    void Wait(int timeoutMs);

    static constexpr size_t kMostBodyBytes = 16 * 1024 * 1024;

private:
    struct Request;
    Request* Find(HTTPRequestHandle handle);

    ServiceEventSink* mSink;
    void* mMulti;  // CURLM*
    HTTPRequestHandle mNext = 1;
    size_t mRunning = 0;
    std::map<HTTPRequestHandle, std::unique_ptr<Request>> mRequests;
};
