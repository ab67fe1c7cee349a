#pragma once
// The scene's answers to the character-select screen (ui/views/CharSelectQueries.h): its
// selection data and stage list, the match's set-up (a preset stage, tournament rules, the online
// seat and blind pick, a loaded challenge) and the steps on the way out (the computer's team, an
// arcade run's team kept, games won reset, the input recording started), the announcer on a
// player's channel, and the save file's values and the saved teams' options written to it
// (theSaveData). A component of the scene, which owns it and outlives it. Main thread only.

#include <string>

#include "ui/views/manager/CharSelectQueries.h"

class Scene;

class SceneCharSelectScreen final : public CharSelectQueries {
public:
    explicit SceneCharSelectScreen(Scene* scene) : mScene(scene) {}

    CharSelect* TeamSlotsToFill() override;
    WorldList* StageToChoose() override;
    const CharSelect* SelectionShown() const override;
    const WorldList* StagesShown() const override;
    bool StagePreset() const override;
    bool TournamentMode() const override;
    bool LocalIsPlayer2() const override;
    bool RankedBlindPick() const override;
    void FillComputerTeam() override;
    bool KeepRunTeam() override;
    bool ChallengeLoaded() const override;
    bool ChallengeRestarted() const override;
    void ResetGamesWon() override;
    void StartInputRecording() override;
    void PlayAnnouncerOnChannel(const std::string& bank, const std::string& sound, int channel,
                                int pan) override;
    std::string SaveFileValue(const std::string& key) const override;
    bool SaveOptionsToFile(const OptionsContainer& options) override;

private:
    // The fight file of the survival run's current node (its node followed by the run's
    // factor); "" without one.
    std::string SurvivalNodeFightFile();
    Scene* mScene;
};
