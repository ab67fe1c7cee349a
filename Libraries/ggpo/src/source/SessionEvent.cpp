/*
 * Passes events to the game's on_event hook, if it is set, wrapping a bare code in an otherwise
 * empty event first.
 */
#include "Libraries/ggpo/src/source/SessionEvent.h"

#include "morvane/poison_clock.h"

namespace ggpo {

void SendSessionEvent(const GGPOSessionCallbacks& callbacks, GGPOEvent* event) {
    if (callbacks.on_event != nullptr) {
        callbacks.on_event(event);
    }
}

void SendSessionEvent(const GGPOSessionCallbacks& callbacks, GGPOEventCode code) {
    GGPOEvent event{};
    event.code = code;
    SendSessionEvent(callbacks, &event);
}

}  // namespace ggpo
