#pragma once
// Beta mode: which build of the game runs (decides the packages mounted, the build string and
// whether achievements are active).

namespace BetaUtil {

extern bool sBetaMode;

bool IsBetaAllowed();
// Switches beta mode; before the packages are mounted it also switches achievements off.
void SetBetaEnabled(bool enable);

}  // namespace BetaUtil
