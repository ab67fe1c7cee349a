#include "ui/views/UILobbyHandler.h"

#include "system/Network/LobbyRoom.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/LobbyNoServices.h"
#include "ui/views/LobbyScreenView.h"
#include "ui/views/UIMessageData.h"
#include "ui/views/UISceneQueries.h"
#include "ui/views/VantorelleUI.h"
#include "ui/views/ViewAnimations.h"

struct UILobbyHandlerPrivate {
    explicit UILobbyHandlerPrivate(const UIScreenContext* context, LobbyRoomServices* game)
        : view(context), room(game != nullptr ? game : &none, &view) {}
    LobbyNoServices none;
    LobbyScreenView view;
    LobbyRoom room;
    double infoFlipAt = 0.0;
};

UILobbyHandler::UILobbyHandler(const UIScreenContext& context, Dodov::View* view)
    : UIHandler(context, view),
      mPrivate(std::make_shared<UILobbyHandlerPrivate>(&mContext, context.Game().LobbyServices())) {
    mName = "Lobby";
}

UILobbyHandler::~UILobbyHandler() = default;

void UILobbyHandler::Init() {
    mPrivate->room.Enter();
    Dodov::Scene* scene = nullptr;
    if (Context().UI().AddScene(kSceneFile, &scene, true, 90) && scene != nullptr) {
        DoInit(scene);
    }
}

void UILobbyHandler::DoInit(Dodov::Scene* scene) {
    mView = UIHandler::GetViewByName("Lobby", scene);
    if (mView == nullptr) {
        return;
    }
    UIHandler::Init();
    scene->ActivateView("Lobby");
    mView->mDrawPass = 1;
    mPrivate->view.Bind(mView, &mPrivate->room);
    mPrivate->room.ReInit();
    ViewAnimations::Play(mView, "Lobby_In");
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
    room.Update();
    // Other members' first line turns between location and record every four seconds.
    const double now = room.LobbyClock();
    if (now >= mPrivate->infoFlipAt && !room.InGame()) {
        mPrivate->infoFlipAt = now + 4.0;
        mPrivate->view.SetInfoPage(static_cast<int>(now / 4.0) % 2 == 0 ? 1 : 0);
        for (int slot = 0; slot < LobbyOption::kShownSlots; ++slot) {
            room.Lobby().players[slot].dirty = true;
        }
        mPrivate->view.Redraw();
    }
}

void UILobbyHandler::PassMsg(UIMessage message) {
    if (const auto* scene = UIMessageData<Dodov::Scene>(message)) {
        DoInit(const_cast<Dodov::Scene*>(scene));
    } else if (const auto* command = UIMessageData<std::string>(message)) {
        if (*command == "1") {
            mPrivate->room.BeginExit(false);
        }
    } else if (const auto* update = UIMessageData<UILobbyUpdate>(message)) {
        if (!mPrivate->room.OptionCode(update->kind, update->value)) {
            mPrivate->view.Redraw();
        }
    }
}

void UILobbyHandler::OnAnimationEnded(void*, uint32_t animationId) {
    LobbyRoom& room = mPrivate->room;
    if (ViewAnimations::Is(mPrivate->view.LobbyOutAnim(), animationId) && room.ExitFinished()) {
        Context().UI().ScheduleRemoveView(room.Kicked() || room.JoinFailed() ? 2 : 1, true);
    }
}

void UILobbyHandler::SendData(const void* data) {
    mPrivate->room.SendData(static_cast<const LobbyOption*>(data));
}
