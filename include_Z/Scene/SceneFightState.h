#pragma once
// The scene's per-frame fight values as one plain record: round flow, timers, scores, the team
// order and the links to the fighters (as indices into the fight-object list, never addresses).
// The scene owns one (Scene::mFight) and is its only writer; other libraries read it through
// Scene::Fight(). It is trivially copyable so savestates and rollback copy it as values; the
// savestate's field list (FightBlockFields in SceneSaveStates.cpp) names each of its members.

#include <array>
#include <cstdint>
#include <type_traits>

#include "include_Z/Fighter/ZSpritePlainState.h"
#include "include_Z/Scene/SceneTypes.h"

struct SceneFightState {
    using Index = ZSpritePlainState::Index;
    static constexpr int kNumSlots = SceneTypes::kNumSlots;
    static constexpr Index kNone = ZSpritePlainState::kNone;

    // The victory spark chosen at round over and the action spark the HUD remembers.
    int32_t mVictorySparkEvent = 0;
    int32_t mRoundCallEvent = 0;
    // Set when a fight ends early.
    std::array<bool, 2> mFightEndFlags{};
    std::array<bool, 3> mAssistUsedInCombo{};
    // For each team position (0-2 side 1, 3-5 side 2; 0 and 3 the points) the character slot
    // standing there now.
    std::array<int32_t, kNumSlots> mPlayerOrder{{0, 1, 2, 3, 4, 5}};
    std::array<bool, kNumSlots> mWasDead{};
    // The live character object of each character slot, by index into the fight-object list.
    std::array<Index, kNumSlots> mCharacters{{kNone, kNone, kNone, kNone, kNone, kNone}};
    int32_t mCameraShake = 0;
    Index mSuperFlashOwner = kNone;
    Index mCameraControlSprite = kNone;
    float mMatchStateFrames = 0.0f;
    // The effect values that follow the match-state frames, zeroed together with them
    // (Scene::FightEffect_Enum names them).
    std::array<float, 16> mEffectValues{};
    std::array<int32_t, 2> mRoundsWon{};
    std::array<int32_t, 2> mGamesWon{};
    std::array<bool, 2> mPerfect{};
    std::array<bool, 2> mMatchWinner{};
    // The first keeps mMatchWinner through a restarted match.
    std::array<bool, 2> mMatchWinnerFlags{};
    int32_t mRoundNumber = 0;
    // 7 is the running fight.
    int32_t mMatchState = 0;
    int32_t mForcedRoundResult = 0;
    int32_t mRoundTimer = 0;
    int32_t mFightFrameNumber = 0;
    std::array<int32_t, 2> mPendingPointArtFrame{{-1, -1}};
    int32_t mRoundResult = 0;
    int32_t mNextRoundEndValue = 0;
    bool mMusicStarted = false;
    bool mSeedAdvancePending = false;
    int32_t mFrameSkipCounter = 0;
    int32_t mFrameSkipIndex = 0;
    bool mTimerHeld = false;
    int32_t mTimerTicksRun = 0;
    int32_t mStartDistance = 250;
};
static_assert(std::is_trivially_copyable<SceneFightState>::value,
              "the fight values are copied as values into savestates");
