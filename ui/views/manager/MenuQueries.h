#pragma once
// What the title, menu and pause screens ask of the game scene: its state and fight type and their
// changes (every state change goes through the scene's own switch), a pending invitation, the
// online task's shutdown, the main menu's unlock messages and its records in the save file,
// survival's start and end, the match's abort, the pause and the menu sounds. This base answers
// as a game without a scene (splash state, no fight, no invitation, nothing changed or
// recorded); None() is that game. Main thread only.

#include <string>

#include "system/SceneEnums.h"

class MenuQueries : public SceneEnums {
public:
    MenuQueries() = default;
    MenuQueries(const MenuQueries&) = delete;
    MenuQueries& operator=(const MenuQueries&) = delete;

    // The scene's state (system/SceneEnums.h).
    virtual int SceneState() const;
    // Every state change goes through the scene's own switch: leaving a fight state cleans the
    // fight up, and `entered` is the scene's just-entered flag.
    virtual void SetSceneState(int state, bool entered);
    virtual int FightType() const;
    virtual void SetFightType(int type);
    virtual bool HasInvite() const;
    virtual void ForgetInvite();
    // The typing mode was switched on for this run (the title screen shows its title then).
    virtual bool TypingModeEnabled() const;
    // Ends the current online task.
    virtual void SetShutdownRequest(bool shutDown, int reason, bool flag);
    // Whether character select skips loading its assets next time, the unlock messages left for
    // the main menu (1 or 2; taken, so "" afterwards), whether this frame is not drawn, and the
    // player who paused the fight (-1 when it is not paused).
    virtual void SetSkipCharacterSelectAssets(bool skip);
    virtual std::string TakeMainMenuUnlockMessage(int which);
    virtual bool IsCurrentFrameSkipped() const;
    virtual int PausingPlayer() const;
    // The keyboard's Escape key went down this frame: the screens' back key beside each player's
    // own Select. A game without a scene reads no keys.
    virtual bool BackKeyPressed() const;
    // A recorded fight is being played back.
    virtual bool IsReplayPlayback() const;
    // The main menu's survival: a run over the survival table from its first node, in the arcade
    // fight type. Without a scene: nothing happens.
    virtual void StartSurvival();
    // No survival run goes on any more (the main menu's start).
    virtual void EndSurvival();
    // The pause menu abandons the running match (nothing without a scene).
    virtual void AbortMatch();
    // A menu sound by name (nothing without a scene).
    virtual void PlayMenuSound(const std::string& name);
    // The main menu's records in the save file. The build the menu last started in: the one
    // recorded before ("" at a first start), with `build` recorded in its place. Without a scene:
    // "" and nothing recorded.
    virtual std::string RecordStartedBuild(const std::string& build);
    // True the first time the lobby browser opens (its settings are asked for then), which is
    // recorded; false ever after. Without a scene: false and nothing recorded.
    virtual bool TakeFirstLobbyBrowserVisit();
    // An online fight type (online or scoreboard).
    bool IsOnlineFight() const;

    // The answers of a game without a scene.
    static MenuQueries& None();

protected:
    ~MenuQueries() = default;
};
