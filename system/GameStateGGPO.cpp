#include "system/GameStateGGPO.h"

namespace GameState {

int GGPOState = 1;
GGPOSession* ggpo = nullptr;
bool bGGPODisconnect = false;
bool bGGPODoShutdown = false;
int ggpoLastRollbackStart = -1;
int ggpoLastRollbackTimeMS = -1;
int ggpoLastRollbackSoundFrameNum = -1;

// TODO: minimal until the rollback-session glue lands: lines are kept only during online fights,
// and no rollback session (hence no online fight) can exist yet, so every line is dropped.
void AddGGPOLogMessage(Color32BGRA /*colour*/, const char* /*format*/, ...) {}

}  // namespace GameState
