#pragma once
// The game scene's answers to the UI manager and the screens (ui/views/UISceneQueries.h), read
// from and written to the scene that owns them; a state change goes through
// Scene::SetSceneState. Main thread only.

#include <memory>
#include <vector>

#include "include_Z/Scene/SceneLobbyBrowser.h"
#include "include_Z/Scene/SceneOnlineScreens.h"
#include "system/Network/NetworkLobbyServices.h"
#include "ui/views/UISceneQueries.h"

class Scene;

class SceneUIQueries final : public UISceneQueries {
public:
    explicit SceneUIQueries(Scene* scene) : mScene(scene) {}

    int SceneState() const override;
    void SetSceneState(int state, bool entered) override;
    int FightType() const override;
    bool HasInvite() const override;
    bool TypingModeEnabled() const override;
    uint32_t PlatformApplicationId() const override;
    void SetShutdownRequest(bool shutDown, int reason, bool flag) override;
    OptionsContainer* GameOptions() override;
    OptionsContainer* ButtonConfig() override;
    void SetFightType(int type) override;
    void SetSkipCharacterSelectAssets(bool skip) override;
    std::string TakeMainMenuUnlockMessage(int which) override;
    void ForgetInvite() override;
    bool IsCurrentFrameSkipped() const override;
    int PausingPlayer() const override;
    CharSelect* CharacterSelectData() override;
    HudState& Hud() override;
    WorldList* StageList() override;
    bool StagePreset() const override;
    bool TournamentMode() const override;
    bool IsReplayPlayback() const override;
    bool LocalIsPlayer2() const override;
    bool BackKeyPressed() const override;
    bool RankedBlindPick() const override;
    void FillComputerTeam() override;
    bool KeepRunTeam() override;
    void StartSurvival() override;
    void EndSurvival() override;
    bool ChallengeLoaded() const override;
    bool ChallengeRestarted() const override;
    void ResetGamesWon() override;
    void StartInputRecording() override;
    OptionsContainer* VideoSettings() override;
    void ApplyGameOptionNow(const std::string& key) override;
    void ApplyAllGameOptions() override;
    void ApplyNonInteractiveGameOptions() override;
    bool RestoreDefaultOptions() override;
    // Refuses a fullscreen mode the display does not list and a window larger than its largest
    // mode: the frame loop would otherwise retry a mode it cannot set on every frame.
    bool ApplyVideoSettings(int modeIndex, int windowedWidth, int windowedHeight) override;
    void PlayMenuSound(const std::string& name) override;
    void PlayAnnouncerOnChannel(const std::string& bank, const std::string& sound, int channel,
                                int pan) override;
    void UnlockPaletteCode() override;
    void AbortMatch() override;
    // This machine's player by the platform's persona name, the opponent by the name matchmaking
    // learnt ("" until it knows one).
    std::string OnlinePlayerName(int side) const override;
    int RoundEndReason() const override;
    bool StartChallenge(const ChallengeData& challenge) override;
    std::vector<std::string> TeamCharacterNames(int side, int* point) const override;
    std::shared_ptr<StoryModeHelper> StoryHelper() override;
    void StartTocFight(const std::string& fileName, int fightType) override;
    LobbyRoomServices& LobbyServices() override;
    void LoadAnnouncerVoices() override;
    bool SetSpectatedFight(LobbyHelper* helper) override;
    bool TakeLeaveLobbyAfterMatch() override;
    NetworkManager* OnlineManager() override;
    bool TakeLastChallengeResult(int* index, int* result) override;
    void UnlockAchievement(int id) override;
    bool BeginExtraStory(const std::string& character, int timeline) override;
    const PlatformOverlayPage* PlatformOverlayShown() const override;
    void ClosePlatformOverlay() override;
    bool OpenAchievementsOverlay() override;
    OnlineScreenPorts& OnlineScreens() override { return mOnlineScreens; }
    LobbyBrowserServices& LobbyBrowser() override { return mLobbyBrowser; }
    void BeginPracticeTraining() override;
    bool ApplyTrainingModeOptions() override;
    bool PracticeTrainingRuns() const override;
    void KeepPauseMenuStack(const SavedMenuStack& stack) override;
    SavedMenuStack TakePauseMenuStack() override;

private:
    // The fight file of the survival run's current node (its node followed by the run's
    // factor); "" without one.
    std::string SurvivalNodeFightFile();
    Scene* mScene;
    // Made on first use; lives as long as the scene's answers.
    std::unique_ptr<NetworkLobbyServices> mLobbyServices;
    SceneOnlineScreens mOnlineScreens{mScene};
    SceneLobbyBrowser mLobbyBrowser{mScene};
    // Written and read only by the option menus; empty at start.
    SavedMenuStack mPauseMenuStack;
};
