/*
 * Feeds command lines to ProcessCommandLineArgs and checks the global flags, the desired video
 * mode and the two output strings it leaves behind. Those globals outlive a test, so ResetRunState
 * runs before and after each one and again before each row of the large table. The fixture also
 * forgets mounted packages and installs a launcher that fails the test if the program would be
 * relaunched. Two smaller tests cover a missing value and the splitting into tokens.
 */
#include "system/GameStateCommandLine.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Modes/TrophyManager.h"
#include "system/BetaUtil.h"
#include "system/GameStateFiles.h"
#include "system/GameStateVideo.h"
#include "system/LogManager.h"
#include "system/ProcessUtil.h"
#include "system/SystemHelper.h"

namespace {

// Every flag and output back to its start-of-process value.
void ResetRunState() {
    using namespace GameState;
    // A flag that an option in the table can change has to be put back here, or one row's setting
    // would leak into the next and make it pass or fail by accident.
    bNoMainMenu = bRequireCtrlShiftToDrag = bAllowLegacyJoystick = false;
    resample_quality = 0;
    restorekeys = isExtraOfflineDelayActive = bAllowDebugFrameByFrameKeys = false;
    bScreenCaptureMode = bDisableHighDPI = bResolutionOverriddenFromCommandLine = false;
    // These start as true because their options switch them off: "-noframelimit" clears
    // framelimit_enable, so its row would prove nothing if the flag began as false.
    framelimit_enable = bIgnoreFocusState = bAlwaysPollJoystickPOVHats = true;
    bEnableReplays = false;
    bEnableExtraSuperShadows = true;
    bDisablePaletteHueShift = bHandleSOCDLikeHitbox = bDisableWifiIndicator = false;
    bDontMakeCrashDumps = bSkipOnlineTeamConfirm = false;
    bSubtractGGPOTimeSyncAmountForFrameskip = bVsync = bAutoFrameSkip = true;
    bNOFrameSkip = bEnableRollbackCamera = bGGPOLoggingEnabled = false;
    bDisplayOnlinePerformanceBorder = bDisableMenuWrap = false;
    bCopyImportantTextToClipboard = bMakeNoiseForTextToClipboard = false;
    bAllowSteamCloudSave = bSavedataBUGHELP = bGGPODebugOn = bHUDTournamentMode = false;
    currentVideoModeInfo = VideoModeInfo();
    // The "-res 1920 1080" row relies on this: it expects a width of 1280 and no override once its
    // malformed size has been ignored.
    desiredVideoModeInfo = VideoModeInfo();
    gLogManager.SetEnabled(false);
    // Without this the invite for lobby 16 from the "+connect_lobby 0x10" row would remain set for
    // later rows.
    theSystemHelper.ForgetHasInvite();
    // The "-betafoo" row turns beta mode on and trophies off, and both have to be undone together.
    BetaUtil::sBetaMode = false;
    TrophyManager::is_enabled = true;
}

// One row: `holds` is asked after parsing and reads the globals, while `config` and `scenario` are
// the exact outputs expected. An empty string there means the option wrote no output, as the loop
// starts from empty strings.
struct Case {
    const char* commandLine;
    std::function<bool()> holds;
    std::string config;
    std::string scenario;
};

// "-beta" after mounting relaunches the program: a test must never start a real process.
void* RefuseLaunch(const std::string&, const std::string&) {
    // ADD_FAILURE marks the test as failed but lets it run on, so the null returned here is what
    // the caller gets in place of a process handle.
    ADD_FAILURE() << "the command line relaunched the program";
    return nullptr;
}

// Surrounds each test with clean globals. The launcher is a process-wide hook, so TearDown removes
// it even after a failed assertion; otherwise tests of other fixtures would run into RefuseLaunch.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRunState();
        // The options act before any package is mounted, whatever earlier tests mounted.
        GameState::ForgetMountedPackages();
        ProcessUtil::SetAppLauncher(&RefuseLaunch);
    }
    void TearDown() override {
        ProcessUtil::SetAppLauncher(nullptr);
        ResetRunState();
    }
};

