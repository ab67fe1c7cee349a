/*
 * Hands out the installed hooks, or a shared fallback that does nothing.
 */
#include "system/Network/NetworkManagerHooks.h"

NetworkManagerHooks& NetworkManagerHooks::Get() {
    static NetworkManagerHooks fallback;
    return Seam<NetworkManagerHooks>::Get(fallback);
}
