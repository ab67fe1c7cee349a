#pragma once
// The shell driver's answers to the shell's seams (system/Shell*Hooks.h), from GameState, its
// command-line switches, the scene and the system helper. GameState::Init installs it first, as
// the answers of every one of them. Main thread only.

#include "system/ShellDataHooks.h"
#include "system/ShellRenderHooks.h"
#include "system/ShellReplayHooks.h"
#include "system/ShellRollbackHooks.h"
#include "system/ShellSceneHooks.h"
#include "system/ShellSoundHooks.h"
#include "system/ShellSystemHooks.h"

class GameStateShellHooks final : public ShellDataHooks,
                                  public ShellSystemHooks,
                                  public ShellRenderHooks,
                                  public ShellSoundHooks,
                                  public ShellSceneHooks,
                                  public ShellRollbackHooks,
                                  public ShellReplayHooks {
public:
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override;
    OptionsContainer* SceneGameOptions() override;
    bool DoSavedataBUGHELP() override;
    void CopyImportantTextToClipboard(const char* text) override;
    bool ResetKeys() override;
    bool InitializeVideoSettings() override;
    bool AllowLegacyJoystick() override;
    bool DisableHighDPI() override;
    bool IsSysUIOpen() override;
    void OnSetCursorMsg() override;
    const VideoModeInfo& CurrentVideoModeInfo() override;
    bool WantBlindHelpSoundsFromSprites() override;
    void DeInitGGPO() override;
    void RequestGGPOShutdown() override;
    bool HasVOPackage() override;
    uint32_t LargestMusicFileSize() override;
    bool GGPOSyncTest() override;
    bool GGPODisconnected() override;
    void PrepareGGPOMatch() override;
    bool GGPOIsRollback() override;
    bool TakeGGPODebugError() override;
    int GGPOPreFightDiscoCounter() override;
    bool JPCharacterVoicesExist() override;
    bool JPVoiceExistsForCharacter(const std::string& name) override;
    bool JPStoryVoicesExist() override;
    bool ExtraOfflineDelayActive() override;
    void SleepMilliseconds(int ms) override;
    bool EnableRollbackCamera() override;
    bool CopiesImportantTextToClipboard() override;
    bool EnableExtraSuperShadows() override;
    bool DisplayOnlinePerformanceBorder() override;
    bool GamepadConnected(int pad) override;
    bool KeyWentDown(int key) override;
    bool AreReplaysEnabled() override;
    std::string ReplaySaveFolder() override;
    bool CreateReplaySaveFolder() override;
    std::vector<std::string> GGPOLogLines() override;
    int GGPOCurrentFrame() override;
    int GGPOLastConfirmedFrame() override;
    void StartGGPOLog(const char* firstLine) override;
    void AddGGPOLogLine(const char* line) override;

    // Installs the process's one instance as every seam's answers (again: nothing more);
    // Uninstall puts back what each seam answered before.
    static void Install();
    static void Uninstall();
};
