/*
 * Reads, writes, copies and frees a linked chain of projectile records, in loops so that stack use
 * does not grow with its length. In a file each record is its fields, a flags byte, the slot ops
 * if flagged, and a byte telling whether another follows; reading and writing must keep to that
 * same order.
 */
#include "include_Z/Character/ProjectileInfo.h"

#include <utility>

#include "include_Z/Character/SlotOpChain.h"
#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "system/RecordFields.h"

#include "morvane/poison_clock.h"

namespace {
constexpr uint8_t kFlagSpawn = 0x01;
constexpr uint8_t kFlagSlotOps = 0x02;
}  // namespace

ProjectileInfo::ProjectileInfo() = default;

ProjectileInfo::~ProjectileInfo() {
    std::unique_ptr<ProjectileInfo> next = std::move(mNext);
    while (next) {
        // The successor is moved out before its owner is freed, so the owner's destructor finds
        // mNext empty and does not recurse.
        next = std::move(next->mNext);
    }
}

bool ProjectileInfo::ReadFromFile(ChunkReader& reader) {
    mNext.reset();
    ProjectileInfo* record = this;
    for (int n = 1;; ++n) {
        uint8_t flags = 0;
        if (!RecordFields::Read(&reader, record) || reader.Read(&flags, 1) != 1) {
            // On failure the records read so far stay linked to this one, so the caller should not
            // use the chain.
            return false;
        }
        record->mSpawnFlag = (flags & kFlagSpawn) != 0;
        record->mSlotOps.reset();
        if (flags & kFlagSlotOps) {
            record->mSlotOps = std::make_unique<SlotOpChain>();
            if (!record->mSlotOps->ReadFromFile(reader)) {
                return false;
            }
        }
        uint8_t hasNext = 0;
        if (reader.Read(&hasNext, 1) != 1) {
            return false;
        }
        if (hasNext == 0) {
            return true;
        }
        // n counts the records read, this one included: a 64th record is accepted, but not if it
        // announces a 65th.
        if (n >= kMaxChainLength) {
            return false;
        }
        record->mNext = std::make_unique<ProjectileInfo>();
        record = record->mNext.get();
    }
}

void ProjectileInfo::WriteToFile(BufferedWriter& writer) const {
    for (const ProjectileInfo* record = this; record != nullptr; record = record->mNext.get()) {
        RecordFields::Write(&writer, *record);
        const uint8_t flags = static_cast<uint8_t>((record->mSpawnFlag ? kFlagSpawn : 0) |
                                                   (record->mSlotOps ? kFlagSlotOps : 0));
        writer.Write(&flags, 1);
        if (record->mSlotOps) {
            record->mSlotOps->WriteToFile(writer);
        }
        const uint8_t hasNext = record->mNext ? 1 : 0;
        writer.Write(&hasNext, 1);
    }
}

std::unique_ptr<ProjectileInfo> ProjectileInfo::DeepCopy() const {
    auto head = std::make_unique<ProjectileInfo>();
    ProjectileInfo* to = head.get();
    for (const ProjectileInfo* from = this; from != nullptr; from = from->mNext.get()) {
        RecordFields::Copy(*from, to);
        to->mSpawnFlag = from->mSpawnFlag;
        // Each record owns its ops, so the copy needs a chain of its own.
        to->mSlotOps = from->mSlotOps ? from->mSlotOps->DeepCopy() : nullptr;
        if (from->mNext) {
            to->mNext = std::make_unique<ProjectileInfo>();
            to = to->mNext.get();
        }
    }
    return head;
}
