#include "include_Z/Modes/Fletcher32.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "morvane/poison_clock.h"

namespace {

// The little-endian signed word at `bytes`.
int64_t Word(const uint8_t* bytes) {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

// Sums of `count` words from `bytes` (count at most one run): S, the plain sum, and T, the sum of
// each word times its place (0 for the first). B after the words is B + count * A + count * S - T,
// A is A + S: the same integers one word at a time gives, in whatever order they are added.
struct RunSums {
    int64_t s = 0;
    int64_t t = 0;
};

// The words from place `j` on, one at a time.
void SumTail(const uint8_t* bytes, size_t j, size_t count, RunSums* sums) {
    for (; j < count; ++j) {
        const int64_t w = Word(bytes + 2 * j);
        sums->s += w;
        sums->t += w * static_cast<int64_t>(j);
    }
}

#if defined(__x86_64__)
// pmaddwd multiplies the signed words by their places (at most 359, within int16) and adds
// pairs into 32-bit lanes. A whole run's T is at most 32768 * (0 + 1 + ... + 359) in size, below
// 2^31, so neither the lanes nor their sum can overflow 32 bits.

__attribute__((target("avx2"))) RunSums SumRunAvx2(const uint8_t* bytes, size_t count) {
    const __m256i ones = _mm256_set1_epi16(1);
    const __m256i step = _mm256_set1_epi16(16);
    __m256i places = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m256i s = _mm256_setzero_si256();
    __m256i t = _mm256_setzero_si256();
    size_t j = 0;
    for (; j + 16 <= count; j += 16) {
        const __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 2 * j));
        s = _mm256_add_epi32(s, _mm256_madd_epi16(words, ones));
        t = _mm256_add_epi32(t, _mm256_madd_epi16(words, places));
        places = _mm256_add_epi16(places, step);
    }
    const __m128i s4 = _mm_add_epi32(_mm256_castsi256_si128(s), _mm256_extracti128_si256(s, 1));
    const __m128i t4 = _mm_add_epi32(_mm256_castsi256_si128(t), _mm256_extracti128_si256(t, 1));
    __m128i st = _mm_hadd_epi32(s4, t4);
    st = _mm_hadd_epi32(st, st);
    RunSums sums;
    sums.s = _mm_cvtsi128_si32(st);
    sums.t = _mm_extract_epi32(st, 1);
    SumTail(bytes, j, count, &sums);
    return sums;
}

// Both give the same integers; sixteen words at a time where the processor can.
RunSums SumRun(const uint8_t* bytes, size_t count) {
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx2) {
        return SumRunAvx2(bytes, count);
    }
    RunSums sums;
    SumTail(bytes, 0, count, &sums);
    return sums;
}
#else
RunSums SumRun(const uint8_t* bytes, size_t count) {
    RunSums sums;
    SumTail(bytes, 0, count, &sums);
    return sums;
}
#endif

}  // namespace

int64_t Fletcher32::Fold(int64_t sum) {
    // Arithmetic shift: a negative sum keeps its sign in the high half.
    return (sum >> 16) + (sum & 0xFFFF);
}

void Fletcher32::AddWord(int16_t word) {
    mA += word;
    mB += mA;
    if (++mWordsInRun == kWordsPerRun) {
        mA = Fold(mA);
        mB = Fold(mB);
        mWordsInRun = 0;
    }
}

void Fletcher32::Add(const void* bytes, size_t count) {
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    size_t i = 0;
    if (mHasPendingByte && count > 0) {
        AddWord(static_cast<int16_t>(static_cast<uint16_t>(mPendingByte | (in[0] << 8))));
        mHasPendingByte = false;
        i = 1;
    }
    // Whole words up to each run's end at once: savestates are checksummed every frame.
    while (count - i >= 2) {
        const size_t words =
            std::min((count - i) / 2, static_cast<size_t>(kWordsPerRun - mWordsInRun));
        const RunSums sums = SumRun(in + i, words);
        const int64_t n = static_cast<int64_t>(words);
        mB += n * mA + n * sums.s - sums.t;
        mA += sums.s;
        i += 2 * words;
        mWordsInRun += static_cast<int>(words);
        if (mWordsInRun == kWordsPerRun) {
            mA = Fold(mA);
            mB = Fold(mB);
            mWordsInRun = 0;
        }
    }
    if (i < count) {
        mPendingByte = in[i];
        mHasPendingByte = true;
    }
}

uint32_t Fletcher32::Result() const {
    Fletcher32 last = *this;
    if (last.mHasPendingByte) {
        last.AddWord(static_cast<int16_t>(last.mPendingByte));
    }
    int64_t a = last.mA;
    int64_t b = last.mB;
    if (last.mWordsInRun > 0) {
        a = Fold(a);
        b = Fold(b);
    }
    a = Fold(a);
    b = Fold(b);
    return static_cast<uint32_t>((static_cast<uint64_t>(b) << 16) | static_cast<uint64_t>(a));
}

uint32_t Fletcher32::fletcher32_checksum(const int16_t* words, size_t count) {
    Fletcher32 sum;
    for (size_t i = 0; i < count; ++i) {
        sum.AddWord(words[i]);
    }
    return sum.Result();
}
