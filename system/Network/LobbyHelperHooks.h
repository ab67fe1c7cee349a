#pragma once
// What the lobby helpers need of the layers above the shell's utilities: the scene's state and
// flags, the UI's view messages and avatar textures, character select's character files, the
// shell's ban test, beta mode and clipboard. The game installs it; without an installation the
// answers are those of a game that has not started (no scene, nothing sent, nothing copied).
// Main thread only.

#include <cstdint>

#include "system/Seam.h"

class LobbyHelperHooks {
public:
    static LobbyHelperHooks& Get();
    using Installation = Seam<LobbyHelperHooks>::Installation;

    virtual ~LobbyHelperHooks() = default;

    // The scene's state number; 0 without a scene.
    virtual int GetSceneState() { return 0; }
    // Sends the UI message 6 carrying `optionCode` to the view named `view`, when it is open.
    virtual void SendOptionCodeToView(const char* /*view*/, int /*optionCode*/) {}
    // Marks the local player as kicked from the lobby (the main menu tells the player).
    virtual void SetKickedFromLobby() {}
    virtual void ClearQuickRestart() {}
    // Character select's file of character `index`; null when there is none of that index (any
    // int may come in: it is read from another player's packet).
    virtual const void* GetCharacterFileFromCharacterIndex(int /*index*/) { return nullptr; }
    virtual bool IsBannedFromOnline() { return false; }
    // Beta switching is allowed and beta mode is on.
    virtual bool IsBetaProtocol() { return false; }
    // Puts `text` on the clipboard; false when it could not.
    virtual bool CopyTextToClipboard(const char* /*text*/) { return false; }
    // The UI texture made from platform image `handle`; 0 when none could be made.
    virtual int SetAvatarFromSteam(int /*handle*/) { return 0; }
    // The performance counter and its ticks per second (SDL's by default); stopwatches read it.
    virtual uint64_t GetPerformanceCounter();
    virtual uint64_t GetPerformanceFrequency();
};
