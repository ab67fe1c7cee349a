/*
 * Plays a chain of views in which the end of one animation decides what comes next. Init requests
 * the scene, PassMsg recognises it once loaded and DoInit shows the first shot. From then on
 * OnAnimationEnded starts a shot when its view is activated, asks AttractShow what follows when
 * the shot ends, and swaps views through Hide and Show. Update can break the chain by cutting to
 * the last shot, or end the show if that shot is already current.
 */
#include "ui/views/UIAttractHandler.h"

#include <SDL2/SDL_timer.h>

#include <string>

#include "system/InputManager.h"
#include "system/ZOutput.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/AttractShow.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {
constexpr const char* kBlack = "black";
}  // namespace

// State shared by the callbacks. animId is the shot animation being waited for, or -1 for none;
// playbackSpeed is worked out after a load behind black and used up by the next shot that starts.
struct UIAttractPrivate {
    AttractShow show;
    int64_t animId = -1;
    bool showingBlack = false;
    float playbackSpeed = 1.0f;
    Dodov::Scene* uiScene = nullptr;
};

UIAttractHandler::UIAttractHandler(const UIScreenContext& context, Dodov::View* view,
                                   ScreenShell& shell, MenuQueries& menus)
    : UIHandler(context, view),
      mShell(shell),
      mMenus(menus),
      mPrivate(std::make_shared<UIAttractPrivate>()) {}

UIAttractHandler::~UIAttractHandler() = default;

void UIAttractHandler::Init() {
    if (mMenus.HasInvite()) {
        // No scene has been requested on this path, so the title screen is added directly and
        // there is nothing to release.
        mEndRequested = true;
        Context().UI().AddView("Splash_2ND");
        return;
    }
    // Only the current shot's view (and "black") is ever loaded.
    Context().UI().AddScene(kSceneFile, &mPrivate->uiScene, false, 0);
    mEndRequested = false;
}

void UIAttractHandler::PassMsg(UIMessage message) {
    if (message.id != UIMSG_SCENE_LOADED || message.data == nullptr || mInitialised) {
        // Once the show runs, further scene-loaded messages are ignored, so they can't start it
        // again.
        return;
    }
    Dodov::Scene* scene = UIMessageData<Dodov::Scene>(message);
    if (!scene->ViewExists(kBlack)) {
        return;  // another handler's scene
    }
    DoInit(scene);
}

void UIAttractHandler::DoInit(Dodov::Scene* scene) {
    UIAttractPrivate& p = *mPrivate;
    p.uiScene = scene;
    const std::string first = AttractShow::ShotName(p.show.CurrentShot());
    // Black is loaded once here and Hide never unloads it, which is why it can later be shown with
    // `load` false.
    scene->LoadView(scene->GetViewIndex(kBlack), 1280.0f, 720.0f);
    if (!scene->ViewExists(first.c_str())) {
        ZOutputFunc("%s lacks %s\n", kSceneFile, first.c_str());
        // Deinit returns at once unless this is set; setting it lets the failed start release the
        // scene and move on to the title screen.
        mInitialised = true;
        Deinit();
        return;
    }
    Show(first.c_str(), true);
    ViewAnimations::SwitchMusic("temp/music/qz_attract_c", "temp/music/qz_attract_c_loop",
                                "ATTRACT");
}

void UIAttractHandler::Show(const char* name, bool load) {
    UIAttractPrivate& p = *mPrivate;
    if (load) {
        ZOutputFunc("Name %s, Index %u\n", name, p.uiScene->GetViewIndex(name));
        p.uiScene->LoadView(p.uiScene->GetViewIndex(name), 1280.0f, 720.0f);
    }
    mView = UIHandler::GetViewByName(name, p.uiScene);
    p.showingBlack = std::string(name) == kBlack;
    // Runs for each view shown, not once for the screen, because mView has just changed; the
    // UIHandler::Deinit in Hide is its counterpart.
    UIHandler::Init();
    p.uiScene->ActivateView(name);
}

void UIAttractHandler::Hide() {
    UIAttractPrivate& p = *mPrivate;
    // The name comes from CurrentShot, so Hide has to run before the show advances. Otherwise it
    // would take down the coming shot and leave the old one active and loaded.
    const std::string shot = AttractShow::ShotName(p.show.CurrentShot());
    p.uiScene->DeactivateView(p.showingBlack ? kBlack : shot.c_str());
    UIHandler::Deinit();
    mInitialised = true;  // the show goes on with the next view
    if (!p.showingBlack) {
        p.uiScene->UnLoadViewResources(shot.c_str());
    }
}

