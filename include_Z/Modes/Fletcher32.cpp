#include "include_Z/Modes/Fletcher32.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "morvane/poison_clock.h"

// Many words at once: for the n words w_0..w_(n-1) of one run (no fold inside), one word at a
// time leaves A + S and B + n*A + n*S - T, where S is the sum of the words and T the sum of each
// word times its place j. Integer sums are exact in any order, so summing S and T in vector lanes
// gives the definition's value for every input.

namespace {

using Sums = Fletcher32::Sums;
// A piece of whole words (its count of bytes is even); `to` null for no copy.
using Piece = Fletcher32::CopyPiece;
constexpr int kRunWords = Fletcher32::kWordsPerRun;

// The sums are 32-bit and wrap around: only the low 32 bits count, taken as signed (wrapping is
// exact in any order, so the wide sums may wrap here, once). Arithmetic shift: a negative sum
// keeps its sign in the high half.
int64_t Fold(int64_t sum) {
    const int32_t s = static_cast<int32_t>(static_cast<uint32_t>(sum));
    return (s >> 16) + (s & 0xFFFF);
}

// The little-endian signed word at `bytes`.
int64_t Word(const uint8_t* bytes) {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

// Moves a run's S and T into A and B (n words leave A + S and B + n*A + n*S - T) and starts the
// next run once this one is whole, folding both. Always inlined: the wide loop calls it with its
// 256-bit sums live, and an out-of-line call there would run plain SSE code with the upper
// register halves dirty, which costs a state transition on every run.
__attribute__((always_inline)) inline void ApplyRun(Sums* r, int64_t s, int64_t t) {
    const int64_t n = r->wordsInRun;
    r->b += n * r->a + n * s - t;
    r->a += s;
    r->restS = r->restT = 0;
    if (r->wordsInRun == kRunWords) {
        r->a = Fold(r->a);
        r->b = Fold(r->b);
        r->wordsInRun = 0;
    }
}

// The current run's S and T from the lanes and the rest, moved into A and B.
void CloseRun(Sums* r) {
    int64_t s = r->restS;
    int64_t t = r->restT;
    for (int lane = 0; lane < Fletcher32::kLanes; ++lane) {
        s += r->lanesS[static_cast<size_t>(lane)];
        t += r->lanesT[static_cast<size_t>(lane)];
    }
    r->lanesS.fill(0);
    r->lanesT.fill(0);
    ApplyRun(r, s, t);
}

void EndRunIfFull(Sums* r) {
    if (r->wordsInRun == kRunWords) {
        CloseRun(r);
    }
}

void AddWord(Sums* r, int16_t word) {
    r->restS += word;
    r->restT += static_cast<int64_t>(word) * r->wordsInRun;
    ++r->wordsInRun;
    EndRunIfFull(r);
}

// Words from place `j` of a piece that starts at place `first` of the run, one at a time.
__attribute__((always_inline)) inline void SumTail(Sums* r, const uint8_t* bytes, size_t j,
                                                   size_t n, size_t first) {
    for (; j < n; ++j) {
        const int64_t w = Word(bytes + 2 * j);
        r->restS += w;
        r->restT += w * static_cast<int64_t>(first + j);
    }
}

void SumWordsPlain(Sums* r, const uint8_t* bytes, size_t words) {
    while (words > 0) {
        const size_t first = static_cast<size_t>(r->wordsInRun);
        const size_t n = std::min(words, static_cast<size_t>(kRunWords) - first);
        SumTail(r, bytes, 0, n, first);
        r->wordsInRun += static_cast<int>(n);
        EndRunIfFull(r);
        bytes += 2 * n;
        words -= n;
    }
}

#if defined(__x86_64__)
// Each word's place within a run, as 16-bit lanes, made at compile time. The wide loops read a
// whole step of places from any place of the run, so zeros follow the last place.
constexpr int kPlacesRead = 32;
struct RunPlaces {
    alignas(64) int16_t place[kRunWords + kPlacesRead] = {};
    constexpr RunPlaces() {
        for (int j = 0; j < kRunWords; ++j) {
            place[j] = static_cast<int16_t>(j);
        }
    }
};
constexpr RunPlaces kPlaces{};

// Sixteen 16-bit lanes from `at`, no alignment needed.
__attribute__((target("avx2"))) inline __m256i Load16(const void* at) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(at));
}

