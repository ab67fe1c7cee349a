#pragma once
// What every screen handler is made with: the UI manager (screens, UI scenes, messages, overlay
// requests). What a screen asks of the game comes as constructor arguments beside it, one
// interface per screen family (ui/views/manager/UIGameSeams.h), so a handler's signature shows
// what it may touch; a need not covered yet becomes a virtual of the family it belongs to,
// never a scene pointer. Handlers keep a copy; the manager outlives every handler. Main thread
// only.

class VantorelleUI;

class UIScreenContext final {
public:
    explicit UIScreenContext(VantorelleUI* ui) : mUI(ui) {}

    VantorelleUI& UI() const { return *mUI; }

private:
    VantorelleUI* mUI;
};
