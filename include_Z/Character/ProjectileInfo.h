#pragma once
// The part of a frame record that spawns fight objects from the definition's child definitions:
// which child, where relative to the spawner, slot ops for the new object, and the next
// projectile of the same frame. Owned by its frame record. Main thread only.

#include <cstdint>
#include <memory>

#include "system/int_point_struct.h"

class BufferedWriter;
class ChunkReader;
class SlotOpChain;

class ProjectileInfo final {
public:
    // Longer chains in a file are refused as damaged.
    static constexpr int kMaxChainLength = 64;

    ProjectileInfo();
    // Frees the chain after it without recursion.
    ~ProjectileInfo();
    ProjectileInfo(const ProjectileInfo&) = delete;
    ProjectileInfo& operator=(const ProjectileInfo&) = delete;

    template <class V>
    void Fields(V& v) {
        v(mChildIndex, 2);
        v(mOffset.x, 4);
        v(mOffset.y, 4);
    }

    // Reads this record and those chained after it; false when the stream ran short, a chain
    // is damaged or the chain is too long.
    bool ReadFromFile(ChunkReader& reader);
    void WriteToFile(BufferedWriter& writer) const;
    std::unique_ptr<ProjectileInfo> DeepCopy() const;

    uint16_t mChildIndex = 0;
    int_point_struct mOffset;
    bool mSpawnFlag = false;
    std::unique_ptr<SlotOpChain> mSlotOps;
    std::unique_ptr<ProjectileInfo> mNext;
};
