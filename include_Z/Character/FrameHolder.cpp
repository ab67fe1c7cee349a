/*
 * Keeps the frame records in a free-list pool and converts them to and from their file form. A
 * record is taken with NewFrameHolder, filled by ReadFromFile and handed back by its smart
 * pointer's deleter, which frees what it owns and relinks it. One table maps the in-memory flags
 * to file bits for both reading and writing. A modifier contains a further record, so reading,
 * writing, checksumming and returning all recurse through it.
 */
#include "include_Z/Character/FrameHolder.h"

#include <algorithm>
#include <cstddef>

#include "include_Z/Character/HitInfo.h"
#include "include_Z/Character/ProjectileInfo.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/ZMotion.h"
#include "include_Z/Character/impl/ChainChecksum.h"
#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "system/RecordFields.h"

#include "morvane/poison_clock.h"

// Counts allocated blocks, not records in use: 3 means room for 192 records.
int FrameHolder::s_numPools = 0;

namespace {

constexpr int kPoolBlock = 64;

// The pool's blocks live for the process; records return to the free list.
std::vector<std::unique_ptr<FrameHolder[]>>& PoolBlocks() {
    // Growing the vector moves only the pointers to the blocks, so records keep their addresses
    // while FrameHolderPtr and the free list point at them.
    static std::vector<std::unique_ptr<FrameHolder[]>> blocks;
    return blocks;
}
// First free record, linked on through mNextFree; null makes the next request allocate a block.
FrameHolder* s_head = nullptr;

// Where each in-memory flag sits in the record's three flag bytes.
struct FileBit {
    int byte;  // 0 flagsA, 1 flagsB, 2 flagsC
    int bit;
    bool second;  // mFlags2 rather than mFlags
    uint8_t flag;
};
// Drives both directions, so a flag added here is read and written alike. All 16 bits of mFlags
// and mFlags2 have a place, and the positions differ from memory: bit 1 of flagsA becomes
// kCollides, 0x80. File bits without an entry are dropped on reading and written as 0, except the
// slot-op bit handled apart.
constexpr FileBit kFileBits[] = {
    {0, 0, false, FrameHolder::kHasDuration},
    {0, 1, false, FrameHolder::kCollides},
    {0, 3, false, FrameHolder::kDropsHit},
    {0, 4, true, FrameHolder::kAppliesHitOps},
    {0, 5, true, FrameHolder::kAppliesHitOpsDamageOnly},
    {0, 6, true, FrameHolder::kAppliesHitOpsKeepMotion},
    {0, 7, true, FrameHolder::kAppliesHitOpsWithoutAttacker},
    {1, 1, true, FrameHolder::kEndsObject},
    {1, 2, true, FrameHolder::kChecksAnimModifier},
    {1, 3, true, FrameHolder::kRunsAnimSlotOps},
    {2, 1, false, FrameHolder::kCameraFlag2},
    {2, 2, true, FrameHolder::kCountsAsComboHit},
    {2, 3, false, FrameHolder::kCameraFlag1},
    {2, 4, false, FrameHolder::kSignalsLeader},
    {2, 5, false, FrameHolder::kRestartsCombo},
    {2, 6, false, FrameHolder::kHasLayer},
};
constexpr uint8_t kFileHasSlotOps = 0x80;  // in flagsC
constexpr uint8_t kExtraHit = 0x01;
constexpr uint8_t kExtraProjectile = 0x02;
constexpr uint8_t kExtraSounds = 0x04;

}  // namespace

// Deinit has to come before s_head is read. Freeing a modifier returns its nested record through
// this same operator, which changes s_head; a head taken earlier would lose that record. The last
// record returned is the first reused.
void FrameHolderReturn::operator()(FrameHolder* holder) const {
    holder->Deinit();
    holder->mFrame = nullptr;
    holder->mNextFree = s_head;
    s_head = holder;
}

FrameHolder::ExtraData::ExtraData() = default;
FrameHolder::ExtraData::~ExtraData() = default;

