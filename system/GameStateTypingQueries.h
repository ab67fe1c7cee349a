#pragma once
// The shell driver's answers to the typing mode (include_Z/Modes/TypingOfTheVants.h): its
// command-line switch and the scene's state. GameState::Init installs it. Main thread only.

#include "include_Z/Modes/TypingOfTheVants.h"

class GameStateTypingQueries final : public TypingOfTheVants::SceneQueries {
public:
    bool IsSwitchOn() const override;
    bool HasScene() const override;
    bool IsOnlineMatch() const override;
    // The fight description file asked for training mode.
    bool HasTrainingOptions() const override;
    int GetSceneState() const override;
    int GetMatchState() const override;
    bool IsPaused() const override;
    // The shell's input manager: false before it exists.
    bool WasRawKeyPressed(int key) const override;
    void SwitchOn() override;

    // Installs the process's one instance (again: nothing more); Uninstall puts back what the
    // mode answered before.
    static void Install();
    static void Uninstall();
};
