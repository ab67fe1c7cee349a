#pragma once
// A 32-bit Fletcher checksum over a byte stream read as 16-bit signed little-endian words. Two
// sums start at 0xFFFF; each word is added to the first, the first to the second; both are folded
// (high half added to the low half) after every run of 360 words and once more at the end. An odd
// last byte counts as a word whose high byte is zero. The sums are kept in 64 bits, so no run can
// overflow them. Feeding the bytes in several pieces gives the same result as one piece.

#include <cstddef>
#include <cstdint>

class Fletcher32 final {
public:
    static constexpr int kWordsPerRun = 360;

    void Add(const void* bytes, size_t count);
    // The checksum of everything added; the accumulator stays usable.
    uint32_t Result() const;

    // The checksum of `count` words; 0xFFFFFFFF for none.
    static uint32_t fletcher32_checksum(const int16_t* words, size_t count);

private:
    void AddWord(int16_t word);
    static int64_t Fold(int64_t sum);

    int64_t mA = 0xFFFF;
    int64_t mB = 0xFFFF;
    int mWordsInRun = 0;
    bool mHasPendingByte = false;
    uint8_t mPendingByte = 0;
};
