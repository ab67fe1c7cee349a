/*
 * Declares the single object that stands behind the whole UISceneQueries interface. A call arrives
 * through the base class, lands in an override here and leaves through mSeams, the only member.
 * The overrides are grouped by the family that answers them, in the same order as their
 * definitions, so a new query needs a place in both files. Marking each one override makes the
 * compiler reject a signature that has drifted from the interface.
 */
#pragma once
// Every screen family's answers in one object, each passed on to the family's own answerer in
// the scene (UIGameSeams): what UIScreenContext::Game() still hands the screens that read the
// whole answer set. It keeps no state of its own; the answerers outlive it. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/views/manager/UIGameSeams.h"
#include "ui/views/manager/UISceneQueries.h"

class SceneScreenAnswers final : public UISceneQueries {
public:
    // Every family answers as a game without a scene until SetSeams.
    SceneScreenAnswers() = default;
    // Copies the whole set in one assignment, so the families change together. Pointers and
    // references a screen fetched earlier still lead to the previous answerers' objects; fetch
    // them again after this call.
    void SetSeams(const UIGameSeams& seams) { mSeams = seams; }

    // MenuQueries
    int SceneState() const override;
    void SetSceneState(int state, bool entered) override;
    int FightType() const override;
    void SetFightType(int type) override;
    bool HasInvite() const override;
    void ForgetInvite() override;
    bool TypingModeEnabled() const override;
    void SetShutdownRequest(bool shutDown, int reason, bool flag) override;
    void SetSkipCharacterSelectAssets(bool skip) override;
    std::string TakeMainMenuUnlockMessage(int which) override;
    bool IsCurrentFrameSkipped() const override;
    int PausingPlayer() const override;
    bool BackKeyPressed() const override;
    bool IsReplayPlayback() const override;
    void StartSurvival() override;
    void EndSurvival() override;
    void AbortMatch() override;
    void PlayMenuSound(const std::string& name) override;

    // CharSelectQueries
    CharSelect* CharacterSelectData() override;
    WorldList* StageList() override;
    bool StagePreset() const override;
    bool TournamentMode() const override;
    bool LocalIsPlayer2() const override;
    bool RankedBlindPick() const override;
    void FillComputerTeam() override;
    // Not const, unlike the other yes-or-no queries of this family, so asking may change the
    // answerer. Don't call it merely to look.
    bool KeepRunTeam() override;
    bool ChallengeLoaded() const override;
    bool ChallengeRestarted() const override;
    void ResetGamesWon() override;
    void StartInputRecording() override;
    void PlayAnnouncerOnChannel(const std::string& bank, const std::string& sound, int channel,
                                int pan) override;

    // OptionsQueries
    OptionsContainer* GameOptions() override;
    OptionsContainer* ButtonConfig() override;
    OptionsContainer* VideoSettings() override;
    void ApplyGameOptionNow(const std::string& key) override;
    void ApplyAllGameOptions() override;
    void ApplyNonInteractiveGameOptions() override;
    bool RestoreDefaultOptions() override;
    bool ApplyVideoSettings(int modeIndex, int windowedWidth, int windowedHeight) override;
    void UnlockPaletteCode() override;
    void BeginPracticeTraining() override;
    bool ApplyTrainingModeOptions() override;
    bool PracticeTrainingRuns() const override;
    // Points at the answerer's own vector: edits through it are seen there, and growing it can
    // invalidate element references held elsewhere.
    std::vector<OptionsQueries::SavedMenuStack>* SavedSubmenuStacks() override;

    // HudQueries
    HudState& Hud() override;
    std::string OnlinePlayerName(int side) const override;
    int RoundEndReason() const override;
    std::vector<std::string> TeamCharacterNames(int side, int* point) const override;

    // TocQueries
    bool StartChallenge(const ChallengeData& challenge) override;
    // Shared ownership: a caller that keeps the result keeps the helper alive even after the other
    // holders have dropped it.
    std::shared_ptr<StoryModeHelper> StoryHelper() override;
    bool BeginExtraStory(const std::string& character, int timeline) override;
    void StartTocFight(const std::string& fileName, int fightType) override;
    bool TakeLastChallengeResult(int* index, int* result) override;

    // OnlineQueries
    LobbyRoomServices& LobbyServices() override;
    void LoadAnnouncerVoices() override;
    bool TakeLeaveLobbyAfterMatch() override;
    bool SetSpectatedFight(LobbyHelper* helper) override;
    NetworkManager* OnlineManager() override;
    OnlineScreenPorts& OnlineScreens() override;
    LobbyBrowserServices& LobbyBrowser() override;

    // PlatformQueries
    uint32_t PlatformApplicationId() const override;
    void UnlockAchievement(int id) override;
    const PlatformOverlayPage* PlatformOverlayShown() const override;
    void ClosePlatformOverlay() override;
    bool OpenAchievementsOverlay() override;

private:
    // Held by value, so the forwarding methods need no null test of their own, even before
    // SetSeams.
    UIGameSeams mSeams;
};
