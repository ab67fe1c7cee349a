#pragma once
// The training overlays' state: which overlays are on (the training options' flags, and replay
// playback's own toggles), the attack data last shown, the training dummy's counters, the
// frame-attribute history strip and the infinite-prevention panel. The scene owns one
// (Scene::mTrainingOverlays) and draws it over the fight; the box builders here are pure, so
// the strip and the hitstun bar are tested without a renderer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "include_Z/Fighter/ZSpritePlainState.h"
#include "include_Z/Scene/AttackData.h"
#include "include_Z/Scene/SceneTypes.h"

class TrainingOverlays final {
public:
    using ScreenBox = SceneTypes::ScreenBox;
    using FrameAttributeRecord = SceneTypes::FrameAttributeRecord;

    // The hitstun bar of a character at screen pixel (sx, sy): rows of up to 20 segments, each
    // row's backing before its segments; mirrored about sx when facing right.
    static std::vector<ScreenBox> HitstunBarBoxes(float sx, float sy, int hitstun,
                                                  bool facingRight);
    // The frame-attribute history strip in screen fractions (y from the top).
    static std::vector<ScreenBox> FrameHistoryBoxes(
        const std::vector<FrameAttributeRecord>& history);
    int32_t mDummyHitCounter = 0;
    int32_t mDummyFrameCounter = 0;
    int32_t mInfiniteComboCounter = 0;
    // Training overlay switches (the training options' flags).
    struct TrainingOverlayOptions {
        bool active = false;
        bool hitBoxes = false;
        bool pushBoxes = false;
        bool positionMarkers = false;
        bool framePoints = false;
        bool hitstunBar = false;
        bool attackData = false;
        bool advancedAttackData = false;
        bool stageGrid = false;
    };
    TrainingOverlayOptions mTrainingOverlayOptions;
    // Replay playback's overlay toggles: hit boxes, input display, attack data.
    std::array<bool, 3> mReplayOverlaySettings{};
    // Attack data of this frame and as last shown, side 1 first.
    AttackDataSides mCurrAttackData;
    AttackDataSides mOldAttackData;
    // Frame-attribute history of the training strip, oldest first.
    static constexpr size_t MAX_TRAININGMODE_PREV_FRAME_ATTRIBUTES_KEPT = 212;
    std::vector<FrameAttributeRecord> mFrameAttributeHistory;
    // The infinite-prevention panel of the training overlays, built for one point character.
    struct IPSInfo {
        struct Extra {
            bool mark = false;
            int displayIndex = -1;
            bool current = false;
        };
        static constexpr int kNumExtras = 20;
        bool snapback = false;
        bool tagIn = false;
        uint32_t currentHash = 0;
        std::array<bool, 6> standingNormals{};
        std::array<bool, 6> jumpingNormals{};
        std::array<Extra, kNumExtras> extras{};
        ZSpritePlainState::Index builtFor = ZSpritePlainState::kNone;
    };
    IPSInfo currTrainingModeIPSInfo;
};
