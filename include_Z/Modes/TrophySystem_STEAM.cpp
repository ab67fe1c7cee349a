#include "include_Z/Modes/TrophySystem_STEAM.h"

namespace TrophySystem_STEAM {
bool initSuccess = false;
}  // namespace TrophySystem_STEAM
