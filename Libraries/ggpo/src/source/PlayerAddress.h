#pragma once
// A remote player's platform user id from the text in GGPOPlayer::ip_address: an unsigned 64-bit
// number in automatic base (decimal, 0x hexadecimal, leading-zero octal). Text that is not a
// number gives 0, which matches no sender. The 32-byte field is read no further than its end,
// terminated or not.

#include <cstdint>

#include "Libraries/ggpo/src/source/ggpo.h"

namespace ggpo {

uint64_t ParsePlayerUserId(const GGPOPlayer& player);
// The same for a user id given as text (a spectator's host); read no further than 32 characters.
uint64_t ParseUserIdText(const char* text);

}  // namespace ggpo
