/*
 * Shows a title view over a separate background view, then hands over to the main menu. Init
 * requests the scene, OnSceneReady activates the title, the title's first activation frame
 * activates the background, and the end of that activation starts the background's two animations.
 * Update works beside this chain: it acts on the step TitlePrompt returns and must cope with a
 * view that is not there. The state shared by these calls sits in UISplashPrivate, and Deinit
 * detaches handlers and labels before it releases the scene.
 */
#include "ui/views/SplashHandler.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "system/BuildStrings.h"
#include "system/InputManager.h"
#include "system/OptionsContainer.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/SavedButtonConfig.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/TitlePrompt.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OptionsQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {
constexpr const char* kSceneFile = "Main.gbs";
constexpr const char* kTitleView = "Splash_2ND";
constexpr const char* kBackgroundView = "MainMenu_BG";
}  // namespace

// Made afresh by each Init and null before the first one, which is why Update and Deinit test the
// pointer. The animation ids hold -1 until a Play result replaces them.
struct UISplashPrivate {
    explicit UISplashPrivate(bool bypass) : prompt(bypass) {}
    TitlePrompt prompt;
    Dodov::View* backgroundView = nullptr;
    Dodov::Scene* uiScene = nullptr;
    int64_t bgAnimId = -1;
    int64_t lightsAnimId = -1;
    int64_t promptAnimId = -1;
    // True from Init's scene request until Deinit's release. It stays false on the bypass path, so
    // Deinit then has no scene to give back.
    bool sceneHeld = false;
    // The typing-mode title: "The", "Typing", "of the", made on its first frame.
    bool typingLabelsMade = false;
    std::array<std::unique_ptr<Dodov::Label>, 3> typingLabels;
    int typingFade = 0;
};

SplashHandler::SplashHandler(const UIScreenContext& context, Dodov::View* view, ScreenShell& shell,
                             MenuQueries& menus, OptionsQueries& options)
    : UIHandler(context, view), mShell(shell), mMenus(menus), mOptions(options) {}

SplashHandler::~SplashHandler() = default;

void SplashHandler::Init() {
    // With bypass on, only the prompt state is made: no scene is requested and no options are
    // saved, but Update still runs the prompt.
    const bool bypass = mShell.NoMainMenuMode() || mMenus.HasInvite();
    mPrivate = std::make_shared<UISplashPrivate>(bypass);
    if (bypass) {
        return;
    }
    // Set before the request, so a Deinit that comes at any point after it releases the scene.
    mPrivate->sceneHeld = true;
    LoadScene(kSceneFile, kTitleView);
    if (!mShell.ShuttingDown()) {
        mOptions.SaveGameOptions();
    }
}

void SplashHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& title) {
    // Once the handler is initialised, a repeated call must not activate the title or switch the
    // music again.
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
        // Subscribed before the background is activated, so the end of that activation cannot be
        // missed.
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
    // The two animations started below play on this same view, so an end with another id is
    // ignored and cannot start them again.
    if (animationId != ViewAnimations::kActivated) {
        return;
    }
    UISplashPrivate& p = *mPrivate;
    p.bgAnimId = ViewAnimations::Play(p.backgroundView, "BG");
    p.lightsAnimId = ViewAnimations::Play(p.backgroundView, "Lights");
}

// Null for an index outside 0 to 2, before Init, and whenever the labels do not exist, as after
// Deinit.
const Dodov::Label* SplashHandler::TypingLabel(int index) const {
    return mPrivate && index >= 0 && index < 3 ? mPrivate->typingLabels[index].get() : nullptr;
}

