#pragma once
// The analytics event the game sends: "game_launch" once at the end of start-up, with exactly
// these values: "type" (the event name), "user_id" (the DJB2 64-bit hash of the platform user id
// in decimal, so the id itself is not sent) and "identifiers" {"os": the operating-system text,
// "resolution": the desktop size as WIDTHxHEIGHT}. Nothing else is sent. VANTORELLE_ANALYTICS=off
// sends nothing. Without a platform user, OS text or desktop mode one line goes to standard
// output and nothing is sent. One global, gMetricsManager; main thread only.

#include <string>

#include <nlohmann/json_fwd.hpp>

class MetricsManager final {
public:
    // The hashed platform user id as decimal text, or "" without the platform user interface.
    std::string GetHashedUserId() const;
    // "WIDTHxHEIGHT" of display 0's desktop mode, or "" when SDL cannot tell.
    std::string GetDesktopResolution() const;
    void LogGameSightEvent(const std::string& eventType);
    void LogGameStart();

    // False when VANTORELLE_ANALYTICS is "off" (or "0", "false", "no").
    static bool AnalyticsEnabled();
    // The event body as sent; exposed for tests.
    static nlohmann::json BuildEvent(const std::string& eventType, const std::string& userId,
                                     const std::string& os, const std::string& resolution);
    static std::string HashUserId(unsigned long long platformId);
};

extern MetricsManager gMetricsManager;
