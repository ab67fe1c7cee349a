#pragma once
// One frame of session input: the bytes of one player, or of every player side by side (player 1
// first, each `size` bytes). 48 bytes bound the product of player count and per-player size.
// Copied as bytes into rings and messages.

#include <cstdint>
#include <string>
#include <type_traits>

namespace ggpo {

struct GameInput {
    static constexpr int kMaxBytes = 48;

    int32_t frame = -1;  // -1: no frame
    int32_t size = 0;    // meaningful bytes in bits
    uint8_t bits[kMaxBytes] = {};

    // Sets frame and size, zeroes all bytes and copies `size` bytes from `values` when given.
    // False (bytes zeroed, size 0) when `size` is outside 0..48.
    bool init(int frame, const void* values, int size);
    // The same, but the bytes go to player slot `offset` (bits + size * offset). False, with
    // nothing copied, when that slot lies outside the 48 bytes.
    bool init(int frame, const void* values, int size, int offset);
    // False when frames differ (unless bits_only) or sizes differ; else compares `size` bytes.
    bool equal(const GameInput& other, bool bits_only) const;
    // "(frame:%d size:%d " or "(size:%d ", then "%2d " per set bit index, then ")".
    std::string desc(bool show_frame) const;

    // Input bit i is bit i % 8 of byte i / 8; i must lie in 0 .. 383.
    bool value(int i) const { return (bits[i / 8] & (1u << (i % 8))) != 0; }
    void set(int i) { bits[i / 8] = static_cast<uint8_t>(bits[i / 8] | (1u << (i % 8))); }
    void clear(int i) { bits[i / 8] = static_cast<uint8_t>(bits[i / 8] & ~(1u << (i % 8))); }
};

static_assert(sizeof(GameInput) == 56, "GameInput is copied as 56 bytes");
static_assert(std::is_trivially_copyable<GameInput>::value, "GameInput is copied as bytes");

}  // namespace ggpo
