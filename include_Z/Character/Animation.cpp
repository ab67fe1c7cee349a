/*
 * Stores an animation as a list of frame holders and steps playback through it. The playback
 * methods are const and keep their position in the caller's Animation_status_struct, so one
 * animation can serve several players. RestartFor or SetFrameToNumber sets the status up,
 * AdvanceFor then counts it down, and the query methods read it. Holder lookups go through
 * HolderAt, which clamps to the last holder, while the index itself runs on past the end;
 * IsFinishedFor relies on that.
 */
#include "include_Z/Character/Animation.h"

#include <algorithm>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/ZMotion.h"
#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"

#include "morvane/poison_clock.h"

namespace {

// Follows modifier to holder to nested modifier and keeps the largest single sum, not the total:
// motions of 10 + 3 and 8 + 6 frames give 14.
int ChainMotionLength(const FrameHolder::ModifierData* modifier) {
    int longest = 0;
    // Modifier depth is bounded when reading, so this walk ends.
    while (modifier != nullptr) {
        if (modifier->mMotion) {
            longest = std::max(longest, modifier->mMotion->GetTimeWindow() +
                                            modifier->mMotion->GetValidAfterEnteredFrames());
        }
        modifier = modifier->mHolder ? modifier->mHolder->mModifier.get() : nullptr;
    }
    return longest;
}

}  // namespace

Animation::Animation() = default;
Animation::~Animation() = default;

bool Animation::ReadFromFile(ChunkReader& reader, const AniFrameList* frames) {
    mFrameHolders.clear();
    mModifier.reset();
    mSlotOps.reset();
    mNumFrames = 0;
    uint16_t count = 0;
    if (reader.Read(&count, 2) != 2) {
        return false;
    }
    mFrameHolders.reserve(count);
    for (int i = 0; i < count; ++i) {
        uint16_t frameRef = 0;
        if (reader.Read(&frameRef, 2) != 2) {
            return false;
        }
        FrameHolderPtr holder = FrameHolder::NewFrameHolder();
        // References count from 1, and 0 means no frame: 3 picks index 2. One beyond the list
        // assigns nothing. The pointer is borrowed, so the frame list must outlive this animation.
        if (frames != nullptr && frameRef != 0 && frameRef <= frames->size()) {
            holder->mFrame = (*frames)[frameRef - 1u].get();
        }
        const bool ok = holder->ReadFromFile(reader);
        mFrameHolders.push_back(std::move(holder));
        // Kept in step with the list on each pass, so the two still agree if a later read fails;
        // holders read up to then stay in place.
        mNumFrames = static_cast<uint16_t>(mFrameHolders.size());
        if (!ok) {
            return false;
        }
    }
    uint8_t hasModifier = 0;
    if (reader.Read(&hasModifier, 1) != 1) {
        return false;
    }
    if (hasModifier) {
        mModifier = std::make_unique<FrameHolder::ModifierData>();
        mModifier->mMotion = std::make_unique<ZMotion>();
        mModifier->mHolder = FrameHolder::NewFrameHolder();
        if (!mModifier->mMotion->ReadFromFile(reader) ||
            !mModifier->mHolder->ReadFromFile(reader)) {
            return false;
        }
    }
    uint8_t hasSlotOps = 0;
    if (reader.Read(&hasSlotOps, 1) != 1) {
        return false;
    }
    if (hasSlotOps) {
        mSlotOps = std::make_unique<SlotOpChain>();
        return mSlotOps->ReadFromFile(reader);
    }
    return true;
}

void Animation::WriteToFile(BufferedWriter& writer, const AniFrameList* frames) const {
    const uint16_t count = static_cast<uint16_t>(mFrameHolders.size());
    writer.Write(&count, 2);
    for (const FrameHolderPtr& holder : mFrameHolders) {
        uint16_t frameRef = 0;
        if (frames != nullptr && holder->mFrame != nullptr) {
            // Stopping at 0xFFFF keeps i + 1 within 16 bits. A frame that is not in the list is
            // written as 0, which reads back as no frame.
            for (size_t i = 0; i < frames->size() && i < 0xFFFF; ++i) {
                if ((*frames)[i].get() == holder->mFrame) {
                    frameRef = static_cast<uint16_t>(i + 1);
                    break;
                }
            }
        }
        writer.Write(&frameRef, 2);
        holder->WriteToFile(writer);
    }
    // The reader expects a motion and a holder whenever the flag is set, so a modifier lacking
    // either is written as absent.
    const uint8_t hasModifier = mModifier && mModifier->mMotion && mModifier->mHolder ? 1 : 0;
    writer.Write(&hasModifier, 1);
    if (hasModifier) {
        mModifier->mMotion->WriteToFile(writer);
        mModifier->mHolder->WriteToFile(writer);
    }
    const uint8_t hasSlotOps = mSlotOps ? 1 : 0;
    writer.Write(&hasSlotOps, 1);
    if (mSlotOps) {
        mSlotOps->WriteToFile(writer);
    }
}