// Hit and projectile are cloned, so the copy shares nothing with its source; a missing part stays
// missing.
std::unique_ptr<FrameHolder::ExtraData> FrameHolder::ExtraData::DeepCopy() const {
    auto copy = std::make_unique<ExtraData>();
    copy->mHit = mHit ? mHit->DeepCopy() : nullptr;
    copy->mProjectile = mProjectile ? mProjectile->DeepCopy() : nullptr;
    copy->mSoundHashes = mSoundHashes;
    return copy;
}

FrameHolder::ModifierData::ModifierData() = default;
FrameHolder::ModifierData::~ModifierData() = default;

FrameHolder::FrameHolder() = default;
FrameHolder::~FrameHolder() = default;

FrameHolderPtr FrameHolder::NewFrameHolder() {
    if (s_head == nullptr) {
        PoolBlocks().push_back(std::make_unique<FrameHolder[]>(kPoolBlock));
        ++s_numPools;
        FrameHolder* block = PoolBlocks().back().get();
        // Linked so that the block's last record is taken first.
        for (int i = 0; i < kPoolBlock; ++i) {
            block[i].mNextFree = s_head;
            s_head = &block[i];
        }
    }
    // Unlinked before Init, which leaves mNextFree alone.
    FrameHolder* holder = s_head;
    s_head = holder->mNextFree;
    holder->mNextFree = nullptr;
    holder->Init();
    return FrameHolderPtr(holder);
}

bool FrameHolder::Init() {
    Deinit();
    mFrame = nullptr;
    mDuration = 1;
    mLayer = 4;
    mFlags = kCollides;
    mFlags2 = 0;
    return true;
}

void FrameHolder::Deinit() {
    mSlotOps.reset();
    mExtra.reset();
    mModifier.reset();
}

// Also clears the bit for the animation-wide modifier, so the record then tests neither its own
// modifier nor that one.
void FrameHolder::DeleteModifiers() {
    mModifier.reset();
    mFlags2 &= static_cast<uint8_t>(~kChecksAnimModifier);
}

// Fills everything but mFrame, which the caller sets from the frame reference. After a failure the
// record may be half filled, but its owner can still return it to the pool as usual.
bool FrameHolder::ReadFromFile(ChunkReader& reader, int depth) {
    uint8_t bytes[3] = {};
    if (reader.Read(bytes, 3) != 3) {
        return false;
    }
    mFlags = 0;
    mFlags2 = 0;
    for (const FileBit& f : kFileBits) {
        if (bytes[f.byte] & (1u << f.bit)) {
            (f.second ? mFlags2 : mFlags) |= f.flag;
        }
    }
    mSlotOps.reset();
    mExtra.reset();
    mModifier.reset();
    // The default for a record without kHasDuration. The layer has no such reset: without
    // kHasLayer it keeps its earlier value, 4 after Init.
    mDuration = 1;
    if (bytes[2] & kFileHasSlotOps) {
        mSlotOps = std::make_unique<SlotOpChain>();
        if (!mSlotOps->ReadFromFile(reader)) {
            return false;
        }
    }
    if ((mFlags & kHasDuration) && reader.Read(&mDuration, 2) != 2) {
        return false;
    }
    if ((mFlags & kHasLayer) && reader.Read(&mLayer, 1) != 1) {
        return false;
    }
    uint8_t extraFlags = 0;
    if (reader.Read(&extraFlags, 1) != 1) {
        return false;
    }
    if (extraFlags != 0) {
        mExtra = std::make_unique<ExtraData>();
        if (extraFlags & kExtraHit) {
            mExtra->mHit = std::make_unique<HitInfo>();
            if (!mExtra->mHit->ReadFromFile(reader)) {
                return false;
            }
        }
        if (extraFlags & kExtraProjectile) {
            mExtra->mProjectile = std::make_unique<ProjectileInfo>();
            if (!mExtra->mProjectile->ReadFromFile(reader)) {
                return false;
            }
        }
        if (extraFlags & kExtraSounds) {
            uint8_t n = 0;
            if (reader.Read(&n, 1) != 1) {
                return false;
            }
            // The count is one byte, so this asks for at most 255 hashes, or 1020 bytes.
            mExtra->mSoundHashes.resize(n);
            if (n != 0 && reader.Read(mExtra->mSoundHashes.data(), 4u * n) != 4u * n) {
                return false;
            }
        }
    }
    uint8_t hasModifier = 0;
    if (reader.Read(&hasModifier, 1) != 1) {
        return false;
    }
    if (hasModifier == 0) {
        return true;
    }
    // The outermost record has depth 0. Records at depths 0 to 15 may carry a modifier and one at
    // depth 16 may not, so a chain holds up to 16 modifiers and damaged data cannot recurse
    // without limit.
    if (depth >= kMaxModifierDepth) {
        return false;
    }
    mModifier = std::make_unique<ModifierData>();
    mModifier->mMotion = std::make_unique<ZMotion>();
    mModifier->mHolder = NewFrameHolder();
    return mModifier->mMotion->ReadFromFile(reader) &&
           mModifier->mHolder->ReadFromFile(reader, depth + 1);
}

