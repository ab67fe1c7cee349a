#pragma once
// "PlatformOverlay" (view "PlatformOverlay" of "PlatformOverlay.gbs", drawn after every other
// scene): draws the page the platform's in-game overlay shows (title, up to ten rows with their
// state, the close hint) over the game's frame while it is open. The overlay "Global" pushes it
// when the platform opens a page; it leaves when the page closes, through the platform's close
// key or the pad's back button. Main thread only.

#include <cstdint>

#include "ui/views/UIHandler.h"

struct PlatformOverlayPage;

class UIPlatformOverlayHandler final : public UIHandler {
public:
    static constexpr const char* kSceneFile = "PlatformOverlay.gbs";
    static constexpr const char* kViewName = "PlatformOverlay";
    static constexpr int kRows = 10;

    UIPlatformOverlayHandler(const UIScreenContext& context, Dodov::View* view);

    void Init() override;
    void Update(ZInput* input) override;
    void UpdatePassive(ZInput* input) override;

    // The state text of a row: "Unlocked", "Locked", "Locked  7/50" for an achievement, "Online"
    // or "" for a person.
    static const char* StateText(const PlatformOverlayPage& page, int row, char* buffer, int size);

private:
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;
    void Show(const PlatformOverlayPage& page);

    bool mLeaving = false;
};
