#pragma once
// The build identification texts. Callers pass the beta mode only when beta switching is allowed
// (BetaUtil::IsBetaAllowed() ? BetaUtil::sBetaMode : false): the splash screen shows the simple
// string as its version, and the online services announce the full one (with "-Beta" appended in
// beta mode) as the lobby protocol, so only equal builds meet.

// "RETAIL-3.3.16" for the beta build, "RETAIL-3.3.14" for the release build.
const char* GetBuildString(bool beta);
// GetBuildString without its "RETAIL-" prefix.
const char* GetSimpleBuildString(bool beta);
const char* GetBuildTimestamp();
