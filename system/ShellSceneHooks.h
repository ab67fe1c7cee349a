#pragma once
// What the scene asks of the shell's driver besides the rollback session and replays: its
// command-line switches, the voice packs and the main thread's sleep.
// The driver installs its answers at the start of GameState::Init (GameStateShellHooks); until
// then, and in the tests of the lower libraries, each hook answers as a game that has not
// started. Tests install their own doubles through Installation. Main thread only.

#include <string>

#include "system/Seam.h"

class ShellSceneHooks {
public:
    // GameState::DoJPCharacterVoicesExist and DoesJPVoiceExistForCharacter: the Japanese voice
    // pack is installed, and it has a voice for the character of that display name.
    virtual bool JPCharacterVoicesExist();
    virtual bool JPVoiceExistsForCharacter(const std::string& name);
    // GameState::DoJPStoryVoicesExist: the Japanese story voice set was found at start-up.
    virtual bool JPStoryVoicesExist();
    // GameState::isExtraOfflineDelayActive: the "-ascendhigher" switch, which lets the options
    // set an input delay for offline fights.
    virtual bool ExtraOfflineDelayActive();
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
    // Whether gamepad slot `pad` (0-3) holds a connected pad; none before the game starts.
    virtual bool GamepadConnected(int pad);
    // Whether the keyboard key `key` (an InputManager::KeyId) went down this frame; no key
    // before the game starts.
    virtual bool KeyWentDown(int key);

    // The installed answers, else those of a game not started; never null.
    static ShellSceneHooks& Get();
    using Installation = Seam<ShellSceneHooks>::Installation;

protected:
    ~ShellSceneHooks() = default;
};
