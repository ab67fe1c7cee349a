#pragma once
// The values of one input: the stick direction (screen terms, right = forward), two neighbouring
// ("lazy") directions, 14 button state codes, a charge time and a negated-direction flag. A
// sampled frame is nothing more; a command-motion pattern (ZInput) adds an owned condition. The
// values are plain bytes laid out in the 20-byte network form's order (the charge time
// little-endian, the flag as 0 or 1) with no padding, so an input history of them is one run of
// network-form bytes that is copied and summed whole. Main thread only.

#include <cstddef>
#include <cstdint>
#include <cstring>

class ZInput;

class ZInputValues {
public:
    enum Direction : uint8_t {
        kDirForward = 0,
        kDirDownForward = 1,
        kDirDown = 2,
        kDirDownBack = 3,
        kDirBack = 4,
        kDirUpBack = 5,
        kDirUp = 6,
        kDirUpForward = 7,
        kDirNeutral = 8,
        kDirAny = 9,    // patterns only
        kDirNone = 10,  // matches nothing
    };
    enum Buttons : uint8_t {
        kJab = 0,
        kStrong = 1,
        kFierce = 2,
        kShort = 3,
        kFwd = 4,
        kRH = 5,
        kK = 6,
        kP = 7,
        k2K = 8,
        k2P = 9,
        k3K = 10,
        k3P = 11,
        kStart = 12,
        kSelect = 13,
    };
    enum ButtonState : uint8_t {
        kPressed = 0,
        kReleased = 1,
        kPressedOrReleased = 2,
        kHeld = 3,
        kUp = 4,
        kNotPressed = 5,
        kNotReleased = 6,
        kNoChange = 7,
        kNotHeld = 8,
        kNotUp = 9,
        kAnyState = 10,
    };
    static constexpr int kNumButtons = 14;
    static constexpr int kSerializedSize = 20;

    int GetDir() const { return mDir; }
    int GetLazyDir1() const { return mLazyDir1; }
    int GetLazyDir2() const { return mLazyDir2; }
    int GetChargeTime() const { return ChargeTimeValue(); }
    bool GetNotDir() const { return mNotDir; }
    // 10 for a button outside 0..13.
    int GetButton(int button) const {
        return (button >= 0 && button < kNumButtons) ? mButtons[button]
                                                     : static_cast<int>(kAnyState);
    }
    // Any of the six attack buttons held.
    bool IsAnyButtonDown() const;
    // The same direction (or one of this one's lazy ones), negation and button states.
    bool StrictEquals(const ZInputValues* other) const;

    // The network form at the cursor, which advances by 20 bytes: the values' own bytes.
    void Serialize(unsigned char*& cursor) const {
        std::memcpy(cursor, reinterpret_cast<const unsigned char*>(this), kSerializedSize);
        cursor += kSerializedSize;
    }

private:
    // The pattern reads and writes the values directly.
    friend class ZInput;

    uint16_t ChargeTimeValue() const {
        return static_cast<uint16_t>(mChargeTime[0] | (mChargeTime[1] << 8));
    }
    void SetChargeTimeValue(uint16_t frames) {
        mChargeTime[0] = static_cast<uint8_t>(frames & 0xFFu);
        mChargeTime[1] = static_cast<uint8_t>(frames >> 8);
    }
    // Holds the layout's compile-time checks (offsetof needs the private members).
    static void CheckLayout();

    uint8_t mDir = kDirAny;
    uint8_t mLazyDir1 = kDirNone;
    uint8_t mLazyDir2 = kDirNone;
    uint8_t mButtons[kNumButtons] = {};
    uint8_t mChargeTime[2] = {};
    bool mNotDir = false;
};
