/*
 * Both methods read SDL's performance counter: divided by its frequency for seconds, cut to 32
 * bits for a seed.
 */
#include "ui/views/manager/LobbyNoServices.h"

#include <SDL.h>

double LobbyNoServices::ClockSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

uint32_t LobbyNoServices::GeneratorSeed() {
    return static_cast<uint32_t>(SDL_GetPerformanceCounter());
}
