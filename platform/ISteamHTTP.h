#pragma once
// HTTP requests for the game's web service. A request is made, given its settings, sent, and
// answered by an HTTPRequestCompleted_t call result inside SteamAPI_RunCallbacks; its status,
// headers and body are then read from the handle until it is released. Only http and https
// addresses are fetched. Nothing blocks the frame. Main thread only.

#include "platform/SteamTypes.h"

constexpr const char* STEAMHTTP_INTERFACE_VERSION = "STEAMHTTP_INTERFACE_VERSION003";

using HTTPRequestHandle = uint32;
constexpr HTTPRequestHandle INVALID_HTTPREQUEST_HANDLE = 0;

enum EHTTPMethod : int32 {
    k_EHTTPMethodInvalid = 0,
    k_EHTTPMethodGET = 1,
    k_EHTTPMethodHEAD = 2,
    k_EHTTPMethodPOST = 3,
    k_EHTTPMethodPUT = 4,
    k_EHTTPMethodDELETE = 5,
};

// m_bRequestSuccessful: an HTTP answer came (whatever its status); m_eStatusCode 0 when none did
// (no connection, time-out).
struct HTTPRequestCompleted_t {
    static constexpr int kCallbackId = 2101;
    HTTPRequestHandle m_hRequest = 0;
    uint64 m_ulContextValue = 0;
    bool m_bRequestSuccessful = false;
    int32 m_eStatusCode = 0;
    uint32 m_unBodySize = 0;
};

class ISteamHTTP {
public:
    // INVALID_HTTPREQUEST_HANDLE for an invalid method or an address that is not http(s).
    virtual HTTPRequestHandle CreateHTTPRequest(EHTTPMethod method, const char* url) = 0;
    virtual bool SetHTTPRequestContextValue(HTTPRequestHandle request, uint64 context) = 0;
    // Seconds without any traffic before the request fails.
    virtual bool SetHTTPRequestNetworkActivityTimeout(HTTPRequestHandle request,
                                                      uint32 seconds) = 0;
    // Milliseconds for the whole request.
    virtual bool SetHTTPRequestAbsoluteTimeoutMS(HTTPRequestHandle request, uint32 ms) = 0;
    virtual bool SetHTTPRequestHeaderValue(HTTPRequestHandle request, const char* name,
                                           const char* value) = 0;
    virtual bool SetHTTPRequestRawPostBody(HTTPRequestHandle request, const char* contentType,
                                           const uint8* body, uint32 bytes) = 0;
    // Starts the request; `call` receives the handle of its call result. False for an unknown or
    // already sent request.
    virtual bool SendHTTPRequest(HTTPRequestHandle request, SteamAPICall_t* call) = 0;
    // Header names compare without regard to case. False when the answer has no such header.
    virtual bool GetHTTPResponseHeaderSize(HTTPRequestHandle request, const char* name,
                                           uint32* bytes) = 0;
    virtual bool GetHTTPResponseHeaderValue(HTTPRequestHandle request, const char* name,
                                            uint8* buffer, uint32 bytes) = 0;
    virtual bool GetHTTPResponseBodySize(HTTPRequestHandle request, uint32* bytes) = 0;
    // Copies the body; false when `bytes` is not the body's size.
    virtual bool GetHTTPResponseBodyData(HTTPRequestHandle request, uint8* buffer,
                                         uint32 bytes) = 0;
    // Ends a request (a request still running is cancelled; its result never comes).
    virtual bool ReleaseHTTPRequest(HTTPRequestHandle request) = 0;

protected:
    ~ISteamHTTP() = default;
};
