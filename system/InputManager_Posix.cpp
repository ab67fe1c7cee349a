// The SDL half of the raw input: the key map, the controller-mapping database, the four
// controller slots with hot-plugging, and the per-frame controller poll. SDL's joystick and
// game-controller state events are switched off: state is polled once per frame instead, and only
// the device added / removed events reach the event pump.
#include "system/InputManager.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include <SDL.h>

#include "system/GamePaths.h"
#include "system/ShellSystemHooks.h"
#include "system/ZOutput.h"

// One controller slot. The SDL handles are owned from OpenController until CloseController, and
// `inUse` says whether they are valid.
struct InputManager::Gamepad {
    // Null for a plain joystick (no game-controller mapping).
    SDL_GameController* controller = nullptr;
    // For a game controller this is borrowed from `controller` and goes away with it; only a plain
    // joystick is closed through this handle.
    SDL_Joystick* joystick = nullptr;
    // Kept after removal so that the same device gets its old slot back.
    int instanceId = -1;
    // While false, both handles are null, but `instanceId` and the trigger values still hold what
    // the last device left.
    bool inUse = false;
    // Cleared on close, so GetGamepadName fails for a freed slot, and also for a device that
    // reports no name.
    std::string name;
    // Last raw trigger values; -1 until first read.
    int lastLeftTrigger = -1;
    int lastRightTrigger = -1;
};

namespace {

// The leading slash is there because the name is appended directly to a directory path.
constexpr const char* kMappingFileName = "/gamecontrollerdb.txt";
// Compared with the raw trigger value, which runs from 0 to 32767: 16383 counts as input, 16382
// does not yet.
constexpr float kTriggerAnyInputRaw = 16382.0f;

// Raw stick value to -1..1, up positive when `negate`.
float StickValue(int raw, bool negate) {
    // The raw range is uneven, -32768 to 32767, so each side has its own divisor and both ends
    // land exactly on -1 and 1.
    const float value =
        raw > 0 ? static_cast<float>(raw) / 32767.0f : static_cast<float>(raw) / 32768.0f;
    // SDL's vertical axes grow downwards: a stick pushed fully up reads -32768 and becomes 1 when
    // negated.
    return negate ? -value : value;
}

// True means that the file could be opened, not that any mapping in it was accepted.
bool AddMappingFile(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    // The 1 makes SDL close the stream itself, so it must not be closed again here.
    SDL_GameControllerAddMappingsFromRW(file, 1);
    return true;
}

// Each line of the hint is one mapping; SDL takes one per call.
void AddHintMappings() {
    const char* hint = SDL_GetHint(SDL_HINT_GAMECONTROLLERCONFIG);
    if (hint == nullptr || hint[0] == '\0') {
        return;
    }
    const std::string text = hint;
    size_t begin = 0;
    // The last line has no line feed, so `end` becomes the size and `begin` ends one past it. For
    // "a\nb" (size 3) the lines start at 0 and 2, then `begin` is 4 and the loop stops. A trailing
    // line feed only yields an empty line, which is skipped.
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(begin, end - begin);
        if (!line.empty()) {
            SDL_GameControllerAddMapping(line.c_str());
        }
        begin = end + 1;
    }
}

// The hint's text while SDL's start is kept from seeing it; none when the hint was not set.
std::optional<std::string> sHeldMappingHint;
// Separate from the text above because an empty optional is also a valid held state: the hint was
// not set when it was held back.
bool sMappingHintHeld = false;

}  // namespace

// Call this before SDL's start and RestoreMappingHint after it. The restore must also come before
// an InputManager is constructed, because AddHintMappings reads the hint again and would find it
// empty.
void InputManager::HoldBackMappingHint() {
    const char* hint = SDL_GetHint(SDL_HINT_GAMECONTROLLERCONFIG);
    // The text is copied before the override below, since the pointer belongs to SDL and need not
    // outlive the change.
    sHeldMappingHint = hint != nullptr ? std::optional<std::string>(hint) : std::nullopt;
    sMappingHintHeld = true;
    // Only override priority wins over a value from the environment; a weaker one would leave that
    // value visible.
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLERCONFIG, "", SDL_HINT_OVERRIDE);
}

