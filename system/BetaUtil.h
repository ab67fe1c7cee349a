#pragma once
// Beta mode: which of the two builds sharing one installation runs. It decides the data packages
// mounted (never the "-retail" ones in beta mode), the build string announced online and whether
// achievements are active. The command line ("-beta") sets it before the packages are mounted;
// any later switch relaunches the program with "-beta" added or removed. Main thread only.

namespace BetaUtil {

extern bool sBetaMode;

// Whether beta switching is offered at all; always true.
bool IsBetaAllowed();
// Switches beta mode. After the packages are mounted this relaunches the program and quits this
// instance; before, enabling also switches achievements off.
void SetBetaEnabled(bool enable);
// Asks the player to confirm switching to the beta build (the "BetaSwitch" screen), when a scene
// exists.
void PromptBetaSwitch();

}  // namespace BetaUtil
