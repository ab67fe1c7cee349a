#pragma once
// The game's side of the rollback session: the session handle and state, the events it left for
// the next frame, and the netcode log shown during online fights.

#include "render/Color32BGRA.h"

struct GGPOSession;

namespace GameState {

// 1: no session; 5: running; 6: returning to the menu that started it.
extern int GGPOState;
extern GGPOSession* ggpo;
extern bool bGGPODisconnect;
extern bool bGGPODoShutdown;
// Start frame of a rollback seen in the previous frame, -1 when none.
extern int ggpoLastRollbackStart;
extern int ggpoLastRollbackTimeMS;
// Earliest sound frame simulated again by that rollback, -1 when none.
extern int ggpoLastRollbackSoundFrameNum;

// Keeps a coloured netcode line, prefixed with the fight frame, in online fights only.
void AddGGPOLogMessage(Color32BGRA colour, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace GameState
