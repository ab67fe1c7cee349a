/*
 * Turns the command line into global run flags, two output strings and a few immediate actions,
 * such as setting up the video mode or copying text to the clipboard. ProcessCommandLineArgs
 * splits the text into tokens and looks each one up in kOptions; the first row that matches runs
 * its small function, which writes a flag or uses the token that follows as its value. Tokens are
 * handled from left to right, so when two options set the same flag, the later one wins. Code that
 * reads a flag before the parse sees the default given here.
 */
#include "system/GameStateCommandLine.h"

#include <strings.h>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "system/BetaUtil.h"
#include "system/GameStateVideo.h"
#include "system/LogManager.h"
#include "system/StringTokenizer.h"
#include "system/SystemHelper.h"
#include "system/ZOutput.h"

namespace GameState {

bool bNoMainMenu = false;
bool bRequireCtrlShiftToDrag = false;
// Flipped rather than set by its option, so giving "-togglesdljoystick" twice brings back the
// value it had before.
bool bAllowLegacyJoystick = false;
// Kept within 0 to 5 when it comes from the command line.
int resample_quality = 0;
bool restorekeys = false;
bool isExtraOfflineDelayActive = false;
bool bAllowDebugFrameByFrameKeys = false;
bool bScreenCaptureMode = false;
bool bDisableHighDPI = false;
// Set only after a "-res" value has parsed, so a malformed resolution leaves it false.
bool bResolutionOverriddenFromCommandLine = false;
bool framelimit_enable = true;
bool bIgnoreFocusState = true;
bool bAlwaysPollJoystickPOVHats = true;
bool bEnableReplays = false;
bool bEnableExtraSuperShadows = true;
bool bDisablePaletteHueShift = false;
bool bHandleSOCDLikeHitbox = false;
bool bDisableWifiIndicator = false;
bool bDontMakeCrashDumps = false;
bool bSkipOnlineTeamConfirm = false;
bool bSubtractGGPOTimeSyncAmountForFrameskip = true;
// "-novsync" clears it and "-forcevsync" sets it; the last of the two on the line decides.
bool bVsync = true;
// Written together with bNOFrameSkip by the two frame skip options, which leave exactly one of the
// pair true.
bool bAutoFrameSkip = true;
bool bNOFrameSkip = false;
bool bEnableRollbackCamera = false;
bool bGGPOLoggingEnabled = false;
bool bDisplayOnlinePerformanceBorder = false;
bool bDisableMenuWrap = false;
// Set by both clipboard options; "-useclipboardsound" also sets bMakeNoiseForTextToClipboard.
bool bCopyImportantTextToClipboard = false;
bool bMakeNoiseForTextToClipboard = false;
bool bAllowSteamCloudSave = false;
bool bSavedataBUGHELP = false;
bool bGGPODebugOn = false;
bool bHUDTournamentMode = false;
// No option in the table writes this one; it changes through EnableTheTypingOfTheVants.
bool bTheTypingOfTheVants = false;

namespace {

// Carries the caller's two strings to the option functions. The pointers refer to the caller's own
// objects and are used only while ProcessCommandLineArgs runs.
struct Outputs {
    std::string* configName;
    std::string* scenarioName;
};

enum class Match {
    Prefix,    // the token begins with the option, in any case
    Exact,     // the whole token, in any case
    FirstTen,  // only the option's first ten characters are compared
};

// One row of the option table. The functions are lambdas without captures, which is what lets them
// convert to a plain function pointer; anything they need beyond globals has to come in through
// Outputs or the value.
struct Option {
    const char* text;
    Match match;
    // When true, the next token is consumed as the value, whatever it looks like.
    bool takesValue;
    // The value is an empty string for options that take none. Otherwise it points into a
    // temporary that ends after the call, so text to be kept has to be copied, as the assignments
    // to std::string do.
    void (*apply)(const Outputs& out, const char* value);
};

bool Matches(const char* token, const char* text, Match match) {
    switch (match) {
        case Match::Prefix:
            // Text after the option within the token is ignored: "-nohidpi2" still matches
            // "-nohidpi". A token shorter than the option fails, because its terminating zero
            // differs.
            return strncasecmp(token, text, std::strlen(text)) == 0;
        case Match::Exact:
            // Short options need this: as a prefix, "-s" would also claim "-socdlikehitbox" and
            // "-n" would claim "-novsync".
            return strcasecmp(token, text) == 0;
        case Match::FirstTen:
            // For "-tourneyHUD", eleven characters long, the last letter is not compared, so
            // "-tourneyHU" is enough.
            return strncasecmp(token, text, 10) == 0;
    }
    return false;
}

void SetFlag(bool* flag, bool value) {
    *flag = value;
}

// Changes nothing when the text does not parse, so the resolution already in desiredVideoModeInfo
// stays.
void ApplyResolution(const char* value) {
    float width = 0.0f;
    float height = 0.0f;
    if (!ParseResolutionString(value, width, height)) {
        return;
    }
    desiredVideoModeInfo.width = width;
    desiredVideoModeInfo.height = height;
    ZOutputFunc("Got screen res %f x %f from res string %s.\n", width, height, value);
    // Has to follow the two assignments above, so that the viewport is set up with the new size in
    // place.
    desiredVideoModeInfo.InitializeViewport();
    bResolutionOverriddenFromCommandLine = true;
    // Copies bVsync as it stands at this point of the parse, so a vsync option counts here only if
    // it comes before "-res" on the line.
    desiredVideoModeInfo.vsync = bVsync;
}

void ApplyScreenScale(const char* value) {
    // The value is a percentage: "150" becomes 1.5. Text that does not start with a number gives
    // 0.
    const float scale = static_cast<float>(std::strtod(value, nullptr) / 100.0);
    ZOutputFunc("Got screen scale %f.\n", scale);
    desiredVideoModeInfo.SetScaleAmount(scale);
}

// Runs in the middle of the parse, and the message box is modal, so the options after it wait
// until the user closes it.
void CopyControllerMappings() {
    const char* mappings = SDL_GetHint("SDL_GAMECONTROLLERCONFIG");
    // SDL returns null for a hint that is not set; the clipboard then gets an empty string
    // instead.
    SDL_SetClipboardText(mappings != nullptr ? mappings : "");
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Vantorelle Message",
                             "SDL Game Controller mappings hint copied to clipboard.", nullptr);
}

// The order is part of the interface: the first match wins, so longer options that share a
// prefix with a later one come first ("-logtoconsole" before "-log").
const Option kOptions[] = {
    {"-s", Match::Exact, true, [](const Outputs& o, const char* v) { *o.scenarioName = v; }},
    {"--scenario", Match::Prefix, true,
     [](const Outputs& o, const char* v) { *o.scenarioName = v; }},
    {"-n", Match::Exact, false, [](const Outputs&, const char*) { SetFlag(&bNoMainMenu, true); }},
    {"--nomainmenu", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bNoMainMenu, true); }},
    {"-ctrlshiftdrag", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bRequireCtrlShiftToDrag, true); }},
    {"-togglesdljoystick", Match::Prefix, false,
     [](const Outputs&, const char*) { bAllowLegacyJoystick = !bAllowLegacyJoystick; }},
    {"-copymappings", Match::Prefix, false,
     [](const Outputs&, const char*) { CopyControllerMappings(); }},
    {"-resample_quality", Match::Prefix, true,
     [](const Outputs&, const char* v) {
         // Base 0 also accepts hexadecimal and octal, so "0x3" gives 3. Clamping happens on the
         // long, before the narrowing to int: "9" gives 5, "-2" gives 0, and text without a number
         // gives 0.
         const long quality = std::strtol(v, nullptr, 0);
         resample_quality = static_cast<int>(quality < 0 ? 0 : (quality > 5 ? 5 : quality));
     }},
    {"-c", Match::Prefix, true, [](const Outputs& o, const char* v) { *o.configName = v; }},
    {"-defaultkeys", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&restorekeys, true); }},
    {"+connect_lobby", Match::Prefix, true,
     [](const Outputs&, const char* v) {
         // Parsed as unsigned 64-bit so that a large lobby id is not cut short; base 0 accepts
         // decimal or "0x" forms.
         theSystemHelper.SetInvite(std::strtoull(v, nullptr, 0));
     }},
    {"-ascendhigher", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&isExtraOfflineDelayActive, true); }},
    {"-debugkeys", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bAllowDebugFrameByFrameKeys, true); }},
    {"-screenCapture", Match::Exact, false,
     [](const Outputs&, const char*) { SetFlag(&bScreenCaptureMode, true); }},
    {"-nohidpi", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bDisableHighDPI, true); }},
    {"-logtoconsole", Match::Prefix, false,
     [](const Outputs&, const char*) { EnableZOutputLogToConsole(true); }},
    {"-log", Match::Prefix, false,
     [](const Outputs&, const char*) { gLogManager.SetEnabled(true); }},
    {"-fs", Match::Prefix, false,
     [](const Outputs&, const char*) { desiredVideoModeInfo.screenMode = 1; }},
    {"-fw", Match::Prefix, false,
     [](const Outputs&, const char*) { desiredVideoModeInfo.screenMode = 2; }},
    {"-res", Match::Prefix, true, [](const Outputs&, const char* v) { ApplyResolution(v); }},
    {"-sc", Match::Prefix, true, [](const Outputs&, const char* v) { ApplyScreenScale(v); }},
    {"-noframelimit", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&framelimit_enable, false); }},
    {"-oldunfocusbehavior", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bIgnoreFocusState, false); }},
    {"-vjoyfix", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bAlwaysPollJoystickPOVHats, false); }},
    {"-enablereplays", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bEnableReplays, true); }},
    {"-disableextrasupershadows", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bEnableExtraSuperShadows, false); }},
    {"-disablerainbowdouble", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bDisablePaletteHueShift, true); }},
    {"-socdlikehitbox", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bHandleSOCDLikeHitbox, true); }},
    {"-disablewifidot", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bDisableWifiIndicator, true); }},
    {"-disablecrashdumps", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bDontMakeCrashDumps, true); }},
    {"-noonlineconfirm", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bSkipOnlineTeamConfirm, true); }},
    {"-disableggpotimingfix", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bSubtractGGPOTimeSyncAmountForFrameskip, false); }},
    {"-novsync", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bVsync, false); }},
    {"-forcevsync", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bVsync, true); }},
    {"-noframeskip", Match::Prefix, false,
     [](const Outputs&, const char*) {
         // Both flags change together, so a "-autoframeskip" earlier on the line is fully undone.
         bAutoFrameSkip = false;
         bNOFrameSkip = true;
     }},
    {"-autoframeskip", Match::Prefix, false,
     [](const Outputs&, const char*) {
         bAutoFrameSkip = true;
         bNOFrameSkip = false;
     }},
    {"-enablerollbackcamera", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bEnableRollbackCamera, true); }},
    {"-ggpolog", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bGGPOLoggingEnabled, true); }},
    {"-showonlinebars", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bDisplayOnlinePerformanceBorder, true); }},
    {"-nomenuwrap", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bDisableMenuWrap, true); }},
    {"-useclipboardsound", Match::Prefix, false,
     [](const Outputs&, const char*) {
         bCopyImportantTextToClipboard = true;
         bMakeNoiseForTextToClipboard = true;
     }},
    {"-useclipboard", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bCopyImportantTextToClipboard, true); }},
    {"-enablecloudsaves", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bAllowSteamCloudSave, true); }},
    {"-savedatabughelp", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bSavedataBUGHELP, true); }},
    {"-ggpodebug", Match::Prefix, false,
     [](const Outputs&, const char*) { SetFlag(&bGGPODebugOn, true); }},
    {"-tourneyHUD", Match::FirstTen, false,
     [](const Outputs&, const char*) { SetFlag(&bHUDTournamentMode, true); }},
};

}  // namespace

