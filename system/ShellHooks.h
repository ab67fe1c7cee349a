#pragma once
// What the shell's utilities, and the libraries between them and the shell's driver (renderer,
// fight code, scene), ask of the driver: GameState and what reaches into the scene, the renderer
// and the UI. The driver installs its answers at the start of GameState::Init; until then, and in
// the tests of the lower libraries, each hook answers as a game that has not started: no scene,
// no packages, command-line switches off, nothing to tear down. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "morvane/boost_fwd.h"

namespace mv {
class input_file;
}
class OptionsContainer;
struct VideoModeInfo;

class ShellHooks {
public:
    // GameState::bind_file: the game file, or null when it is found nowhere.
    virtual boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath);
    // The scene's game options, or null without a scene.
    virtual OptionsContainer* SceneGameOptions();
    // The "-savedatabughelp" switch.
    virtual bool DoSavedataBUGHELP();
    // Puts important text on the clipboard (and tells the player), whatever the
    // copy-important-text switch says.
    virtual void CopyImportantTextToClipboard(const char* text);
    // GameState::ResetKeys and GameState::InitializeVideoSettings: the save's result.
    virtual bool ResetKeys();
    virtual bool InitializeVideoSettings();
    // Command-line switches.
    virtual bool AllowLegacyJoystick();
    virtual bool DisableHighDPI();
    // A system overlay (the platform's) is open.
    virtual bool IsSysUIOpen();
    // GameState::OnSetCursorMsg: shows or hides the mouse cursor for the current mode.
    virtual void OnSetCursorMsg();
    // The video mode in effect.
    virtual const VideoModeInfo& CurrentVideoModeInfo();
    virtual bool WantBlindHelpSoundsFromSprites();
    // Ends the rollback session, if any.
    virtual void DeInitGGPO();
    // GameState::HasVOPackage: the voice-over package is mounted.
    virtual bool HasVOPackage();
    // GameState::GetLargestMusicFileSize: the largest entry of the music package, 0 when none.
    virtual uint32_t LargestMusicFileSize();
    // The scene's frame: GameState::bGGPOSyncTest, and whether the running frame is a rollback
    // re-simulation (GameState::GGPOIsRollback).
    virtual bool GGPOSyncTest();
    virtual bool GGPOIsRollback();
    // GameState::bGGPODisconnect: the online fight's peer has gone.
    virtual bool GGPODisconnected();
    // GameState::PrepareGGPO_Match: (re)starts the rollback session for the match being loaded;
    // it also sets the fight's random seed and captures the replay's round-start seeds.
    virtual void PrepareGGPOMatch();
    // With the rollback debug switch on, a pending rollback debug error is taken (cleared) and
    // reported once; false otherwise.
    virtual bool TakeGGPODebugError();
    // GameState::ggpoPreFightDiscoCounter: above 0 while an online fight waits for its opponent
    // (the scene then draws the UI over everything); 0 without a session.
    virtual int GGPOPreFightDiscoCounter();
    // GameState::DoJPCharacterVoicesExist and DoesJPVoiceExistForCharacter: the Japanese voice
    // pack is installed, and it has a voice for the character of that display name.
    virtual bool JPCharacterVoicesExist();
    virtual bool JPVoiceExistsForCharacter(const std::string& name);
    // GameState::SleepMilliseconds: blocks the calling (main) thread; a game not started does
    // not wait.
    virtual void SleepMilliseconds(int ms);
    // The "-enablerollbackcamera" switch.
    virtual bool EnableRollbackCamera();
    // The "-useclipboard" switch: important texts go to the clipboard.
    virtual bool CopiesImportantTextToClipboard();
    // GameState::bEnableExtraSuperShadows (off with "-disableextrasupershadows"): super-shadow
    // trails of five poses, eight frames apart, instead of one.
    virtual bool EnableExtraSuperShadows();
    // The "-showonlinebars" switch: the online connection bars stay on all fight.
    virtual bool DisplayOnlinePerformanceBorder();
    // Replays (GameState): "-enablereplays" given and the replay folder known; the folder (ending
    // in '/', empty while unknown); making it, false when replays are off; the online fight's
    // netcode log lines, which an online replay keeps after its records. A game not started has
    // replays off.
    virtual bool AreReplaysEnabled();
    virtual std::string ReplaySaveFolder();
    virtual bool CreateReplaySaveFolder();
    virtual std::vector<std::string> GGPOLogLines();

    // ---- fight step: the rollback session's frames and its log ----
    // GameState's GGPOGetCurrentFrame and GGPOGetLastConfirmedFrame; -1 without a session.
    virtual int GGPOCurrentFrame();
    virtual int GGPOLastConfirmedFrame();
    // Empties the netcode log and starts it again with `firstLine`.
    virtual void StartGGPOLog(const char* firstLine);
    // ---- end of fight step block ----

    // `installed` stays owned by the caller; null restores the answers of a game not started.
    static void Install(ShellHooks* installed);
    static ShellHooks& Get();

protected:
    ~ShellHooks() = default;
};
