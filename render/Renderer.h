#pragma once
// The one renderer front end: the game window, its OpenGL 2.1 context, the video mode applied to
// the window and the frame's render groups. One instance, GameState::pRenderer; its destructor
// releases the window and the context. Main thread only (it owns the GL context).

#include <memory>

struct VideoModeInfo;

class Renderer final {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Window and GL context for `mode`. Every failure (no window, no context, GL below 2.1, no
    // frame-buffer objects) ends the process through ZExitFunc; it never returns false.
    void Init(VideoModeInfo& mode);
    // Applies the mode to the window (creating it when none exists) when `adjustWindow`; sets the
    // swap interval from the mode's vsync in every case. Always true.
    bool ChangeVideoMode(VideoModeInfo& mode, bool adjustWindow);
    // Drops every render group queued for the frame without drawing it.
    void ClearRenderGroups();
    void EnableLoadingAnimation();
    // Makes the GL context current on the game window again, when there is one.
    void DisableLoadingAnimation();
    // Takes the viewport of the current video mode.
    void ResetViewportRect();
    // Draws the frame's render groups and presents the frame.
    void SubmitDrawCommands();

    // The vertical sync the renderer last asked the driver for (false before Init).
    bool GetVsync() const;
    // The GL version the context reported (0.0 before Init).
    int GetGLMajorVersion() const;
    int GetGLMinorVersion() const;

private:
    struct Private;
    std::unique_ptr<Private> m;
};
