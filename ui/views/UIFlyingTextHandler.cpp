#include "ui/views/UIFlyingTextHandler.h"

#include <string>

#include "system/ZOutput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/OverlayCountdown.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/UIMessageData.h"
#include "ui/views/UISceneQueries.h"
#include "ui/views/UIScreenContext.h"
#include "ui/views/VantorelleUI.h"
#include "ui/views/ViewAnimations.h"

namespace {

constexpr const char* kView = "FlyingText";
constexpr const char* kInterruptView = "2P Interrupt";

struct BannerKind {
    const char* kind;
    const char* show;
    const char* hide;
    const char* label;
};
const BannerKind kBanners[] = {
    {"Banner1", "Banner1", "HideBanner1", "MessageTXT"},
    {"StayBanner1", "BannerStay1", "HideBannerStay1", "MessageTXT"},
    {"Notice1", "Notice1", "HideNotice1", "NoticeTXT"},
};

const BannerKind* FindBanner(const std::string& kind) {
    for (const BannerKind& banner : kBanners) {
        if (kind == banner.kind) {
            return &banner;
        }
    }
    return nullptr;
}

}  // namespace

struct UIFlyingTextPrivate {
    OverlayCountdown countdown;
    std::string timerLabel;
    std::string timerHide;
    int64_t bannerAnim = -1;
    int64_t stayAnim = -1;
    int64_t stayHideAnim = -1;
    bool stayShown = false;
    int64_t noticeAnim = -1;
    int64_t timerShowAnim = -1;
    int64_t timerHideAnim = -1;
    int64_t interruptAnim = -1;
    Dodov::View* interruptView = nullptr;
    Dodov::Scene* uiScene = nullptr;
    bool loadingShown = false;
    bool scenesHeld = false;
};

UIFlyingTextHandler::UIFlyingTextHandler(const UIScreenContext& context, Dodov::View* view)
    : UIHandler(context, view), mPrivate(std::make_shared<UIFlyingTextPrivate>()) {
    mName = "Global";
}

UIFlyingTextHandler::~UIFlyingTextHandler() = default;

void UIFlyingTextHandler::Init() {
    if (mPrivate->scenesHeld) {
        return;
    }
    mPrivate->scenesHeld = true;
    Dodov::Scene* scene = nullptr;
    if (Context().UI().AddScene(kSceneFile, &scene, true, 100) && scene != nullptr) {
        DoInit(scene);
    }
    Context().UI().AddScene("Help.gbs", nullptr, true, 99);
}

void UIFlyingTextHandler::DoInit(Dodov::Scene* scene) {
    Dodov::View* view = UIHandler::GetViewByName(kView, scene);
    if (view == nullptr || mView != nullptr) {
        return;
    }
    mPrivate->uiScene = scene;
    mView = view;
    UIHandler::Init();
    mSceneReady = true;
    scene->ActivateView(kView);
    mView->mDrawPass = 1;
}

void UIFlyingTextHandler::Deinit() {
    if (!mInitialised) {
        return;
    }
    UIHandler::Deinit();
    mView = nullptr;
    Context().UI().ScheduleRemoveView(1, false);
}

void UIFlyingTextHandler::OnAnimationFirstFrame(void*, uint32_t animationId) {
    if (animationId != ViewAnimations::kActivated || mView == nullptr) {
        return;
    }
    ViewAnimations::Play(mView, "Intro");
    if (auto* beta = dynamic_cast<Dodov::Label*>(mView->GetControl("BetaTXT"))) {
        beta->SetRawText("BETA", true);
        beta->SetColor(ScreenShell::Get().BetaActive() ? 0xFFFFFFFFu : 0x00FFFFFFu);
    }
}

void UIFlyingTextHandler::PassMsg(UIMessage message) {
    switch (message.id) {
        case UIMSG_SCENE_LOADED:
            if (message.data != nullptr) {
                DoInit(const_cast<Dodov::Scene*>(UIMessageData<Dodov::Scene>(message)));
            }
            break;
        case UIMSG_TIMER:
            if (const auto* timer = static_cast<const UITimerMessage*>(message.data)) {
                Countdown(timer->name, timer->value);
            }
            break;
        case UIMSG_BANNER:
        case UIMSG_BANNER_2:
            if (const auto* pair = static_cast<const UIMessagePair*>(message.data)) {
                Banner(pair->name, pair->text, message.id == UIMSG_BANNER_2);
            }
            break;
        case UIMSG_BANNER_QUEUED:
            if (const auto* pair = static_cast<const UIMessagePair*>(message.data)) {
                if (pair->name == "Banner1" && !pair->text.empty() &&
                    mPrivate->countdown.QueueBanner(pair->text, mPrivate->bannerAnim >= 0)) {
                    Banner("Banner1", pair->text, false);
                }
            }
            break;
        case UIMSG_LANGUAGE_CHANGED:
            if (mPrivate->uiScene != nullptr && mView != nullptr) {
                mPrivate->uiScene->ReloadFonts();
            }
            break;
        case UIMSG_NEW_CHALLENGER:
            NewChallenger();
            break;
        case UIMSG_OVERLAY_TEXT:
            if (const auto* text = static_cast<const std::string*>(message.data)) {
                mPrivate->loadingShown = !text->empty();
                SetLabelText("LoadingTXT", *text, true);
            }
            break;
        case UIMSG_BETA_CHANGED:
            if (mView != nullptr) {
                if (auto* beta = dynamic_cast<Dodov::Label*>(mView->GetControl("BetaTXT"))) {
                    beta->SetColor(ScreenShell::Get().BetaActive() ? 0xFFFFFFFFu : 0x00FFFFFFu);
                }
            }
            break;
        default:
            break;
    }
}

