/*
 * Feeds SDL events into GameState's flags and the input manager, then runs one frame per pass
 * until a shutdown is requested. Window events only raise two request flags; CheckSignals reads
 * the real window state after the queue is drained, so a burst of events costs one query of each
 * kind. RunGame puts Init before the loop and DeInit after it.
 */
#include "system/MainLoop.h"

#include <sched.h>

#include <SDL.h>

#include "platform/steam_api.h"
#include "system/GameState.h"
#include "system/GameStateVideo.h"
#include "system/InputManager.h"
#include "system/ZOutput.h"

namespace {

// The store application id handed to the crash reporter; the game has no store listing yet.
constexpr uint32_t kStoreAppId = 0;

// Raised by DispatchWindowEvent and cleared by CheckSignals. Until CheckSignals runs, the focus
// and minimise state in GameState is the old one.
bool requestRefreshFocus = false;
bool requestRefreshMinimize = false;

void DispatchWindowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            ZOutputFunc("Requesting close\n");
            GameState::ShutdownRequest = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // Asks for both, because the focus test also depends on the window being shown.
            requestRefreshMinimize = true;
            requestRefreshFocus = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            requestRefreshFocus = true;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            if (GameState::pInput != nullptr) {
                // Releases ids 0 to 2, all that MouseButtonId hands out, so no button stays held
                // once the pointer is outside. This happens whether or not a button was down, so
                // the input manager must accept a release without a press.
                for (int button = 0; button < 3; ++button) {
                    GameState::pInput->OnMouseButtonUp(button);
                }
            }
            break;
        default:
            break;
    }
}

// Maps SDL's button numbers to the input manager's ids; other buttons, such as the side ones, give
// -1 and ProcessEvent drops them.
int MouseButtonId(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_MIDDLE:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// Adds no quoting, so the arguments "-a" and "b c" become "-a b c", the same as three separate
// ones. Without arguments the text is empty.
std::string JoinCommandLine(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            text += ' ';
        }
        text += argv[i];
    }
    return text;
}

bool ProcessEvent(const SDL_Event* event) {
    // May be null, so each input case tests it; quit, window events and the fullscreen toggle work
    // without it.
    InputManager* input = GameState::pInput;
    switch (event->type) {
        case SDL_QUIT:
            ZOutputFunc("Quitting\n");
            GameState::ShutdownRequest = true;
            break;
        case SDL_WINDOWEVENT:
            DispatchWindowEvent(event->window);
            break;
        case SDL_KEYDOWN:
            // Either Alt key counts. This key press is kept from the input manager, though the
            // later release of Return still reaches it.
            if (event->key.keysym.sym == SDLK_RETURN && (event->key.keysym.mod & KMOD_ALT) != 0) {
                GameState::ToggleFullscreen();
            } else if (input != nullptr) {
                input->OnKeyDown(input->TranslateKeyCode(event->key.keysym.sym), false);
            }
            break;
        case SDL_KEYUP:
            if (input != nullptr) {
                input->OnKeyUp(input->TranslateKeyCode(event->key.keysym.sym), false);
            }
            break;
        case SDL_MOUSEMOTION:
            if (input != nullptr) {
                input->OnMouseMove(event->motion.x, event->motion.y);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = MouseButtonId(event->button.button);
            if (input != nullptr && button >= 0) {
                if (event->type == SDL_MOUSEBUTTONDOWN) {
                    input->OnMouseButtonDown(button);
                } else {
                    input->OnMouseButtonUp(button);
                }
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            if (input != nullptr) {
                input->OnMouseWheelMove(event->wheel.y);
            }
            break;
        case SDL_JOYDEVICEADDED:
        case SDL_CONTROLLERDEVICEADDED:
            if (input != nullptr) {
                // Joystick and controller device events share one layout, so jdevice serves both.
                // On adding, `which` is a device index; on removal it is an instance id, so the
                // two numbers are not interchangeable. SDL can send both kinds of event for one
                // pad.
                input->OnControllerAdded(event->jdevice.which);
            }
            break;
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMOVED:
            if (input != nullptr) {
                input->OnControllerRemoved(event->jdevice.which);
            }
            break;
        default:
            break;
    }
    return true;
}

void CheckWindowFlagsForFocus(SDL_Window* window) {
    const Uint32 flags = window != nullptr ? SDL_GetWindowFlags(window) : 0;
    const Uint32 wanted = SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_SHOWN;
    // Both bits must be set; a null window gives flags 0 and so counts as unfocused.
    GameState::bWindowHasFocus = (flags & wanted) == wanted;
}

void CheckWindowFlagsForMinimize(SDL_Window* window) {
    const Uint32 flags = window != nullptr ? SDL_GetWindowFlags(window) : 0;
    GameState::bWindowIsMinimized = (flags & SDL_WINDOW_MINIMIZED) != 0;
}

void CheckSignals() {
    if (requestRefreshFocus) {
        // This is the window whose GL context is current on the calling thread, or null when there
        // is none.
        CheckWindowFlagsForFocus(SDL_GL_GetCurrentWindow());
        requestRefreshFocus = false;
    }
    if (requestRefreshMinimize) {
        CheckWindowFlagsForMinimize(SDL_GL_GetCurrentWindow());
        requestRefreshMinimize = false;
    }
}

int RunMainLoop() {
    int frames = 0;
    // The flag is tested only between passes, so the frame in which a quit arrives still runs and
    // is counted.
    while (!GameState::ShutdownRequest) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            ProcessEvent(&event);
        }
        CheckSignals();
        GameState::FrameUpdate();
        ++frames;
        sched_yield();
    }
    return frames;
}

void RunGame(int argc, const char* const* argv) {
    SteamAPI_SetBreakpadAppID(kStoreAppId);
    SteamAPI_UseBreakpadCrashHandler("24044", "Dec 22 2021", "01:00:52", false, nullptr, nullptr);
    ZOutputFunc("***RETAIL***\n");
    // DeInit below also runs when Init fails or a shutdown was requested during start-up, so it
    // must cope with a partly started game.
    if (GameState::Init(JoinCommandLine(argc, argv)) && !GameState::ShutdownRequest) {
        const Uint32 start = SDL_GetTicks();
        const int frames = RunMainLoop();
        // Unsigned subtraction stays right if the millisecond counter wraps once. 600 frames in
        // 10000 ms give 10 seconds and 60 FPS.
        const float seconds = static_cast<float>(SDL_GetTicks() - start) / 1000.0f;
        ZOutputFunc("%.2f sec, %2f FPS\n", seconds, seconds > 0.0f ? frames / seconds : 0.0f);
    }
    GameState::DeInit();
}
