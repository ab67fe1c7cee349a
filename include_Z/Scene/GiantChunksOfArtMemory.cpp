/*
 * Reserves the art buffers up front from byte budgets, then fills the resident one piece by piece
 * from files. Allocate sizes the blocks and rewinds the fill position, ReadIntoResident appends
 * there and returns where the data begins, and Free gives the memory back. Allocate has to come
 * first, since reading never grows the resident block.
 */
#include "include_Z/Scene/GiantChunksOfArtMemory.h"

#include <algorithm>
#include <cstdlib>

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"

#include "morvane/poison_clock.h"

// A negative budget becomes 0, so the cast to size_t cannot wrap.
size_t GiantChunksOfArtMemory::BlockSize(int64_t bytes) {
    return static_cast<size_t>(std::clamp<int64_t>(bytes, 0, kMaxBlockBytes));
}

int64_t GiantChunksOfArtMemory::ResidentSize(const Budgets& budgets) {
    // Each term is bounded first, so the sum cannot overflow.
    const int64_t always = static_cast<int64_t>(BlockSize(budgets.alwaysLoadedSum));
    const int64_t assists = static_cast<int64_t>(BlockSize(budgets.assistSum));
    // Assists count twice: 100 bytes always loaded and 30 of assists give 160.
    return std::min(always + 2 * assists, kMaxBlockBytes);
}

void GiantChunksOfArtMemory::Allocate(const Budgets& budgets, size_t hitsparkArtBytes) {
    mResidentArt.assign(static_cast<size_t>(ResidentSize(budgets)), 0);
    mResidentUsed = 0;
    mHitsparkArt.assign(std::min(hitsparkArtBytes, BlockSize(kMaxBlockBytes)), 0);
    mPointCharMemory.reset(static_cast<uint8_t*>(std::malloc(kPointCharMemorySize)),
                           [](uint8_t* p) { std::free(p); });
    // The size stays 0 when malloc fails, in step with the null pointer.
    mPointCharMemorySize = mPointCharMemory != nullptr ? kPointCharMemorySize : 0;
    mPrevPointFrames.assign(BlockSize(budgets.largestPrevPointFrame) * 2, 0);
    mEightBitArt.assign(BlockSize(budgets.streamingHelpSum), 0);
    mPointArtSize.fill(0);
}

void GiantChunksOfArtMemory::Free() {
    // Swapping with an empty vector releases the storage, which clear() would keep.
    std::vector<uint8_t>().swap(mResidentArt);
    mResidentUsed = 0;
    mTrueColorSprites.reset();
    std::vector<uint8_t>().swap(mHitsparkArt);
    mPointCharMemory.reset();
    mPointCharMemorySize = 0;
    std::vector<uint8_t>().swap(mEightBitArt);
    std::vector<uint8_t>().swap(mPrevPointFrames);
    mPointArtSize.fill(0);
}

int64_t GiantChunksOfArtMemory::ReadIntoResident(mv::input_file* file, uint64_t offset,
                                                 uint64_t size) {
    // The offset is checked before it is subtracted, so the unsigned difference cannot wrap.
    if (file == nullptr || offset > file->size() || size > file->size() - offset ||
        size > mResidentArt.size() - mResidentUsed) {
        return -1;
    }
    const boost::shared_ptr<mv::binary_reader> reader =
        file->open_read(static_cast<unsigned long>(offset));
    const size_t position = mResidentUsed;
    size_t done = 0;
    while (done < size) {
        const size_t got =
            reader->read(mResidentArt.data() + position + done, static_cast<size_t>(size) - done);
        // A read may return less than asked, hence the loop; giving up here leaves mResidentUsed
        // unmoved, so the next call reuses the space.
        if (got == 0) {
            return -1;
        }
        done += got;
    }
    mResidentUsed += done;
    return static_cast<int64_t>(position);
}