void UIFlyingTextHandler::SetLabelText(const char* control, const std::string& text, bool raw) {
    if (mView == nullptr) {
        return;
    }
    if (auto* label = dynamic_cast<Dodov::Label*>(mView->GetControl(control))) {
        if (raw) {
            label->SetRawText(text.c_str(), true);
        } else {
            label->SetText(text.c_str());
        }
        if (std::string(control) == "LoadingTXT") {
            label->SetColor(text.empty() ? 0x00FFFFFFu : 0xFFFFFFFFu);
        }
    }
}

void UIFlyingTextHandler::Banner(const std::string& kind, const std::string& text, bool raw) {
    UIFlyingTextPrivate& p = *mPrivate;
    const BannerKind* banner = FindBanner(kind);
    if (banner == nullptr || mView == nullptr) {
        return;
    }
    const bool stay = kind == "StayBanner1";
    int64_t& anim = stay ? p.stayAnim : (kind == "Notice1" ? p.noticeAnim : p.bannerAnim);
    ViewAnimations::Stop(mView, &anim);
    if (!text.empty()) {
        SetLabelText(banner->label, text, raw);
        anim = ViewAnimations::Play(mView, banner->show);
        if (stay) {
            p.stayShown = true;
            Dodov::Control* group = mView->GetControl("BannerGRP");
            Dodov::Control* place = mView->GetControl("StayBannerGRP");
            if (group != nullptr && place != nullptr) {
                group->SetPosition(place->GetPosition());
            }
        }
        return;
    }
    if (!stay) {
        anim = ViewAnimations::Play(mView, banner->hide);
    } else if (p.stayShown) {
        ViewAnimations::Stop(mView, &p.stayHideAnim);
        p.stayHideAnim = ViewAnimations::Play(mView, banner->hide);
        p.stayShown = false;
    }
}

void UIFlyingTextHandler::Countdown(const std::string& name, int32_t frames) {
    UIFlyingTextPrivate& p = *mPrivate;
    const bool charSelect = name == "TimerCharSelect";
    if (!charSelect && name != "TimerEOF") {
        ZOutputFunc("Overlay: no countdown named %s\n", name.c_str());
        return;
    }
    p.timerLabel = charSelect ? "CharSelectTimer" : "EOFTimer";
    p.timerHide = charSelect ? "HideCharSelectTimer" : "HideEOFTimer";
    const std::string text = p.countdown.Start(frames);
    ViewAnimations::Stop(mView, &p.timerShowAnim);
    ViewAnimations::Stop(mView, &p.timerHideAnim);
    if (frames != 0) {
        SetLabelText(p.timerLabel.c_str(), text, true);
        p.timerShowAnim =
            ViewAnimations::Play(mView, charSelect ? "ShowCharSelectTimer" : "ShowEOFTimer");
    } else {
        p.timerHideAnim = ViewAnimations::Play(mView, p.timerHide.c_str());
    }
}

void UIFlyingTextHandler::NewChallenger() {
    UIFlyingTextPrivate& p = *mPrivate;
    if (mView == nullptr) {
        return;
    }
    if (p.interruptView != nullptr) {
        ViewAnimations::Stop(p.interruptView, &p.interruptAnim);
        return;
    }
    p.interruptView = UIHandler::GetViewByName(kInterruptView, p.uiScene);
    if (p.interruptView == nullptr) {
        return;
    }
    p.interruptView->mOnAnimationEnded.AddHandler(this, &UIFlyingTextHandler::OnInterruptEnded);
    p.uiScene->ActivateView(kInterruptView);
    p.interruptView->mDrawPass = 1;
    p.interruptAnim = -1;
}

void UIFlyingTextHandler::OnInterruptEnded(void*, uint32_t animationId) {
    UIFlyingTextPrivate& p = *mPrivate;
    if (animationId == ViewAnimations::kActivated) {
        p.interruptAnim = ViewAnimations::Play(p.interruptView, kInterruptView);
    } else if (ViewAnimations::Is(p.interruptAnim, animationId)) {
        p.interruptAnim = -1;
        p.interruptView->mOnAnimationEnded.RemoveHandler(this,
                                                         &UIFlyingTextHandler::OnInterruptEnded);
        p.uiScene->DeactivateView(kInterruptView);
        p.interruptView = nullptr;
    }
}

void UIFlyingTextHandler::OnAnimationEnded(void*, uint32_t id) {
    UIFlyingTextPrivate& p = *mPrivate;
    if (id == ViewAnimations::kDeactivated) {
        Deinit();
        return;
    }
    if (ViewAnimations::Is(p.bannerAnim, id)) {
        p.bannerAnim = -1;
        std::string next;
        if (p.countdown.NextBanner(&next)) {
            Banner("Banner1", next, false);
        }
    }
    for (int64_t* anim :
         {&p.stayAnim, &p.stayHideAnim, &p.noticeAnim, &p.timerShowAnim, &p.timerHideAnim}) {
        if (ViewAnimations::Is(*anim, id)) {
            *anim = -1;
        }
    }
}

void UIFlyingTextHandler::Update(ZInput*) {
    UIFlyingTextPrivate& p = *mPrivate;
    // The platform's overlay opened a page: its screen goes on top of whatever runs.
    if (Context().Game().PlatformOverlayShown() != nullptr &&
        !Context().UI().IsHandlerInStack("PlatformOverlay")) {
        Context().UI().AddView("PlatformOverlay");
    }
    std::string text;
    if (!Context().Game().IsCurrentFrameSkipped() && p.countdown.Tick(&text)) {
        SetLabelText(p.timerLabel.c_str(), text, true);
    }
    if (p.loadingShown && Context().Game().SceneState() != UISceneQueries::SCENE_LOADING_REPLAY) {
        p.loadingShown = false;
        SetLabelText("LoadingTXT", "", true);
    }
}
