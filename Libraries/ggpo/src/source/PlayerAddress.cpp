#include "Libraries/ggpo/src/source/PlayerAddress.h"

#include <cstdlib>
#include <cstring>

namespace ggpo {

uint64_t ParsePlayerUserId(const GGPOPlayer& player) {
    char text[sizeof player.ip_address + 1] = {};
    std::memcpy(text, player.ip_address, sizeof player.ip_address);
    char* end = nullptr;
    const unsigned long long id = std::strtoull(text, &end, 0);
    return end == text ? 0 : static_cast<uint64_t>(id);
}

}  // namespace ggpo