void InputManager::RestoreMappingHint() {
    // Without a preceding hold nothing may be reset, or a hint set by the program would be lost.
    if (!sMappingHintHeld) {
        return;
    }
    sMappingHintHeld = false;
    // Back to the environment's value; a hint the program had set itself is set again.
    SDL_ResetHint(SDL_HINT_GAMECONTROLLERCONFIG);
    // If the environment supplied the held text, the reset has already brought it back and the two
    // are equal. A missing or different value means the text had been set by the program, and it
    // has to be put back by hand.
    const char* now = SDL_GetHint(SDL_HINT_GAMECONTROLLERCONFIG);
    if (sHeldMappingHint && (now == nullptr || *sHeldMappingHint != now)) {
        SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLERCONFIG, sHeldMappingHint->c_str(),
                                SDL_HINT_OVERRIDE);
    }
    sHeldMappingHint.reset();
}

InputManager::InputManager()
    : InputManager(MappingDirs{GamePaths::GetBaseDirPath(), GamePaths::GetUserDirPath()}) {}

// SDL's joystick and game-controller subsystems must be running already, because devices are
// counted and opened right here.
InputManager::InputManager(const MappingDirs& dirs) {
    PlatformInit(dirs);
}

// Has to run before SDL is shut down, since the open handles are closed through SDL.
InputManager::~InputManager() {
    PlatformShutdown();
}

void InputManager::PlatformInit(const MappingDirs& dirs) {
    InitializeSDLControllerStack(dirs);
    InitPlatformKeyMap();
}

// Closes the devices but keeps the slot objects and their instance ids.
// PlatformUpdateGamepadStates relies on this when it closes and reopens everything.
void InputManager::PlatformShutdown() {
    for (int slot = 0; slot < kNumGamepads; ++slot) {
        CloseController(slot);
    }
}

void InputManager::InitializeSDLControllerStack(const MappingDirs& dirs) {
    // The slots must exist before the first OpenController, which dereferences each of them
    // without a null check.
    for (std::unique_ptr<Gamepad>& pad : mGamepads) {
        pad = std::make_unique<Gamepad>();
    }
    // Later mappings replace earlier ones for the same device: user file over hint over install.
    if (AddMappingFile(dirs.installDir + kMappingFileName)) {
        AddHintMappings();
    }
    // Tried whether or not the install file was found; a missing user file is not an error.
    AddMappingFile(dirs.userDir + kMappingFileName);

    // The mappings have to be loaded by now: OpenController asks SDL_IsGameController, which
    // answers from them.
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        ZOutputFunc("Initializing input %d", count);
        OpenController(index);
    }

    SDL_JoystickEventState(SDL_IGNORE);
    SDL_GameControllerEventState(SDL_IGNORE);
    // The two calls above switch off the device events along with the state events, so these four
    // must come after them. In the other order hot-plugging would go unnoticed.
    SDL_EventState(SDL_CONTROLLERDEVICEADDED, SDL_ENABLE);
    SDL_EventState(SDL_CONTROLLERDEVICEREMOVED, SDL_ENABLE);
    SDL_EventState(SDL_JOYDEVICEADDED, SDL_ENABLE);
    SDL_EventState(SDL_JOYDEVICEREMOVED, SDL_ENABLE);
}

// Takes a position in SDL's current device list, as the added event carries it, whereas
// OnControllerRemoved takes an instance id. The two numbers are not interchangeable.
void InputManager::OnControllerAdded(int deviceIndex) {
    OpenController(deviceIndex);
}

