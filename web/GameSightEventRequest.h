#pragma once
// Posts one analytics event (a JSON object) to <service>/v1/gamesight/event and forgets it: no
// callback ever runs and the answer is not read. The event JSON is referenced, not copied, until
// Send has built the request. Main thread only.

#include <nlohmann/json_fwd.hpp>

#include "web/NetworkRequest.h"

class GameSightEventRequest final : public NetworkRequest {
public:
    static constexpr const char* kPath = "/gamesight/event";

    explicit GameSightEventRequest(const nlohmann::json& event) : mEvent(event) {}
    void Send(Callback callback) override;

private:
    const nlohmann::json& mEvent;
};
