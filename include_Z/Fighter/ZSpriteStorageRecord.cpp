/*
 * Codes fixed-size memory images as one bit per 8-byte word plus the words that differ from a
 * reference, and rebuilds them from the same reference. Clear has to run before the first Append,
 * since it sets the word count and sizes the buffers. Append then lays masks, kept words and input
 * histories end to end through Encode, and Reader::Next walks them through Decode with running
 * cursors, so images come back in the order they went in. Encode and Decode pick a plain, AVX2 or
 * AVX-512 loop by gLoop, which all records share; the loops use one layout, so a record coded by
 * one can be decoded by another.
 */
#include "include_Z/Fighter/ZSpriteStorageRecord.h"

#include <immintrin.h>

#include <cstring>

#include "include_Z/Character/ZInputRingBuffer.h"
#include "morvane/assert.h"

#include "morvane/poison_clock.h"

namespace {

constexpr size_t kWordBytes = sizeof(uint64_t);
// Words a step of the wide loop takes; every step may store or load this many words past the
// kept ones, so the buffer keeps that much spare room.
constexpr size_t kStepWords = 8;

// Reads through memcpy because `bytes` need not be aligned for a uint64_t.
uint64_t WordAt(const uint8_t* bytes, size_t w) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + w * kWordBytes, sizeof word);
    return word;
}

// Codes `words` words of `image` against `reference` (null for zeros): a mask bit per word, the
// differing words kept in order at `kept`. Returns the number kept.
size_t EncodePlain(const uint8_t* image, const uint8_t* reference, size_t words, uint8_t* masks,
                   uint64_t* kept) {
    // With words = 10 and only words 1 and 9 differing, step 0 gives mask 0x02, step 1 covers two
    // lanes and gives 0x02, and the result is 2.
    size_t n = 0;
    for (size_t step = 0; step * kStepWords < words; ++step) {
        uint8_t mask = 0;
        for (size_t lane = 0; lane < kStepWords && step * kStepWords + lane < words; ++lane) {
            const size_t w = step * kStepWords + lane;
            const uint64_t word = WordAt(image, w);
            const bool differs = word != (reference != nullptr ? WordAt(reference, w) : 0u);
            // Written whatever the comparison says, kept only when it differs: no branch.
            kept[n] = word;
            // n never passes w, so the unconditional store above stays inside the first `words`
            // entries of `kept`.
            n += differs ? 1 : 0;
            mask = static_cast<uint8_t>(mask | (differs ? 1u << lane : 0u));
        }
        masks[step] = mask;
    }
    return n;
}

// Inverse of EncodePlain: a set bit takes the next kept word, a clear bit copies the reference
// word or zero. The returned count is how far the caller must advance to reach the next image's
// kept words.
size_t DecodePlain(const uint64_t* kept, const uint8_t* masks, const uint8_t* reference,
                   size_t words, uint8_t* image) {
    size_t n = 0;
    for (size_t w = 0; w < words; ++w) {
        const bool differs = ((masks[w / kStepWords] >> (w % kStepWords)) & 1u) != 0;
        const uint64_t word =
            differs ? kept[n] : (reference != nullptr ? WordAt(reference, w) : uint64_t{0});
        std::memcpy(image + w * kWordBytes, &word, sizeof word);
        n += differs ? 1 : 0;
    }
    return n;
}

// The lanes of a step that hold words of the image.
inline __mmask8 StepLanes(size_t words, size_t w) {
    // For words = 10 and w = 8 two words remain, and (1 << 2) - 1 gives lanes 0b11. Callers keep w
    // below words, so the subtraction cannot wrap.
    return words - w >= kStepWords ? static_cast<__mmask8>(0xFF)
                                   : static_cast<__mmask8>((1u << (words - w)) - 1u);
}

// The compress and expand run in registers with full-width stores and loads: their forms with a
// memory operand are microcoded and far slower on some processors.
__attribute__((target("avx512f"))) size_t EncodeAvx512(const uint8_t* image,
                                                       const uint8_t* reference, size_t words,
                                                       uint8_t* masks, uint64_t* kept) {
    size_t n = 0;
    for (size_t step = 0, w = 0; w < words; ++step, w += kStepWords) {
        const __mmask8 lanes = StepLanes(words, w);
        // Lanes masked off are zeroed and not read, so the last step does not touch memory past
        // the image.
        const __m512i now = _mm512_maskz_loadu_epi64(lanes, image + w * kWordBytes);
        const __m512i before = reference != nullptr
                                   ? _mm512_maskz_loadu_epi64(lanes, reference + w * kWordBytes)
                                   : _mm512_setzero_si512();
        // The compare is masked too, which leaves the bits past the image's last word at zero. The
        // decoders advance by popcount and depend on that.
        const __mmask8 differs = _mm512_mask_cmpneq_epi64_mask(lanes, now, before);
        masks[step] = differs;
        // Most steps of an element like the one before it keep nothing, and the same steps
        // of each such element do, so the test is well predicted.
        if (differs != 0) {
            // Stores all eight lanes although only popcount(differs) of them count; the next step
            // overwrites the surplus. Since n is at most w here, the store can reach up to seven
            // words past `words`, which the spare step in the buffer absorbs.
            _mm512_storeu_si512(kept + n, _mm512_maskz_compress_epi64(differs, now));
            n += static_cast<size_t>(__builtin_popcount(differs));
        }
    }
    return n;
}

