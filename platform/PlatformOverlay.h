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
#include <utility>
#include <vector>

// One text of the page: a localisation key with the values of its "{1}", "{2}"... (the game's
// screen looks the key up in the player's language), or a name shown as it is (literal).
struct PlatformOverlayText {
    std::string key;
    std::vector<std::string> args;
    bool literal = false;

    static PlatformOverlayText Key(std::string key, std::vector<std::string> args = {}) {
        return {std::move(key), std::move(args), false};
    }
    static PlatformOverlayText Literal(std::string text) { return {std::move(text), {}, true}; }
    bool operator==(const PlatformOverlayText& other) const {
        return key == other.key && args == other.args && literal == other.literal;
    }
};

struct PlatformOverlayPage {
    enum class Kind {
        kClosed,
        kAchievements,
        kProfile,
        kInvite,
        kNoService,
    };
    struct Row {
        PlatformOverlayText text;
        // Unlocked, online, or otherwise shown lit.
        bool lit = false;
        // Progress towards `goal` (shown as "progress/goal") when goal > 0.
        int32_t progress = 0;
        int32_t goal = 0;
    };

    Kind kind = Kind::kClosed;
    PlatformOverlayText title;
    std::vector<Row> rows;
    // Shown under the rows: names the key that closes the page.
    PlatformOverlayText closeHint;
};

class PlatformOverlay final {
public:
    // The key that closes the overlay: Escape (SDL keycode).
    static constexpr int kCloseKey = 27;
    // The page's localisation keys; the achievements' own names are shown as the schema has them.
    static constexpr const char* kCloseHint = "OVERLAY_CLOSE";
    static constexpr const char* kAchievements = "OVERLAY_ACHIEVEMENTS";
    static constexpr const char* kAchievementsCount = "OVERLAY_ACHIEVEMENTS {1} {2}";
    static constexpr const char* kMoreLocked = "OVERLAY_MORE_LOCKED {1}";
    static constexpr const char* kUnlocked = "OVERLAY_UNLOCKED";
    static constexpr const char* kLocked = "OVERLAY_LOCKED";
    static constexpr const char* kLockedProgress = "OVERLAY_LOCKED {1} {2}";
    static constexpr const char* kProfile = "OVERLAY_PROFILE";
    static constexpr const char* kOnline = "OVERLAY_ONLINE";
    static constexpr const char* kOffline = "OVERLAY_OFFLINE";
    static constexpr const char* kPlayerId = "OVERLAY_PLAYER_ID {1}";
    static constexpr const char* kPlayedWithYou = "OVERLAY_PLAYED_WITH_YOU";
    static constexpr const char* kInvite = "OVERLAY_INVITE";
    static constexpr const char* kNoPlayersMet = "OVERLAY_NO_PLAYERS_MET";
    static constexpr const char* kPlayer = "OVERLAY_PLAYER {1}";
    static constexpr const char* kNoService = "OVERLAY_NO_SERVICE";
    static constexpr const char* kNoServiceYet = "OVERLAY_NO_SERVICE_YET";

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