__attribute__((target("avx2"))) inline void Store16(void* at, __m256i lanes) {
    _mm256_storeu_si256(static_cast<__m256i*>(at), lanes);
}

// Fewer than 16 bytes, in fixed-size pieces the compiler turns into plain moves: a memcpy call
// here would leave the wide loop (and save and restore its 256-bit sums around the call).
__attribute__((target("avx2"))) inline void CopyShortTail(uint8_t* to, const uint8_t* from,
                                                          size_t count) {
    size_t i = 0;
    if ((count & 8) != 0) {
        std::memcpy(to, from, 8);
        i += 8;
    }
    if ((count & 4) != 0) {
        std::memcpy(to + i, from + i, 4);
        i += 4;
    }
    if ((count & 2) != 0) {
        std::memcpy(to + i, from + i, 2);
        i += 2;
    }
    if ((count & 1) != 0) {
        to[i] = from[i];
    }
}

// pmaddwd multiplies the signed words by their places (at most 359, within int16) and adds
// pairs into 32-bit lanes. A whole run's T is at most 32768 * (0 + 1 + ... + 359) in size, below
// 2^31, so no lane nor the lanes' sum can overflow within a run; the lanes are emptied at every
// run's end and kept
// across pieces, so a piece that ends inside a run costs no reduction. With `copy` set, the
// words are also written there in the same pass.
__attribute__((target("avx2"))) void SumWordsAvx2(Sums* r, const Piece* pieces, size_t pieceCount) {
    const __m256i ones = _mm256_set1_epi16(1);
    __m256i s0 = Load16(r->lanesS.data());
    __m256i t0 = Load16(r->lanesT.data());
    for (size_t piece = 0; piece < pieceCount; ++piece) {
        const uint8_t* bytes = static_cast<const uint8_t*>(pieces[piece].from);
        uint8_t* copy = static_cast<uint8_t*>(pieces[piece].to);
        size_t words = pieces[piece].count / 2;
        while (words > 0) {
            const size_t first = static_cast<size_t>(r->wordsInRun);
            const size_t n = std::min(words, static_cast<size_t>(kRunWords) - first);
            const int16_t* places = kPlaces.place + first;
            // A second pair of sums, so that each step waits on no other.
            __m256i s1 = _mm256_setzero_si256();
            __m256i t1 = _mm256_setzero_si256();
            size_t j = 0;
            for (; j + 32 <= n; j += 32) {
                const __m256i w0 = Load16(bytes + 2 * j);
                const __m256i w1 = Load16(bytes + 2 * j + 32);
                if (copy != nullptr) {
                    Store16(copy + 2 * j, w0);
                    Store16(copy + 2 * j + 32, w1);
                }
                s0 = _mm256_add_epi32(s0, _mm256_madd_epi16(w0, ones));
                t0 = _mm256_add_epi32(t0, _mm256_madd_epi16(w0, Load16(places + j)));
                s1 = _mm256_add_epi32(s1, _mm256_madd_epi16(w1, ones));
                t1 = _mm256_add_epi32(t1, _mm256_madd_epi16(w1, Load16(places + j + 16)));
            }
            if (j + 16 <= n) {
                const __m256i w0 = Load16(bytes + 2 * j);
                if (copy != nullptr) {
                    Store16(copy + 2 * j, w0);
                }
                s0 = _mm256_add_epi32(s0, _mm256_madd_epi16(w0, ones));
                t0 = _mm256_add_epi32(t0, _mm256_madd_epi16(w0, Load16(places + j)));
                j += 16;
            }
            if (j + 8 <= n) {
                const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * j));
                if (copy != nullptr) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(copy + 2 * j), w);
                }
                const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(places + j));
                s1 = _mm256_add_epi32(
                    s1, _mm256_zextsi128_si256(_mm_madd_epi16(w, _mm256_castsi256_si128(ones))));
                t1 = _mm256_add_epi32(t1, _mm256_zextsi128_si256(_mm_madd_epi16(w, p)));
                j += 8;
            }
            s0 = _mm256_add_epi32(s0, s1);
            t0 = _mm256_add_epi32(t0, t1);
            SumTail(r, bytes, j, n, first);
            if (copy != nullptr) {
                CopyShortTail(copy + 2 * j, bytes + 2 * j, 2 * (n - j));
                copy += 2 * n;
            }
            r->wordsInRun += static_cast<int>(n);
            if (r->wordsInRun == kRunWords) {
                // The lanes added in registers (the copies in `r` are stale until the end).
                __m128i st = _mm_hadd_epi32(
                    _mm_add_epi32(_mm256_castsi256_si128(s0), _mm256_extracti128_si256(s0, 1)),
                    _mm_add_epi32(_mm256_castsi256_si128(t0), _mm256_extracti128_si256(t0, 1)));
                st = _mm_hadd_epi32(st, st);
                ApplyRun(r, r->restS + _mm_cvtsi128_si32(st), r->restT + _mm_extract_epi32(st, 1));
                s0 = _mm256_setzero_si256();
                t0 = _mm256_setzero_si256();
            }
            bytes += 2 * n;
            words -= n;
        }
    }
    Store16(r->lanesS.data(), s0);
    Store16(r->lanesT.data(), t0);
}
// The sixteen lanes' two halves added. Masked extracts, not the plain ones or a cast: GCC's
// plain forms start from an undefined register and warn about it.
__attribute__((target("avx512f"))) inline __m256i HalvesAdded(__m512i v) {
    return _mm256_add_epi32(_mm512_maskz_extracti64x4_epi64(0xF, v, 0),
                            _mm512_maskz_extracti64x4_epi64(0xF, v, 1));
}

