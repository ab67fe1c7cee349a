#pragma once
// One frame of fight input: a direction code (0 F .. 7 UF relative to facing, 8 neutral, 9 any,
// 10 none), two neighbour directions, 14 button state codes (index 12 is Start), charge frames
// and a flag. Its 20-byte network form is what the rollback session exchanges.

#include <cstdint>

class ZInput final {
public:
    static constexpr int kNumButtons = 14;
    static constexpr int kSerializedSize = 20;

    ZInput() { Init(); }
    // `direction`, no neighbour directions, every button up (code 4).
    ZInput(int direction, bool flag);

    // Neutral: every code 10, counters 0.
    void Init();
    // State code of button 0-13; 10 for a larger index.
    int GetButton(int button) const;
    void SetButton(int button, int code);
    int GetDirection() const { return mDirection; }

    void CopyTo(ZInput* target, bool deep) const;
    static int CalcSerializedSize() { return kSerializedSize; }
    // Writes / reads the 20-byte network form at the cursor and advances it.
    void Serialize(unsigned char*& cursor) const;
    void Deserialize(unsigned char*& cursor);

private:
    int8_t mDirection = 10;
    int8_t mNeighbours[2] = {10, 10};
    int8_t mButtons[kNumButtons] = {};
    uint16_t mChargeFrames = 0;
    bool mFlag = false;
};
