#pragma once
// Hands one event to the game's on_event hook, when it has one.

#include "Libraries/ggpo/src/source/ggpo.h"

namespace ggpo {

void SendSessionEvent(const GGPOSessionCallbacks& callbacks, GGPOEvent* event);
// An event without payload (running, rollback start and end).
void SendSessionEvent(const GGPOSessionCallbacks& callbacks, GGPOEventCode code);

}  // namespace ggpo