// The sums of all lanes of `s` and of `t`, in the first two 32-bit lanes.
__attribute__((target("avx512f"))) inline __m128i AddLanes(__m512i s, __m512i t) {
    const __m256i s8 = HalvesAdded(s);
    const __m256i t8 = HalvesAdded(t);
    __m128i st =
        _mm_hadd_epi32(_mm_add_epi32(_mm256_castsi256_si128(s8), _mm256_extracti128_si256(s8, 1)),
                       _mm_add_epi32(_mm256_castsi256_si128(t8), _mm256_extracti128_si256(t8, 1)));
    return _mm_hadd_epi32(st, st);
}

// The AVX-512 loop: 32 words a step, each step's multiply and add in one dot-product
// instruction (vpdpwssd, exact and wrapping like pmaddwd and an add; within a run nothing wraps,
// as above), and the piece of a run that is shorter than a step loaded, copied and summed under
// a mask (masked-off words read nothing and count as zero). Sixteen 32-bit lanes, folded to
// the stored eight at the end.
__attribute__((target("avx512f,avx512bw,avx512vnni"))) void SumWordsAvx512(Sums* r,
                                                                           const Piece* pieces,
                                                                           size_t pieceCount) {
    const __m512i ones = _mm512_set1_epi16(1);
    __m512i s0 = _mm512_maskz_loadu_epi32(0x00FF, r->lanesS.data());
    __m512i t0 = _mm512_maskz_loadu_epi32(0x00FF, r->lanesT.data());
    for (size_t piece = 0; piece < pieceCount; ++piece) {
        const uint8_t* bytes = static_cast<const uint8_t*>(pieces[piece].from);
        uint8_t* copy = static_cast<uint8_t*>(pieces[piece].to);
        size_t words = pieces[piece].count / 2;
        while (words > 0) {
            const size_t first = static_cast<size_t>(r->wordsInRun);
            const size_t n = std::min(words, static_cast<size_t>(kRunWords) - first);
            const int16_t* places = kPlaces.place + first;
            __m512i s1 = _mm512_setzero_si512();
            __m512i t1 = _mm512_setzero_si512();
            size_t j = 0;
            for (; j + 64 <= n; j += 64) {
                const __m512i w0 = _mm512_loadu_si512(bytes + 2 * j);
                const __m512i w1 = _mm512_loadu_si512(bytes + 2 * j + 64);
                if (copy != nullptr) {
                    _mm512_storeu_si512(copy + 2 * j, w0);
                    _mm512_storeu_si512(copy + 2 * j + 64, w1);
                }
                s0 = _mm512_dpwssd_epi32(s0, w0, ones);
                t0 = _mm512_dpwssd_epi32(t0, w0, _mm512_loadu_si512(places + j));
                s1 = _mm512_dpwssd_epi32(s1, w1, ones);
                t1 = _mm512_dpwssd_epi32(t1, w1, _mm512_loadu_si512(places + j + 32));
            }
            if (j + 32 <= n) {
                const __m512i w = _mm512_loadu_si512(bytes + 2 * j);
                if (copy != nullptr) {
                    _mm512_storeu_si512(copy + 2 * j, w);
                }
                s0 = _mm512_dpwssd_epi32(s0, w, ones);
                t0 = _mm512_dpwssd_epi32(t0, w, _mm512_loadu_si512(places + j));
                j += 32;
            }
            if (j < n) {
                // Fewer than 32 words; the places read past the run are the table's zeros.
                const __mmask32 m = static_cast<__mmask32>((1u << (n - j)) - 1u);
                const __m512i w = _mm512_maskz_loadu_epi16(m, bytes + 2 * j);
                if (copy != nullptr) {
                    _mm512_mask_storeu_epi16(copy + 2 * j, m, w);
                }
                s1 = _mm512_dpwssd_epi32(s1, w, ones);
                t1 = _mm512_dpwssd_epi32(t1, w, _mm512_loadu_si512(places + j));
            }
            s0 = _mm512_add_epi32(s0, s1);
            t0 = _mm512_add_epi32(t0, t1);
            if (copy != nullptr) {
                copy += 2 * n;
            }
            r->wordsInRun += static_cast<int>(n);
            if (r->wordsInRun == kRunWords) {
                const __m128i st = AddLanes(s0, t0);
                ApplyRun(r, r->restS + _mm_cvtsi128_si32(st), r->restT + _mm_extract_epi32(st, 1));
                s0 = _mm512_setzero_si512();
                t0 = _mm512_setzero_si512();
            }
            bytes += 2 * n;
            words -= n;
        }
    }
    _mm256_store_si256(reinterpret_cast<__m256i*>(r->lanesS.data()), HalvesAdded(s0));
    _mm256_store_si256(reinterpret_cast<__m256i*>(r->lanesT.data()), HalvesAdded(t0));
}
#endif

