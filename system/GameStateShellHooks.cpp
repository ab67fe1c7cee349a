/*
 * Passes the shell seams' questions and commands on to GameState, the scene, the input manager and
 * the system helper. One object implements all seven hook interfaces, and one optional struct
 * holds their installations, so Install and Uninstall switch them as a set. The GameState switches
 * are read at the moment of each call, so a changed value shows up in the next answer. Methods
 * that go through the scene or the input manager test the pointer first and answer null, false or
 * an empty list without it.
 */
#include "system/GameStateShellHooks.h"

#include <optional>

#include <boost/shared_ptr.hpp>

#include "include_Z/Scene/Scene.h"
#include "morvane/input_file.h"
#include "system/ClipboardOutput.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/GameStateFiles.h"
#include "system/GameStateGGPO.h"
#include "system/GameStateVideo.h"
#include "system/InputManager.h"
#include "system/SystemHelper.h"

namespace {

// Declared before gInstallations, and so destroyed after it at exit: the installations hold this
// object's address and must not outlive it.
GameStateShellHooks gHooks;

// One installation per seam; members end in reverse order, as installations must.
struct Installations {
    // Members are built in declaration order, so the data seam is taken over first and given back
    // last. On each line &gHooks converts to a different base class.
    ShellDataHooks::Installation data{&gHooks};
    ShellSystemHooks::Installation system{&gHooks};
    ShellRenderHooks::Installation render{&gHooks};
    ShellSoundHooks::Installation sound{&gHooks};
    ShellSceneHooks::Installation scene{&gHooks};
    ShellRollbackHooks::Installation rollback{&gHooks};
    ShellReplayHooks::Installation replay{&gHooks};
};

// Empty means not installed; Install tests this and nothing else.
std::optional<Installations> gInstallations;

}  // namespace

boost::shared_ptr<mv::input_file> GameStateShellHooks::BindFile(const std::string& gamePath) {
    return GameState::bind_file(gamePath);
}

// The pointer leads into the live scene, so it is good only as long as that scene is. Callers must
// expect null when there is none.
OptionsContainer* GameStateShellHooks::SceneGameOptions() {
    return GameState::pScene != nullptr ? &GameState::pScene->mGameOptions : nullptr;
}

bool GameStateShellHooks::DoSavedataBUGHELP() {
    return GameState::DoSavedataBUGHELP();
}

// Turns the switch on around the copy and then restores the earlier value, so a copy asked for
// here leaves the setting that CopiesImportantTextToClipboard reports unchanged. A switch that was
// off is on for this one call and off again afterwards.
void GameStateShellHooks::CopyImportantTextToClipboard(const char* text) {
    const bool copyWasOn = GameState::bCopyImportantTextToClipboard;
    GameState::bCopyImportantTextToClipboard = true;
    CopyTextToClipboard(text, false);
    GameState::bCopyImportantTextToClipboard = copyWasOn;
}

bool GameStateShellHooks::ResetKeys() {
    return GameState::ResetKeys();
}

bool GameStateShellHooks::InitializeVideoSettings() {
    return GameState::InitializeVideoSettings();
}

bool GameStateShellHooks::AllowLegacyJoystick() {
    return GameState::bAllowLegacyJoystick;
}

bool GameStateShellHooks::DisableHighDPI() {
    return GameState::bDisableHighDPI;
}

bool GameStateShellHooks::IsSysUIOpen() {
    return theSystemHelper.IsSysUIOpen();
}

void GameStateShellHooks::OnSetCursorMsg() {
    GameState::OnSetCursorMsg();
}

// Hands out a reference to the live current mode, not a snapshot: a caller that keeps it sees
// later mode changes.
const VideoModeInfo& GameStateShellHooks::CurrentVideoModeInfo() {
    return GameState::currentVideoModeInfo;
}

bool GameStateShellHooks::WantBlindHelpSoundsFromSprites() {
    return GameState::WantBlindHelpSoundsFromSprites();
}

// Only raises a flag and returns, while DeInitGGPO below makes its call at once.
void GameStateShellHooks::RequestGGPOShutdown() {
    GameState::bGGPODoShutdown = true;
}

void GameStateShellHooks::DeInitGGPO() {
    GameState::DeInitGGPO();
}

bool GameStateShellHooks::HasVOPackage() {
    return GameState::HasVOPackage();
}

uint32_t GameStateShellHooks::LargestMusicFileSize() {
    return GameState::GetLargestMusicFileSize();
}

bool GameStateShellHooks::GGPOSyncTest() {
    return GameState::bGGPOSyncTest;
}

bool GameStateShellHooks::GGPODisconnected() {
    return GameState::bGGPODisconnect;
}

