#pragma once
// The records the platform reports through callbacks and call results, each with its id.

#include "platform/SteamTypes.h"

// The platform overlay opened (active != 0) or closed.
struct GameOverlayActivated_t {
    static constexpr int kCallbackId = 331;
    uint8 active = 0;
};
