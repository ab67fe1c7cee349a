#pragma once
// One frame record of an animation: the drawn frame (borrowed from the definition's frame list),
// its duration in game frames, what happens on entering it (slot ops, a hit, projectiles, sound
// events, flags) and an optional input-triggered modifier whose own record is applied over this
// one. Records come from a process-wide pool that grows 64 records at a time and never shrinks;
// FrameHolderPtr returns a record to it. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "include_Z/Character/AniFrame.h"

class BufferedWriter;
class ChunkReader;
class HitInfo;
class ProjectileInfo;
class SlotOpChain;
class ZMotion;

class FrameHolder;
struct FrameHolderReturn {
    void operator()(FrameHolder* holder) const;
};
using FrameHolderPtr = std::unique_ptr<FrameHolder, FrameHolderReturn>;

// The definition's frames, in file order; records refer to them 1-based.
using AniFrameList = std::vector<std::unique_ptr<AniFrame>>;

class FrameHolder final {
public:
    // mFlags.
    static constexpr uint8_t kHasDuration = 0x01;    // the record has its own duration
    static constexpr uint8_t kHasLayer = 0x02;       // entering it sets the drawing layer
    static constexpr uint8_t kDropsHit = 0x04;       // entering it drops the active hit
    static constexpr uint8_t kSignalsLeader = 0x08;  // one-frame mark on the leading character
    static constexpr uint8_t kRestartsCombo = 0x10;  // restarts the object's combo
    static constexpr uint8_t kCameraFlag1 = 0x20;    // read by the camera update
    static constexpr uint8_t kCameraFlag2 = 0x40;    // read by the camera and object update
    static constexpr uint8_t kCollides = 0x80;       // takes part in push collision
    // mFlags2.
    static constexpr uint8_t kAppliesHitOps = 0x01;                 // pending last-hit slot ops
    static constexpr uint8_t kAppliesHitOpsDamageOnly = 0x02;       // ... keeping damage slots
    static constexpr uint8_t kAppliesHitOpsKeepMotion = 0x04;       // ... keeping slots 153-156
    static constexpr uint8_t kAppliesHitOpsWithoutAttacker = 0x08;  // ... with no attacker link
    static constexpr uint8_t kCountsAsComboHit = 0x10;              // counts for damage scaling
    static constexpr uint8_t kChecksAnimModifier = 0x20;            // tests the animation modifier
    static constexpr uint8_t kRunsAnimSlotOps = 0x40;               // runs the animation slot ops
    static constexpr uint8_t kEndsObject = 0x80;                    // ends the fight object
    // Modifier records nest; deeper chains than this are refused as damaged.
    static constexpr int kMaxModifierDepth = 16;

    struct ExtraData {
        ExtraData();
        ~ExtraData();
        std::unique_ptr<ExtraData> DeepCopy() const;

        std::unique_ptr<HitInfo> mHit;
        std::unique_ptr<ProjectileInfo> mProjectile;
        std::vector<uint32_t> mSoundHashes;
    };

    struct ModifierData {
        ModifierData();
        ~ModifierData();

        std::unique_ptr<ZMotion> mMotion;
        FrameHolderPtr mHolder;
    };

    FrameHolder();
    ~FrameHolder();
    FrameHolder(const FrameHolder&) = delete;
    FrameHolder& operator=(const FrameHolder&) = delete;

    // A reset record from the pool.
    static FrameHolderPtr NewFrameHolder();
    static int NumPools() { return s_numPools; }

    // Resets to a fresh record: no frame, slot ops, extra or modifier; duration 1; layer 4;
    // only kCollides set.
    bool Init();
    // Frees slot ops, extra and modifier.
    void Deinit();
    void DeleteModifiers();

    // The record after its frame reference. False when the stream ran short, a part is damaged
    // or modifiers nest too deep.
    bool ReadFromFile(ChunkReader& reader, int depth = 0);
    void WriteToFile(BufferedWriter& writer) const;

    // The in-memory fields copied and summed together.
    template <class V>
    void Fields(V& v) {
        v(mDuration, 2);
        v(mLayer, 1);
        v(mFlags, 1);
        v(mFlags2, 1);
    }
    uint32_t Checksum() const;

    bool HasFlag(uint8_t flag) const { return (mFlags & flag) != 0; }
    bool HasFlag2(uint8_t flag) const { return (mFlags2 & flag) != 0; }
    bool HasHit() const { return mExtra && mExtra->mHit; }

    AniFrame* mFrame = nullptr;
    std::unique_ptr<SlotOpChain> mSlotOps;
    std::unique_ptr<ExtraData> mExtra;
    std::unique_ptr<ModifierData> mModifier;
    uint16_t mDuration = 1;
    uint8_t mLayer = 4;
    uint8_t mFlags = kCollides;
    uint8_t mFlags2 = 0;

private:
    friend struct FrameHolderReturn;

    FrameHolder* mNextFree = nullptr;
    static int s_numPools;
};