// All give the same integers; the widest the processor has by default. With `copy` set, the
// words are also written there.
using Loop = Fletcher32::Loop;
#if defined(__x86_64__)
const bool gHasAvx2 = __builtin_cpu_supports("avx2");
const bool gHasAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                        __builtin_cpu_supports("avx512vnni");
Loop gLoop = gHasAvx512 ? Loop::kAvx512 : gHasAvx2 ? Loop::kAvx2 : Loop::kPlain;
#else
Loop gLoop = Loop::kPlain;
#endif

// The words of every piece in order, sums kept across the pieces.
void SumPieces(Sums* r, const Piece* pieces, size_t count) {
#if defined(__x86_64__)
    if (gLoop == Loop::kAvx512) {
        SumWordsAvx512(r, pieces, count);
        return;
    }
    if (gLoop == Loop::kAvx2) {
        SumWordsAvx2(r, pieces, count);
        return;
    }
#endif
    for (size_t i = 0; i < count; ++i) {
        const size_t words = pieces[i].count / 2;
        SumWordsPlain(r, static_cast<const uint8_t*>(pieces[i].from), words);
        if (pieces[i].to != nullptr && words > 0) {
            std::memcpy(pieces[i].to, pieces[i].from, 2 * words);
        }
    }
}

void SumWords(Sums* r, const uint8_t* bytes, uint8_t* copy, size_t words) {
    const Piece piece{copy, bytes, 2 * words};
    SumPieces(r, &piece, 1);
}

}  // namespace

bool Fletcher32::HasLoop(Loop loop) {
#if defined(__x86_64__)
    switch (loop) {
        case Loop::kAvx512:
            return gHasAvx512;
        case Loop::kAvx2:
            return gHasAvx2;
        case Loop::kPlain:
            return true;
    }
    return false;
#else
    return loop == Loop::kPlain;
#endif
}

