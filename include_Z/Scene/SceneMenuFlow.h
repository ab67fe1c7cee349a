#pragma once
// The scene's flow as the title, menu and pause screens see it (ui/views/MenuQueries.h): its
// state and fight type, a pending invitation, the online task's shutdown, the main menu's unlock
// messages and records in the save file, survival's start and end, the match's abort, the pause
// and the menu sounds. Every state change goes through Scene::SetSceneState. A component of the
// scene, which owns it and outlives it. Main thread only.

#include <string>

#include "ui/views/manager/MenuQueries.h"

class Scene;

class SceneMenuFlow final : public MenuQueries {
public:
    explicit SceneMenuFlow(Scene* scene) : mScene(scene) {}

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
    // The save file's keys.
    std::string RecordStartedBuild(const std::string& build) override;
    bool TakeFirstLobbyBrowserVisit() override;

private:
    Scene* mScene;
};
