#pragma once
// What the screens ask of the platform through the game: the application id, an achievement
// earned, and the platform's in-game overlay (the page shown, closing it, opening the
// achievements page). This base answers as a game without a platform (id 0, nothing shown or
// opened); None() is that game. Main thread only.

#include <cstdint>

struct PlatformOverlayPage;

class PlatformQueries {
public:
    PlatformQueries() = default;
    PlatformQueries(const PlatformQueries&) = delete;
    PlatformQueries& operator=(const PlatformQueries&) = delete;

    // The id the program gives the platform at start-up; 0 for a game without a scene.
    virtual uint32_t PlatformApplicationId() const;
    // Reports achievement `id` as earned (the achievements ignore a repeat). Without a scene:
    // nothing.
    virtual void UnlockAchievement(int id);
    // The platform's in-game overlay: the page it shows now (null while it is closed, or without
    // a scene), closing it, and opening its achievements page (false when there is no platform
    // to open it, or no scene).
    virtual const PlatformOverlayPage* PlatformOverlayShown() const;
    virtual void ClosePlatformOverlay();
    virtual bool OpenAchievementsOverlay();

    // The answers of a game without a scene.
    static PlatformQueries& None();

protected:
    ~PlatformQueries() = default;
};