// The device is opened before a slot is looked for, because its instance id is read from the open
// joystick. Every path that ends without a slot therefore has to close it again.
void InputManager::OpenController(int deviceIndex) {
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;
    const char* name = nullptr;
    if (SDL_IsGameController(deviceIndex)) {
        // A failed open leaves `joystick` null, which the common check further down reports.
        controller = SDL_GameControllerOpen(deviceIndex);
        if (controller != nullptr) {
            joystick = SDL_GameControllerGetJoystick(controller);
            name = SDL_GameControllerName(controller);
        }
    } else if (ShellSystemHooks::Get().AllowLegacyJoystick()) {
        joystick = SDL_JoystickOpen(deviceIndex);
        if (joystick != nullptr) {
            name = SDL_JoystickName(joystick);
        }
    } else {
        ZOutputFunc("SDL :: No game controller mapping for joystick %d \n", deviceIndex);
        return;
    }
    // Catches a failed open on either path. `controller` can be non-null here only if it opened
    // but gave no joystick.
    if (joystick == nullptr) {
        if (ShellSystemHooks::Get().AllowLegacyJoystick()) {
            ZOutputFunc("SDL :: Unable to open joystick %d \n", deviceIndex);
        } else {
            ZOutputFunc("SDL :: No game controller mapping for joystick %d \n", deviceIndex);
        }
        if (controller != nullptr) {
            SDL_GameControllerClose(controller);
        }
        return;
    }

    // Unlike the device index, the instance id stays the same while the device is connected, even
    // across closing and reopening it.
    const int instanceId = SDL_JoystickInstanceID(joystick);
    int chosen = -1;
    bool alreadyAttached = false;
    // Takes the first free slot unless a later free one last held this same device. With slots 0
    // and 1 free and holding ids 5 and 7, device 7 first picks slot 0 and then moves to slot 1.
    // The scan runs to the end in any case, so that a device already attached in a later slot is
    // found.
    for (int slot = 0; slot < kNumGamepads; ++slot) {
        const Gamepad& pad = *mGamepads[slot];
        if (pad.inUse) {
            alreadyAttached = alreadyAttached || pad.instanceId == instanceId;
            continue;
        }
        // Once the device's own slot is chosen, another free slot with the same old id no longer
        // displaces it.
        const bool chosenIsOwn = chosen >= 0 && mGamepads[chosen]->instanceId == instanceId;
        if (chosen < 0 || (pad.instanceId == instanceId && !chosenIsOwn)) {
            chosen = slot;
        }
    }
    // A device that is already attached is turned away here too, with the same message as when the
    // slots are full.
    if (alreadyAttached || chosen < 0) {
        if (name != nullptr) {
            ZOutputFunc("SDL :: No controller slots left %s \n", name);
        } else {
            ZOutputFunc("SDL :: No controller slots left %lx \n",
                        static_cast<unsigned long>(reinterpret_cast<uintptr_t>(joystick)));
        }
        // SDL counts opens per device; this one must not keep the device open a second time.
        if (controller != nullptr) {
            SDL_GameControllerClose(controller);
        } else {
            SDL_JoystickClose(joystick);
        }
        return;
    }

    Gamepad& pad = *mGamepads[chosen];
    pad.controller = controller;
    pad.joystick = joystick;
    // SDL may return null for the name, and a std::string cannot be built from null.
    pad.name = name != nullptr ? name : "";
    pad.instanceId = instanceId;
    pad.inUse = true;
    // Marks both triggers as not yet read, so that ReadGameController takes the first value only
    // as the resting position.
    pad.lastLeftTrigger = -1;
    pad.lastRightTrigger = -1;
    ZOutputFunc("SDL :: Attached controller %s \n", pad.name.c_str());
    ZOutputFunc("SDL :: Is GameController %d \n", controller != nullptr ? 1 : 0);
}

// A device that never got a slot gives index -1, which CloseController ignores.
void InputManager::OnControllerRemoved(int instanceId) {
    CloseController(GetControllerIndex(instanceId));
}

// The `inUse` test is needed because a freed slot keeps its old instance id and would otherwise
// still match.
int InputManager::GetControllerIndex(int instanceId) const {
    for (int slot = 0; slot < kNumGamepads; ++slot) {
        if (mGamepads[slot] && mGamepads[slot]->inUse &&
            mGamepads[slot]->instanceId == instanceId) {
            return slot;
        }
    }
    return -1;
}

// Harmless for an invalid or already free slot, so callers need not check first. The instance id
// is deliberately not reset, as OpenController looks for it.
void InputManager::CloseController(int slot) {
    if (slot < 0 || slot >= kNumGamepads || !mGamepads[slot] || !mGamepads[slot]->inUse) {
        return;
    }
    Gamepad& pad = *mGamepads[slot];
    // Closing the controller also releases the joystick it opened, so just one of the two is
    // closed.
    if (pad.controller != nullptr) {
        SDL_GameControllerClose(pad.controller);
    } else if (pad.joystick != nullptr) {
        SDL_JoystickClose(pad.joystick);
    }
    pad.controller = nullptr;
    pad.joystick = nullptr;
    pad.inUse = false;
    pad.name.clear();
}

