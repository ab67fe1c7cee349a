/*
 * Keeps savestates in two lists, handed out and spare, and moves their ownership between them and
 * the caller. A handed-out savestate is looked up by comparing addresses, so an unknown buffer is
 * never dereferenced.
 */
#include "include_Z/Scene/SceneSaveStateBuffers.h"

#include <algorithm>
#include <utility>

#include "morvane/poison_clock.h"

std::unique_ptr<SaveState> SceneSaveStateBuffers::TakeSpare() {
    if (mSpare.empty()) {
        return nullptr;
    }
    std::unique_ptr<SaveState> state = std::move(mSpare.back());
    mSpare.pop_back();
    return state;
}

void SceneSaveStateBuffers::Recycle(std::unique_ptr<SaveState> state, size_t parts) {
    // On refusal `state` is still owned by the parameter and dies with it: with 63 spares one more
    // is kept, with 64 it is destroyed.
    if (state == nullptr || state->PartCount() != parts || mSpare.size() >= kMaxSpare) {
        return;
    }
    if (mSpare.capacity() < kMaxSpare) {
        mSpare.reserve(kMaxSpare);
    }
    mSpare.push_back(std::move(state));
}

unsigned char* SceneSaveStateBuffers::HandOut(std::unique_ptr<SaveState> state) {
    // The holder keeps the savestate by its bytes, which it may read whole.
    unsigned char* bytes = const_cast<unsigned char*>(state->Bytes());
    // Room made up front, not a limit: a 65th savestate still goes in, at the cost of a
    // reallocation.
    if (mHandedOut.capacity() < kMaxSpare) {
        mHandedOut.reserve(kMaxSpare);
    }
    mHandedOut.push_back(std::move(state));
    return bytes;
}

const SaveState* SceneSaveStateBuffers::Find(const void* buffer) const {
    if (buffer == nullptr) {
        return nullptr;
    }
    for (const std::unique_ptr<SaveState>& state : mHandedOut) {
        if (state->Bytes() == buffer) {
            return state.get();
        }
    }
    return nullptr;
}

std::unique_ptr<SaveState> SceneSaveStateBuffers::TakeBack(const void* buffer) {
    const auto found = std::find_if(mHandedOut.begin(), mHandedOut.end(),
                                    [buffer](const std::unique_ptr<SaveState>& state) {
                                        return buffer != nullptr && state->Bytes() == buffer;
                                    });
    if (found == mHandedOut.end()) {
        return nullptr;
    }
    // The last entry fills the gap, so taking A from A, B, C leaves C, B; lookups scan the whole
    // list and don't depend on order.
    std::unique_ptr<SaveState> state = std::move(*found);
    *found = std::move(mHandedOut.back());
    mHandedOut.pop_back();
    if (buffer == mSparring) {
        mSparring = nullptr;
    }
    return state;
}
