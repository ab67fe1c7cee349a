#pragma once
// A state's animation: frame records in order, an animation-wide modifier and slot ops. Shared
// by every fight object of a definition; each object keeps its own playback position in an
// Animation_status_struct, which is copied as bytes with the object. Main thread only.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "include_Z/Character/FrameHolder.h"

class BufferedWriter;
class ChunkReader;
class SlotOpChain;

class Animation final {
public:
    struct Animation_status_struct {
        int32_t frameIndex = 0;  // may run past the last record
        int32_t framesLeft = 1;
        int32_t frameDuration = 1;
        bool newHit = false;
        // Always zero: the record is copied and checksummed as bytes, so it keeps no padding.
        uint8_t zeroFill[3] = {};
    };

    Animation();
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Frame references are 1-based in `frames`; 0 or one past the list gives no frame. False
    // when the stream ran short or a part is damaged.
    bool ReadFromFile(ChunkReader& reader, const AniFrameList* frames);
    // Writes frame references by looking each record's frame up in `frames`.
    void WriteToFile(BufferedWriter& writer, const AniFrameList* frames) const;

    void RestartFor(Animation_status_struct& status) const;
    void AdvanceFor(Animation_status_struct& status) const;
    // The record at frameIndex, the last one past the end, none before 0 or without records.
    FrameHolder* GetFrameHolderFor(const Animation_status_struct& status) const;
    int RepeatsFor(const Animation_status_struct& status) const;
    void SetFrameToNumber(int n, Animation_status_struct& status) const;
    void SetMaxRepeatsFor(Animation_status_struct& status, int d) const;
    bool IsFinishedFor(const Animation_status_struct& status) const;
    bool NewHitFor(Animation_status_struct& status) const;
    int MaxModifierMotionLength() const;

    int GetNumFrames() const { return mNumFrames; }

    std::vector<FrameHolderPtr> mFrameHolders;
    std::unique_ptr<FrameHolder::ModifierData> mModifier;
    std::unique_ptr<SlotOpChain> mSlotOps;
    uint16_t mNumFrames = 0;

private:
    FrameHolder* HolderAt(int index) const;
};

static_assert(std::is_trivially_copyable<Animation::Animation_status_struct>::value &&
                  sizeof(Animation::Animation_status_struct) == 16,
              "playback status is copied as bytes with its fight object");
