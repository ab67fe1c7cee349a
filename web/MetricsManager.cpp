/*
 * Gathers the hashed user id, the OS text and the desktop size, and sends them as one JSON event.
 * LogGameSightEvent checks the opt-out before it gathers anything; the getters report failure as
 * empty text, and one empty value stops the event. Nothing is kept between calls, so a second
 * LogGameStart sends a second event.
 */
#include "web/MetricsManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "platform/steam_api.h"
#include "system/DJB2Hash.h"
#include "system/SystemUtil.h"
#include "web/GameSightEventRequest.h"

MetricsManager gMetricsManager;

std::string MetricsManager::HashUserId(unsigned long long platformId) {
    // The hash runs over the decimal digits, not the number's bytes, so changing this format would
    // change the hashes. An unsigned 64-bit value has at most 20 digits, so both buffers have
    // room.
    char id[32];
    std::snprintf(id, sizeof id, "%llu", platformId);
    char hashed[32];
    std::snprintf(hashed, sizeof hashed, "%llu", static_cast<unsigned long long>(DJB2HashLong(id)));
    return hashed;
}

std::string MetricsManager::GetHashedUserId() const {
    ISteamUser* user = SteamUser();
    if (user == nullptr) {
        return "";
    }
    return HashUserId(static_cast<unsigned long long>(user->GetSteamID().ConvertToUint64()));
}

std::string MetricsManager::GetDesktopResolution() const {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return "";
    }
    return std::to_string(mode.w) + "x" + std::to_string(mode.h);
}

bool MetricsManager::AnalyticsEnabled() {
    const char* value = std::getenv("VANTORELLE_ANALYTICS");
    if (value == nullptr) {
        return true;
    }
    // The match is exact: "OFF" or an empty value leaves analytics on.
    for (const char* off : {"off", "0", "false", "no"}) {
        if (std::strcmp(value, off) == 0) {
            return false;
        }
    }
    return true;
}

nlohmann::json MetricsManager::BuildEvent(const std::string& eventType, const std::string& userId,
                                          const std::string& os, const std::string& resolution) {
    nlohmann::json event = nlohmann::json::object();
    event["type"] = eventType;
    event["user_id"] = userId;
    // nlohmann turns a list of pairs that start with a string into an object, here {"os": ...,
    // "resolution": ...}.
    event["identifiers"] = {{"os", os}, {"resolution", resolution}};
    return event;
}

void MetricsManager::LogGameSightEvent(const std::string& eventType) {
    if (!AnalyticsEnabled()) {
        return;
    }
    const std::string userId = GetHashedUserId();
    const std::string os = SystemUtil::GetOSNameAndVersion();
    const std::string resolution = GetDesktopResolution();
    if (userId.empty() || os.empty() || resolution.empty()) {
        std::printf("Failed to send %s GameSight event - invalid parameters detected.\n",
                    eventType.c_str());
        return;
    }
    const nlohmann::json event = BuildEvent(eventType, userId, os, resolution);
    GameSightEventRequest request(event);
    request.Send(nullptr);
}

void MetricsManager::LogGameStart() {
    LogGameSightEvent("game_launch");
}
