/*
 * Wraps the referenced event in a POST request and passes it to the live HttpManager; with no
 * manager alive, the event is silently dropped.
 */
#include "web/GameSightEventRequest.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "web/HttpUrlUtil.h"

void GameSightEventRequest::Send(Callback callback) {
    mCallback = std::move(callback);
    HttpManager* manager = HttpManager::Current();
    if (manager == nullptr) {
        return;
    }
    HttpRequest request;
    request.mMethod = HTTP_POST;
    request.mUrl = HttpUrlUtil::GetUrl() + kPath;
    request.mBodyJson = mEvent;
    manager->Send(request, nullptr, nullptr);
}
