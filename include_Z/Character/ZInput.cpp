#include "include_Z/Character/ZInput.h"

#include <algorithm>
#include <iterator>

// TODO: minimal fight input for the frame loop; the character-data subsystem replaces it with
// the full ZInput (owned slot-op condition, motion matching, input history).

ZInput::ZInput(int direction, bool flag) {
    Init();
    mDirection = static_cast<int8_t>(direction);
    std::fill(std::begin(mButtons), std::end(mButtons), static_cast<int8_t>(4));
    mFlag = flag;
}

void ZInput::Init() {
    mDirection = 10;
    mNeighbours[0] = 10;
    mNeighbours[1] = 10;
    std::fill(std::begin(mButtons), std::end(mButtons), static_cast<int8_t>(10));
    mChargeFrames = 0;
    mFlag = false;
}

int ZInput::GetButton(int button) const {
    return (button >= 0 && button < kNumButtons) ? mButtons[button] : 10;
}

void ZInput::SetButton(int button, int code) {
    if (button >= 0 && button < kNumButtons) {
        mButtons[button] = static_cast<int8_t>(code);
    }
}

void ZInput::CopyTo(ZInput* target, bool /*deep*/) const {
    *target = *this;
}

void ZInput::Serialize(unsigned char*& cursor) const {
    *cursor++ = static_cast<unsigned char>(mDirection);
    *cursor++ = static_cast<unsigned char>(mNeighbours[0]);
    *cursor++ = static_cast<unsigned char>(mNeighbours[1]);
    for (int8_t code : mButtons) {
        *cursor++ = static_cast<unsigned char>(code);
    }
    *cursor++ = static_cast<unsigned char>(mChargeFrames & 0xFFu);
    *cursor++ = static_cast<unsigned char>(mChargeFrames >> 8);
    *cursor++ = mFlag ? 1 : 0;
}

void ZInput::Deserialize(unsigned char*& cursor) {
    mDirection = static_cast<int8_t>(*cursor++);
    mNeighbours[0] = static_cast<int8_t>(*cursor++);
    mNeighbours[1] = static_cast<int8_t>(*cursor++);
    for (int8_t& code : mButtons) {
        code = static_cast<int8_t>(*cursor++);
    }
    mChargeFrames = static_cast<uint16_t>(cursor[0] | (cursor[1] << 8));
    cursor += 2;
    mFlag = *cursor++ == 1;
}
