#pragma once
// One numbered state of a character definition: its animation, tags, an optional juggle-limit or
// neutral-state-once group hash, the assist permission, the state followed when the animation
// ends, and the transitions taken when their command motion is entered. States refer to each
// other by pointer into their definition's state list, which never changes after loading.
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "include_Z/Character/FrameHolder.h"

class Animation;
class BufferedWriter;
class ChunkReader;
class ZMotion;

class SpriteState final {
public:
    // Bits of the record's first byte.
    static constexpr uint8_t kFlagTags = 0x02;         // a tag list follows
    static constexpr uint8_t kFlagJuggleLimit = 0x04;  // a juggle-limit hash follows
    static constexpr uint8_t kFlagNeutralOnce = 0x08;  // a neutral-state-once hash follows

    SpriteState();
    ~SpriteState();
    SpriteState(const SpriteState&) = delete;
    SpriteState& operator=(const SpriteState&) = delete;

    // Reads the state record; `states` resolves state numbers, every one of which must be below
    // its size. False when the stream ran short, a part is damaged or a number is out of range.
    bool ReadFromFile(ChunkReader& reader, const std::vector<std::unique_ptr<SpriteState>>& states,
                      const AniFrameList* frames);
    void WriteToFile(BufferedWriter& writer, const AniFrameList* frames) const;

    bool HasTag(uint32_t hash) const;
    uint32_t GetJuggleLimitHash() const { return mIsNeutralOnce ? 0 : mGroupHash; }
    uint32_t GetNeutralStateOnceHash() const { return mIsNeutralOnce ? mGroupHash : 0; }
    void SetJuggleLimitHash(uint32_t hash);
    void SetNeutralStateOnceHash(uint32_t hash);

    int GetNumTransitions() const { return mNumTransitions; }
    SpriteState* GetTransitionTarget(int i) const;
    const ZMotion* GetTransitionMotion(int i) const;

    uint16_t mNumber = 0;
    uint16_t mNumTransitions = 0;
    std::vector<SpriteState*> mTransitionTargets;
    std::vector<std::unique_ptr<ZMotion>> mTransitionMotions;
    SpriteState* mNextState = this;
    std::unique_ptr<Animation> mAnimation;
    uint8_t mAssistPermission = 0;
    std::vector<uint32_t> mTags;
    uint32_t mGroupHash = 0;
    bool mIsNeutralOnce = false;
};
