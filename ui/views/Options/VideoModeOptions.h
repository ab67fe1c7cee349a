#pragma once
// The video options menu's run-time choices: the windowed and fullscreen resolution lists built
// from the display's modes, the current choices seeded from the mode in use and the video
// settings container, and the write of the chosen values into that container when the player
// applies them. Pure functions over the menu's entries, main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/views/Options/VideoResInfo.h"

class OptionsContainer;
struct PlayerMenuData;

class VideoModeOptions final {
public:
    struct DisplayMode {
        int32_t refresh = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    struct CurrentMode {
        int32_t modeIndex = -1;
        // 0 windowed, 1 fullscreen, 2 fullscreen window.
        int32_t screenMode = 0;
        float width = 0.0f;
        float height = 0.0f;
    };
    // What the apply action hands to the video-mode applier.
    struct Applied {
        int32_t modeIndex = -1;
        int32_t windowedWidth = -1;
        int32_t windowedHeight = -1;
    };

    // Appends to both lists (each mode once, windowed sizes only where the 16:9 height is whole)
    // and sorts them.
    static void BuildLists(const std::vector<DisplayMode>& modes,
                           std::vector<VideoResInfo>* windowed,
                           std::vector<VideoResInfo>* fullscreen);
    // Appends the lists' texts to the resolution entries of every menu (the entries found in the
    // first menu).
    static void AddChoices(const std::vector<VideoResInfo>& windowed,
                           const std::vector<VideoResInfo>& fullscreen,
                           std::vector<PlayerMenuData>* menus);
    // Sets the current choices of the screen mode, both resolutions and the background option.
    static void SeedChoices(const std::vector<VideoResInfo>& windowed,
                            const std::vector<VideoResInfo>& fullscreen, const CurrentMode& current,
                            const OptionsContainer& videoSettings,
                            std::vector<PlayerMenuData>* menus);
    // Stores the menu's values in *videoSettings and returns what to apply.
    static Applied Store(const PlayerMenuData& menu, const std::vector<VideoResInfo>& windowed,
                         const std::vector<VideoResInfo>& fullscreen,
                         OptionsContainer* videoSettings);
};

// Stores `value` under `key` in a container that holds at least one entry: "OPT_INT" keys as
// base-10 integers (0 for text that is no number), other "OPT_STR" keys as text; anything else is
// dropped.
void set_videooption(OptionsContainer* videoSettings, const std::string& key,
                     const std::string& value);
