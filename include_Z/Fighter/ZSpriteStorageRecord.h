#pragma once
// A savestate's compact copy of the fight's object storage. Every element is kept as an image of
// a fixed number of 8-byte words (the element's bytes before its input history) coded against
// the image of the element before it (the first against zeros): one bit per word says whether
// the word differs, and only the differing words are kept. Sparks made from one definition
// differ from each other in a few words, so a storage of a hundred of them takes a small
// fraction of a full copy's bytes, and the rollback window's savestates stay in the cache. Each
// element's input history is kept as its inputs in one pool. The images are bytes as they lie,
// addresses included (the storage sets its own links again on a load); nothing here is written
// to a file. The storage fills and reads a record (ZSpriteListManager::SaveTo and
// CleanupAndLoadFrom). The word buffers are sized for the whole storage on the first fill and
// kept, so a refilled record allocates nothing unless its history pool must grow. Main thread
// only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "include_Z/Character/ZInputValues.h"

class ZInputRingBuffer;

class ZSpriteStorageRecord final {
public:
    explicit ZSpriteStorageRecord(int capacity) : mCapacity(capacity) {}
    ZSpriteStorageRecord(const ZSpriteStorageRecord&) = delete;
    ZSpriteStorageRecord& operator=(const ZSpriteStorageRecord&) = delete;

    int capacity() const { return mCapacity; }
    // Images held.
    size_t size() const { return mImages; }
    // Bytes in use: the bits, the kept words and the histories (not the room kept).
    size_t BytesUsed() const;

    // Empties the record for images of `words` words each; the room is kept.
    void Clear(size_t words);
    // Appends an image (`words` words at `image`) coded against `reference` (the same number of
    // words; null for zeros), and the history's inputs.
    void Append(const uint8_t* image, const uint8_t* reference, const ZInputRingBuffer& history);

    // Reads the images back in order.
    class Reader final {
    public:
        explicit Reader(const ZSpriteStorageRecord& record) : mRecord(record) {}
        // Writes the next image at `image`, decoded against `reference` (the image before it as
        // it was recorded; null for zeros), and refills `history` (allocating only when its
        // length changes). False, nothing written, after the last image.
        bool Next(uint8_t* image, const uint8_t* reference, ZInputRingBuffer* history);

    private:
        const ZSpriteStorageRecord& mRecord;
        size_t mImage = 0;
        size_t mWord = 0;
        size_t mInput = 0;
    };

    // The storage's own counters and free queue, kept beside the images.
    struct Counters {
        unsigned used = 0;
        int freeHead = 0;
        int freeCount = 0;
        uint32_t nextGUID = 1;
        int superflashIndex = 0;
    };
    Counters counters;
    std::vector<int32_t> freeQueue;

    // The coding loops: each gives the same record. The widest the processor has runs.
    enum class Loop { kPlain, kAvx2, kAvx512 };
    // Runs `loop`, or the next narrower one the processor has; returns the loop now run. For
    // tests and benchmarks.
    static Loop UseLoop(Loop loop);

private:
    struct History {
        uint32_t length;
        int32_t newest;
    };
    // The mask bytes of one image: one bit per word, eight words a byte.
    size_t MaskBytes() const { return (mWords + 7) / 8; }

    int mCapacity;
    size_t mWords = 0;
    size_t mImages = 0;
    // Kept words in use; the buffer has room for every word of a full storage and a spare step.
    size_t mKept = 0;
    size_t mInputs = 0;
    std::vector<uint8_t> mMasks;
    std::vector<uint64_t> mKeptWords;
    std::vector<History> mHistories;
    std::vector<ZInputValues> mHistoryInputs;
};
