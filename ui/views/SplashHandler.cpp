#include "ui/views/SplashHandler.h"

#include "system/BuildStrings.h"
#include "system/InputManager.h"
#include "system/OptionsContainer.h"
#include "system/SaveData.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/SavedButtonConfig.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/TitlePrompt.h"
#include "ui/views/UIMessageData.h"
#include "ui/views/UISceneQueries.h"
#include "ui/views/UIScreenContext.h"
#include "ui/views/VantorelleUI.h"
#include "ui/views/ViewAnimations.h"

namespace {
constexpr const char* kSceneFile = "Main.gbs";
constexpr const char* kTitleView = "Splash_2ND";
constexpr const char* kBackgroundView = "MainMenu_BG";
}  // namespace

struct UISplashPrivate {
    explicit UISplashPrivate(bool bypass) : prompt(bypass) {}
    TitlePrompt prompt;
    Dodov::View* backgroundView = nullptr;
    Dodov::Scene* uiScene = nullptr;
    int64_t bgAnimId = -1;
    int64_t lightsAnimId = -1;
    int64_t promptAnimId = -1;
    bool sceneHeld = false;
};

SplashHandler::SplashHandler(const UIScreenContext& context, Dodov::View* view, ScreenShell& shell)
    : UIHandler(context, view), mShell(shell) {}

SplashHandler::~SplashHandler() = default;

void SplashHandler::Init() {
    const bool bypass = mShell.NoMainMenuMode() || Context().Game().HasInvite();
    mPrivate = std::make_shared<UISplashPrivate>(bypass);
    if (bypass) {
        return;
    }
    mPrivate->sceneHeld = true;
    LoadScene(kSceneFile, kTitleView);
    OptionsContainer* options = Context().Game().GameOptions();
    if (options != nullptr && !mShell.ShuttingDown()) {
        theSaveData.SaveOptionsContainer(*options);
    }
}

void SplashHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& title) {
    if (mInitialised) {
        return;
    }
    mPrivate->uiScene = &scene;
    mView = &title;
    mPrivate->backgroundView = UIHandler::GetViewByName(kBackgroundView, &scene);
    UIHandler::Init();
    scene.ActivateView(kTitleView);
    ViewAnimations::SwitchMusic("temp/music/menu_intro", "temp/music/menu_loop", "SPLASH");
    if (auto* version = dynamic_cast<Dodov::Label*>(mView->GetControl("VersionNumber"))) {
        version->SetRawText(GetSimpleBuildString(mShell.BetaActive()), true);
    }
}

void SplashHandler::OnAnimationFirstFrame(void*, uint32_t animationId) {
    if (animationId != ViewAnimations::kActivated || mView == nullptr) {
        return;
    }
    UISplashPrivate& p = *mPrivate;
    if (p.backgroundView != nullptr) {
        p.backgroundView->mOnAnimationEnded.AddHandler(this, &SplashHandler::OnBGAnimationEnded);
        p.uiScene->ActivateView(kBackgroundView);
    }
    // The title is drawn in the second pass, above the background.
    mView->mDrawPass = 1;
    if (auto* prompt = dynamic_cast<Dodov::Label*>(mView->GetControl("PressButton"))) {
        prompt->SetText("Press Any Button to Start_360");
    }
}

void SplashHandler::OnBGAnimationEnded(void*, uint32_t animationId) {
    if (animationId != ViewAnimations::kActivated) {
        return;
    }
    UISplashPrivate& p = *mPrivate;
    p.bgAnimId = ViewAnimations::Play(p.backgroundView, "BG");
    p.lightsAnimId = ViewAnimations::Play(p.backgroundView, "Lights");
}

void SplashHandler::Update(ZInput*) {
    if (!mPrivate) {
        return;
    }
    const InputManager* input = mShell.Input();
    const bool anyInput = input != nullptr && input->AnyInput();
    switch (mPrivate->prompt.Update(anyInput, Context().Game().HasInvite())) {
        case TitlePrompt::Step::kNone:
            break;
        case TitlePrompt::Step::kApplyConfigs: {
            const bool b0 = Apply_Buttonconfig(Context(), 0);
            const bool b1 = Apply_Buttonconfig(Context(), 1);
            const bool m0 = Apply_Macros(Context(), 0);
            const bool m1 = Apply_Macros(Context(), 1);
            OptionsContainer* options = Context().Game().GameOptions();
            if ((b0 || b1 || m0 || m1) && options != nullptr && !mShell.ShuttingDown()) {
                theSaveData.SaveOptionsContainer(*options);
            }
            if (mView != nullptr) {
                mPrivate->promptAnimId = ViewAnimations::Play(mView, "PressButtonOn");
            }
            break;
        }
        case TitlePrompt::Step::kOpenMenu:
            Deinit();
            Context().UI().AddView("MainMenu");
            break;
    }
}

void SplashHandler::Deinit() {
    if (!mPrivate || !mPrivate->sceneHeld) {
        UIHandler::Deinit();
        return;
    }
    UISplashPrivate& p = *mPrivate;
    UIHandler::Deinit();
    if (p.uiScene != nullptr) {
        p.uiScene->DeactivateView(kTitleView);
    }
    if (p.backgroundView != nullptr) {
        p.backgroundView->mOnAnimationEnded.RemoveHandler(this, &SplashHandler::OnBGAnimationEnded);
    }
    mView = nullptr;
    p.sceneHeld = false;
    Context().UI().ReleaseScene(kSceneFile);
}

bool SplashHandler::Apply_Buttonconfig(const UIScreenContext& context, int player) {
    const OptionsContainer* config = context.Game().ButtonConfig();
    return config != nullptr && SavedButtonConfig::ApplyButtonConfig(*config, player);
}

bool SplashHandler::Apply_Macros(const UIScreenContext& context, int player) {
    OptionsContainer* config = context.Game().ButtonConfig();
    return config != nullptr && SavedButtonConfig::ApplyMacros(config, player);
}
