#pragma once
// The main menu's private state, shared by its three source files. Animation handles hold the
// instance id of a running animation, -1 while none runs.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ISteamFriends.h"
#include "platform/SteamCallback.h"
#include "ui/runtime/RemapData.h"
#include "ui/views/LobbyList.h"
#include "ui/views/MainMenuCarousel.h"
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/UINewsFeed.h"

namespace Dodov {
class Scene;
class View;
}  // namespace Dodov
class UIMainMenuHandler;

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
    // A challenge fight was left for the challenge menu: it opens again at the next Init.
    bool challengesPending = false;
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
    // The lobby browser. Its list keeps the selection and the lobby in box 1.
    bool lobbyBrowserShown = false;
    bool lobbySearchRunning = false;
    bool lobbyJoinAwaited = false;
    bool joinAsSpectator = false;
    bool leftSideActive = true;
    bool lobbyScrollbarShown = false;
    bool lobbySubPending = false;
    // A new search is due five seconds after the timer (clock seconds).
    bool lobbyRefreshPending = false;
    double lobbyRefreshTimer = 0.0;
    int prevSelectedLobby = 0;
    int joinSearchIndex = -1;
    // The list index of the lobby being joined; -1 when entering means creating a lobby.
    int joinListIndex = -1;
    // Choice indices of the left menu's first four Settings (-1 unset) and the player's own
    // region and skill texts.
    int lobbyRegionFilter = -1;
    int lobbySizeFilter = -1;
    int lobbySkillFilter = -1;
    int lobbyTypeFilter = -1;
    std::string lobbyRegionSetting;
    std::string lobbySkillSetting;
    // Results of the last lobby visit, shown when the browser opens next.
    bool kickedFromLobby = false;
    bool lobbyFull = false;
    bool lobbyJoinFailed = false;
    int lobbyJoinFailReason = -1;
    bool invitePendingOnReturn = false;
    bool inviteDropped = false;
    // The scroll knob's start y and travel, measured once (box 1's x stays -1 until then).
    int knobStart = 0;
    int knobTravel = 0;
    int lobbyBox1X = -1;
    std::array<int64_t, 5> lobbyBoxInAnim{{-1, -1, -1, -1, -1}};
    std::array<int64_t, 5> lobbyBoxOutAnim{{-1, -1, -1, -1, -1}};
    int64_t lobbyHighlightAnim = -1;
    int64_t lobbyScrollAnim = -1;
    // 1 after moving down, 0 after moving up.
    int lobbyScrollDir = 0;
    // The owners' avatars arrive through the platform's callbacks while the browser is open.
    CCallback<UIMainMenuHandler, AvatarImageLoaded_t> avatarLoadedCallback;
    CCallback<UIMainMenuHandler, PersonaStateChange_t> personaChangeCallback;
    // The player (0 or 1) whose confirm waits to be carried out.
    int confirmPlayer = 0;
    // The news banner on the menu's view, and whether a direction was held last frame.
    UINewsFeed newsFeed;
    bool newsDirectionHeld = true;
};