void GameStateShellHooks::PrepareGGPOMatch() {
    GameState::PrepareGGPO_Match();
}

// Reads and clears in one step, so an error is reported once: with debugging on and the number at
// 5, the first call returns true and sets it to 0, and the next returns false. With debugging off
// the number stays in place for a later call.
bool GameStateShellHooks::TakeGGPODebugError() {
    if (!GameState::bGGPODebugOn || GameState::iGGPODebugErrorNum == 0) {
        return false;
    }
    GameState::iGGPODebugErrorNum = 0;
    return true;
}

bool GameStateShellHooks::GGPOIsRollback() {
    return GameState::GGPOIsRollback();
}

int GameStateShellHooks::GGPOPreFightDiscoCounter() {
    return GameState::ggpoPreFightDiscoCounter;
}

bool GameStateShellHooks::JPCharacterVoicesExist() {
    return GameState::DoJPCharacterVoicesExist();
}

bool GameStateShellHooks::JPVoiceExistsForCharacter(const std::string& name) {
    return GameState::DoesJPVoiceExistForCharacter(name);
}

bool GameStateShellHooks::JPStoryVoicesExist() {
    return GameState::DoJPStoryVoicesExist();
}

bool GameStateShellHooks::ExtraOfflineDelayActive() {
    return GameState::isExtraOfflineDelayActive;
}

void GameStateShellHooks::SleepMilliseconds(int ms) {
    GameState::SleepMilliseconds(ms);
}

bool GameStateShellHooks::EnableRollbackCamera() {
    return GameState::bEnableRollbackCamera;
}

bool GameStateShellHooks::CopiesImportantTextToClipboard() {
    return GameState::bCopyImportantTextToClipboard;
}

bool GameStateShellHooks::EnableExtraSuperShadows() {
    return GameState::bEnableExtraSuperShadows;
}

bool GameStateShellHooks::DisplayOnlinePerformanceBorder() {
    return GameState::bDisplayOnlinePerformanceBorder;
}

// The null test covers calls made before the input manager exists; the manager itself answers
// false for a pad outside 0 to 3.
bool GameStateShellHooks::GamepadConnected(int pad) {
    return GameState::pInput != nullptr && GameState::pInput->IsGamepadConnected(pad);
}

// True only for the sample in which the key changed from up to down, so a held key gives true
// once. Ids outside 0 to 224 give false.
bool GameStateShellHooks::KeyWentDown(int key) {
    return GameState::pInput != nullptr && GameState::pInput->GetRawKeyWasPressed(key);
}

bool GameStateShellHooks::AreReplaysEnabled() {
    return GameState::AreReplaysEnabled();
}

std::string GameStateShellHooks::ReplaySaveFolder() {
    return GameState::GetReplaySaveFolderLocation();
}

bool GameStateShellHooks::CreateReplaySaveFolder() {
    return GameState::CreateReplaySaveFolder();
}

// Copies each message's text, so the result stays valid after StartGGPOLog clears the log. Outside
// an online fight the list is empty, whatever the log still holds.
std::vector<std::string> GameStateShellHooks::GGPOLogLines() {
    std::vector<std::string> lines;
    if (GameState::pScene == nullptr || !GameState::pScene->IsOnlineFight()) {
        return lines;
    }
    for (const GameState::LogMessage& message : GameState::GetGGPOLogMessages()) {
        lines.emplace_back(message.text);
    }
    return lines;
}

int GameStateShellHooks::GGPOCurrentFrame() {
    return GameState::GGPOGetCurrentFrame();
}

int GameStateShellHooks::GGPOLastConfirmedFrame() {
    return GameState::GGPOGetLastConfirmedFrame();
}

void GameStateShellHooks::StartGGPOLog(const char* firstLine) {
    // Clearing comes first, or it would drop the new first line as well.
    GameState::ClearGGPOLogMessages();
    // The text is passed as an argument to "%s", so a percent sign in it is printed and not read
    // as a format.
    GameState::AddGGPOLogMessage(Color32BGRA(255, 255, 255, 255), "%s", firstLine);
}

void GameStateShellHooks::AddGGPOLogLine(const char* line) {
    GameState::AddGGPOLogMessage(Color32BGRA(255, 255, 255, 255), "%s", line);
}

void GameStateShellHooks::Install() {
    // Calling emplace on a full optional would end the running installations and build new ones,
    // so a repeated call is skipped.
    if (!gInstallations) {
        gInstallations.emplace();
    }
}

void GameStateShellHooks::Uninstall() {
    // Ends the replay seam's installation first and the data seam's last; on an empty optional
    // this does nothing.
    gInstallations.reset();
}
