#pragma once
// "PlatformOverlay" (view "PlatformOverlay" of "PlatformOverlay.gbs", drawn after every other
// scene): draws the page the platform's in-game overlay shows (title, up to ten rows with their
// state, the close hint) over the game's frame while it is open, its texts in the player's
// language (the platform hands over keys; names are shown as they are). The overlay "Global" pushes
// it when the platform opens a page; it leaves when the page closes, through the platform's close
// key or the pad's back button. Main thread only.

#include <cstdint>

#include "ui/views/manager/UIHandler.h"

#include "platform/PlatformOverlay.h"

class PlatformQueries;

class UIPlatformOverlayHandler final : public UIHandler {
public:
    static constexpr const char* kSceneFile = "PlatformOverlay.gbs";
    static constexpr const char* kViewName = "PlatformOverlay";
    static constexpr int kRows = 10;

    // `platform`: the page the overlay shows and its closing.
    UIPlatformOverlayHandler(const UIScreenContext& context, Dodov::View* view,
                             PlatformQueries& platform);

    void Init() override;
    // Takes the page off the frame whichever way the screen leaves (closed, or unspooled with
    // the screens under it): the scene is shared and would keep drawing the last page.
    void Deinit() override;
    void Update(ZInput* input) override;
    void UpdatePassive(ZInput* input) override;

    // The state text of a row, as a key: unlocked, locked, or locked with its progress for an
    // achievement (none for the count line), online or none for a person.
    static PlatformOverlayText StateText(const PlatformOverlayPage& page, int row);

private:
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;
    void Show(const PlatformOverlayPage& page);

    PlatformQueries& mPlatform;
    Dodov::Scene* mScene = nullptr;
    bool mLeaving = false;
};