void UIAttractHandler::OnAnimationEnded(void*, uint32_t animationId) {
    UIAttractPrivate& p = *mPrivate;
    if (!mInitialised) {
        return;
    }
    if (animationId == ViewAnimations::kActivated && !p.showingBlack && mView != nullptr) {
        const std::string shot = AttractShow::ShotName(p.show.CurrentShot());
        // The shot's animation has the same name as its view. A negative id means nothing was
        // started, so there is no animation to set a speed on.
        p.animId = ViewAnimations::Play(mView, shot.c_str());
        if (p.animId >= 0) {
            mView->SetAnimationPlaybackSpeed(static_cast<uint32_t>(p.animId), p.playbackSpeed,
                                             p.playbackSpeed > 1.0f);
        }
        ZOutputFunc("Setting playback speed to %f\n", static_cast<double>(p.playbackSpeed));
        // The speed belongs to one shot only; without the reset, a later shot would inherit it.
        p.playbackSpeed = 1.0f;
        return;
    }
    if (animationId == ViewAnimations::kActivated && p.showingBlack) {
        Hide();
        const uint64_t frequency = SDL_GetPerformanceFrequency();
        const uint64_t start = SDL_GetPerformanceCounter();
        const std::string next = AttractShow::ShotName(p.show.AfterBlack());
        Show(next.c_str(), true);
        // Ticks to milliseconds: 3,000,000 ticks at 10,000,000 per second give 300 ms. The span
        // covers the whole Show call, so activation counts as well as loading.
        const double loadMs = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                              static_cast<double>(frequency);
        const uint32_t frames = mView != nullptr ? mView->GetAnimationLength(next.c_str()) : 0;
        // Kept until the new view reports its activation, where the shot is started and the speed
        // applied.
        p.playbackSpeed = AttractShow::PlaybackSpeed(loadMs, frames);
        ZOutputFunc("Calculated playback speed is %f, from a frame length of %u\n",
                    static_cast<double>(p.playbackSpeed), frames);
        return;
    }
    // Only the end of the awaited shot moves the show on; other animations ending in the view are
    // ignored.
    if (!ViewAnimations::Is(p.animId, animationId)) {
        return;
    }
    p.animId = -1;
    switch (p.show.AfterShot()) {
        case AttractShow::Next::kEnd:
            Deinit();
            break;
        case AttractShow::Next::kBlack:
            Hide();
            Show(kBlack, false);
            break;
        case AttractShow::Next::kLastShot: {
            // AfterShot has moved on to the last shot: take the previous one down by name.
            const std::string previous = AttractShow::ShotName(AttractShow::kShotCount - 1);
            p.uiScene->DeactivateView(previous.c_str());
            UIHandler::Deinit();
            mInitialised = true;
            p.uiScene->UnLoadViewResources(previous.c_str());
            Show(AttractShow::ShotName(AttractShow::kShotCount).c_str(), true);
            break;
        }
    }
}

void UIAttractHandler::Update(ZInput*) {
    if (!mInitialised) {
        return;
    }
    // After a press mEndRequested stays set, so later updates pass this block without a new one.
    // An invite doesn't set it, but passes for as long as it is pending.
    if (!mEndRequested) {
        const InputManager* input = mShell.Input();
        if (input != nullptr && input->AnyInputButtonsOnly()) {
            mEndRequested = true;
        } else if (!mMenus.HasInvite()) {
            return;
        }
    }
    UIAttractPrivate& p = *mPrivate;
    // With the last shot already current there is nothing to cut to, so the request ends the show.
    if (p.show.CurrentShot() >= AttractShow::kShotCount) {
        Deinit();
        return;
    }
    Hide();
    p.show.Cut();
    Show(AttractShow::ShotName(AttractShow::kShotCount).c_str(), true);
}

void UIAttractHandler::Deinit() {
    if (!mInitialised) {
        return;
    }
    UIAttractPrivate& p = *mPrivate;
    UIHandler::Deinit();
    if (p.uiScene != nullptr) {
        // The shot is taken down before ReleaseScene, while this handler still holds the scene.
        p.uiScene->DeactivateView(AttractShow::ShotName(p.show.CurrentShot()).c_str());
    }
    mView = nullptr;
    Context().UI().ReleaseScene(kSceneFile);
    Context().UI().AddView("Splash_2ND");
}
