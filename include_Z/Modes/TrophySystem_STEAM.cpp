#include "include_Z/Modes/TrophySystem_STEAM.h"

#include "morvane/poison_clock.h"

namespace TrophySystem_STEAM {
bool initSuccess = false;
}  // namespace TrophySystem_STEAM
