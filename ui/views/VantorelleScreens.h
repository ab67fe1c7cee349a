#pragma once
// Fills the UI manager's view table with the screen handlers of this build and installs the game
// scene's answers to the manager's scene seam. Called once at start-up, before the scene adds
// its first screen. Main thread only.
// TODO: the rows whose screens do not exist yet ("Startup", the option menus, the HUD, the online
// screens, ...) come with those screens; AddView of such a name creates nothing.

class VantorelleScreens final {
public:
    static void Register();
    // Empties the table and removes the scene answers again.
    static void Unregister();
};