TEST_F(CommandLine, AppliesEachOptionByItsMatchingRule) {
    using namespace GameState;
    // The rows pin down the matching rules. Case is ignored ("-LOG"). Some options need the whole
    // token ("-nx" is not "-n"), others accept a longer one ("-tourneyHUDs"), but a shorter one
    // fails ("-tourneyH"). Options act from left to right, so "-forcevsync" undoes an earlier
    // "-novsync" and a second "-togglesdljoystick" flips the flag back. Numbers are clamped:
    // quality 9 becomes 5 and -3 becomes 0, while 0x3 is read as hexadecimal 3. A scale is a
    // percentage kept within 0.7 to 1.0, so 85 gives 0.85, 50 gives 0.7 and 120 gives 1.0.
    const std::vector<Case> cases = {
        {"", [] { return !bNoMainMenu && framelimit_enable && bVsync; }, "", ""},
        {"-n", [] { return bNoMainMenu; }, "", ""},
        {"--NOMAINMENU", [] { return bNoMainMenu; }, "", ""},
        {"-nx", [] { return !bNoMainMenu; }, "", ""},
        {"-s fight01", [] { return true; }, "", "fight01"},
        {"--scenario story", [] { return true; }, "", "story"},
        {"-sx foo", [] { return true; }, "", ""},
        {"-config foo", [] { return true; }, "foo", ""},
        {"-c", [] { return true; }, "", ""},
        {"-ctrlshiftdrag", [] { return bRequireCtrlShiftToDrag; }, "", ""},
        {"-togglesdljoystick", [] { return bAllowLegacyJoystick; }, "", ""},
        {"-togglesdljoystick -togglesdljoystick", [] { return !bAllowLegacyJoystick; }, "", ""},
        {"-resample_quality 9", [] { return resample_quality == 5; }, "", ""},
        {"-resample_quality -3", [] { return resample_quality == 0; }, "", ""},
        {"-resample_quality 0x3", [] { return resample_quality == 3; }, "", ""},
        {"-defaultkeys", [] { return restorekeys; }, "", ""},
        {"+connect_lobby 0x10",
         [] { return theSystemHelper.GetHasInvite() && theSystemHelper.mInviteLobby == 16; }, "",
         ""},
        {"-ascendhigher", [] { return isExtraOfflineDelayActive; }, "", ""},
        {"-debugkeys", [] { return bAllowDebugFrameByFrameKeys; }, "", ""},
        {"-SCREENCAPTURE", [] { return bScreenCaptureMode; }, "", ""},
        // Taken by "-sc", which consumes the next token as a scale.
        {"-screencapture2 85",
         [] { return !bScreenCaptureMode && desiredVideoModeInfo.scaleAmount == 0.85f; }, "", ""},
        {"-nohidpi", [] { return bDisableHighDPI; }, "", ""},
        {"-LOG", [] { return gLogManager.IsEnabled(); }, "", ""},
        {"-logfile", [] { return gLogManager.IsEnabled(); }, "", ""},
        {"-logtoconsole", [] { return !gLogManager.IsEnabled(); }, "", ""},
        {"-fs", [] { return desiredVideoModeInfo.screenMode == 1; }, "", ""},
        {"-fw", [] { return desiredVideoModeInfo.screenMode == 2; }, "", ""},
        {"-res 1920x1080",
         [] {
             // Width and height come from a single token split at the "x". The equality tests on
             // floats are exact here, as whole numbers of this size have an exact float form.
             return desiredVideoModeInfo.width == 1920.0f &&
                    desiredVideoModeInfo.height == 1080.0f && bResolutionOverriddenFromCommandLine;
         },
         "", ""},
        {"-res 1920,1080",
         [] {
             // A comma divides the two numbers as well as an "x" does.
             return desiredVideoModeInfo.width == 1920.0f && desiredVideoModeInfo.height == 1080.0f;
         },
         "", ""},
        {"-res 1920 1080",
         [] {
             // The blank ends the token, so "-res" receives "1920" without a height. Nothing is
             // taken from half a size, and the leftover "1080" is passed over as an unknown token.
             return desiredVideoModeInfo.width == 1280.0f && !bResolutionOverriddenFromCommandLine;
         },
         "", ""},
        {"-sc 85", [] { return desiredVideoModeInfo.scaleAmount == 0.85f; }, "", ""},
        {"-sc 50", [] { return desiredVideoModeInfo.scaleAmount == 0.7f; }, "", ""},
        {"-sc 120", [] { return desiredVideoModeInfo.scaleAmount == 1.0f; }, "", ""},
        {"-sc abc", [] { return desiredVideoModeInfo.scaleAmount == 0.7f; }, "", ""},
        {"-noframelimit", [] { return !framelimit_enable; }, "", ""},
        {"-oldunfocusbehavior", [] { return !bIgnoreFocusState; }, "", ""},
        {"-vjoyfix", [] { return !bAlwaysPollJoystickPOVHats; }, "", ""},
        {"-enablereplays", [] { return bEnableReplays; }, "", ""},
        {"-disableextrasupershadows", [] { return !bEnableExtraSuperShadows; }, "", ""},
        {"-disablerainbowdouble", [] { return bDisablePaletteHueShift; }, "", ""},
        {"-socdlikehitbox", [] { return bHandleSOCDLikeHitbox; }, "", ""},
        {"-disablewifidot", [] { return bDisableWifiIndicator; }, "", ""},
        {"-disablecrashdumps", [] { return bDontMakeCrashDumps; }, "", ""},
        {"-noonlineconfirm", [] { return bSkipOnlineTeamConfirm; }, "", ""},
        {"-disableggpotimingfix", [] { return !bSubtractGGPOTimeSyncAmountForFrameskip; }, "", ""},
        {"-novsync", [] { return !bVsync; }, "", ""},
        {"-novsync -forcevsync", [] { return bVsync; }, "", ""},
        {"-noframeskip", [] { return bNOFrameSkip && !bAutoFrameSkip; }, "", ""},
        {"-noframeskip -autoframeskip", [] { return !bNOFrameSkip && bAutoFrameSkip; }, "", ""},
        {"-enablerollbackcamera", [] { return bEnableRollbackCamera; }, "", ""},
        {"-ggpolog", [] { return bGGPOLoggingEnabled; }, "", ""},
        {"-showonlinebars", [] { return bDisplayOnlinePerformanceBorder; }, "", ""},
        {"-nomenuwrap", [] { return bDisableMenuWrap; }, "", ""},
        {"-useclipboardsound",
         [] { return bCopyImportantTextToClipboard && bMakeNoiseForTextToClipboard; }, "", ""},
        {"-useclipboard",
         [] { return bCopyImportantTextToClipboard && !bMakeNoiseForTextToClipboard; }, "", ""},
        {"-enablecloudsaves", [] { return bAllowSteamCloudSave; }, "", ""},
        {"-savedatabughelp", [] { return bSavedataBUGHELP; }, "", ""},
        {"-ggpodebug", [] { return bGGPODebugOn; }, "", ""},
        {"-tourneyHUD", [] { return bHUDTournamentMode; }, "", ""},
        {"-tourneyHUDs", [] { return bHUDTournamentMode; }, "", ""},
        {"-tourneyH", [] { return !bHUDTournamentMode; }, "", ""},
        {"-betafoo -n",
         [] { return BetaUtil::sBetaMode && !TrophyManager::is_enabled && bNoMainMenu; }, "", ""},
        // A value token is consumed and not read as an option.
        {"-s -n", [] { return !bNoMainMenu; }, "", "-n"},
        {"unknown -n", [] { return bNoMainMenu; }, "", ""},
    };
    for (const Case& c : cases) {
        // Reset per row and not just per test, as rows expecting a flag to stay off would
        // otherwise see it set by an earlier row.
        ResetRunState();
        // Fresh strings for each row, so a value from the previous command line cannot pass for
        // this one's.
        std::string config;
        std::string scenario;
        GameState::ProcessCommandLineArgs(c.commandLine, config, scenario);
        // EXPECT and not ASSERT, so one wrong row does not hide the results of the rows after it;
        // the command line in the message tells which row failed.
        EXPECT_TRUE(c.holds()) << "command line: " << c.commandLine;
        EXPECT_EQ(config, c.config) << "command line: " << c.commandLine;
        EXPECT_EQ(scenario, c.scenario) << "command line: " << c.commandLine;
    }
}

TEST_F(CommandLine, MissingValueLeavesOutputsUnchanged) {
    // Starting from "kept" tells an untouched output from one that was cleared. The "-c" row of
    // the table cannot show that difference, since its output starts empty.
    std::string config = "kept";
    std::string scenario = "kept";
    GameState::ProcessCommandLineArgs("-c", config, scenario);
    GameState::ProcessCommandLineArgs("-s", config, scenario);
    EXPECT_EQ(config, "kept");
    EXPECT_EQ(scenario, "kept");
}

TEST_F(CommandLine, SplitsAtWhitespaceAndHighBytes) {
    std::string config;
    std::string scenario;
    // The high bytes of an accented letter divide tokens like a blank.
    GameState::ProcessCommandLineArgs("-c\tcaf\xC3\xA9-n", config, scenario);
    // The tab separates "-c" from "caf", the two bytes C3 and A9 end that value, and "-n" is left
    // as a token of its own, which the next check confirms.
    EXPECT_EQ(config, "caf");
    EXPECT_TRUE(GameState::bNoMainMenu);
}

}  // namespace