// `name` is left untouched when the result is false.
bool InputManager::GetGamepadName(int slot, std::string& name) const {
    if (slot < 0 || slot >= kNumGamepads || mGamepads[slot]->name.empty()) {
        return false;
    }
    name = mGamepads[slot]->name;
    return true;
}

// Expects mPrevGamepad to hold the previous frame's values already, because an unmoved trigger is
// copied from there. Devices are reopened if needed, then SDL's state is refreshed, then each used
// slot is read and its stick directions are derived.
void InputManager::PlatformUpdateGamepadStates() {
    std::fill(std::begin(mConnected), std::end(mConnected), false);
    std::fill(std::begin(mAnyGamepadInput), std::end(mAnyGamepadInput), false);

    // While the overlay is open, attached pads still count as connected but report zero for every
    // input.
    const bool overlayOpen = ShellSystemHooks::Get().IsSysUIOpen();
    if (overlayOpen) {
        // Remembered across frames, so that the reopening below runs once, in the first frame
        // after the overlay has closed.
        mOverlayWasOpen = true;
    } else if (mOverlayWasOpen) {
        // Devices may have come and gone unseen while the overlay had the input.
        mOverlayWasOpen = false;
        // Everything is closed first, because OpenController refuses a device that is still
        // attached. The instance ids survive, so devices that stayed connected return to their old
        // slots.
        PlatformShutdown();
        const int count = SDL_NumJoysticks();
        ZOutputFunc("Overlay closed or focus returned reopening controllers %d", count);
        for (int index = 0; index < count; ++index) {
            OpenController(index);
        }
    }

    // With the state events switched off, the event pump no longer refreshes the devices; without
    // this call the getters below would return old values.
    SDL_JoystickUpdate();

    for (int slot = 0; slot < kNumGamepads; ++slot) {
        if (!mGamepads[slot]->inUse) {
            continue;
        }
        mConnected[slot] = true;
        // The readers write only the buttons that are down, so a released button returns to 0
        // through this clearing.
        std::fill(std::begin(mGamepad[slot]), std::end(mGamepad[slot]), 0.0f);
        if (overlayOpen) {
            continue;
        }
        if (mGamepads[slot]->controller != nullptr) {
            ReadGameController(slot);
        } else {
            ReadPlainJoystick(slot);
        }
        float* values = mGamepad[slot];
        // Splits each signed axis into two values that are never negative: X at -0.25 gives Left
        // 0.25 and Right 0. This must follow the readers, which fill the axes.
        values[kPadLeftStickLeft] = std::max(-values[kPadLeftStickX], 0.0f);
        values[kPadLeftStickRight] = std::max(values[kPadLeftStickX], 0.0f);
        values[kPadLeftStickDown] = std::max(-values[kPadLeftStickY], 0.0f);
        values[kPadLeftStickUp] = std::max(values[kPadLeftStickY], 0.0f);
        // The right stick in the same order: left, right, down, up.
        values[26] = std::max(-values[kPadRightStickX], 0.0f);
        values[27] = std::max(values[kPadRightStickX], 0.0f);
        values[28] = std::max(-values[kPadRightStickY], 0.0f);
        values[29] = std::max(values[kPadRightStickY], 0.0f);
    }
}

