#pragma once
// The game's screens: one row per view name (kScreens in ui/views/VantorelleScreens.cpp), which
// Register writes into the UI manager's view table. Also installs the HUD's answers to the
// scene's HUD seam. Called once at start-up, before the scene adds its first screen. Main thread
// only. AddView of a name with no row creates nothing and is logged.

class VantorelleScreens final {
public:
    static void Register();
    // Empties the game's table and removes the HUD's answers again.
    static void Unregister();
};
