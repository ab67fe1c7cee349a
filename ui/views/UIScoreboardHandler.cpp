/*
 * Runs the leaderboard's loader screen as a thin shell around a session that makes the decisions.
 * The end of activation, frame updates and messages each give the session an empty
 * ScoreboardOutput to fill, and Apply then carries it out on the view, the banner and the table.
 * The alive flag, set by OnSceneReady and cleared by Deinit, gates updates and activation, while
 * busy covers the time until the view has finished activating. Without a session, the screen shows
 * an error and can still be left.
 */
#include "ui/views/UIScoreboardHandler.h"

#include <utility>

#include "include_Z/Controls/Controller.h"
#include "system/InputManager.h"
#include "system/ZOutput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/ScoreboardSession.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {
constexpr const char* kView = "OnlineLoader";
constexpr const char* kDisplay = "LeaderboardDisplay";
constexpr int kEscapeKey = 27;

// Either player's cancel button or cancel key counts, and so does the raw Escape key. Without an
// input manager nothing counts as pressed.
bool CancelPressed(ScreenShell& shell) {
    const InputManager* input = shell.Input();
    if (input == nullptr) {
        return false;
    }
    for (int player = 0; player < 2; ++player) {
        if (Controller::AnyCancelButtonPressed(input, player) ||
            Controller::AnyCancelKeyPressed(input, player)) {
            return true;
        }
    }
    return input->GetRawKeyWasPressed(kEscapeKey);
}
}  // namespace

struct UIScoreboardPrivate {
    std::unique_ptr<ScoreboardSession> session;
    Dodov::Scene* uiScene = nullptr;
    int64_t loadingAnim = -1;
    // Set from scene ready until the view's activation ends. Back is ignored meanwhile, and the
    // session is told the value in each update.
    bool busy = false;
    bool alive = false;
};

UIScoreboardHandler::UIScoreboardHandler(const UIScreenContext& context, Dodov::View* view,
                                         ScreenShell& shell,
                                         std::unique_ptr<ScoreboardSession> session,
                                         MenuQueries& menus)
    : UIHandler(context, view),
      mShell(shell),
      mMenus(menus),
      mPrivate(std::make_shared<UIScoreboardPrivate>()) {
    // Deinit counts the handlers above this one by the same string, so the two must stay equal.
    mName = "Scoreboard";
    mPrivate->session = std::move(session);
}

UIScoreboardHandler::~UIScoreboardHandler() = default;

void UIScoreboardHandler::Init() {
    LoadScene(kSceneFile, kView);
}

void UIScoreboardHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    // A repeated call while alive would set busy again and forget the running loading animation's
    // id.
    if (mPrivate->alive) {
        return;
    }
    mPrivate->uiScene = &scene;
    mView = &view;
    UIHandler::Init();
    mPrivate->alive = true;
    scene.ActivateView(kView);
    mView->mDrawPass = 1;
    mPrivate->busy = true;
    mPrivate->loadingAnim = -1;
}

namespace {
// Carries out one output in a fixed order. Closing comes last because Deinit clears the handler's
// view and schedules its removal, so the other parts must be done by then.
void Apply(UIScoreboardHandler* handler, UIScoreboardPrivate* p, const ScoreboardOutput& out) {
    Dodov::View* view = handler->GetView();
    VantorelleUI& ui = handler->Context().UI();
    if (out.label && view != nullptr) {
        if (auto* label = dynamic_cast<Dodov::Label*>(view->GetControl("StatusLabel"))) {
            label->SetText(out.label->c_str());
        }
    }
    // Hiding runs before playing: when both are set, the old loading animation is stopped first
    // and loadingAnim ends up with the new one's id.
    if (out.hideLoading) {
        ViewAnimations::Stop(view, &p->loadingAnim);
        ViewAnimations::Play(view, "HideLoading");
    }
    if (out.playLoading) {
        p->loadingAnim = ViewAnimations::Play(view, "PlayLoading");
    }
    if (out.banner) {
        const UIMessagePair banner{"StayBanner1", *out.banner};
        ui.SendMsgToView("Global", MakeUIMessage<UIMSG_BANNER>(banner), true);
    }
    if (out.rows) {
        ui.SendMsgToView(kDisplay, MakeUIMessage<UIMSG_LEADERBOARD_ENTRIES>(*out.rows), true);
    }
    if (out.openDisplay) {
        ui.AddView(kDisplay);
    }
    if (out.close) {
        handler->Deinit();
    }
}
}  // namespace

