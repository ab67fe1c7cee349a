/*
 * Reads one state record from a chunk stream, writes it back in the same field order, and answers
 * tag and transition lookups. A record holds flags and assist permission, an optional group hash,
 * optional tags, the transition count and next-state number, the animation, then a target number
 * and motion per transition. State numbers become raw pointers into the caller's list, so that
 * list must already have its full size before its first state is read. Targets and motions are
 * parallel vectors sharing one index.
 */
#include "include_Z/Character/SpriteState.h"

#include "include_Z/Character/Animation.h"
#include "include_Z/Character/ZMotion.h"
#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"

#include "morvane/poison_clock.h"

SpriteState::SpriteState() = default;
SpriteState::~SpriteState() = default;

// A short read or bad state number returns false at once, leaving the state half filled.
bool SpriteState::ReadFromFile(ChunkReader& reader,
                               const std::vector<std::unique_ptr<SpriteState>>& states,
                               const AniFrameList* frames) {
    uint8_t head[2] = {};
    if (reader.Read(head, 2) != 2) {
        return false;
    }
    const uint8_t flags = head[0];
    mAssistPermission = head[1];
    mGroupHash = 0;
    mIsNeutralOnce = false;
    // The two group hashes share one field; a juggle limit wins when both bits are set.
    if (flags & (kFlagJuggleLimit | kFlagNeutralOnce)) {
        if (reader.Read(&mGroupHash, 4) != 4) {
            return false;
        }
        mIsNeutralOnce = !(flags & kFlagJuggleLimit);
    }
    mTags.clear();
    if (flags & kFlagTags) {
        uint8_t count = 0;
        if (reader.Read(&count, 1) != 1) {
            return false;
        }
        mTags.resize(count);
        if (count != 0 && reader.Read(mTags.data(), 4u * count) != 4u * count) {
            return false;
        }
    }
    uint16_t next = 0;
    // With 5 states, numbers 0 to 4 pass and 5 is refused; an empty list refuses every record.
    if (reader.Read(&mNumTransitions, 2) != 2 || reader.Read(&next, 2) != 2 ||
        next >= states.size()) {
        return false;
    }
    mNextState = states[next].get();
    mAnimation = std::make_unique<Animation>();
    if (!mAnimation->ReadFromFile(reader, frames)) {
        return false;
    }
    mTransitionTargets.assign(mNumTransitions, nullptr);
    mTransitionMotions.clear();
    for (int i = 0; i < mNumTransitions; ++i) {
        uint16_t target = 0;
        if (reader.Read(&target, 2) != 2 || target >= states.size()) {
            return false;
        }
        mTransitionTargets[static_cast<size_t>(i)] = states[target].get();
        mTransitionMotions.push_back(std::make_unique<ZMotion>());
        if (!mTransitionMotions.back()->ReadFromFile(reader)) {
            return false;
        }
    }
    return true;
}

void SpriteState::WriteToFile(BufferedWriter& writer, const AniFrameList* frames) const {
    // Zero means no group: a record read with the juggle bit and hash 0 is written back without
    // the bit and four bytes shorter.
    const bool hasGroup = mGroupHash != 0;
    const uint8_t head[2] = {
        static_cast<uint8_t>(
            (mTags.empty() ? 0 : kFlagTags) |
            (hasGroup ? (mIsNeutralOnce ? kFlagNeutralOnce : kFlagJuggleLimit) : 0)),
        mAssistPermission};
    writer.Write(head, 2);
    if (hasGroup) {
        writer.Write(&mGroupHash, 4);
    }
    if (!mTags.empty()) {
        // The count is one byte, so 300 tags are written as the first 255.
        const uint8_t count = static_cast<uint8_t>(mTags.size() > 255 ? 255 : mTags.size());
        writer.Write(&count, 1);
        writer.Write(mTags.data(), 4u * count);
    }
    const uint16_t count = static_cast<uint16_t>(mTransitionMotions.size());
    // Without a next state the state names itself. Reading uses these numbers as list indices, so
    // mNumber must match the state's place in the list.
    const uint16_t next = mNextState != nullptr ? mNextState->mNumber : mNumber;
    writer.Write(&count, 2);
    writer.Write(&next, 2);
    if (mAnimation) {
        mAnimation->WriteToFile(writer, frames);
    } else {
        // The reader expects an animation here unconditionally, so a default one keeps the
        // transitions after it aligned.
        Animation().WriteToFile(writer, frames);
    }
    for (size_t i = 0; i < count; ++i) {
        const uint16_t target = mTransitionTargets[i] ? mTransitionTargets[i]->mNumber : mNumber;
        writer.Write(&target, 2);
        mTransitionMotions[i]->WriteToFile(writer);
    }
}

bool SpriteState::HasTag(uint32_t hash) const {
    for (uint32_t tag : mTags) {
        if (tag == hash) {
            return true;
        }
    }
    return false;
}

// Replaces a neutral-once hash set earlier, since both kinds use one field and the flag tells them
// apart.
void SpriteState::SetJuggleLimitHash(uint32_t hash) {
    mGroupHash = hash;
    mIsNeutralOnce = false;
}

void SpriteState::SetNeutralStateOnceHash(uint32_t hash) {
    mGroupHash = hash;
    mIsNeutralOnce = true;
}

SpriteState* SpriteState::GetTransitionTarget(int i) const {
    return i >= 0 && i < static_cast<int>(mTransitionTargets.size())
               ? mTransitionTargets[static_cast<size_t>(i)]
               : nullptr;
}

const ZMotion* SpriteState::GetTransitionMotion(int i) const {
    return i >= 0 && i < static_cast<int>(mTransitionMotions.size())
               ? mTransitionMotions[static_cast<size_t>(i)].get()
               : nullptr;
}
