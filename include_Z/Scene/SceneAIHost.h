#pragma once
// The scene's answers to the computer opponent (AIControllerHost): whether a fight runs, the
// stage's size and floor, the fight description's difficulty, whether the computer plays, and
// the tutorial switches its scripts set; and to the scripts' `ui` table (ScriptUIHost): the
// scene UI's objective list and the localization table. Owned by the scene and installed for
// its lifetime. Main thread only.

#include <string>
#include <vector>

#include "include_Z/Fighter/AIControllerHost.h"
#include "include_Z/Fighter/ScriptUIHost.h"

class Scene;

class SceneAIHost final : public AIControllerHost, public ScriptUIHost {
public:
    explicit SceneAIHost(Scene* scene) : mScene(scene) {}
    SceneAIHost(const SceneAIHost&) = delete;
    SceneAIHost& operator=(const SceneAIHost&) = delete;

    bool IsInFight() const override;
    bool GetStageSize(int* width, int* height) const override;
    bool GetStageBottom(int* bottom) const override;
    void SetTutorialInputDisplay(bool player1, bool player2) override;
    void SetTutorialSlowMotionState(int state) override;
    void SetPendingMatchEnd(int code) override;
    int SpecialMatchDifficulty() const override;
    bool IsUsingAI() const override;

    void SetMaxToDisplay(int count) override;
    void SetTopToDisplay(int index) override;
    void AddNew(const std::string& text) override;
    void UpdateDisplay(int index, const std::string& text) override;
    void SetComplete(int index, bool complete) override;
    void ShowDetails(bool show) override;
    void SetDetailText(const std::string& text) override;
    void ClearAll() override;
    void ShowInput(bool show) override;
    void SetInputDisplay(const std::string& text) override;
    void ShowExplanation(bool show) override;
    void SetExplanationText(const std::string& text) override;
    std::string Localized(const std::string& key, const std::vector<std::string>& args) override;

private:
    Scene* mScene;
};