__attribute__((target("avx512f"))) size_t DecodeAvx512(const uint64_t* kept, const uint8_t* masks,
                                                       const uint8_t* reference, size_t words,
                                                       uint8_t* image) {
    size_t n = 0;
    for (size_t step = 0, w = 0; w < words; ++step, w += kStepWords) {
        const __mmask8 lanes = StepLanes(words, w);
        const __mmask8 differs = masks[step];
        const __m512i before = reference != nullptr
                                   ? _mm512_maskz_loadu_epi64(lanes, reference + w * kWordBytes)
                                   : _mm512_setzero_si512();
        // Loads eight words however few belong to this step, so near the end of the kept words it
        // too relies on the spare step.
        const __m512i words8 = _mm512_loadu_si512(kept + n);
        // Expand puts the next kept words into the lanes set in `differs` and leaves `before` in
        // the others. The store is masked by `lanes` so that bytes behind a partial last step stay
        // untouched.
        _mm512_mask_storeu_epi64(image + w * kWordBytes, lanes,
                                 _mm512_mask_expand_epi64(before, differs, words8));
        n += static_cast<size_t>(__builtin_popcount(differs));
    }
    return n;
}

// The AVX2 loop takes a step as two halves of four words. Without a compress or an expand, a
// half's words are moved by a permutation of its eight 32-bit lanes chosen by its 4-bit mask:
// to the front (kept) or from the front to their places (read back).
struct HalfPermutations {
    int32_t compress[16][8];
    int32_t expand[16][8];
};

// For mask 0b1010, words 1 and 3 differ: compress becomes {2,3, 6,7, 0,1, 0,1}, moving them to the
// front, and expand becomes {0,1, 0,1, 2,3, 2,3}, moving the front two back to places 1 and 3.
// What expand puts in places 0 and 2 is meaningless and is replaced by the blend in DecodeAvx2.
constexpr HalfPermutations MakeHalfPermutations() {
    HalfPermutations p{};
    for (int mask = 0; mask < 16; ++mask) {
        int front = 0;
        for (int lane = 0; lane < 4; ++lane) {
            p.expand[mask][2 * lane] = 2 * front;
            p.expand[mask][2 * lane + 1] = 2 * front + 1;
            if ((mask >> lane) & 1) {
                p.compress[mask][2 * front] = 2 * lane;
                p.compress[mask][2 * front + 1] = 2 * lane + 1;
                ++front;
            }
        }
        // The unused places only need valid indexes; the words they produce lie past the advanced
        // n.
        for (int rest = front; rest < 4; ++rest) {
            p.compress[mask][2 * rest] = 0;
            p.compress[mask][2 * rest + 1] = 1;
        }
    }
    return p;
}

// Each row is 32 bytes, so aligning the whole table aligns every row, as the aligned loads of a
// row require.
alignas(32) constexpr HalfPermutations kHalfPermutations = MakeHalfPermutations();
constexpr size_t kHalfWords = 4;

