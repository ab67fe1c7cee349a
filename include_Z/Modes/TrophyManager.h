#pragma once
// Facade over the platform's achievements.

// TODO: minimal achievement manager: the modes subsystem adds the conditions and the back end.
class TrophyManager final {
public:
    // Sets up the platform's achievement back end when achievements are enabled.
    int Setup();
    int Shutdown() { return 0; }

    static TrophyManager* instance;
    static bool is_enabled;
};
