#pragma once
// The social lobby screen "Lobby" (view "Lobby" of its own scene "Lobby.gbs", drawn over the main
// menu it opens from). It stays on the handler stack for the life of a lobby, also while its
// members play: the logic is LobbyRoom (system/Network/LobbyRoom.h), what it shows is
// LobbyScreenView; this handler binds the two to the UI manager's calls and messages. The lobby's
// option menus report to it with UI message 6 {code, value}. Main thread only.

#include <memory>

#include "ui/views/manager/UIHandler.h"

struct UILobbyHandlerPrivate;

class LobbyRoomServices;
class MenuQueries;
class OnlineQueries;
class ScreenShell;

class UILobbyHandler final : public UIHandler {
public:
    static constexpr const char* kSceneFile = "Lobby.gbs";

    // `shell`: the start-up switches, raw input and beta switch the screen reads; `online`: the
    // lobby's services, announcer voices, post-match choice and spectating; `menus`: the scene
    // state and fight type.
    UILobbyHandler(const UIScreenContext& context, Dodov::View* view, ScreenShell& shell,
                   OnlineQueries& online, MenuQueries& menus);
    ~UILobbyHandler() override;

    void Init() override;
    void Deinit() override;
    void UpdatePassive(ZInput* input) override;
    void PassMsg(UIMessage message) override;
    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    // The main menu's lobby record (a LobbyOption, or null).
    void SendData(const void* data) override;

    // For tests: the services the lobby reaches the online services through, the family's or,
    // in a game without a scene, the screen's own.
    LobbyRoomServices& Services() const;

private:
    ScreenShell& mShell;
    OnlineQueries& mOnline;
    MenuQueries& mMenus;
    void DoInit(Dodov::Scene& scene);
    // A spectator's launch into the watched fight once the spectator data arrived (undone when
    // the players are not in their game), or its end when their game started without it.
    void UpdateSpectatorLaunch();
    // The end of the screen's opening: the lobby's own menu comes up.
    void OpenMenuAfterIntro();
    // Puts away (false) the lobby's, the lobby browser's and the main menu's views for a match,
    // or brings back (true) the ones it put away.
    void ShowMenusBehind(bool shown);

    std::shared_ptr<UILobbyHandlerPrivate> mPrivate;
};