void SplashHandler::UpdateTypingTitle() {
    UISplashPrivate& p = *mPrivate;
    if (!p.typingLabelsMade) {
        p.typingLabelsMade = true;
        // Starting below zero delays the fade: at 4 a frame the sixth frame reaches -1 and the
        // seventh 3, the first value that shows.
        p.typingFade = -25;
        struct Spec {
            const char* text;
            float x, y, w, h;
            const char* font;
            float scaleX, scaleY;
            int tracking;
        };
        const Spec specs[3] = {{"The", 202, 88, 350, 200, "Main Menu Desc", 1.1f, 1.1f, 1},
                               {"Typing", 200, 115, 950, 300, "Online Header", 1.3f, 0.9f, 2},
                               {"of the", 307, 181, 950, 150, "Main Menu Desc", 1.1f, 1.1f, 1}};
        const bool japanese = Dodov::Scene::GetIsJPLocale();
        for (int i = 0; i < 3; ++i) {
            const Spec& s = specs[i];
            auto label = std::make_unique<Dodov::Label>();
            // The view gets a raw pointer while typingLabels keeps ownership, so the control must
            // be removed from the view before the label is destroyed.
            mView->AddControl(label.get());
            label->SetColor(0xFFFFFFFFu);
            label->mTouchEnabled = false;
            // The title's own fonts when the scene lacks the named ones.
            if (label->SetFont(s.font) != Dodov::RESULT_OK) {
                label->SetFont("Menu");
            }
            label->SetTextFit(3);
            label->SetTracking(label->GetTracking() - s.tracking);
            label->SetPosition(VectorMath::Vector2{s.x, s.y});
            label->SetSize(VectorMath::Vector2{s.w, s.h});
            label->SetScale(s.scaleX, s.scaleY);
            // The Japanese layout overrides the position of the first two labels and the scale of
            // the second; the third keeps its table values.
            if (japanese && i == 0) {
                label->SetPosition(VectorMath::Vector2{170, 84});
            } else if (japanese && i == 1) {
                label->SetPosition(VectorMath::Vector2{155, 118});
                label->SetScale(1.0f, 1.0f);
            }
            label->SetRawText(s.text, true);
            p.typingLabels[i] = std::move(label);
        }
    }
    // One counter drives all three labels, each 25 behind the one before: at 103 their alphas are
    // 103, 78 and 53. The last step goes from 311 to 315, where the third label has 265, clamped
    // to 255, so all are opaque when the updates stop.
    if (p.typingFade <= 314) {
        p.typingFade += 4;
        for (int i = 0; i < 3; ++i) {
            const int alpha = std::clamp(p.typingFade - 25 * i, 0, 255);
            // Alpha fills the top byte over constant white, so 103 gives 0x67FFFFFF.
            p.typingLabels[i]->SetColor((static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu);
        }
    }
}

void SplashHandler::Update(ZInput*) {
    if (!mPrivate) {
        return;
    }
    if (mView != nullptr && mMenus.TypingModeEnabled()) {
        UpdateTypingTitle();
    }
    const InputManager* input = mShell.Input();
    const bool anyInput = input != nullptr && input->AnyInput();
    switch (mPrivate->prompt.Update(anyInput, mMenus.HasInvite())) {
        case TitlePrompt::Step::kNone:
            break;
        case TitlePrompt::Step::kApplyConfigs: {
            // The four results are stored first because joining the calls with || would skip the
            // rest after the first true. One save then covers both players.
            const bool b0 = Apply_Buttonconfig(mOptions, 0);
            const bool b1 = Apply_Buttonconfig(mOptions, 1);
            const bool m0 = Apply_Macros(mOptions, 0);
            const bool m1 = Apply_Macros(mOptions, 1);
            if ((b0 || b1 || m0 || m1) && !mShell.ShuttingDown()) {
                mOptions.SaveGameOptions();
            }
            if (mView != nullptr) {
                mPrivate->promptAnimId = ViewAnimations::Play(mView, "PressButtonOn");
            }
            break;
        }
        case TitlePrompt::Step::kOpenMenu:
            // The title's scene is let go before the menu is added.
            Deinit();
            Context().UI().AddView("MainMenu");
            break;
    }
}

void SplashHandler::Deinit() {
    // A bypassed screen, or one already de-initialised, holds no scene and needs only the base
    // class's part.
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
    // The labels belong to this screen, not to the scene: the view lets go of them, and a title
    // shown again makes and fades them in anew.
    for (std::unique_ptr<Dodov::Label>& label : p.typingLabels) {
        if (label != nullptr && mView != nullptr) {
            mView->RemoveControl(label.get());
        }
        label.reset();
    }
    p.typingLabelsMade = false;
    // Cleared only after the loop, which needs the view to remove the labels. A null view also
    // keeps Update from making them again.
    mView = nullptr;
    p.sceneHeld = false;
    // Comes last because the steps above still use the scene and its views.
    Context().UI().ReleaseScene(kSceneFile);
}

// A missing configuration returns false, the same as when no default was needed, so it never
// causes a save.
bool SplashHandler::Apply_Buttonconfig(OptionsQueries& options, int player) {
    const OptionsContainer* config = options.ButtonConfig();
    return config != nullptr && SavedButtonConfig::ApplyButtonConfig(*config, player);
}

bool SplashHandler::Apply_Macros(OptionsQueries& options, int player) {
    OptionsContainer* config = options.ButtonConfig();
    return config != nullptr && SavedButtonConfig::ApplyMacros(config, player);
}