Fletcher32::Loop Fletcher32::UseLoop(Loop loop) {
    const Loop previous = gLoop;
    if (loop == Loop::kAvx512 && !HasLoop(Loop::kAvx512)) {
        loop = Loop::kAvx2;
    }
    if (loop == Loop::kAvx2 && !HasLoop(Loop::kAvx2)) {
        loop = Loop::kPlain;
    }
    gLoop = loop;
    return previous;
}

bool Fletcher32::UseWideLoop(bool on) {
    return UseLoop(on ? Loop::kAvx512 : Loop::kPlain) != Loop::kPlain;
}

void Fletcher32::AddBytes(Sums* sums, const uint8_t* in, uint8_t* copy, size_t count) {
    size_t i = 0;
    if (sums->hasPendingByte && count > 0) {
        AddWord(sums,
                static_cast<int16_t>(static_cast<uint16_t>(sums->pendingByte | (in[0] << 8))));
        sums->hasPendingByte = false;
        if (copy != nullptr) {
            copy[0] = in[0];
        }
        i = 1;
    }
    const size_t words = (count - i) / 2;
    if (words > 0) {
        SumWords(sums, in + i, copy != nullptr ? copy + i : nullptr, words);
        i += 2 * words;
    }
    if (i < count) {
        sums->pendingByte = in[i];
        sums->hasPendingByte = true;
        if (copy != nullptr) {
            copy[i] = in[i];
        }
    }
}

void Fletcher32::Reset() {
    mSums = Sums();
    mGathered = 0;
}

void Fletcher32::SumGathered() {
    AddBytes(&mSums, mGather.data(), nullptr, mGathered);
    mGathered = 0;
}

void Fletcher32::AddLong(const void* bytes, size_t count) {
    SumGathered();
    if (count >= kDirectBytes) {
        AddBytes(&mSums, static_cast<const uint8_t*>(bytes), nullptr, count);
        return;
    }
    std::memcpy(mGather.data(), bytes, count);
    mGathered = count;
}

void Fletcher32::AddCopy(void* to, const void* bytes, size_t count) {
    if (count == 0) {
        return;
    }
    if (count < kDirectBytes) {
        std::memcpy(to, bytes, count);
        Add(to, count);
        return;
    }
    SumGathered();
    AddBytes(&mSums, static_cast<const uint8_t*>(bytes), static_cast<uint8_t*>(to), count);
}

void Fletcher32::AddCopies(const CopyPiece* pieces, size_t count) {
    SumGathered();
    size_t first = 0;
    for (size_t i = 0; i < count; ++i) {
        if (pieces[i].count % 2 == 0 && !mSums.hasPendingByte) {
            continue;
        }
        // An odd piece (or one after it) takes the byte-wise way, the even ones before it the
        // word-wise one.
        SumPieces(&mSums, pieces + first, i - first);
        AddBytes(&mSums, static_cast<const uint8_t*>(pieces[i].from),
                 static_cast<uint8_t*>(pieces[i].to), pieces[i].count);
        first = i + 1;
    }
    SumPieces(&mSums, pieces + first, count - first);
}

uint32_t Fletcher32::Finish(const Sums& sums) {
    Sums last = sums;
    if (last.hasPendingByte) {
        AddWord(&last, static_cast<int16_t>(last.pendingByte));
    }
    if (last.wordsInRun > 0) {
        CloseRun(&last);
        last.a = Fold(last.a);
        last.b = Fold(last.b);
    }
    const int64_t a = Fold(last.a);
    const int64_t b = Fold(last.b);
    return static_cast<uint32_t>((static_cast<uint64_t>(b) << 16) | static_cast<uint64_t>(a));
}

uint32_t Fletcher32::Result() const {
    Sums last = mSums;
    AddBytes(&last, mGather.data(), nullptr, mGathered);
    return Finish(last);
}

uint32_t Fletcher32::fletcher32_checksum(const int16_t* words, size_t count) {
    Sums sums;
    for (size_t i = 0; i < count; ++i) {
        AddWord(&sums, words[i]);
    }
    return Finish(sums);
}
