#pragma once
// The pause record of a fight (the scene's Scene::PauseInfo): who paused, how long each player
// has held Start, and what the pause menu asked for. Offline only; the rollback session never
// pauses, so the record is not part of the fight's savestate. Main thread only.

#include <array>
#include <cstdint>
#include <string>

class VantorelleUI;

struct ScenePauseInfo {
    // Per-player pause-menu values; the first decides whether the sparring switch is handled.
    // The two texts (0xAARRGGBB colours) are shown over the paused fight on the player's side.
    struct PlayerRecord {
        int32_t menuValue = 0;
        std::string text;
        uint32_t colour = 0xff000000u;
        std::string secondText;
        uint32_t secondColour = 0xff000000u;
    };

    // Clears the pause, tells the HUD and closes the pause menu and its help screen.
    void SetUnpaused(VantorelleUI* ui);

    bool paused = false;
    // Player 0 or 1; -1 none.
    int32_t pausingPlayer = -1;
    // Frames each player's Start has been down; -1: must be released first.
    std::array<int32_t, 2> startHeldFrames{{-1, -1}};
    // The player chose to end the game: match control ends the match on its next call.
    bool endGameRequested = false;
    std::array<PlayerRecord, 2> playerRecords;
    bool menuOpened = false;
};
