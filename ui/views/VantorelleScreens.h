#pragma once
// Fills the UI manager's view table with the screen handlers of this build and installs the game
// scene's answers to the manager's scene seam. Called once at start-up, before the scene adds
// its first screen. Main thread only.
// Rows come with their screens: AddView of a name without one (the option menus, the online
// screens, ...) creates nothing.

class VantorelleScreens final {
public:
    static void Register();
    // Empties the table and removes the scene answers again.
    static void Unregister();
};
