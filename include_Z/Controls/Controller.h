#pragma once
// Per-player button maps and device assignment; builds each player's ZInput for the frame.

class InputManager;
class ZInput;

// TODO: minimal controller: every player gets a neutral fight input, and the button maps and
// device assignment are plain settable tables (player 1 on keyboard 0 and pad slot 0, player 2
// on keyboard 1 and pad slot 1) so the menu reader can work; the settings-and-controls subsystem
// replaces it with the real maps, macros, defaults and assignment screen.
class Controller final {
public:
    static constexpr int kNumPlayers = 2;
    // The first key id counted as "none pressed" and the gamepad id counted as "none pressed".
    static constexpr int kNoKey = 224;
    static constexpr int kNoPadInput = 41;

    // A player's button map: for each action a keyboard entry and a gamepad entry.
    struct map_struct {
        enum ButtonEnum : int {
            Up = 0,
            Down = 1,
            Left = 2,
            Right = 3,
            // 4-7: the analog stick directions.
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
            NumButtons = 16,
        };
        struct Entry {
            // 0 keyboard, 1 gamepad.
            int device = 0;
            // An InputManager key id or gamepad input id; -1 for none.
            int code = -1;
        };
        Entry keyboard[NumButtons];
        Entry gamepad[NumButtons];
    };

    // Player 0 or 1's fight input for this frame; a player without a device gets a neutral one.
    static bool GetZInput(InputManager* input, int player, ZInput& out);
    static bool IsPlayerAssigned(int player);
    static bool ReAssignPlayer(int player);
    static bool IsRemoteMultiP2Mode();

    // Map 0 or 1: player p's gamepad entries come from map p, the keyboard entries from the map
    // of the player's keyboard. Null for other numbers.
    static map_struct* GetMap(int index);
    // The keyboard assigned to the player (-1 for none).
    static int GetKeyNum(int player);
    static void SetKeyNum(int player, int keyboard);
    // The controller slot assigned to the player (-1 for none).
    static int GetPadNum(int player);
    static void SetPadNum(int player, int slot);
    // The lowest key id newly pressed in this frame; kNoKey when none.
    static int GetFirstKeyButtonPressed(const InputManager* input);
    // The first gamepad input newly pressed on the player's controller, in the order 8-17, 0-5,
    // 29, 28, 22-25, 30-39; kNoPadInput when none or without a controller.
    static int GetFirstMappablePadButtonPressed(const InputManager* input, int player);
};
