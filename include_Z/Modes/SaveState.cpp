/*
 * Collects a savestate's plain bytes and parts, then seals them with a guard word and a checksum.
 * Filling comes first, then Seal or SealChecksumLater, after which appending asserts; Reopen
 * starts a new filling. Seal sums at once, while the later form leaves the work to the first
 * Checksum call.
 */
#include "include_Z/Modes/SaveState.h"

#include <cstdio>
#include <cstring>

#include "morvane/assert.h"

#include "morvane/poison_clock.h"

void SaveState::AppendPlain(const void* bytes, size_t count) {
    VT_ASSERT(!mSealed, mSealed);
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    mPlain.insert(mPlain.end(), in, in + count);
    mPlainEnd = mPlain.size();
}

void SaveState::AppendPart(std::unique_ptr<Part> part) {
    VT_ASSERT(!mSealed, mSealed);
    VT_ASSERT(part != nullptr, mParts.size());
    mParts.push_back(std::move(part));
}

Fletcher32* SaveState::ContentWhileFilling() {
    VT_ASSERT(!mSealed, mSealed);
    return &mContent;
}

// Stops at mPlainEnd and adds the guard by itself after the parts, so the sum is the same before
// and after PutGuard stores the guard in mPlain.
uint32_t SaveState::SumAfterFilling(Fletcher32* sum) const {
    sum->Add(mPlain.data(), mPlainEnd);
    for (const std::unique_ptr<Part>& part : mParts) {
        part->AddContent(sum);
    }
    const uint32_t guard = kGuardWord;
    sum->Add(&guard, sizeof guard);
    return sum->Result();
}

void SaveState::PutGuard() {
    const uint32_t guard = kGuardWord;
    AppendPlain(&guard, sizeof guard);
    // AppendPlain moved the end past the guard; this takes it back so the end marks content alone.
    // Ten content bytes give a size of 14 and an end of 10. Sealing comes last because AppendPlain
    // asserts an unsealed state.
    mPlainEnd -= sizeof guard;
    mSealed = true;
}

void SaveState::Seal() {
    VT_ASSERT(!mSealed, mSealed);
    mChecksum = SumAfterFilling(&mContent);
    mChecksumPending = false;
    PutGuard();
}

void SaveState::SealChecksumLater() {
    VT_ASSERT(!mSealed, mSealed);
    mChecksum = 0;
    mChecksumPending = true;
    PutGuard();
}

uint32_t SaveState::Checksum() const {
    if (mChecksumPending) {
        Fletcher32 sum;
        for (const std::unique_ptr<Part>& part : mParts) {
            // With no running sum taken during filling, the parts supply that content here, ahead
            // of the rest. The result is kept for later calls.
            part->AddContentOfFilling(&sum);
        }
        mChecksum = SumAfterFilling(&sum);
        mChecksumPending = false;
    }
    return mChecksum;
}

// The parts stay attached and count in the next checksum.
void SaveState::Reopen() {
    mPlain.clear();
    mPlainEnd = 0;
    mContent.Reset();
    mChecksum = 0;
    mChecksumPending = false;
    mSealed = false;
}

bool SaveState::CheckGuardForLoad() const {
    uint32_t guard = 0;
    if (mSealed && mPlain.size() == mPlainEnd + sizeof guard) {
        // Copied bytewise, since the content length need not leave the guard aligned.
        std::memcpy(&guard, mPlain.data() + mPlainEnd, sizeof guard);
    }
    if (guard == kGuardWord) {
        return true;
    }
    std::printf(
        "The sentinel value in a savestate DID NOT MATCH.  Tell Ostrand Works GGPO has been "
        "naughty.  Probably crashing right now...\n");
    // Pushes the message out in case the process dies right after.
    std::fflush(stdout);
    return false;
}
