#include "ui/views/UILobbyHandler.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "include_Z/Controls/Controller.h"
#include "system/InputManager.h"
#include "system/Network/LobbyRoom.h"
#include "system/ZOutput.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/LobbyScreenView.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/LobbyNoServices.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OnlineQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

// Key ids of the copy shortcut: C with Control, left or right Control.
constexpr int kKeyC = 0x43;
constexpr int kControlKeys[] = {0x11, 0xA2, 0xA3};

bool CopyShortcutPressed(ScreenShell& shell) {
    const InputManager* keys = shell.Input();
    if (keys == nullptr || !keys->GetRawKeyWasPressed(kKeyC)) {
        return false;
    }
    for (int key : kControlKeys) {
        if (keys->GetRawKeyIsDown(key) || keys->GetRawKeyWasPressed(key)) {
            return true;
        }
    }
    return false;
}

}  // namespace

struct UILobbyHandlerPrivate {
    UILobbyHandlerPrivate(const UIScreenContext* context, OnlineQueries& online)
        : view(context),
          own(&online == &OnlineQueries::None() ? std::make_unique<LobbyNoServices>() : nullptr),
          services(own != nullptr ? own.get() : &online.LobbyServices()),
          room(services, &view) {}
    LobbyScreenView view;
    // A game without a scene answers every caller with one no-services object: the lobby keeps
    // its own then, so the options of two lobby screens never mix.
    std::unique_ptr<LobbyNoServices> own;
    LobbyRoomServices* services;
    LobbyRoom room;
    int64_t lobbyInAnim = -1;
    // The views (scene file, view) put away while this player is in a match.
    std::vector<std::pair<std::string, std::string>> hiddenForMatch;
    bool putAwayForMatch = false;
};

UILobbyHandler::UILobbyHandler(const UIScreenContext& context, Dodov::View* view,
                               ScreenShell& shell, OnlineQueries& online, MenuQueries& menus)
    : UIHandler(context, view),
      mShell(shell),
      mOnline(online),
      mMenus(menus),
      mPrivate(std::make_shared<UILobbyHandlerPrivate>(&mContext, online)) {
    mName = "Lobby";
}

UILobbyHandler::~UILobbyHandler() = default;

LobbyRoomServices& UILobbyHandler::Services() const {
    return *mPrivate->services;
}

void UILobbyHandler::Init() {
    ZOutputFunc("*** Entered lobby\n");
    Context().UI().SetLeftLobby(false);
    mOnline.LoadAnnouncerVoices();
    mPrivate->room.Enter();
    // The lobby is one player's: the second pad is free and no fight is set up.
    Controller::UnAssignPlayer(1);
    mMenus.SetFightType(MenuQueries::FIGHT_TYPE_NONE);
    Controller::SetRemoteMultiP2Mode(false);
    if (mOnline.TakeLeaveLobbyAfterMatch() || mPrivate->room.Kicked()) {
        VantorelleUI& ui = Context().UI();
        ui.ScheduleRemoveView(1, true);
        // Entered while the stack is being restored after the match: this removal ends the
        // restore, so the UI manager may go on popping.
        if (!ui.IsUnspoolIdle()) {
            ui.SetUnspoolOverride(true);
        }
    }
    Dodov::Scene* scene = nullptr;
    if (Context().UI().AddScene(kSceneFile, &scene, true, 90) && scene != nullptr) {
        DoInit(*scene);
    }
}

// Not LoadScene: the scene's notice comes again when the player is back from a match, and the
// lobby then brings back what the match put away.
void UILobbyHandler::DoInit(Dodov::Scene& scene) {
    mView = UIHandler::GetViewByName("Lobby", &scene);
    if (mView == nullptr) {
        return;
    }
    UIHandler::Init();
    if (mPrivate->room.InGame()) {
        // Back from a match: what the match's exit put away comes back behind the lobby.
        ShowMenusBehind(true);
    }
    scene.ActivateView("Lobby");
    mView->mDrawPass = 1;
    mPrivate->view.Bind(mView, &mPrivate->room);
    mPrivate->room.ReInit();
    mPrivate->lobbyInAnim = ViewAnimations::Play(mView, "Lobby_In");
    mPrivate->view.Redraw();
}

void UILobbyHandler::Deinit() {
    if (!mInitialised) {
        return;
    }
    UIHandler::Deinit();
    mPrivate->view.Bind(nullptr, &mPrivate->room);
    mView = nullptr;
    Context().UI().ReleaseScene(kSceneFile);
}

void UILobbyHandler::UpdatePassive(ZInput*) {
    LobbyRoom& room = mPrivate->room;
    if (std::exchange(mPrivate->putAwayForMatch, false) && room.InGame()) {
        ShowMenusBehind(false);
    }
    room.Update();
    if (!room.InGame() && CopyShortcutPressed(mShell)) {
        room.CopyLobbyLink();
    }
    UpdateSpectatorLaunch();
    const int state = mMenus.SceneState();
    if (state >= MenuQueries::SCENE_CHAR_SELECT && state <= MenuQueries::SCENE_QUICK_RESTART) {
        return;
    }
    if (!room.InGame()) {
        room.RefreshPings(mPrivate->view.Scrolling());
    }
}

