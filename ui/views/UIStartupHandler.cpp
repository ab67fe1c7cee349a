/*
 * Plays the rating card and then the credits, and goes on to the "Attract" view. StartupSequence
 * decides what comes next: animation ends and frame updates are reported to it, and Carry performs
 * the step it answers with. The animations and view changes Carry starts report back through
 * OnAnimationEnded, which keeps the sequence moving. Both views come from one scene, and mView
 * changes from the rating to the credits midway.
 */
#include "ui/views/UIStartupHandler.h"

#include "include_Z/Modes/TypingOfTheVants.h"
#include "system/InputManager.h"
#include "system/LocaleUtil.h"
#include "system/ZOutput.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/StartupSequence.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OptionsQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {
constexpr const char* kCreditsView = "Credits_PELD";
constexpr const char* kCreditsAnim = "Credits";
}  // namespace

// The rating view is only shown while it activates and deactivates: the board is known, but no
// board asks for a card to be held.
struct UIStartupPrivate {
    StartupSequence sequence{true};
    // The id of the rating or credits animation now playing, or -1 for none.
    int64_t animId = -1;
    Dodov::View* creditsView = nullptr;
    Dodov::Scene* uiScene = nullptr;
};

UIStartupHandler::UIStartupHandler(const UIScreenContext& context, Dodov::View* view,
                                   ScreenShell& shell, MenuQueries& menus, OptionsQueries& options)
    : UIHandler(context, view),
      mShell(shell),
      mMenus(menus),
      mOptions(options),
      mPrivate(std::make_shared<UIStartupPrivate>()),
      mRatingViewName(RatingView(GetSuggestedRatingsBoard())) {}

UIStartupHandler::~UIStartupHandler() = default;

// Board 6 gives "CERO" and all others give "ESRB"; only board 4 does so without a log line. Board
// 2, for example, is logged and still gets "ESRB", so there is always a view name to load.
std::string UIStartupHandler::RatingView(int board) {
    if (board == 6) {
        return "CERO";
    }
    if (board != 4) {
        ZOutputFunc("Trying to show rating screen, but ratings board UI is not defined!");
    }
    return "ESRB";
}

void UIStartupHandler::Init() {
    // This way loads no scene, so creditsView stays null and Update does nothing. The startup
    // sequence is skipped altogether.
    if (mShell.NoMainMenuMode() || mMenus.HasInvite()) {
        Context().UI().AddView("Splash_2ND");
        return;
    }
    LoadScene(kSceneFile, mRatingViewName);
}

void UIStartupHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    if (mInitialised) {
        return;
    }
    mPrivate->uiScene = &scene;
    mView = &view;
    mPrivate->creditsView = UIHandler::GetViewByName(kCreditsView, &scene);
    if (mPrivate->creditsView == nullptr) {
        // Without both views there is nothing to show: the sequence ends at once.
        ZOutputFunc("%s lacks its rating or credits view\n", kSceneFile);
        // Set by hand because Deinit returns at once on an uninitialised handler, and "Attract"
        // would then never be scheduled.
        mInitialised = true;
        Deinit();
        return;
    }
    UIHandler::Init();
    scene.ActivateView(mRatingViewName.c_str());
}

void UIStartupHandler::OnAnimationEnded(void*, uint32_t animationId) {
    StartupSequence& sequence = mPrivate->sequence;
    if (animationId == ViewAnimations::kActivated) {
        Carry(sequence.OnActivationEnded());
    } else if (animationId == ViewAnimations::kDeactivated) {
        Carry(sequence.OnDeactivationEnded());
    } else if (ViewAnimations::Is(mPrivate->animId, animationId)) {
        // Cleared before Carry, which may store the id of the next animation here; clearing it
        // afterwards would lose that id.
        mPrivate->animId = -1;
        Carry(sequence.OnAnimationEnded());
    }
}

void UIStartupHandler::Update(ZInput*) {
    if (!mInitialised || mPrivate->creditsView == nullptr) {
        return;
    }
    const InputManager* input = mShell.Input();
    // The time is asked for only while an animation plays: -1 cast to unsigned would be a huge id.
    // Otherwise the sequence gets 0.
    const float frameTime =
        mPrivate->animId >= 0
            ? mPrivate->creditsView->GetAnimationFrameTime(static_cast<uint32_t>(mPrivate->animId))
            : 0.0f;
    // The typing mode's hidden codes are typed here: a key that moves one on is not "any key".
    const bool codeTyped = TypingOfTheVants::GetInstance()->UpdateActivationCode();
    // A missing input manager counts as no button pressed.
    Carry(mPrivate->sequence.Update(frameTime, input != nullptr && input->AnyInputButtonsOnly(),
                                    codeTyped, mMenus.HasInvite()));
}

void UIStartupHandler::Carry(StartupSequence::Step step) {
    using Step = StartupSequence::Step;
    UIStartupPrivate& p = *mPrivate;
    switch (step) {
        case Step::kNone:
            break;
        case Step::kPlayRating:
            // The id must be kept, as OnAnimationEnded recognises the animation's end by it.
            p.animId = ViewAnimations::Play(mView, mRatingViewName.c_str());
            break;
        case Step::kDeactivateRating:
            p.uiScene->DeactivateView(mRatingViewName.c_str());
            break;
        case Step::kShowCredits:
            // The base class's Deinit is called on purpose: this class's own would release the
            // scene that holds the credits view and schedule "Attract". The base is taken down on
            // the rating view and set up again on the credits view, so mView changes between the
            // two calls.
            UIHandler::Deinit();
            mView = p.creditsView;
            UIHandler::Init();
            p.uiScene->ActivateView(kCreditsView);
            // The marker frames are looked up by label in the credits animation, so mView must
            // already be the credits view.
            p.sequence.SetMarkers(mView->GetFrameIndex(kCreditsAnim, "tasvelstart"),
                                  mView->GetFrameIndex(kCreditsAnim, "tasvelend"));
            ViewAnimations::SwitchMusic("temp/music/qz_intrologos", "temp/music/blankmusic",
                                        "STARTUP");
            break;
        case Step::kPlayCredits:
            p.animId = ViewAnimations::Play(mView, kCreditsAnim);
            break;
        case Step::kJumpCredits:
            // The running credits are stopped before they are played again from the sequence's
            // jump frame, and animId then follows the new run.
            ViewAnimations::Stop(mView, &p.animId);
            p.animId = ViewAnimations::Play(mView, kCreditsAnim, p.sequence.JumpStart(), 0);
            break;
        case Step::kDeactivateCredits:
            p.uiScene->DeactivateView(kCreditsView);
            break;
        case Step::kFinished:
            mOptions.SetGameOption("OPT_STR_VIEWEDCREDITS", "true");
            Deinit();
            break;
    }
}

void UIStartupHandler::Deinit() {
    if (!mInitialised) {
        return;
    }
    UIHandler::Deinit();
    // The view belongs to the scene, so the pointer is dropped before the scene is released.
    mView = nullptr;
    Context().UI().ReleaseScene(kSceneFile);
    Context().UI().ScheduleAddView("Attract");
}
