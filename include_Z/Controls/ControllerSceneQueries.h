#pragma once
// What the controls ask of the scene, the UI manager, the typing mode and the command line. The
// shell's driver installs its answers for the game's lifetime (a seam of the system/Seam.h
// shape); without them the controls answer as with no scene: fight input, typing mode off,
// "-socdlikehitbox" off, no banner sent. Main thread only.

#include <string>

#include "system/Seam.h"

class ControllerSceneQueries {
public:
    virtual bool HasScene() const;
    // 2 character select, 3 loading a fight, 4 fight; other states are menus.
    virtual int GetSceneState() const;
    virtual bool IsPaused() const;
    // A handler whose view has that name is on the UI stack.
    virtual bool IsViewActive(const std::string& view) const;
    // A text option of the scene's game options; false when absent.
    virtual bool GetGameOption(const std::string& key, std::string* value) const;
    // The typing mode acts on this frame, and a word is being typed.
    virtual bool IsTypingModeEnabled() const;
    virtual bool IsEnteringAWord() const;
    // Up wins over down when both are held.
    virtual bool HandleSOCDLikeHitbox() const;
    // Sends the banner message (banner name, text) to the named view, to its first handler only.
    virtual void SendBannerMessage(const std::string& view, const std::string& banner,
                                   const std::string& text);

    // The installed answers, else those with no scene.
    static ControllerSceneQueries& Get();
    using Installation = Seam<ControllerSceneQueries>::Installation;

protected:
    ~ControllerSceneQueries() = default;
};
