#pragma once
// The main menu's private state, shared by its three source files. Animation handles hold the
// instance id of a running animation, -1 while none runs.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/runtime/RemapData.h"
#include "ui/views/LobbyList.h"
#include "ui/views/MainMenuCarousel.h"
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/UINewsFeed.h"

namespace Dodov {
class Scene;
class View;
}  // namespace Dodov

struct UIMenuHandlerPrivate {
    UIMenuHandlerPrivate(bool betaBuild, VantorelleUI* ui) : carousel(betaBuild), newsFeed(ui) {}

    MainMenuCarousel carousel;
    MainMenuSubscreen subscreen;
    LobbyList lobbies;
    int menuMode = 0;
    bool firstActivation = true;
    bool subIntroPlayed = false;
    bool subOpening = false;
    bool subInputArmed = true;
    bool leftForScreen = false;
    bool hiddenForScreen = false;
    bool sceneHeld = false;
    std::string returnSubAction;

    Dodov::Scene* uiScene = nullptr;
    Dodov::View* backgroundView = nullptr;
    Dodov::View* lobbyView = nullptr;
    Dodov::View* controllerView = nullptr;

    int64_t bgAnim = -1;
    int64_t lightsAnim = -1;
    int64_t resetAnim = -1;
    int64_t filmUpAnim = -1;
    int64_t filmDownAnim = -1;
    int64_t scrollResetAnim = -1;
    int64_t edgeAnim = -1;
    int64_t farAnim = -1;
    int64_t centreAnim = -1;
    int64_t swapAnim = -1;
    int64_t subCleanupAnim = -1;
    int64_t subCloseAnim = -1;
    int64_t subChangeAnim = -1;
    int64_t subArrowUpAnim = -1;
    int64_t subArrowDownAnim = -1;
    int64_t lobbyIntroAnim = -1;
    int64_t lobbyOutroAnim = -1;

    // Slot i's clones of the option it shows.
    std::array<Dodov::RemapDataPtr, 7> slots;
    // The lobby browser: a search was asked of the platform and failed or found nothing.
    bool lobbyBrowserShown = false;
    bool lobbySearchRunning = false;
    bool lobbyJoinAwaited = false;
    // Frames until the next lobby search; 0 when none is due.
    int lobbyRetryFrames = 0;
    // The player (0 or 1) whose confirm waits to be carried out.
    int confirmPlayer = 0;
    // The news banner on the menu's view, and whether a direction was held last frame.
    UINewsFeed newsFeed;
    bool newsDirectionHeld = true;
};
