/*
 * Asks for the feed in the game's locale, parses the answer into mNewsBundle and ends both
 * handlers in FinishRequest, so the completion finds the bundle ready when mSucceeded is true.
 */
#include "web/NewsBundleRequest.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "system/ZOutput.h"
#include "ui/views/manager/Localizer.h"
#include "web/HttpUrlUtil.h"

std::string NewsBundleRequest::AddressFor(const std::string& locale) {
    return HttpUrlUtil::GetUrl() + kPath + "/" + locale + "/" + kPlatform;
}

void NewsBundleRequest::Send(Callback completion) {
    // Kept first: without a manager, SendThrough fails inside this call and the completion runs
    // before Send returns.
    mCallback = std::move(completion);
    HttpRequest request;
    request.mMethod = HTTP_GET;
    request.mUrl = AddressFor(Localizer::GetLocale());
    SendThrough(request);
}

void NewsBundleRequest::OnBackendResponse(HttpResponse& response) {
    mResponseCode = response.mResponseCode;
    mSucceeded = !response.IsError();
    try {
        // Strict: no comments, no trailing bytes; a parse, type or range error fails the answer.
        const nlohmann::json root = nlohmann::json::parse(response.mBody);
        const nlohmann::json& data = root.at("data");
        mNewsBundle.ParseJson(&data, false, std::string(), true);
    } catch (const nlohmann::json::exception&) {
        ZOutputFunc("Encounter an error trying to parse json for News Bundle!");
        FinishRequest(false, response);
        return;
    }
    // Outside the try, so a JSON exception thrown by the completion is not taken for a bad answer
    // and the completion is not run twice.
    FinishRequest(true, response);
}

void NewsBundleRequest::OnBackendError(HttpResponse& response) {
    mSucceeded = false;
    mResponseCode = response.mResponseCode;
    FinishRequest(false, response);
}
