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

uint64_t WordAt(const uint8_t* bytes, size_t w) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + w * kWordBytes, sizeof word);
    return word;
}

// Codes `words` words of `image` against `reference` (null for zeros): a mask bit per word, the
// differing words kept in order at `kept`. Returns the number kept.
size_t EncodePlain(const uint8_t* image, const uint8_t* reference, size_t words, uint8_t* masks,
                   uint64_t* kept) {
    size_t n = 0;
    for (size_t step = 0; step * kStepWords < words; ++step) {
        uint8_t mask = 0;
        for (size_t lane = 0; lane < kStepWords && step * kStepWords + lane < words; ++lane) {
            const size_t w = step * kStepWords + lane;
            const uint64_t word = WordAt(image, w);
            const bool differs = word != (reference != nullptr ? WordAt(reference, w) : 0u);
            // Written whatever the comparison says, kept only when it differs: no branch.
            kept[n] = word;
            n += differs ? 1 : 0;
            mask = static_cast<uint8_t>(mask | (differs ? 1u << lane : 0u));
        }
        masks[step] = mask;
    }
    return n;
}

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
        const __m512i now = _mm512_maskz_loadu_epi64(lanes, image + w * kWordBytes);
        const __m512i before = reference != nullptr
                                   ? _mm512_maskz_loadu_epi64(lanes, reference + w * kWordBytes)
                                   : _mm512_setzero_si512();
        const __mmask8 differs = _mm512_mask_cmpneq_epi64_mask(lanes, now, before);
        masks[step] = differs;
        // Most steps of an element like the one before it keep nothing, and the same steps
        // of each such element do, so the test is well predicted.
        if (differs != 0) {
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
        const __m512i words8 = _mm512_loadu_si512(kept + n);
        _mm512_mask_storeu_epi64(image + w * kWordBytes, lanes,
                                 _mm512_mask_expand_epi64(before, differs, words8));
        n += static_cast<size_t>(__builtin_popcount(differs));
    }
    return n;
}

const bool gHasAvx512 = __builtin_cpu_supports("avx512f");
bool gWide = gHasAvx512;

}  // namespace

bool ZSpriteStorageRecord::UseWideLoop(bool wide) {
    gWide = wide && gHasAvx512;
    return gWide;
}

size_t ZSpriteStorageRecord::BytesUsed() const {
    return mImages * MaskBytes() + mKept * kWordBytes + mImages * sizeof(History) +
           mInputs * sizeof(ZInputValues) + freeQueue.size() * sizeof(int32_t) + sizeof counters;
}

void ZSpriteStorageRecord::Clear(size_t words) {
    mWords = words;
    mImages = 0;
    mKept = 0;
    mInputs = 0;
    const size_t capacity = static_cast<size_t>(mCapacity);
    if (mMasks.size() < capacity * MaskBytes()) {
        mMasks.resize(capacity * MaskBytes());
    }
    if (mKeptWords.size() < capacity * mWords + kStepWords) {
        mKeptWords.resize(capacity * mWords + kStepWords);
    }
    if (mHistories.size() < capacity) {
        mHistories.resize(capacity);
    }
}

void ZSpriteStorageRecord::Append(const uint8_t* image, const uint8_t* reference,
                                  const ZInputRingBuffer& history) {
    VT_ASSERT(mImages < static_cast<size_t>(mCapacity), mImages);
    uint8_t* masks = mMasks.data() + mImages * MaskBytes();
    uint64_t* kept = mKeptWords.data() + mKept;
    mKept += gWide ? EncodeAvx512(image, reference, mWords, masks, kept)
                   : EncodePlain(image, reference, mWords, masks, kept);
    const size_t length = history.Size();
    if (mInputs + length > mHistoryInputs.size()) {
        // Room for twice as much: the next fills of this record reuse it.
        mHistoryInputs.resize(2 * (mInputs + length));
    }
    if (length > 0) {
        std::memcpy(mHistoryInputs.data() + mInputs, history.Inputs(),
                    length * sizeof(ZInputValues));
    }
    mHistories[mImages] = {static_cast<uint32_t>(length), history.Newest()};
    mInputs += length;
    ++mImages;
}

bool ZSpriteStorageRecord::Reader::Next(uint8_t* image, const uint8_t* reference,
                                        ZInputRingBuffer* history) {
    const ZSpriteStorageRecord& r = mRecord;
    if (mImage >= r.mImages) {
        return false;
    }
    const uint8_t* masks = r.mMasks.data() + mImage * r.MaskBytes();
    const uint64_t* kept = r.mKeptWords.data() + mWord;
    mWord += gWide ? DecodeAvx512(kept, masks, reference, r.mWords, image)
                   : DecodePlain(kept, masks, reference, r.mWords, image);
    const History& h = r.mHistories[mImage];
    history->Assign(r.mHistoryInputs.data() + mInput, h.length, h.newest);
    mInput += h.length;
    ++mImage;
    return true;
}
