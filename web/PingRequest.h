#pragma once
// Asks the web service for its version (GET <service>/v1/version) and writes the "version" text
// of the answer to the developer trace. The completion runs for an answer that is a JSON object
// (with or without "version"); an HTTP failure, or an answer that is not a JSON object or whose
// "version" is not a text, records the failure and calls nothing. Main thread only.

#include "web/NetworkRequest.h"

class PingRequest final : public NetworkRequest {
public:
    static constexpr const char* kPath = "/version";

    void Send(Callback completion) override;
    void OnBackendResponse(HttpResponse& response) override;
};