void UIScoreboardHandler::OnAnimationEnded(void*, uint32_t animationId) {
    // An activation that ends after Deinit is dropped, so the session is not started for a screen
    // that is leaving.
    if (animationId != ViewAnimations::kActivated || !mPrivate->alive) {
        return;
    }
    mPrivate->busy = false;
    ScoreboardOutput out;
    if (mPrivate->session) {
        mPrivate->session->Activated(&out);
    } else {
        out.label = "Error Initializing Connection";
    }
    Apply(this, mPrivate.get(), out);
}

void UIScoreboardHandler::Update(ZInput*) {
    if (!mPrivate->alive) {
        return;
    }
    // Without a connection no list was opened above the loader: Back leaves from here.
    if ((!mPrivate->session || mPrivate->session->ConnectionFailed()) && !mPrivate->busy &&
        CancelPressed(mShell)) {
        Deinit();
        return;
    }
    if (!mPrivate->session) {
        return;
    }
    ScoreboardOutput out;
    mPrivate->session->Update(mPrivate->busy, &out);
    Apply(this, mPrivate.get(), out);
}

void UIScoreboardHandler::PassMsg(UIMessage message) {
    ScoreboardOutput out;
    // The payload is read as a string for a command only, since the other messages carry different
    // types.
    const std::string* word =
        message.id == UIMSG_COMMAND ? UIMessageData<std::string>(message) : nullptr;
    const bool exit = word != nullptr && *word == "exit";
    switch (message.id) {
        case UIMSG_SCOREBOARD_UPDATE:
            // Update ignores its argument, so null will do. It applies its own output, hence the
            // return instead of the break to Apply below.
            Update(nullptr);
            return;
        case UIMSG_SCOREBOARDREQUEST:
            if (const auto* request = UIMessageData<UIScoreboardRequest>(message);
                request != nullptr && mPrivate->session) {
                mPrivate->session->Request(*request, &out);
            }
            break;
        case UIMSG_COMMAND:
            // Without the online manager nothing was started: leaving closes at once.
            if (exit && mPrivate->session) {
                // The session fills the output, and the screen closes here only if it sets close.
                mPrivate->session->Exit(&out);
            } else if (exit) {
                Deinit();
            }
            break;
        default:
            return;
    }
    Apply(this, mPrivate.get(), out);
}

void UIScoreboardHandler::Deinit() {
    ZOutputFunc("UIScoreboardHandler::Deinit. bIsAlive is %s\n",
                mPrivate->alive ? "true" : "false");
    if (!mPrivate->alive) {
        return;
    }
    // Cleared before anything else is taken down, so a nested or second Deinit returns early and
    // the rest runs once.
    mPrivate->alive = false;
    // The fight type is reset only while it is still the scoreboard's; one set by another flow in
    // the meantime is kept.
    if (mMenus.FightType() == MenuQueries::FIGHT_TYPE_SCOREBOARD) {
        mMenus.SetFightType(MenuQueries::FIGHT_TYPE_NONE);
    }
    VantorelleUI& ui = Context().UI();
    const UIMessagePair hide{"StayBanner1", ""};
    ui.SendMsgToView("Global", MakeUIMessage<UIMSG_BANNER>(hide), true);
    UIHandler::Deinit();
    if (mPrivate->uiScene != nullptr) {
        mPrivate->uiScene->DeactivateView(kView);
    }
    mView = nullptr;
    ui.ReleaseScene(kSceneFile);
    // The views above go together with this one: with just the table on top, above is 1 and two
    // views are removed; with nothing on top, one.
    const int above = ui.NumHandlersFromTopToTarget("Scoreboard");
    ZOutputFunc("Going to remove %d views\n", above + 1);
    ui.ScheduleRemoveView(above + 1, false);
    ZOutputFunc("UIScoreboardHandler DEINIT\n");
}
