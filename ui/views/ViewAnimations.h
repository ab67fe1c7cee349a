#pragma once
// Small helpers the screen handlers share: playing a named animation of a view and keeping its
// instance id in a handle (-1 while none runs), and the menus' music switch. Main thread only.

#include <cstdint>

namespace Dodov {
class View;
}

namespace ViewAnimations {

constexpr uint32_t kActivated = 0xF0000000u;
constexpr uint32_t kDeactivated = 0xF0000001u;

// Plays `name` on `view` from frame `start` to `end` (0 for the animation's own ends); the
// instance id, or -1 without a view or such an animation.
int64_t Play(Dodov::View* view, const char* name, uint32_t start = 0, uint32_t end = 0);
// Stops the handle's animation when one runs and sets the handle to -1.
void Stop(Dodov::View* view, int64_t* handle);
// True when `id` is the handle's running animation.
inline bool Is(int64_t handle, uint32_t id) {
    return handle >= 0 && static_cast<uint32_t>(handle) == id;
}
// Loads the start and loop parts (game paths without extension); only music that was not
// already loaded is restarted, so a screen that comes back keeps the music playing. `trace`
// names the screen in the developer trace.
void SwitchMusic(const char* start, const char* loop, const char* trace);

}  // namespace ViewAnimations