void FrameHolder::WriteToFile(BufferedWriter& writer) const {
    uint8_t bytes[3] = {};
    for (const FileBit& f : kFileBits) {
        if ((f.second ? mFlags2 : mFlags) & f.flag) {
            bytes[f.byte] |= static_cast<uint8_t>(1u << f.bit);
        }
    }
    if (mSlotOps) {
        bytes[2] |= kFileHasSlotOps;
    }
    writer.Write(bytes, 3);
    if (mSlotOps) {
        mSlotOps->WriteToFile(writer);
    }
    // A duration without its flag is not stored and reads back as 1.
    if (mFlags & kHasDuration) {
        writer.Write(&mDuration, 2);
    }
    if (mFlags & kHasLayer) {
        writer.Write(&mLayer, 1);
    }
    // Derived from the parts present. Extra data with no hit, projectile or sounds writes 0 and
    // reads back as no extra data.
    uint8_t extraFlags = 0;
    if (mExtra) {
        extraFlags = static_cast<uint8_t>((mExtra->mHit ? kExtraHit : 0) |
                                          (mExtra->mProjectile ? kExtraProjectile : 0) |
                                          (!mExtra->mSoundHashes.empty() ? kExtraSounds : 0));
    }
    writer.Write(&extraFlags, 1);
    if (extraFlags & kExtraHit) {
        mExtra->mHit->WriteToFile(writer);
    }
    if (extraFlags & kExtraProjectile) {
        mExtra->mProjectile->WriteToFile(writer);
    }
    if (extraFlags & kExtraSounds) {
        // The count must fit one byte, so of 300 hashes the first 255 are written.
        const uint8_t n = static_cast<uint8_t>(std::min<size_t>(mExtra->mSoundHashes.size(), 255));
        writer.Write(&n, 1);
        writer.Write(mExtra->mSoundHashes.data(), 4u * n);
    }
    // A modifier lacking its motion or its record is written as none, because the reader expects
    // both after a 1.
    const uint8_t hasModifier = mModifier && mModifier->mMotion && mModifier->mHolder ? 1 : 0;
    writer.Write(&hasModifier, 1);
    if (hasModifier) {
        mModifier->mMotion->WriteToFile(writer);
        mModifier->mHolder->WriteToFile(writer);
    }
}

// Each step multiplies by 33 before adding, so order counts: sounds 1 then 2 add 35 to the scaled
// hash, 2 then 1 add 67. Nested modifier records are included; the frame, the projectile and the
// modifier's motion are not.
uint32_t FrameHolder::Checksum() const {
    uint32_t hash = RecordFields::ChecksumOf(*this);
    hash = hash * 33u + ChainChecksum(mSlotOps.get());
    if (mExtra) {
        hash = hash * 33u + (mExtra->mHit ? mExtra->mHit->Checksum() : 0u);
        for (uint32_t sound : mExtra->mSoundHashes) {
            hash = hash * 33u + sound;
        }
    }
    if (mModifier && mModifier->mHolder) {
        hash = hash * 33u + mModifier->mHolder->Checksum();
    }
    return hash;
}
