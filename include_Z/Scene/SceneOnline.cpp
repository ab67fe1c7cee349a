// The savestates the rollback session saves, loads and frees.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "include_Z/Scene/Scene.h"
#include "morvane/crc32.h"

#include "morvane/poison_clock.h"

bool Scene::createSaveState(unsigned char** buffer, int* length, int* checksum, int /*frame*/) {
    unsigned char* bytes = nullptr;
    for (int slot = 0; slot < kSaveStatePoolSlots && bytes == nullptr; ++slot) {
        if (!mSaveStateSlotUsed[slot]) {
            mSaveStateSlotUsed[slot] = true;
            bytes = mSaveStatePool[slot].data();
        }
    }
    if (bytes == nullptr) {
        bytes = std::make_unique<unsigned char[]>(kSaveStateBytes).release();
    }
    const int32_t frame = mFightFrameNumber;
    std::memcpy(bytes, &frame, sizeof frame);
    std::memcpy(bytes + sizeof frame, &mFightGlobals, sizeof mFightGlobals);
    *length = static_cast<int>(kSaveStateBytes);
    // Over the content, so a desync in the globals shows as well as one in the frame.
    *checksum = static_cast<int>(mv::compute_crc32(bytes, kSaveStateBytes).value);
    // The session owns the buffer until it hands it to freeSaveStateBuffer.
    *buffer = bytes;
    return true;
}

bool Scene::loadSaveState(unsigned char* buffer, int length) {
    if (buffer == nullptr || length != static_cast<int>(kSaveStateBytes)) {
        return false;
    }
    int32_t frame = 0;
    std::memcpy(&frame, buffer, sizeof frame);
    std::memcpy(&mFightGlobals, buffer + sizeof frame, sizeof mFightGlobals);
    mFightFrameNumber = frame;
    return true;
}

void Scene::freeSaveStateBuffer(void* buffer) {
    for (int slot = 0; slot < kSaveStatePoolSlots; ++slot) {
        if (buffer == mSaveStatePool[slot].data()) {
            mSaveStateSlotUsed[slot] = false;
            return;
        }
    }
    std::unique_ptr<unsigned char[]> owned(static_cast<unsigned char*>(buffer));
}

void Scene::clearSaveStates() {}
void Scene::CaptureInputRecordingRandomSeeds() {}