__attribute__((target("avx2,popcnt"))) size_t EncodeAvx2(const uint8_t* image,
                                                         const uint8_t* reference, size_t words,
                                                         uint8_t* masks, uint64_t* kept) {
    size_t n = 0;
    for (size_t step = 0, w = 0; w < words; ++step, w += kStepWords) {
        unsigned mask = 0;
        for (size_t half = 0; half < 2 && w + half * kHalfWords < words; ++half) {
            const size_t first = w + half * kHalfWords;
            const unsigned shift = static_cast<unsigned>(half * kHalfWords);
            // A full 32-byte load would run past the image here. With words = 10, step 1 has first
            // = 8 and two words left, and its second half is skipped by the loop condition.
            if (words - first < kHalfWords) {
                // The image's last words: one by one.
                uint8_t tail = 0;
                n += EncodePlain(image + first * kWordBytes,
                                 reference != nullptr ? reference + first * kWordBytes : nullptr,
                                 words - first, &tail, kept + n);
                mask |= static_cast<unsigned>(tail) << shift;
                continue;
            }
            const __m256i now =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(image + first * kWordBytes));
            const __m256i before = reference != nullptr
                                       ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                             reference + first * kWordBytes))
                                       : _mm256_setzero_si256();
            // The compare fills equal words with ones and movemask takes one sign bit per word, so
            // the result has to be inverted. If words 0 and 2 are equal, 0b0101 becomes 0b1010.
            const unsigned differs = ~static_cast<unsigned>(_mm256_movemask_pd(
                                         _mm256_castsi256_pd(_mm256_cmpeq_epi64(now, before)))) &
                                     0xFu;
            if (differs != 0) {
                const __m256i order = _mm256_load_si256(
                    reinterpret_cast<const __m256i*>(kHalfPermutations.compress[differs]));
                // Writes four words but n moves only by the number that differ, as in the AVX-512
                // loop.
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(kept + n),
                                    _mm256_permutevar8x32_epi32(now, order));
                n += static_cast<size_t>(__builtin_popcount(differs));
            }
            // The second half is shifted by 4, giving the same bit order as the other loops: bit i
            // stands for word i of the step.
            mask |= differs << shift;
        }
        masks[step] = static_cast<uint8_t>(mask);
    }
    return n;
}

__attribute__((target("avx2,popcnt"))) size_t DecodeAvx2(const uint64_t* kept, const uint8_t* masks,
                                                         const uint8_t* reference, size_t words,
                                                         uint8_t* image) {
    size_t n = 0;
    for (size_t step = 0, w = 0; w < words; ++step, w += kStepWords) {
        for (size_t half = 0; half < 2 && w + half * kHalfWords < words; ++half) {
            const size_t first = w + half * kHalfWords;
            const unsigned differs = (masks[step] >> (half * kHalfWords)) & 0xFu;
            if (words - first < kHalfWords) {
                // The one-to-three leftover words have their bits already shifted down to bit 0,
                // which is where DecodePlain expects the first word.
                const uint8_t tail = static_cast<uint8_t>(differs);
                n += DecodePlain(kept + n, &tail,
                                 reference != nullptr ? reference + first * kWordBytes : nullptr,
                                 words - first, image + first * kWordBytes);
                continue;
            }
            auto* at = reinterpret_cast<__m256i*>(image + first * kWordBytes);
            const __m256i before = reference != nullptr
                                       ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                             reference + first * kWordBytes))
                                       : _mm256_setzero_si256();
            if (differs == 0) {
                _mm256_storeu_si256(at, before);
                continue;
            }
            const __m256i order = _mm256_load_si256(
                reinterpret_cast<const __m256i*>(kHalfPermutations.expand[differs]));
            // The permutation brings kept words to their places but also fills the places of equal
            // words, hence the blend with `before` below.
            const __m256i placed = _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kept + n)), order);
            // Lane i of the blend mask is all ones where word i differs.
            const __m256i lanes = _mm256_cmpgt_epi64(
                _mm256_and_si256(_mm256_set1_epi64x(static_cast<int64_t>(differs)),
                                 _mm256_setr_epi64x(1, 2, 4, 8)),
                _mm256_setzero_si256());
            _mm256_storeu_si256(at, _mm256_blendv_epi8(before, placed, lanes));
            n += static_cast<size_t>(__builtin_popcount(differs));
        }
    }
    return n;
}

// These two flags must stay defined above gLoop: its initial value is computed from them, and
// initialisation within a file runs in order of definition.
const bool gHasAvx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
const bool gHasAvx512 = __builtin_cpu_supports("avx512f");
ZSpriteStorageRecord::Loop gLoop = gHasAvx512 ? ZSpriteStorageRecord::Loop::kAvx512
                                   : gHasAvx2 ? ZSpriteStorageRecord::Loop::kAvx2
                                              : ZSpriteStorageRecord::Loop::kPlain;

// The wide loops are compiled for instructions the processor may lack, so gLoop must hold only a
// supported value. Its initialiser and UseLoop both see to that.
size_t Encode(const uint8_t* image, const uint8_t* reference, size_t words, uint8_t* masks,
              uint64_t* kept) {
    switch (gLoop) {
        case ZSpriteStorageRecord::Loop::kAvx512:
            return EncodeAvx512(image, reference, words, masks, kept);
        case ZSpriteStorageRecord::Loop::kAvx2:
            return EncodeAvx2(image, reference, words, masks, kept);
        case ZSpriteStorageRecord::Loop::kPlain:
            break;
    }
    return EncodePlain(image, reference, words, masks, kept);
}

