#pragma once
// Run flags set from the command line (and a few marker files) once at start-up, read afterwards
// by the main thread. Each option is matched case-insensitively as a prefix of its token, in a
// fixed order, the first match winning.

#include <string>

namespace GameState {

extern bool bNoMainMenu;
extern bool bRequireCtrlShiftToDrag;
extern bool bAllowLegacyJoystick;
extern int resample_quality;
extern bool restorekeys;
extern bool isExtraOfflineDelayActive;
extern bool bAllowDebugFrameByFrameKeys;
extern bool bScreenCaptureMode;
extern bool bDisableHighDPI;
extern bool bResolutionOverriddenFromCommandLine;
extern bool framelimit_enable;
extern bool bIgnoreFocusState;
extern bool bAlwaysPollJoystickPOVHats;
extern bool bEnableReplays;
extern bool bEnableExtraSuperShadows;
extern bool bDisablePaletteHueShift;
extern bool bHandleSOCDLikeHitbox;
extern bool bDisableWifiIndicator;
extern bool bDontMakeCrashDumps;
extern bool bSkipOnlineTeamConfirm;
extern bool bSubtractGGPOTimeSyncAmountForFrameskip;
extern bool bVsync;
extern bool bAutoFrameSkip;
extern bool bNOFrameSkip;
extern bool bEnableRollbackCamera;
extern bool bGGPOLoggingEnabled;
extern bool bDisplayOnlinePerformanceBorder;
extern bool bDisableMenuWrap;
extern bool bCopyImportantTextToClipboard;
extern bool bMakeNoiseForTextToClipboard;
extern bool bAllowSteamCloudSave;
extern bool bSavedataBUGHELP;
extern bool bGGPODebugOn;
extern bool bHUDTournamentMode;
extern bool bTheTypingOfTheVants;

// Applies every option of `commandLine`; `configName` gets the "-c" value and `scenarioName` the
// "-s" value (both left as they are when the option is absent). Nothing here can fail.
void ProcessCommandLineArgs(const std::string& commandLine, std::string& configName,
                            std::string& scenarioName);

bool ShouldVSync();
bool AlwaysPollJoystickPOVHats();
bool AllowSteamCloudSave();
bool DoSavedataBUGHELP();
bool DontMakeCrashDumps();
bool SkipOnlineTeamConfirm();
bool IsNoMainMenuMode();
bool TheTypingOfTheVantsEnabled();
void EnableTheTypingOfTheVants(bool on);

}  // namespace GameState
