#pragma once
// What the controls ask of the scene, the UI manager, the typing mode and the command line. The
// shell's driver installs its answers for the game's lifetime; without them the controls answer
// as with no scene: fight input, typing mode off, "-socdlikehitbox" off, no banner sent.
// Main thread only.

#include <string>

class ControllerSceneQueries {
public:
    virtual bool HasScene() const = 0;
    // 2 character select, 3 loading a fight, 4 fight; other states are menus.
    virtual int GetSceneState() const = 0;
    virtual bool IsPaused() const = 0;
    // A handler whose view has that name is on the UI stack.
    virtual bool IsViewActive(const std::string& view) const = 0;
    // A text option of the scene's game options; false when absent.
    virtual bool GetGameOption(const std::string& key, std::string* value) const = 0;
    // The typing mode acts on this frame, and a word is being typed.
    virtual bool IsTypingModeEnabled() const = 0;
    virtual bool IsEnteringAWord() const = 0;
    // Up wins over down when both are held.
    virtual bool HandleSOCDLikeHitbox() const = 0;
    // Sends the banner message (banner name, text) to the named view, to its first handler only.
    virtual void SendBannerMessage(const std::string& view, const std::string& banner,
                                   const std::string& text) = 0;

    // `queries` stays owned by the caller, who installs null before destroying it.
    static void Install(ControllerSceneQueries* queries);
    static ControllerSceneQueries* Get();

protected:
    ~ControllerSceneQueries() = default;
};