void UILobbyHandler::UpdateSpectatorLaunch() {
    LobbyRoom& room = mPrivate->room;
    if (room.UpdateSpectator() != LobbyRoom::SpectatorStep::kLaunch) {
        return;
    }
    if (mOnline.SetSpectatedFight(room.Helper())) {
        room.BeginExit(true);
        mMenus.SetSceneState(MenuQueries::SCENE_LOADING_FIGHT, false);
    } else {
        room.CancelSpectating();
    }
}

void UILobbyHandler::PassMsg(UIMessage message) {
    LobbyScreenView& view = mPrivate->view;
    if (message.id == UIMSG_SCENE_LOADED) {
        if (Dodov::Scene* scene = UIMessageData<Dodov::Scene>(message)) {
            DoInit(*scene);
        }
    } else if (const auto* command = UIMessageData<std::string>(message)) {
        if (*command == "1") {
            mPrivate->room.BeginExit(false);
        }
    } else if (const auto* update = UIMessageData<UILobbyUpdate>(message)) {
        const int oldSize = mPrivate->room.Lobby().lobbySize;
        if (update->kind == 9) {
            view.CursorMove(update->value);
        } else if (update->kind == 31) {
            // The host's member menu kicks the member under the box cursor.
            mPrivate->room.OptionCode(31, view.Cursor().current);
        } else if (!mPrivate->room.OptionCode(update->kind, update->value)) {
            view.Redraw();
        } else if (update->kind == 17 || update->kind == 18) {
            view.LobbySizeChanged(oldSize);
        }
    }
}

void UILobbyHandler::OnAnimationEnded(void*, uint32_t animationId) {
    LobbyRoom& room = mPrivate->room;
    if (ViewAnimations::Is(mPrivate->lobbyInAnim, animationId)) {
        mPrivate->lobbyInAnim = -1;
        if (room.Lobby().lobbySize > LobbyScreenView::kVisibleBoxes) {
            ViewAnimations::Play(mView, "Lobby_Scrollbar_In");
        }
        ViewAnimations::SwitchMusic("temp/music/menu_intro", "temp/music/menu_loop", "LOBBY");
        OpenMenuAfterIntro();
    }
    mPrivate->view.ScrollEnded(animationId);
    if (!ViewAnimations::Is(mPrivate->view.LobbyOutAnim(), animationId)) {
        return;
    }
    if (room.ExitFinished()) {
        Context().UI().ScheduleRemoveView(room.Kicked() || room.JoinFailed() ? 2 : 1, true);
    } else if (room.InGame()) {
        // Gone into a match: the lobby, the lobby browser and the main menu behind it stay on
        // the stack for the return, but the match's screens must not be drawn over them. Put
        // away on the next update: a view does not deactivate from inside its own events.
        mPrivate->putAwayForMatch = true;
    }
}

void UILobbyHandler::ShowMenusBehind(bool shown) {
    VantorelleUI& ui = Context().UI();
    std::vector<std::pair<std::string, std::string>>& hidden = mPrivate->hiddenForMatch;
    if (shown) {
        for (const auto& [file, name] : hidden) {
            if (Dodov::Scene* scene = ui.GetActiveScene(file)) {
                scene->ActivateView(name.c_str());
            }
        }
        hidden.clear();
        return;
    }
    // The lobby's own view is empty once "Lobby_Out" has played, and stays active (its scene
    // gives it no deactivation).
    const std::pair<const char*, const char*> views[] = {
        {"Main.gbs", "Lobby"}, {"Main.gbs", "MainMenu_New"}, {"Main.gbs", "MainMenu_BG"}};
    for (const auto& [file, name] : views) {
        Dodov::Scene* scene = ui.GetActiveScene(file);
        if (scene != nullptr && scene->GetActiveView(name) != nullptr) {
            scene->DeactivateView(name);
            hidden.emplace_back(file, name);
        }
    }
}

void UILobbyHandler::OpenMenuAfterIntro() {
    const LobbyRoom& room = mPrivate->room;
    VantorelleUI& ui = Context().UI();
    // A lobby on its way out (a stack restore after the match) opens nothing; nor does a
    // lobby whose creation is under way: its menu opens when the platform has made it.
    if (!ui.IsUnspoolIdle() || room.CreationStage() != LobbyRoom::kIdle) {
        return;
    }
    for (const char* menu : {"LobbyCreate", "LobbyWait", "LobbyWaitHost"}) {
        if (ui.IsHandlerInStack(menu)) {
            return;
        }
    }
    // A member who joined gets the waiting menu, a host back from a match the host's one, and a
    // new host the creation menu, told the lobby's type.
    if (!room.Lobby().isHost) {
        ui.AddView("LobbyWait");
    } else if (room.ExitedToMatch()) {
        ui.AddView("LobbyWaitHost");
    } else {
        ui.AddView("LobbyCreate");
        const int type = room.Lobby().lobbyType;
        mPrivate->view.SendMsgToOptions(8, type > 0 ? type : 1);
    }
}

void UILobbyHandler::SendData(const void* data) {
    const int oldSize = mPrivate->room.Lobby().lobbySize;
    mPrivate->room.SendData(static_cast<const LobbyOption*>(data));
    mPrivate->view.LobbySizeChanged(oldSize);
}