// Buttons and moving triggers set mAnyGamepadInput; the sticks do not, so a drifting stick does
// not count as input.
void InputManager::ReadGameController(int slot) {
    // The second number is the index into the slot's row of mGamepad, so it must stay below the
    // row's length.
    static const std::pair<SDL_GameControllerButton, int> kButtons[] = {
        {SDL_CONTROLLER_BUTTON_A, 12},
        {SDL_CONTROLLER_BUTTON_B, 13},
        {SDL_CONTROLLER_BUTTON_X, 14},
        {SDL_CONTROLLER_BUTTON_Y, 15},
        {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
        {SDL_CONTROLLER_BUTTON_GUIDE, kPadGuide},
        {SDL_CONTROLLER_BUTTON_START, kPadStart},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 6},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 7},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 8},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 9},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadRight},
    };
    Gamepad& pad = *mGamepads[slot];
    float* values = mGamepad[slot];
    for (const auto& button : kButtons) {
        if (SDL_GameControllerGetButton(pad.controller, button.first) != 0) {
            values[button.second] = 1.0f;
            mAnyGamepadInput[slot] = true;
        }
    }
    values[kPadLeftStickX] =
        StickValue(SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX), false);
    values[kPadLeftStickY] =
        StickValue(SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY), true);
    values[kPadRightStickX] =
        StickValue(SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_RIGHTX), false);
    values[kPadRightStickY] =
        StickValue(SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_RIGHTY), true);

    // A trigger that rests away from zero when the controller attaches reads 0 until it moves.
    const auto readTrigger = [&](SDL_GameControllerAxis axis, int id, int* last) {
        const int raw = SDL_GameControllerGetAxis(pad.controller, axis);
        // The first reading is only stored, and the value stays at the 0 set by the caller.
        if (*last == -1) {
            *last = raw;
            return;
        }
        // An unmoved trigger repeats last frame's value instead of being computed from `raw`.
        // Resting at 5000 from the start, it stays 0; moved to 20000, it gives about 0.61 and
        // keeps that while held. The any-input flag is set only in the frame of the move.
        if (raw == *last) {
            values[id] = mPrevGamepad[slot][id];
            return;
        }
        values[id] = static_cast<float>(raw) / 32767.0f;
        *last = raw;
        if (static_cast<float>(raw) > kTriggerAnyInputRaw) {
            mAnyGamepadInput[slot] = true;
        }
    };
    readTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kPadLeftTrigger, &pad.lastLeftTrigger);
    readTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kPadRightTrigger, &pad.lastRightTrigger);
}

// Without a mapping the layout is assumed: fixed ids for the first ten buttons, axes 0 and 1 as
// the left stick, 2 and 3 as the right one, and the first hat as the d-pad. No axis is read as a
// trigger.
void InputManager::ReadPlainJoystick(int slot) {
    // Joystick button 0 .. 9; buttons 10 onwards go to 30 onwards.
    static const int kButtonIds[] = {14, 12, 13, 15, 8, 9, 16, 17, 5, 4};
    constexpr int kFirstExtraId = 30;
    SDL_Joystick* joystick = mGamepads[slot]->joystick;
    float* values = mGamepad[slot];

    // Caps the count so that the last id stays inside the row: button 10 goes to 30, button 11 to
    // 31, and the highest one allowed to kNumGamepadInputs - 1.
    const int buttons =
        std::min(SDL_JoystickNumButtons(joystick), 10 + (kNumGamepadInputs - kFirstExtraId));
    for (int button = 0; button < buttons; ++button) {
        if (SDL_JoystickGetButton(joystick, button) == 0) {
            continue;
        }
        const int id = button < 10 ? kButtonIds[button] : kFirstExtraId + (button - 10);
        values[id] = 1.0f;
        mAnyGamepadInput[slot] = true;
    }

    const int axes = SDL_JoystickNumAxes(joystick);
    // A stick needs both of its axes; with three axes the third is ignored.
    if (axes > 1) {
        values[kPadLeftStickX] = StickValue(SDL_JoystickGetAxis(joystick, 0), false);
        values[kPadLeftStickY] = StickValue(SDL_JoystickGetAxis(joystick, 1), true);
    }
    if (axes > 3) {
        values[kPadRightStickX] = StickValue(SDL_JoystickGetAxis(joystick, 2), false);
        values[kPadRightStickY] = StickValue(SDL_JoystickGetAxis(joystick, 3), true);
    }

    if (SDL_JoystickNumHats(joystick) > 0) {
        const Uint8 hat = SDL_JoystickGetHat(joystick, 0);
        const auto press = [&](int id) {
            values[id] = 1.0f;
            mAnyGamepadInput[slot] = true;
        };
        // Separate tests rather than a switch, because a diagonal sets two bits: up and right
        // together press both ids.
        if ((hat & SDL_HAT_UP) != 0) {
            press(kPadUp);
        }
        if ((hat & SDL_HAT_DOWN) != 0) {
            press(kPadDown);
        }
        if ((hat & SDL_HAT_LEFT) != 0) {
            press(kPadLeft);
        }
        if ((hat & SDL_HAT_RIGHT) != 0) {
            press(kPadRight);
        }
    }
}