size_t Decode(const uint64_t* kept, const uint8_t* masks, const uint8_t* reference, size_t words,
              uint8_t* image) {
    switch (gLoop) {
        case ZSpriteStorageRecord::Loop::kAvx512:
            return DecodeAvx512(kept, masks, reference, words, image);
        case ZSpriteStorageRecord::Loop::kAvx2:
            return DecodeAvx2(kept, masks, reference, words, image);
        case ZSpriteStorageRecord::Loop::kPlain:
            break;
    }
    return DecodePlain(kept, masks, reference, words, image);
}

}  // namespace

// The two tests run in this order so that a request can fall twice: kAvx512 on a processor with
// neither set becomes kAvx2, then kPlain. The choice applies to all records from the next call on.
ZSpriteStorageRecord::Loop ZSpriteStorageRecord::UseLoop(Loop loop) {
    if (loop == Loop::kAvx512 && !gHasAvx512) {
        loop = Loop::kAvx2;
    }
    if (loop == Loop::kAvx2 && !gHasAvx2) {
        loop = Loop::kPlain;
    }
    gLoop = loop;
    return gLoop;
}

// Counts the free queue and counters as well as the coded data. For 100 images of 10 words with
// 150 kept words, masks take 200 bytes and kept words 1200.
size_t ZSpriteStorageRecord::BytesUsed() const {
    return mImages * MaskBytes() + mKept * kWordBytes + mImages * sizeof(History) +
           mInputs * sizeof(ZInputValues) + freeQueue.size() * sizeof(int32_t) + sizeof counters;
}

// mWords is set first because MaskBytes() derives from it. Buffers only grow and old contents stay
// until overwritten; the counts alone mark what is valid. `counters` and `freeQueue` are left for
// the caller to set.
void ZSpriteStorageRecord::Clear(size_t words) {
    mWords = words;
    mImages = 0;
    mKept = 0;
    mInputs = 0;
    const size_t capacity = static_cast<size_t>(mCapacity);
    if (mMasks.size() < capacity * MaskBytes()) {
        mMasks.resize(capacity * MaskBytes());
    }
    // Sized for the worst case, every word of every image differing, so Append needs no check
    // before it encodes.
    if (mKeptWords.size() < capacity * mWords + kStepWords) {
        mKeptWords.resize(capacity * mWords + kStepWords);
    }
    if (mHistories.size() < capacity) {
        mHistories.resize(capacity);
    }
}

// Masks sit at a fixed stride per image, while kept words and inputs are packed at running totals.
// No start offsets are stored, so a reader has to sum the lengths as it goes.
void ZSpriteStorageRecord::Append(const uint8_t* image, const uint8_t* reference,
                                  const ZInputRingBuffer& history) {
    // Masks and histories have room for mCapacity images only, and neither is grown here.
    VT_ASSERT(mImages < static_cast<size_t>(mCapacity), mImages);
    uint8_t* masks = mMasks.data() + mImages * MaskBytes();
    uint64_t* kept = mKeptWords.data() + mKept;
    mKept += Encode(image, reference, mWords, masks, kept);
    const size_t length = history.Size();
    // If 90 inputs are held and 20 more come, a pool of 100 is too small and grows to 220. Inputs
    // already stored survive the resize.
    if (mInputs + length > mHistoryInputs.size()) {
        // Room for twice as much: the next fills of this record reuse it.
        mHistoryInputs.resize(2 * (mInputs + length));
    }
    // With no inputs the pool may still be empty and its data pointer null, which memcpy may not
    // be given even for zero bytes.
    if (length > 0) {
        std::memcpy(mHistoryInputs.data() + mInputs, history.Inputs(),
                    length * sizeof(ZInputValues));
    }
    mHistories[mImages] = {static_cast<uint32_t>(length), history.Newest()};
    mInputs += length;
    ++mImages;
}

// `image` needs room for the record's full word count. The record is held by reference, so it must
// outlive the reader and must not be cleared between calls.
bool ZSpriteStorageRecord::Reader::Next(uint8_t* image, const uint8_t* reference,
                                        ZInputRingBuffer* history) {
    const ZSpriteStorageRecord& r = mRecord;
    if (mImage >= r.mImages) {
        return false;
    }
    const uint8_t* masks = r.mMasks.data() + mImage * r.MaskBytes();
    const uint64_t* kept = r.mKeptWords.data() + mWord;
    // The count returned by the decoder is the only way to find where the next image's kept words
    // begin, so no image can be skipped.
    mWord += Decode(kept, masks, reference, r.mWords, image);
    const History& h = r.mHistories[mImage];
    history->Assign(r.mHistoryInputs.data() + mInput, h.length, h.newest);
    mInput += h.length;
    ++mImage;
    return true;
}
