#pragma once
// One request for the overlay "Global": a staying banner, a countdown timer or both, shown or
// hidden. The UI manager queues them and hands one per UI frame to the overlay.

#include <cstdint>
#include <string>

struct UIOverlayRequest {
    static constexpr uint32_t kBanner = 1;
    static constexpr uint32_t kTimer = 2;
    static constexpr uint32_t kBannerAndTimer = 3;

    uint32_t kind = 0;
    // The banner's text key.
    std::string text;
    // Timer value; callers pass 60 x seconds.
    uint32_t value = 0;
    bool hide = false;
    // While what it shows is up, the frame loop draws only the overlay.
    bool drawGlobalOnly = false;

    bool HasBanner() const { return kind == kBanner || kind == kBannerAndTimer; }
    bool HasTimer() const { return kind == kTimer || kind == kBannerAndTimer; }
};
