#pragma once
// Per-fight overrides of the usual match rules, set by a fight description file or a challenge
// and held by the scene for the current fight (null when the fight has none). The fight step,
// match loading and the stage read it. -1 (or -1.0) in a value means "not given". Plain data,
// main thread only.

#include <array>
#include <string>

class SpecialMatchConditions final {
public:
    static constexpr int kSides = 2;
    static constexpr int kFightersPerSide = 3;

    // The clamps a fight description applies to the values it sets.
    static int ClampComputerDifficulty(int value);
    static int ClampForceReplace(int value);
    static int ClampStartInCorner(int value);

    // Round length in seconds.
    float mMatchLength = -1.0f;
    // Starting meter of side 0 and side 1.
    std::array<float, kSides> mStartingSuper{{-1.0f, -1.0f}};
    // Starting health value and fraction, side-major: index side * 3 + fighter.
    std::array<float, kSides * kFightersPerSide> mStartingHealthByVal{
        {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f}};
    std::array<float, kSides * kFightersPerSide> mStartingHealthByPercent{
        {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f}};
    // Rounds to win.
    int mNumRounds = -1;
    // Computer opponent's difficulty, -1 or 0..5.
    int mAIDifficulty = -1;
    // Replacement seed of the stage's texture rules, -1 or 0..1000.
    int mForceReplace = -1;
    // The stage keeps the music already playing.
    bool mContinueMusic = false;
    // Replacement number every FORCEREPLACE line of the stage takes, -1 or 0..1000.
    int mOverrideForceReplace = -1;
    // -1 near the left wall, 1 near the right wall, 0 the usual start.
    int mStartInCorner = 0;
    // Music start and loop names that replace the stage's when mMusicOverride is set.
    std::array<std::string, 2> mMusic;
    bool mMusicOverride = false;
};