FrameHolder* Animation::HolderAt(int index) const {
    if (index < 0 || mFrameHolders.empty()) {
        return nullptr;
    }
    // Past the end the last holder is returned: with 5 holders, index 9 gives holder 4, so a
    // finished animation still has a frame to show.
    const size_t at = std::min(static_cast<size_t>(index), mFrameHolders.size() - 1);
    return mFrameHolders[at].get();
}

void Animation::RestartFor(Animation_status_struct& status) const {
    status.frameIndex = 0;
    const FrameHolder* first = HolderAt(0);
    status.framesLeft = first ? first->mDuration : 1;
    status.frameDuration = status.framesLeft;
    status.newHit = first && first->HasHit();
}

void Animation::AdvanceFor(Animation_status_struct& status) const {
    // A duration of 3 lasts three calls, the third moving on. A duration of 0 lasts one call, just
    // as 1 does.
    status.framesLeft -= 1;
    if (status.framesLeft > 0) {
        return;
    }
    status.frameIndex += 1;
    // Null only for an empty list here. Beyond the last holder the clamp loads that holder again,
    // with its duration and hit flag, while frameIndex keeps growing.
    const FrameHolder* holder = HolderAt(status.frameIndex);
    if (holder == nullptr) {
        status.framesLeft = 1;
        status.frameDuration = 1;
        status.newHit = false;
        return;
    }
    status.framesLeft = holder->mDuration;
    status.frameDuration = holder->mDuration;
    status.newHit = holder->HasHit();
}

FrameHolder* Animation::GetFrameHolderFor(const Animation_status_struct& status) const {
    return HolderAt(status.frameIndex);
}

// Gives the holder's own duration, untouched by SetMaxRepeatsFor, or 0 when there are no holders.
int Animation::RepeatsFor(const Animation_status_struct& status) const {
    const FrameHolder* holder = HolderAt(status.frameIndex);
    return holder ? holder->mDuration : 0;
}

void Animation::SetFrameToNumber(int n, Animation_status_struct& status) const {
    if (mFrameHolders.empty()) {
        status.frameIndex = 0;
        status.framesLeft = 1;
        status.frameDuration = 1;
        status.newHit = false;
        return;
    }
    if (n < 0) {
        RestartFor(status);
        return;
    }
    // Stored unclamped, so a number past the end shows the last holder and counts as finished. The
    // lookup below cannot be null, as the list has entries and n is not negative.
    status.frameIndex = n;
    const FrameHolder* holder = HolderAt(n);
    status.framesLeft = holder->mDuration;
    status.newHit = holder->HasHit();
}

void Animation::SetMaxRepeatsFor(Animation_status_struct& status, int d) const {
    // Keeps the time already spent: with 2 of 5 left, a new length of 8 leaves 5. A length of 2
    // leaves -1, and the next AdvanceFor moves on.
    status.framesLeft += d - status.frameDuration;
    status.frameDuration = d;
}

bool Animation::IsFinishedFor(const Animation_status_struct& status) const {
    return status.frameIndex >= mNumFrames;
}

bool Animation::NewHitFor(Animation_status_struct& status) const {
    // Reading clears the flag, so a hit is reported once until a restart, advance or jump loads a
    // holder and sets it again.
    const bool hit = status.newHit;
    status.newHit = false;
    return hit;
}

// Covers the animation's own modifier chain and the chain of each holder; without motions the
// result is 0.
int Animation::MaxModifierMotionLength() const {
    int longest = ChainMotionLength(mModifier.get());
    for (const FrameHolderPtr& holder : mFrameHolders) {
        longest = std::max(longest, ChainMotionLength(holder->mModifier.get()));
    }
    return longest;
}
