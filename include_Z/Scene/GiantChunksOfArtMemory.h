#pragma once
// The scene's art memory: a few large byte blocks allocated once at start-up, sized by the
// character-select budgets, so nothing is allocated for art while a match loads or runs. The
// resident block takes every team slot's always-loaded art, then the frames each slot uses as an
// assist, each appended at the next free position; a read that would pass the block's end is
// refused and leaves the position where it was. Point-character art files are held whole by
// AsyncIO; their sizes are kept here per slot. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace mv {
class input_file;
}
namespace qz {
struct sprite_map;
}

class GiantChunksOfArtMemory final {
public:
    // Bytes character select derived from every character's select section.
    struct Budgets {
        int64_t alwaysLoadedSum = 0;
        // The assist budget of one team.
        int64_t assistSum = 0;
        int64_t largestPrevPointFrame = 0;
        int64_t streamingHelpSum = 0;
    };
    // The point-character block (16 MB + 4096): the engine's scratch arena lives in it.
    static constexpr int32_t kPointCharMemorySize = 16781312;
    // No block is made larger than this, whatever the character files claim.
    static constexpr int64_t kMaxBlockBytes = int64_t{1} << 30;
    static constexpr int kNumSlots = 6;

    // Always-loaded sum + twice the assist sum, within 0..kMaxBlockBytes.
    static int64_t ResidentSize(const Budgets& budgets);
    // A budget value within 0..kMaxBlockBytes.
    static size_t BlockSize(int64_t bytes);

    // Sizes every block (the hit spark's art block to `hitsparkArtBytes`) and empties the
    // resident block.
    void Allocate(const Budgets& budgets, size_t hitsparkArtBytes);
    // Frees every block.
    void Free();

    // Appends `size` bytes of `file` from `offset` to the resident block. The position they went
    // to, or -1 (nothing kept, the position unchanged) for a null file, bytes outside the file,
    // bytes that would pass the block's end, or a file that ended early.
    int64_t ReadIntoResident(mv::input_file* file, uint64_t offset, uint64_t size);
    size_t ResidentUsed() const { return mResidentUsed; }
    void ResetResident() { mResidentUsed = 0; }
    uint8_t* ResidentAt(size_t position) { return mResidentArt.data() + position; }

    std::vector<uint8_t> mHitsparkArt;
    // Allocated with malloc, released with free.
    std::shared_ptr<uint8_t> mPointCharMemory;
    std::vector<uint8_t> mEightBitArt;
    int32_t mPointCharMemorySize = 0;
    // One half per side.
    std::vector<uint8_t> mPrevPointFrames;
    // The size of each character slot's point-character art file.
    std::array<int32_t, kNumSlots> mPointArtSize{};
    boost::shared_ptr<qz::sprite_map> mTrueColorSprites;
    std::vector<uint8_t> mResidentArt;

private:
    size_t mResidentUsed = 0;
};
