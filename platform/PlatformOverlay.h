#pragma once
// The platform's in-game overlay: a small page (achievements, a player's profile, the invite
// list, or a note that the service cannot be reached) that the platform layer lays out over the
// game's frame while it is open. The friends interface opens it; the game draws the page it hands
// out (title, rows, the close hint) on top of everything and passes the close key on. Opening
// and closing each report GameOverlayActivated_t through SteamAPI_RunCallbacks, so the game
// stops reading its pads meanwhile, as with any system overlay. Process-wide; main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PlatformOverlayPage {
    enum class Kind {
        kClosed,
        kAchievements,
        kProfile,
        kInvite,
        kNoService,
    };
    struct Row {
        std::string text;
        // Unlocked, online, or otherwise shown lit.
        bool lit = false;
        // Progress towards `goal` (shown as "progress/goal") when goal > 0.
        int32_t progress = 0;
        int32_t goal = 0;
    };

    Kind kind = Kind::kClosed;
    std::string title;
    std::vector<Row> rows;
    // Shown under the rows: names the key that closes the page.
    std::string closeHint;
};

class PlatformOverlay final {
public:
    // The key that closes the overlay: Escape (SDL keycode).
    static constexpr int kCloseKey = 27;
    static constexpr const char* kCloseHint = "Esc: close";

    // The page shown now; kind kClosed while the overlay is closed. A page that reads live data
    // (the achievements) is refreshed from it on each call.
    static const PlatformOverlayPage& Page();
    static bool IsOpen();
    // Closes the page; false when none was open.
    static bool Close();
    // Key `key` pressed while the overlay may be open: the close key closes it. True when the
    // overlay took the key (it takes every key while open).
    static bool HandleKey(int key);
    // Reads the keyboard as SDL last saw it and closes the page when the close key went down
    // since the last call (SteamAPI_RunCallbacks calls it each frame).
    static void PollKeyboard();

    // For the platform layer: shows `page` (its close hint set here) and, while it is shown,
    // rebuilds it with `refresh` on each read (null: a fixed page); `report` tells the game that
    // the overlay opened (true) or closed (false).
    static void Open(PlatformOverlayPage page, std::function<void(PlatformOverlayPage*)> refresh,
                     std::function<void(bool open)> report);
    // Closes without a report (the layer shuts down).
    static void Reset();
};
