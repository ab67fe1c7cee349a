#pragma once
// The two local players' controls: two keyboard layouts (one per keyboard), two pad maps (one per
// player), each 20 {device, code} entries plus two macro lists, and which keyboard and pad slot
// each player uses. From these it builds each player's ZInput for the frame, answers the menus'
// questions about the raw devices and performs the button configuration screen's remappings.
// Static members only; process-wide state from static initialisation to exit. Players are
// indexes 0 and 1; any other index gets the stated failure answer. Main thread only.
// The scene, UI and typing-mode answers come through ControllerSceneQueries.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "include_Z/Character/ZInput.h"
#include "system/InputManager.h"

class Controller final {
public:
    static constexpr int kNumPlayers = 2;
    static constexpr int kNumKeyboards = 2;
    static constexpr int kNumMacros = 2;

    // One binding, and how an input is named elsewhere.
    struct ks_struct {
        // 0 keyboard key; any other value a pad input.
        uint8_t device = 0;
        // An InputManager::KeyId or InputManager::GamepadInputId.
        int32_t code = 0;

        bool IsPad() const { return device != 0; }
        bool operator==(const ks_struct& other) const {
            return device == other.device && code == other.code;
        }
    };

    // A keyboard layout (every entry a key) or a pad map (every entry a pad input).
    struct map_struct {
        // The sampling order of the actions; the attacks differ from the storage order.
        enum ButtonEnum : int {
            Up = 0,
            Down = 1,
            Left = 2,
            Right = 3,
            StickUp = 4,
            StickDown = 5,
            StickLeft = 6,
            StickRight = 7,
            LightPunch = 8,
            MediumPunch = 9,
            HardPunch = 10,
            LightKick = 11,
            MediumKick = 12,
            HardKick = 13,
            Start = 14,
            Select = 15,
            Macro1 = 16,
            Macro2 = 17,
            RightStickUp = 18,
            RightStickDown = 19,
            NumButtons = 20,
        };

        // The entry of the named action (either name of the action); any other name, the empty
        // one included, gives the "Light Punch" entry.
        ks_struct& ButtonFor(const std::string& name);
        const ks_struct& ButtonFor(const std::string& name) const;
        // Any value outside 0-19 gives the "Light Punch" entry.
        ks_struct& ButtonFor(ButtonEnum action);
        const ks_struct& ButtonFor(ButtonEnum action) const;
        // "D-Pad Up" <-> "Analog Up" and likewise for the other directions; "NOTMAPPED" for any
        // other name.
        static const char* GetGamepadDirectionStringEquivalent(const std::string& name);
        // The action's full name ("Light Punch"); "" outside 0-19.
        static const char* ActionName(ButtonEnum action);
        // Storage slot of the action (punches and kicks interleave by strength).
        static int StorageSlot(ButtonEnum action);

        // In storage order.
        ks_struct entries[NumButtons];
        // List 0 for "Macro 1", list 1 for "Macro 2".
        std::vector<ZInput::Buttons> macros[kNumMacros];
    };

    // ---- Maps and assignment ----

    // Keyboard layout 0 or 1, pad map of player 0 or 1; null for other indexes.
    static map_struct* GetKeyboardLayout(int keyboard);
    static map_struct* GetPadMap(int player);
    // -1 for no device and for a player index other than 0 or 1.
    static int GetPadNum(int player);
    static int GetKeyNum(int player);
    // Player 1 from element 0, then player 2 from element 1: -1 removes the device; a value
    // below -1 or above the last slot (3) or keyboard (1) leaves the player unchanged.
    static void AssignPadToPlayer(const int (&slots)[kNumPlayers]);
    static void AssignKeyToPlayer(const int (&keyboards)[kNumPlayers]);
    // 0 when the slot is player 1's pad, else 1 when player 2's, else -1.
    static int GetPadAssignment(int slot);
    // Hooks for the screens; a player is always assigned.
    static void UnAssignPlayer(unsigned player);
    static bool ReAssignPlayer(unsigned player);
    static bool IsPlayerAssigned(unsigned player);
    // While on, the frame update gives player 2 a copy of player 1's input. Either way the
    // "Global" view is sent the "StayBanner1" banner message.
    static void SetRemoteMultiP2Mode(bool on);
    static bool IsRemoteMultiP2Mode();

    // ---- Fight input sampling ----