// 0 stands for a key without an entry, and the lookup adds nothing to the map.
int InputManager::TranslateKeyCode(int sdlKeycode) const {
    const auto it = mKeyMap.find(sdlKeycode);
    return it == mKeyMap.end() ? 0 : it->second;
}

// Left and right Shift, Ctrl and Alt share one code each, as do Return and keypad Enter, so they
// cannot be told apart after translation.
void InputManager::InitPlatformKeyMap() {
    // emplace keeps the first entry for a key, as the table is written.
    const std::pair<int, int> fixed[] = {
        {SDLK_CANCEL, 3},        {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},
        {SDLK_CLEAR, 12},        {SDLK_RETURN, 13},        {SDLK_KP_ENTER, 13},
        {SDLK_LSHIFT, 16},       {SDLK_RSHIFT, 16},        {SDLK_LCTRL, 17},
        {SDLK_RCTRL, 17},        {SDLK_LALT, 18},          {SDLK_RALT, 18},
        {SDLK_PAUSE, 19},        {SDLK_CAPSLOCK, 20},      {SDLK_ESCAPE, 27},
        {SDLK_SPACE, 32},        {SDLK_PAGEUP, 33},        {SDLK_PAGEDOWN, 34},
        {SDLK_END, 35},          {SDLK_HOME, 36},          {SDLK_LEFT, 37},
        {SDLK_UP, 38},           {SDLK_RIGHT, 39},         {SDLK_DOWN, 40},
        {SDLK_SELECT, 41},       {SDLK_EXECUTE, 43},       {SDLK_PRINTSCREEN, 44},
        {SDLK_INSERT, 45},       {SDLK_DELETE, 46},        {SDLK_HELP, 47},
        {SDLK_LGUI, 91},         {SDLK_RGUI, 92},          {SDLK_APPLICATION, 93},
        {SDLK_SLEEP, 95},        {SDLK_KP_0, 96},          {SDLK_KP_MULTIPLY, 106},
        {SDLK_KP_PLUS, 107},     {SDLK_KP_DIVIDE, 108},    {SDLK_KP_MINUS, 109},
        {SDLK_KP_PERIOD, 110},   {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
        {SDLK_SEMICOLON, 186},   {SDLK_PLUS, 187},         {SDLK_COMMA, 188},
        {SDLK_LESS, 189},        {SDLK_PERIOD, 190},       {SDLK_SLASH, 191},
        {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220},    {SDLK_RIGHTBRACKET, 221},
        {SDLK_QUOTE, 222},
    };
    for (const auto& entry : fixed) {
        mKeyMap.emplace(entry.first, entry.second);
    }
    // Keypad 1 to 9 become 97 to 105; keypad 0 is in the table above with 96.
    const int keypad[] = {SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4, SDLK_KP_5,
                          SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
    for (int i = 0; i < 9; ++i) {
        mKeyMap.emplace(keypad[i], 97 + i);
    }
    // Listed one by one because SDL's key codes jump between F12 and F13. The results run without
    // a gap from 112 to 135.
    const int functionKeys[] = {SDLK_F1,  SDLK_F2,  SDLK_F3,  SDLK_F4,  SDLK_F5,  SDLK_F6,
                                SDLK_F7,  SDLK_F8,  SDLK_F9,  SDLK_F10, SDLK_F11, SDLK_F12,
                                SDLK_F13, SDLK_F14, SDLK_F15, SDLK_F16, SDLK_F17, SDLK_F18,
                                SDLK_F19, SDLK_F20, SDLK_F21, SDLK_F22, SDLK_F23, SDLK_F24};
    for (int i = 0; i < 24; ++i) {
        mKeyMap.emplace(functionKeys[i], 112 + i);
    }
    for (int i = 0; i < 10; ++i) {
        mKeyMap.emplace(SDLK_0 + i, 48 + i);
    }
    // SDL names letter keys by their lower-case character, while the result is the upper-case
    // code: SDLK_c gives 67.
    for (int i = 0; i < 26; ++i) {
        mKeyMap.emplace(SDLK_a + i, 65 + i);
    }
}
