/*
 * Shows the searching view and starts one online task when that view has finished activating.
 * OnSceneReady puts the view up, OnAnimationEnded starts the task through StartTask, and
 * UpdatePassive takes the view down once the scene state is character select. The started flag
 * outlives Deinit, so a rebuilt view does not start the task again.
 */
#include "ui/views/UISearchRankedHandler.h"

#include "system/OptionsContainer.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OnlineScreenPorts.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {
constexpr const char* kView = "Online_RankedSearch";
}  // namespace

UISearchRankedHandler::UISearchRankedHandler(const UIScreenContext& context, Dodov::View* view,
                                             int32_t task, OnlineScreenPorts& online,
                                             MenuQueries& menus)
    : UIHandler(context, view), mOnline(online), mMenus(menus), mTask(task) {}

void UISearchRankedHandler::Init() {
    LoadScene("Main.gbs", kView);
}

void UISearchRankedHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    mUIScene = &scene;
    mView = &view;
    UIHandler::Init();
    scene.ActivateView(kView);
    mView->mDrawPass = 1;  // over the main menu
}

void UISearchRankedHandler::OnAnimationEnded(void*, uint32_t animationId) {
    // Once per screen: built again under a closing pop-up, it must not search a second time.
    if (animationId == ViewAnimations::kActivated && !mTaskStarted) {
        // Set before the call, so an activation reported while the task starts cannot start it
        // twice.
        mTaskStarted = true;
        StartTask(mTask, mOnline);
    }
}

void UISearchRankedHandler::UpdatePassive(ZInput*) {
    // The match was found: its character select is drawn without this screen's band over it.
    if (mInitialised && mTaskStarted && mMenus.SceneState() == MenuQueries::SCENE_CHAR_SELECT) {
        Deinit();
    }
}

OptionsContainer UISearchRankedHandler::TaskOptions(int32_t task) {
    OptionsContainer options;
    if (task == SEARCH_TASK_CREATE_ROOM) {
        options.SetOptionString("Language", "English");
        options.SetOptionString("LobbyName", "Practice");
        options.SetOptionInt("PrivateRoom", 0);
    } else if (task == SEARCH_TASK_SEARCH_ROOMS) {
        // The search uses the same lobby name that a created room is given; change both together.
        options.SetOptionString("LobbyName", "Practice");
    }
    return options;
}

void UISearchRankedHandler::StartTask(int32_t task, OnlineScreenPorts& online) {
    switch (task) {
        case SEARCH_TASK_RANKED:
            online.FindRankedMatch();
            break;
        case SEARCH_TASK_CREATE_ROOM:
            online.PrepareUnrankedRoom(TaskOptions(task));
            break;
        case SEARCH_TASK_SEARCH_ROOMS:
            online.PrepareUnrankedSearch(TaskOptions(task));
            break;
        // Takes SEARCH_TASK_JOIN_INVITE and also every value outside the enum.
        default:
            online.JoinLobbyByInvite();
            break;
    }
}

void UISearchRankedHandler::Deinit() {
    if (!mInitialised) {
        return;
    }
    UIHandler::Deinit();
    if (mUIScene != nullptr) {
        mUIScene->DeactivateView(kView);
    }
    // Undoes the draw pass set in OnSceneReady, which has to happen before the pointer is dropped.
    if (mView != nullptr) {
        mView->mDrawPass = 0;
    }
    mView = nullptr;
}
