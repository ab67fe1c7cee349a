#pragma once
// What the scene and the screens ask of the shell's rollback session: its frames, its state and
// its log, and its start and end.
// The driver installs its answers at the start of GameState::Init (GameStateShellHooks); until
// then, and in the tests of the lower libraries, each hook answers as a game that has not
// started. Tests install their own doubles through Installation. Main thread only.

#include "system/Seam.h"

class ShellRollbackHooks {
public:
    // Ends the rollback session, if any.
    virtual void DeInitGGPO();
    // GameState::bGGPODoShutdown: the frame loop closes the session at its next idle poll.
    virtual void RequestGGPOShutdown();
    // The scene's frame: GameState::bGGPOSyncTest, and whether the running frame is a rollback
    // re-simulation (GameState::GGPOIsRollback).
    virtual bool GGPOSyncTest();
    virtual bool GGPOIsRollback();
    // GameState::bGGPODisconnect: the online fight's peer has gone.
    virtual bool GGPODisconnected();
    // GameState::PrepareGGPO_Match: (re)starts the rollback session for the match being loaded;
    // it also sets the fight's random seed and captures the replay's round-start seeds.
    virtual void PrepareGGPOMatch();
    // With the rollback debug switch on, a pending rollback debug error is taken (cleared) and
    // reported once; false otherwise.
    virtual bool TakeGGPODebugError();
    // GameState::ggpoPreFightDiscoCounter: above 0 while an online fight waits for its opponent
    // (the scene then draws the UI over everything); 0 without a session.
    virtual int GGPOPreFightDiscoCounter();
    // GameState's GGPOGetCurrentFrame and GGPOGetLastConfirmedFrame; -1 without a session.
    virtual int GGPOCurrentFrame();
    virtual int GGPOLastConfirmedFrame();
    // Empties the netcode log and starts it again with `firstLine`.
    virtual void StartGGPOLog(const char* firstLine);
    // Adds a line to the netcode log; nothing without a session.
    virtual void AddGGPOLogLine(const char* line);

    // The installed answers, else those of a game not started; never null.
    static ShellRollbackHooks& Get();
    using Installation = Seam<ShellRollbackHooks>::Installation;

protected:
    ~ShellRollbackHooks() = default;
};
