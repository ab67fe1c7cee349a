#include "include_Z/Modes/Fletcher32.h"

#include <algorithm>

#include "morvane/poison_clock.h"

int64_t Fletcher32::Fold(int64_t sum) {
    // Arithmetic shift: a negative sum keeps its sign in the high half.
    return (sum >> 16) + (sum & 0xFFFF);
}

int64_t Fletcher32::Word(const uint8_t* bytes) {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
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
    // Whole words up to each run's end in a tight loop: savestates are checksummed every frame.
    while (count - i >= 2) {
        const size_t words =
            std::min((count - i) / 2, static_cast<size_t>(kWordsPerRun - mWordsInRun));
        int64_t a = mA;
        int64_t b = mB;
        size_t w = 0;
        // Four words at a time: after words w0..w3, B has grown by 4A + 4w0 + 3w1 + 2w2 + w3 and
        // A by their sum, exactly as four single steps leave them (no fold falls inside).
        for (; w + 4 <= words; w += 4, i += 8) {
            const int64_t w0 = Word(in + i);
            const int64_t w1 = Word(in + i + 2);
            const int64_t w2 = Word(in + i + 4);
            const int64_t w3 = Word(in + i + 6);
            b += 4 * a + 4 * w0 + 3 * w1 + 2 * w2 + w3;
            a += w0 + w1 + w2 + w3;
        }
        for (; w < words; ++w, i += 2) {
            a += Word(in + i);
            b += a;
        }
        mA = a;
        mB = b;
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
