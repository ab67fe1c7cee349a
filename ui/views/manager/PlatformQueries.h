#pragma once
// What the screens ask of the platform through the game: the application id, an achievement
// earned, the platform's in-game overlay (the page shown, closing it, opening the achievements
// page or a user's profile), whether the local user is signed in, and other users' names and
// avatar pictures. This base answers as a game without a platform (id 0, nothing shown, opened,
// signed in or fetched); None() is that game. Main thread only.

#include <cstdint>

struct PlatformOverlayPage;
struct PlatformPicture;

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
    // Asks the platform for user `user`'s name (and, unless `nameOnly`, their avatar): true while
    // it is still on its way (the platform reports its arrival), false once it is known, and
    // without a platform or a scene.
    virtual bool UserInfoPending(uint64_t user, bool nameOnly);
    // The handle of user `user`'s medium avatar picture: -1 while it is still being fetched, 0
    // for none, and without a platform or a scene.
    virtual int UserAvatarImage(uint64_t user);
    // Picture `image`'s size and pixels in `out`; false (out left as it was) for an unknown or
    // empty picture, one above PlatformPicture::kMaxSide a side, and without a platform or a
    // scene.
    virtual bool AvatarPixels(int image, PlatformPicture* out) const;
    // The local user is signed in to the platform; false without a platform or a scene.
    virtual bool SignedIn() const;
    // Opens the overlay's profile page of user `user`; false when there is no platform to open
    // it, or no scene.
    virtual bool OpenUserProfile(uint64_t user);

    // The answers of a game without a scene.
    static PlatformQueries& None();

protected:
    ~PlatformQueries() = default;
};
