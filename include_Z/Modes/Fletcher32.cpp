#include "include_Z/Modes/Fletcher32.h"

#include <algorithm>

#include "morvane/poison_clock.h"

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
    // Whole words up to each run's end in a tight loop: savestates are checksummed every frame.
    while (count - i >= 2) {
        const size_t words =
            std::min((count - i) / 2, static_cast<size_t>(kWordsPerRun - mWordsInRun));
        int64_t a = mA;
        int64_t b = mB;
        for (size_t w = 0; w < words; ++w, i += 2) {
            a += static_cast<int16_t>(static_cast<uint16_t>(in[i] | (in[i + 1] << 8)));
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
