#pragma once
// What a screen handler may ask of and tell the game: the game scene's answers through the UI's
// scene seam (ui/views/UISceneQueries.h: scene state and its changes, fight type, invitations)
// and the UI manager (screens, UI scenes, messages, overlay requests). Handlers get it instead of
// the scene and keep a copy; the manager and the scene's answers outlive every handler. A need
// the context does not cover yet becomes a virtual of UISceneQueries, never a scene pointer.
// Main thread only.

class UISceneQueries;
class VantorelleUI;

class UIScreenContext final {
public:
    explicit UIScreenContext(VantorelleUI* ui) : mUI(ui) {}

    VantorelleUI& UI() const { return *mUI; }
    // The scene's answers the manager was given, or those of a game without a scene.
    UISceneQueries& Game() const;

private:
    VantorelleUI* mUI;
};
