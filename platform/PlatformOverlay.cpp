#include "platform/PlatformOverlay.h"

#include <utility>

#include <SDL.h>

namespace {

struct OverlayState {
    PlatformOverlayPage page;
    std::function<void(PlatformOverlayPage*)> refresh;
    std::function<void(bool)> report;
    bool closeKeyWasDown = false;
};

OverlayState& State() {
    static OverlayState state;
    return state;
}

}  // namespace

const PlatformOverlayPage& PlatformOverlay::Page() {
    OverlayState& s = State();
    if (s.page.kind != PlatformOverlayPage::Kind::kClosed && s.refresh) {
        s.page.rows.clear();
        s.refresh(&s.page);
    }
    return s.page;
}

bool PlatformOverlay::IsOpen() {
    return State().page.kind != PlatformOverlayPage::Kind::kClosed;
}

bool PlatformOverlay::Close() {
    OverlayState& s = State();
    if (!IsOpen()) {
        return false;
    }
    const std::function<void(bool)> report = std::move(s.report);
    s = OverlayState();
    if (report) {
        report(false);
    }
    return true;
}

bool PlatformOverlay::HandleKey(int key) {
    if (!IsOpen()) {
        return false;
    }
    if (key == kCloseKey) {
        Close();
    }
    return true;
}

void PlatformOverlay::PollKeyboard() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    const SDL_Scancode code = SDL_GetScancodeFromKey(kCloseKey);
    const bool down = keys != nullptr && code > 0 && code < count && keys[code] != 0;
    OverlayState& s = State();
    const bool pressed = down && !s.closeKeyWasDown;
    s.closeKeyWasDown = down;
    if (pressed) {
        HandleKey(kCloseKey);
        // The state was reset: the key stays down until it is let go.
        State().closeKeyWasDown = true;
    }
}

void PlatformOverlay::Open(PlatformOverlayPage page,
                           std::function<void(PlatformOverlayPage*)> refresh,
                           std::function<void(bool open)> report) {
    OverlayState& s = State();
    const bool wasOpen = IsOpen();
    // A page opened over another replaces it; the game hears of one opening only.
    s.page = std::move(page);
    s.page.closeHint = kCloseHint;
    s.refresh = std::move(refresh);
    s.report = std::move(report);
    if (!wasOpen && s.report) {
        s.report(true);
    }
}

void PlatformOverlay::Reset() {
    State() = OverlayState();
}
