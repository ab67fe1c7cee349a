#pragma once
// The platform's achievement back end.

namespace TrophySystem_STEAM {
// Set when the platform API started (achievements usable).
extern bool initSuccess;
}  // namespace TrophySystem_STEAM
