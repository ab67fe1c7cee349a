#pragma once
// The attract mode's running order without its scene: shots "shot1".."shot18", each followed by
// the view "black" while the next one loads (not between the last two), the last shot after any
// cut, and the speed that hides a shot's load time inside its nominal length. Main thread only.

#include <cstdint>
#include <string>

class AttractShow final {
public:
    static constexpr int kShotCount = 18;
    static constexpr float kMaxSpeed = 1.5f;

    enum class Next {
        kEnd,       // the last shot is over: leave for the title screen
        kBlack,     // show "black", then load the next shot
        kLastShot,  // go straight to the last shot
    };

    static std::string ShotName(int shot) { return "shot" + std::to_string(shot); }

    // The speed for a shot of `frames` frames (at 60 a second) whose view took `loadMs` to load:
    // nominal length over what is left of it, held to 1.0..1.5; 1.0 for a shot without frames.
    static float PlaybackSpeed(double loadMs, uint32_t frames);

    int CurrentShot() const { return mCurrentShot; }
    // The current shot's animation ended.
    Next AfterShot();
    // "black" finished activating: the shot to load next.
    int AfterBlack() { return ++mCurrentShot; }
    // Input or an invite cut the show: true when the last shot is already up (end now), else
    // the last shot becomes current.
    bool Cut();

private:
    int mCurrentShot = 1;
};
