/*
 * Reads a user id from text that may lack a terminator by copying it into a zeroed buffer one
 * character larger, then parsing the copy.
 */
#include "Libraries/ggpo/src/source/PlayerAddress.h"

#include <cstdlib>
#include <cstring>

#include "morvane/poison_clock.h"

namespace ggpo {
namespace {

constexpr size_t kAddressChars = sizeof(GGPOPlayer::ip_address);

uint64_t ParseBounded(const char* source) {
    char text[kAddressChars + 1] = {};
    if (source != nullptr) {
        std::strncpy(text, source, kAddressChars);
    }
    char* end = nullptr;
    const unsigned long long id = std::strtoull(text, &end, 0);
    // Without digits, end stays at text; 12xyz still gives 12.
    return end == text ? 0 : static_cast<uint64_t>(id);
}

}  // namespace

uint64_t ParsePlayerUserId(const GGPOPlayer& player) {
    return ParseBounded(player.ip_address);
}

uint64_t ParseUserIdText(const char* text) {
    return ParseBounded(text);
}

}  // namespace ggpo
