#pragma once
// The shell driver's answers to ShellHooks (system/ShellHooks.h), from GameState, its command-line
// switches, the scene and the system helper. GameState::Init installs it first. Main thread only.

#include "system/ShellHooks.h"

class GameStateShellHooks final : public ShellHooks {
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
    void SleepMilliseconds(int ms) override;
    bool EnableRollbackCamera() override;
    bool CopiesImportantTextToClipboard() override;
    bool EnableExtraSuperShadows() override;
    bool DisplayOnlinePerformanceBorder() override;
    bool AreReplaysEnabled() override;
    std::string ReplaySaveFolder() override;
    bool CreateReplaySaveFolder() override;
    std::vector<std::string> GGPOLogLines() override;
    int GGPOCurrentFrame() override;
    int GGPOLastConfirmedFrame() override;
    void StartGGPOLog(const char* firstLine) override;

    // Installs the process's one instance; Uninstall restores the answers of a game not started.
    static void Install();
    static void Uninstall();
};
