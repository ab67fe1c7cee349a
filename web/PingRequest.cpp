/*
 * Send stores the completion and issues the GET; OnBackendResponse parses the answer and reaches
 * FinishRequest only when no JSON step fails.
 */
#include "web/PingRequest.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "system/ZOutput.h"
#include "web/HttpUrlUtil.h"

void PingRequest::Send(Callback completion) {
    mCallback = std::move(completion);
    HttpRequest request;
    request.mMethod = HTTP_GET;
    request.mUrl = HttpUrlUtil::GetUrl() + kPath;
    SendThrough(request);
}

void PingRequest::OnBackendResponse(HttpResponse& response) {
    mResponseCode = response.mResponseCode;
    mSucceeded = !response.IsError();
    std::string version;
    try {
        const nlohmann::json root = nlohmann::json::parse(response.mBody);
        if (!root.is_object()) {
            mSucceeded = false;
            return;
        }
        // An absent "version" still finishes the request; a non-text one makes get throw, which
        // the catch records as failure.
        if (root.contains("version")) {
            version = root.at("version").get<std::string>();
            // The "%s" keeps percent signs in the service's text from acting as format directives.
            ZOutputFunc("%s", version.c_str());
        }
    } catch (const nlohmann::json::exception&) {
        mSucceeded = false;
        return;
    }
    FinishRequest(true, response);
}
