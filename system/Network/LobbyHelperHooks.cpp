/*
 * Gives callers the installed hooks, or one shared default object whose clock readings come
 * straight from SDL's performance counter.
 */
#include "system/Network/LobbyHelperHooks.h"

#include <SDL.h>

LobbyHelperHooks& LobbyHelperHooks::Get() {
    static LobbyHelperHooks fallback;
    return Seam<LobbyHelperHooks>::Get(fallback);
}

uint64_t LobbyHelperHooks::GetPerformanceCounter() {
    return SDL_GetPerformanceCounter();
}

uint64_t LobbyHelperHooks::GetPerformanceFrequency() {
    return SDL_GetPerformanceFrequency();
}
