#include "include_Z/Modes/SaveState.h"

#include <cstdio>

#include "morvane/assert.h"

#include "morvane/poison_clock.h"

void SaveState::AppendPlain(const void* bytes, size_t count) {
    VT_ASSERT(!mSealed, mSealed);
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    mPlain.insert(mPlain.end(), in, in + count);
}

void SaveState::AppendPart(std::unique_ptr<Part> part) {
    VT_ASSERT(!mSealed, mSealed);
    VT_ASSERT(part != nullptr, mParts.size());
    mParts.push_back(std::move(part));
}

void SaveState::Seal() {
    VT_ASSERT(!mSealed, mSealed);
    mGuard = kGuardWord;
    Fletcher32 sum;
    sum.Add(mPlain.data(), mPlain.size());
    for (const std::unique_ptr<Part>& part : mParts) {
        part->AddContent(&sum);
    }
    sum.Add(&mGuard, sizeof mGuard);
    mChecksum = sum.Result();
    mSealed = true;
}

void SaveState::Reopen() {
    mPlain.clear();
    mChecksum = 0;
    mGuard = 0;
    mSealed = false;
}

bool SaveState::CheckGuardForLoad() const {
    if (mSealed && mGuard == kGuardWord) {
        return true;
    }
    std::printf(
        "The sentinel value in a savestate DID NOT MATCH.  Tell Ostrand Works GGPO has been "
        "naughty.  Probably crashing right now...\n");
    std::fflush(stdout);
    return false;
}

unsigned char* SaveState::ToBuffer(std::unique_ptr<SaveState> state) {
    return reinterpret_cast<unsigned char*>(state.release());
}

const SaveState* SaveState::FromBuffer(const unsigned char* buffer) {
    return reinterpret_cast<const SaveState*>(buffer);
}

void SaveState::FreeBuffer(void* buffer) {
    TakeBuffer(buffer);
}

std::unique_ptr<SaveState> SaveState::TakeBuffer(void* buffer) {
    return std::unique_ptr<SaveState>(static_cast<SaveState*>(buffer));
}
