#pragma once
// SDL virtual joysticks for input tests: brings SDL's joystick and game-controller subsystems up
// for the object's lifetime and detaches every virtual device it made. Mappings added to SDL stay
// for the process, so every device gets its own product id and hence its own GUID.

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

class VirtualPads final {
public:
    // Button order of a game-controller device: A B X Y Back Guide Start LS RS LB RB, then the
    // d-pad up, down, left, right; axes left X/Y, right X/Y, left and right trigger.
    enum Button : int { A = 0, B, X, Y, Back, Guide, Start, LS, RS, LB, RB, Up, Down, Left, Right };

    VirtualPads() {
        // SDL drops joystick events while none of the process's windows has the input focus; GL
        // tests share one X display, where another test's window may hold it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0)
            << SDL_GetError();
    }
    ~VirtualPads() {
        for (SDL_Joystick* handle : mHandles) {
            SDL_JoystickClose(handle);
        }
        for (int index = SDL_NumJoysticks() - 1; index >= 0; --index) {
            if (SDL_JoystickIsVirtual(index)) {
                SDL_JoystickDetachVirtual(index);
            }
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    }
    VirtualPads(const VirtualPads&) = delete;
    VirtualPads& operator=(const VirtualPads&) = delete;

    // A virtual device; returns its device index. Game-controller devices get SDL's own mapping;
    // others have none.
    int Attach(SDL_JoystickType type, int axes, int buttons, int hats) {
        static uint16_t product = 0x100;
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.naxes = static_cast<Uint16>(axes);
        desc.nbuttons = static_cast<Uint16>(buttons);
        desc.nhats = static_cast<Uint16>(hats);
        desc.vendor_id = 0x7e57;
        desc.product_id = ++product;
        desc.name = "Test Pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        return index;
    }
    int AttachPad() { return Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0); }

    // The test's own handle to drive a device's virtual state.
    SDL_Joystick* Handle(int deviceIndex) {
        SDL_Joystick* handle = SDL_JoystickOpen(deviceIndex);
        EXPECT_NE(handle, nullptr) << SDL_GetError();
        mHandles.push_back(handle);
        return handle;
    }

    static std::string Guid(int deviceIndex) {
        char text[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), text, sizeof text);
        return text;
    }

private:
    std::vector<SDL_Joystick*> mHandles;
};
