#pragma once
// The avatar of a user who has none: a 64x64 RGBA picture made from the user id alone, so every
// game shows the same picture for the same user. A mirrored 8x8 pattern of blocks in one colour
// on a light ground.

#include <cstdint>
#include <string>

class AvatarMaker final {
public:
    static constexpr uint32_t kSize = 64;
    // kSize * kSize * 4 bytes, rows top to bottom.
    static std::string Make(uint64_t user);
};
