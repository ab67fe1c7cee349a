#pragma once
// Which 64-bit user ids the service accepts: an individual account (type 1) of a known universe,
// instance 1, with a non-zero account number.

#include <cstdint>

inline bool IsUserId(uint64_t id) {
    const uint32_t account = static_cast<uint32_t>(id);
    const uint32_t instance = static_cast<uint32_t>(id >> 32) & 0xFFFFFu;
    const uint32_t type = static_cast<uint32_t>(id >> 52) & 0xFu;
    const uint32_t universe = static_cast<uint32_t>(id >> 56);
    return account != 0 && instance == 1 && type == 1 && universe >= 1 && universe <= 4;
}
