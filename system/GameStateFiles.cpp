#include "system/GameStateFiles.h"

namespace GameState {

// TODO: track the largest music entry and pick memory-cache entries with the package mounting.
void FoundFileInPKG(std::string /*name*/, int /*size*/) {}

}  // namespace GameState