    // False (out untouched) for a bad player; false and a neutral input for a player without a
    // pad slot; otherwise samples both the fight and the menu input, keeps both as the
    // player's previous inputs and hands back the one the screen wants.
    static bool GetZInput(const InputManager* input, int player, ZInput& out);
    // Levels to edges against `previous`, and the multi-button states.
    static ZInput FixupZInputButtonStates(const ZInput& current, const ZInput& previous);
    // The player's last sampled fight (menu) input; answers as GetZInput does for bad players.
    static bool GetFightZInput(int player, ZInput& out);
    static bool GetMenuZInput(int player, ZInput& out);
    // For the player's next sample only.
    static void SetButtonConfigUseMenuMappingThisFrame(int player);
    static void SetCircleIsNotCancelThisFrame(int player);
    // The pad's right face button is the menus' back button.
    static bool IsCircleButtonCancel();

    // ---- Menu input queries (nothing here changes state) ----

    // InputManager::kPadNone when nothing was pressed or the player has no pad slot.
    static int GetFirstMappablePadButtonPressed(const InputManager* input, int player);
    static int GetFirstMappablePadButtonPressedDown(const InputManager* input, int player);
    // InputManager::kKeyNone when no key.
    static int GetFirstKeyButtonPressed(const InputManager* input);
    static int GetFirstKeyButtonPressedDown(const InputManager* input);
    static int GetFirstKeyboardButtonPressedDown(const InputManager* input);
    static bool AnyAcceptButtonPressed(const InputManager* input, int player);
    static bool AnyCancelButtonPressed(const InputManager* input, int player);
    static bool AnyAcceptKeyPressed(const InputManager* input, int player);
    static bool AnyCancelKeyPressed(const InputManager* input, int player);
    static bool StartPressed(const InputManager* input, int player);
    static bool GamePadUpPressed(const InputManager* input, int player);
    static bool GamePadDownPressed(const InputManager* input, int player);
    static bool GamePadLeftPressed(const InputManager* input, int player);
    static bool GamePadRightPressed(const InputManager* input, int player);
    static bool AnyMappableKeyButtonPressed(const InputManager* input, int player);
    static bool AnyMappableKeyButtonPressedDirection(const InputManager* input);
    static bool AnyMappablePadButtonPressed(const InputManager* input, int player);
    static bool AnyMappablePadButtonPressedDirection(const InputManager* input, int player);
    static bool AnyInput(const InputManager* input, int player);

    // ---- Mapping operations (own keyboard layout = the layout of the player's own index) ----

    // Store the value unchanged, without swapping. A key outside 0-224 or a pad input outside
    // 0-41 is refused (logged, nothing changes).
    static void SetButton(int player, const std::string& action, InputManager::KeyId key);
    static void SetButton(int player, const std::string& action,
                          InputManager::GamepadInputId input);
    // Moves `key` to the action, swapping with the action that held it; a key of the other
    // player's layout is refused. Returns the key now mapped to the action (the previous one
    // when refused), 0 for a player without a pad slot or a bad key.
    static int MapKey(int player, const std::string& action, InputManager::KeyId key);
    // The same with the key newly pressed this frame; sets *refused (never clears it) when the
    // other player's layout holds the key. Returns the pressed key, 0 when none or no keyboard.
    static int MapKey(const InputManager* input, int player, const std::string& action,
                      bool* refused);
    // Moves `input` to the action, swapping with the attack, Start, Select, macro and right-stick
    // actions holding it. Returns `input`, kPadInvalid for no pad slot or a bad input.
    static int MapButton(int player, const std::string& action, InputManager::GamepadInputId input);
    // The same with the pad input newly pressed this frame, keeping direction pairs together.
    // Returns it, kPadInvalid when none or no pad slot.
    static int MapButton(const InputManager* input, int player, const std::string& action);
    // Pad macro list `slot` (0 or 1) becomes `buttons`; the own keyboard layout's list gets them
    // appended.
    static void SetMacro(int player, int slot, const std::set<ZInput::Buttons>& buttons);
    static void ClearMacro(int player, int slot);
    static void ClearMacroKeyboard(int player, int slot);
    static bool SameMappedButtonPressed(const InputManager* input, int player,
                                        const std::string& action);
    // ZInput direction code of the key in the own keyboard layout; 10 when none.
    static int GetKeyboardMapping(int player, InputManager::KeyId key);
    // ZInput button index of the pad input in the pad map; 11 when none.
    static int GetPadMapping(int player, InputManager::GamepadInputId input);
    static bool IsDirection(int player, InputManager::GamepadInputId input);
    // Exchanges the key codes of every action but the macros between the two layouts.
    static void SwapKeyMappings();
};

// The state of one binding for a player: 3 held, 4 up.
int GetKeyOrButton(const InputManager* input, int player, Controller::ks_struct binding);
// The state of an action for a player: 3 held, 4 up; up for a player without a keyboard.
int GetButtonState(const InputManager* input, int player,
                   Controller::map_struct::ButtonEnum action);
