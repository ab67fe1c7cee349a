#pragma once
// A 32-bit Fletcher checksum over a byte stream read as 16-bit signed little-endian words. Two
// sums start at 0xFFFF; each word is added to the first, the first to the second; both are folded
// (high half added to the low half) after every run of 360 words and once more at the end. An odd
// last byte counts as a word whose high byte is zero. The sums are 32-bit and wrap around; they
// are kept wider while summing and wrapped where they fold, which gives the same bits. Feeding
// the bytes in several pieces gives the same result as one piece.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

class Fletcher32 final {
public:
    static constexpr int kWordsPerRun = 360;
    static constexpr int kLanes = 8;

    // Short pieces are gathered and summed together: a piece's cost is mostly in its start and
    // end, so many small values cost little more than their bytes. The gathering is inlined: a
    // value of a known size becomes a few moves.
    void Add(const void* bytes, size_t count) {
        if (count < kDirectBytes && count <= kGatherBytes - mGathered) {
            // An empty piece may come with no address at all (an empty vector's data).
            if (count > 0) {
                std::memcpy(mGather.data() + mGathered, bytes, count);
                mGathered += count;
            }
            return;
        }
        AddLong(bytes, count);
    }
    // The most a piece written in place (GatherSpace) may hold.
    static constexpr size_t kMaxWrittenInPlace = 2048;
    // Room for the next `count` bytes (at most kMaxWrittenInPlace): the caller writes every one of
    // them there before anything else is added, and they count as if given to Add. Saves
    // assembling a piece elsewhere only to have it copied.
    uint8_t* GatherSpace(size_t count) {
        if (count > kGatherBytes - mGathered) {
            SumGathered();
        }
        uint8_t* at = mGather.data() + mGathered;
        mGathered += count;
        return at;
    }
    // Adds `count` bytes and copies them to `to` in the same pass (the ranges must not overlap).
    void AddCopy(void* to, const void* bytes, size_t count);
    // One piece of AddCopies: `count` bytes at `from`, copied to `to`.
    struct CopyPiece {
        void* to;
        const void* from;
        size_t count;
    };
    // AddCopy of every piece in order, in one pass that keeps the sums in registers from piece
    // to piece (a savestate copies its objects' blocks this way, a hundred at a time).
    void AddCopies(const CopyPiece* pieces, size_t count);
    // Starts again as if nothing had been added.
    void Reset();
    // The checksum of everything added; the accumulator stays usable.
    uint32_t Result() const;

    // The summing loops: one word at a time, 16 words a step (AVX2) and 32 words a step with
    // masked run ends (AVX-512 with its dot-product instructions). All give the same integers.
    enum class Loop { kPlain, kAvx2, kAvx512 };
    // Whether the processor can run `loop`.
    static bool HasLoop(Loop loop);
    // Chooses the loop (the widest the processor has by default); a loop it lacks chooses the
    // next narrower one. The switch lets every loop be checked against the plain one. Returns
    // the previous choice.
    static Loop UseLoop(Loop loop);
    // The widest loop (on) or the plain one (off); returns whether a wide loop was in use.
    static bool UseWideLoop(bool on);

    // The checksum of `count` words; 0xFFFFFFFF for none.
    static uint32_t fletcher32_checksum(const int16_t* words, size_t count);

    // The running state (named here only for the summing loops of the source file). Within the
    // current run, S (the sum of its words so far) and T (the sum of each word times its place
    // in the run) are split between 32-bit lanes and a 64-bit rest; at the run's end they move
    // into A and B at once.
    struct Sums {
        int64_t a = 0xFFFF;
        int64_t b = 0xFFFF;
        int64_t restS = 0;
        int64_t restT = 0;
        alignas(32) std::array<int32_t, kLanes> lanesS{};
        alignas(32) std::array<int32_t, kLanes> lanesT{};
        int wordsInRun = 0;
        bool hasPendingByte = false;
        uint8_t pendingByte = 0;
    };

private:
    static constexpr size_t kGatherBytes = kMaxWrittenInPlace;
    static constexpr size_t kDirectBytes = 256;

    // Add of a piece that is summed at once or does not fit the gathered ones.
    void AddLong(const void* bytes, size_t count);

    // With `copy` set, the bytes are also written there.
    static void AddBytes(Sums* sums, const uint8_t* bytes, uint8_t* copy, size_t count);
    // The checksum of the sums: an odd last byte added, the last run and the whole folded.
    static uint32_t Finish(const Sums& sums);
    void SumGathered();

    Sums mSums;
    // Written before it is read: mGathered bytes are in use.
    std::array<uint8_t, kGatherBytes> mGather;
    size_t mGathered = 0;
};