// Options that are absent leave the strings and flags untouched, and tokens that match no row are
// skipped silently.
void ProcessCommandLineArgs(const std::string& commandLine, std::string& configName,
                            std::string& scenarioName) {
    const Outputs outputs{&configName, &scenarioName};
    StringTokenizer tokens(commandLine.c_str(), nullptr);
    while (tokens.HasMoreTokens()) {
        system_helper_hack_tick_sysutil();
        const std::string token = tokens.NextToken();
        // Tested outside the table and by prefix. The token still goes through the table
        // afterwards, where no row matches it.
        if (strncasecmp(token.c_str(), "-beta", 5) == 0) {
            BetaUtil::SetBetaEnabled(true);
        }
        for (const Option& option : kOptions) {
            if (!Matches(token.c_str(), option.text, option.match)) {
                continue;
            }
            if (!option.takesValue) {
                option.apply(outputs, "");
            } else if (tokens.HasMoreTokens()) {
                // The value is taken without looking at it: in "-c -log" the config name becomes
                // "-log" and logging is not turned on. An option that lacks its value at the end
                // of the line is ignored.
                const std::string value = tokens.NextToken();
                option.apply(outputs, value.c_str());
            }
            // Stops at the first match, so "-useclipboardsound" does not run the "-useclipboard"
            // row as well.
            break;
        }
    }
}

// Reads the flag itself, not the copy that ApplyResolution stored in desiredVideoModeInfo.
bool ShouldVSync() {
    return bVsync;
}
bool AlwaysPollJoystickPOVHats() {
    return bAlwaysPollJoystickPOVHats;
}
bool AllowSteamCloudSave() {
    return bAllowSteamCloudSave;
}
bool DoSavedataBUGHELP() {
    return bSavedataBUGHELP;
}
bool DontMakeCrashDumps() {
    return bDontMakeCrashDumps;
}
bool SkipOnlineTeamConfirm() {
    return bSkipOnlineTeamConfirm;
}
bool IsNoMainMenuMode() {
    return bNoMainMenu;
}
bool TheTypingOfTheVantsEnabled() {
    return bTheTypingOfTheVants;
}
void EnableTheTypingOfTheVants(bool on) {
    bTheTypingOfTheVants = on;
}

}  // namespace GameState
