#pragma once
// Per-player button maps and device assignment; builds each player's ZInput for the frame.

class InputManager;
class ZInput;

// TODO: minimal controller: every player gets a neutral input; the settings-and-controls
// subsystem replaces it with the keyboard and gamepad button maps.
class Controller final {
public:
    // Player 0 or 1's fight input for this frame; a player without a device gets a neutral one.
    static bool GetZInput(InputManager* input, int player, ZInput& out);
    static bool IsPlayerAssigned(int player);
    static bool ReAssignPlayer(int player);
    static bool IsRemoteMultiP2Mode();
};
