/*
 * Drives the in-fight HUD by playing named animations and setting labels, textures and visibility
 * on views from the scene files. Init finds and hooks the views but keeps the main ones undrawn;
 * the main view's activation event then leads to OnHudActivated, which sets the panels up and
 * reveals them. From there PassMsg turns incoming messages into round intros, results, training
 * panels and hints, while the animation-end handlers finish what those started. Animation ids are
 * kept in members, with -1 for none, so a handler can tell which animation ended. Deinit undoes
 * the hooks before it releases the scenes.
 */
#include "ui/views/UIHudHandler.h"

#include <cstdio>
#include <cstring>

#include "system/LogManager.h"
#include "system/SceneEnums.h"
#include "system/ZOutput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/MessageArgs.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/HudMatchTexts.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/HudQueries.h"
#include "ui/views/manager/HudState.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

// The handler's state that the panels of the fight's end share.
struct UIHudPrivate {
    // Set once the notice has been sent to its first frames, so that repeated zero progress does
    // not restart that animation. Progress above zero clears it again.
    bool pauseNoticeShown = false;
    // Becomes true only beside a non-null continueService, so code that finds it set may use that
    // view without another null check.
    bool continueShown = false;
    bool endMatchShown = false;
    // Id of the running "StatusAlert" animation, kept so that a finished or failed score update
    // can stop it.
    int64_t statusAlert = -1;
    Dodov::View* continueService = nullptr;
    Dodov::View* endMatch = nullptr;
    Dodov::View* training = nullptr;
    Dodov::View* objectives = nullptr;
    Dodov::Scene* help = nullptr;
    // Id of a "ShowTrainingDetails" run whose end is still awaited. It stays at -1 for the hide
    // animation, whose end needs no work.
    int64_t trainingDetails = -1;
    // RoundResult stores the name it chose here, because StartFightWinAnimation may have to play
    // it later, when the KO countdown is over.
    std::string fightWinAnimation = "Fight Win Animation";
};

namespace {

constexpr const char* kSceneFile = "InGame.gbs";
constexpr const char* kPrePostFile = "PrePostHud.gbs";
constexpr const char* kHelpFile = "Help.gbs";
// Fight types and match states the HUD tells apart.
constexpr const char* kPreMatchNames[4] = {"Match Intro", "Showtime Animation", "1v1 Match Intro",
                                           "Action Animation"};

}  // namespace

UIHudHandler::UIHudHandler(const UIScreenContext& context, Dodov::View* view, HudQueries& hud,
                           MenuQueries& menus)
    : UIHandler(context, view),
      mHudQueries(hud),
      mMenus(menus),
      mPrivate(std::make_shared<UIHudPrivate>()) {}

UIHudHandler::~UIHudHandler() = default;

HudState& UIHudHandler::Hud() const {
    return mHudQueries.Hud();
}

// Gives null for a null view, for a name the view lacks and for a control of another type, since
// dynamic_cast passes null through. Callers therefore test one pointer for all three cases.
Dodov::Sprite* UIHudHandler::SpriteOf(Dodov::View* view, const std::string& name) const {
    return view != nullptr ? dynamic_cast<Dodov::Sprite*>(view->GetControl(name.c_str())) : nullptr;
}

Dodov::Label* UIHudHandler::LabelOf(Dodov::View* view, const std::string& name) const {
    return view != nullptr ? dynamic_cast<Dodov::Label*>(view->GetControl(name.c_str())) : nullptr;
}

// A missing view or control is skipped without a word, which lets callers build names from side,
// slot and part without checking that the scene file has every combination.
void UIHudHandler::Show(Dodov::View* view, const std::string& name, bool shown) const {
    if (Dodov::Control* c = view != nullptr ? view->GetControl(name.c_str()) : nullptr) {
        c->mEnabled = shown;
    }
}

// Using the same frame as start and end freezes the animation on that pose. The frame must not be
// negative, as the cast to unsigned would turn it into a huge frame number.
void UIHudHandler::Hold(Dodov::View* view, const std::string& animation, int frame) const {
    const uint32_t f = static_cast<uint32_t>(frame);
    ViewAnimations::Play(view, animation.c_str(), f, f);
}

// Call order matters here: the views are looked up first, then hooked and activated, and the
// pre-match views are parked last because binding them makes them visible. If the in-game scene or
// the main view is missing, nothing beyond the base set-up happens, so the view pointers are not
// filled in.
void UIHudHandler::Init() {
    UIHandler::Init();
    Dodov::Scene* scene = Context().UI().GetActiveScene(kSceneFile);
    if (scene == nullptr || mView == nullptr) {
        gLogManager.Log("UIHudHandler::Init: %s is not loaded; the fight has no HUD", kSceneFile);
        return;
    }
    const float scale = Hud().facts.hudScale;
    mView->SetExtraScale(scale);
    // Hidden until the per-fight set-up at the end of its activation has put the fight's
    // pictures in; it would show the scene file's placeholders before.
    mView->mDrawPass = -1;
    mComboView = scene->GetView("HUD_Combo");
    mPrivate->objectives = scene->GetView("ObjectiveList");
    mPrivate->training = scene->GetView("TrainingMode");
    mPrivate->continueService = scene->GetView("Continue Service");
    mPrivate->endMatch = scene->GetView("MPEndMatchDisplay");
    if (mPrivate->endMatch != nullptr) {
        // Hooked although the view is not activated yet: its activation, asked for later by the
        // "onlineend" command, is the event that starts its intro.
        mPrivate->endMatch->mOnAnimationEnded.AddHandler(this,
                                                         &UIHudHandler::OnlineEnd_OnAnimationEnded);
    }
    mPrivate->trainingDetails = -1;
    if (mComboView != nullptr) {
        mComboView->SetExtraScale(scale);
        scene->ActivateView(mComboView);
        // Bound through the base class pointer and method. Deinit has to name the same pair when
        // it removes the handler.
        mComboView->mOnAnimationEnded.AddHandler(static_cast<UIHandler*>(this),
                                                 &UIHandler::OnAnimationEnded);
        mComboView->mOnMessage.AddHandler(static_cast<UIHandler*>(this),
                                          &UIHandler::OnDodovMessage);
        // The combo view stays undrawn along with the main view until OnHudActivated gives it pass
        // 1.
        mComboView->mDrawPass = -1;
    }
    // While this is false, the win display does not copy coin pictures onto the round pips, since
    // the coins may not have this fight's textures yet.
    mHudReady = false;
    MeasureBars();
    // The fragments start afresh with the fight's HUD. Not at the end of the view's activation:
    // that comes on a drawn frame, and the fragments are fight state a re-simulated frame must
    // see the same.
    Hud().lifeBars.Clear();
    // No hide animation is running yet; -1 can't be mistaken for an id that Play returned.
    mComboHide = {{-1, -1}};
    mSuperDrawn = {{-1.0f, -1.0f}};
    // The objective list is activated for trials alone. Its rows, their animations and the panels
    // are emptied first so that nothing from an earlier trial is carried over.
    if (Hud().facts.fightType == SceneEnums::FIGHT_TYPE_TRIALS && mPrivate->objectives != nullptr) {
        mPrivate->objectives->mOnAnimationEnded.AddHandler(
            this, &UIHudHandler::ObjectiveList_OnAnimationEnded);
        scene->ActivateView(mPrivate->objectives);
        mPrivate->objectives->mDrawPass = 0;
        mObjectives.Clear();
        mObjectiveAnims.clear();
        mObjectivePanels = {};
        PlaceEnteringRow(-1, 0.0f);  // made now, parked until the window scrolls
    }
    // A count of zero or less leaves the former value of mRounds standing, and RoundStyleIntro
    // goes by that value in fights that are not downs fights.
    if (Hud().facts.rounds > 0) {
        mRounds = Hud().facts.rounds;
    }
    // Win pips and their frames copy these templates; the spacings come from their pairs.
    const auto x = [this](const char* name) {
        // A control that is not in the view counts as x = 0, so a spacing is meaningful only when
        // both controls of its pair exist.
        Dodov::Control* c = mView->GetControl(name);
        return c != nullptr ? c->GetAbsolutePosition().x : 0.0f;
    };
    // The two differences are taken in opposite order. With number 1 at x = 300 and number 2 at x
    // = 280, the pips get 20 and the frames get -20, so code using these spacings has to mind the
    // sign.
    mWinPipSpacing = x("P1 Round Win 1") - x("P1 Round Win 2");
    mPipFrameSpacing = x("P1 Win Pip Frame 2") - x("P1 Win Pip Frame 1");
    // The intro and result views.
    if (!Context().UI().AddScene(kPrePostFile, &mPrePost)) {
        // When AddScene reports false, the scene is looked up among the active ones instead. The
        // pointer can still be null afterwards, which BindPrePostViews and the result code check
        // for.
        mPrePost = Context().UI().GetActiveScene(kPrePostFile);
    }
    // The in-fight how-to-play screen's scene: loaded here when nothing holds it yet, and then
    // kept loaded; a reference beyond the first is given back at once.
    if (Context().UI().AddScene(kHelpFile, &mPrivate->help)) {
        Context().UI().ReleaseScene(kHelpFile);
    }
    if (mPrivate->help == nullptr) {
        mPrivate->help = Context().UI().GetActiveScene(kHelpFile);
    }
    BindPrePostViews();
    if (mPrivate->training != nullptr) {
        mPrivate->training->mOnAnimationEnded.AddHandler(
            this, &UIHudHandler::TrainingMode_OnAnimationEnded);
        scene->ActivateView(mPrivate->training);
        mPrivate->training->mDrawPass = 1;
        // The show animation's id is kept because TrainingMode_OnAnimationEnded enlarges the
        // groups when that run ends. The labels are fitted right away, without waiting for it.
        if (Hud().facts.trainingMode) {
            mPrivate->trainingDetails =
                ViewAnimations::Play(mPrivate->training, "ShowTrainingDetails");
            FitTrainingLabels();
        } else {
            ViewAnimations::Play(mPrivate->training, "HideTrainingDetails");
        }
    }
    mDataFrameHide = {{-1, -1}};
    mDataFrameShow = {{-1, -1}};
    // BindPrePostViews has just given the intro views draw pass 1; this hides them until
    // RoundIntro or RoundStart picks the right pair.
    DeactivatePreMatchViews();
}

// Walks all views of the scene and matches them by name, so their order in the scene file does not
// matter. Views without a name are passed over.
void UIHudHandler::BindPrePostViews() {
    if (mPrePost == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < mPrePost->GetNumViews(); ++i) {
        Dodov::View* view = mPrePost->GetView(i);
        const char* name = view != nullptr ? view->GetName() : nullptr;
        if (name == nullptr) {
            continue;
        }
        for (size_t k = 0; k < 4; ++k) {
            if (std::string(name) == kPreMatchNames[k]) {
                // The four intro views are activated here once and then shown or hidden through
                // mDrawPass alone, so playing an intro later needs no new activation.
                mPrePost->ActivateView(view);
                view->mOnAnimationEnded.AddHandler(this, &UIHudHandler::PreMatch_OnAnimationEnded);
                view->mDrawPass = 1;
                // The slot follows the name table: 0 and 1 are the intro and start of the plain
                // style, 2 and 3 those of the round style. Code elsewhere relies on these
                // positions.
                mPreMatchViews[k] = view;
                mHavePreMatchViews = true;
            }
        }
        if (std::string(name) == "Round Win") {
            // If a result view from an earlier binding is still active, it is unhooked and
            // deactivated before its pointer is replaced, as it could no longer be reached
            // afterwards.
            if (mRoundWinActive && mRoundWin != nullptr) {
                mRoundWin->mOnAnimationEnded.RemoveHandler(
                    this, &UIHudHandler::Postgame_OnAnimationEnded);
                mPrePost->DeactivateView(mRoundWin);
            }
            mRoundWin = view;
            view->mDrawPass = 1;
            mRoundResultAnim = -1;
            // The result view is only remembered at this point. RoundResult activates it and adds
            // its handler when a round ends.
            mRoundWinActive = false;
        }
    }
}

// Does nothing unless the handler was initialised, so a second call can't release the scenes twice
// as long as the base Deinit clears that flag. Handlers come off first, then views are
// deactivated, then pointers are dropped, and the scenes go last because the earlier steps still
// use their views.
void UIHudHandler::Deinit() {
    if (!mInitialised) {
        return;
    }
    UIHandler::Deinit();
    // Without the screen the fragments only advance and expire.
    Hud().lifeBars.ForgetBars();
    // Fetched before the release further down, as the views below must be deactivated through the
    // scene that owns them.
    Dodov::Scene* scene = Context().UI().GetActiveScene(kSceneFile);
    if (mComboView != nullptr) {
        mComboView->mOnAnimationEnded.RemoveHandler(static_cast<UIHandler*>(this),
                                                    &UIHandler::OnAnimationEnded);
        mComboView->mOnMessage.RemoveHandler(static_cast<UIHandler*>(this),
                                             &UIHandler::OnDodovMessage);
    }
    DeactivatePreMatchViews();
    for (Dodov::View* view : mPreMatchViews) {
        if (view != nullptr) {
            view->mOnAnimationEnded.RemoveHandler(this, &UIHudHandler::PreMatch_OnAnimationEnded);
        }
    }
    mIntroAnim = -1;
    mOneVsOneAnim = -1;
    // After a normal end, Postgame_OnAnimationEnded has already unhooked and deactivated this
    // view, so the flag keeps that from being done a second time.
    if (mRoundWinActive && mRoundWin != nullptr && mPrePost != nullptr) {
        mRoundWin->mOnAnimationEnded.RemoveHandler(this, &UIHudHandler::Postgame_OnAnimationEnded);
        mPrePost->DeactivateView(mRoundWin);
    }
    mRoundWin = nullptr;
    mRoundWinActive = false;
    mRoundResultAnim = -1;
    if (mPrivate->objectives != nullptr) {
        mPrivate->objectives->mOnAnimationEnded.RemoveHandler(
            this, &UIHudHandler::ObjectiveList_OnAnimationEnded);
    }
    if (mPrivate->endMatch != nullptr) {
        mPrivate->endMatch->mOnAnimationEnded.RemoveHandler(
            this, &UIHudHandler::OnlineEnd_OnAnimationEnded);
    }
    if (mPrivate->training != nullptr) {
        mPrivate->training->mOnAnimationEnded.RemoveHandler(
            this, &UIHudHandler::TrainingMode_OnAnimationEnded);
    }
    mPrivate->endMatchShown = false;
    if (scene != nullptr) {
        // Every view in this list is deactivated if it exists, whether or not its shown flag is
        // set; the flags are simply reset around the loop.
        for (Dodov::View* view : {mPrivate->continueService, mView, mComboView, mPrivate->training,
                                  mPrivate->endMatch, mPrivate->objectives}) {
            if (view != nullptr) {
                scene->DeactivateView(view);
            }
        }
    }
    mPrivate->continueShown = false;
    DetachDeathPortrait();
    mDeathCard.Reset();
    ClearInputGlyphs();
    // The row must leave the view's control list before the handler gives it up, or the view could
    // be left holding a pointer to a destroyed control.
    if (mEnteringRow && mPrivate->objectives != nullptr) {
        mPrivate->objectives->RemoveControl(mEnteringRow.get());
    }
    mEnteringRow.reset();
    mComboView = nullptr;
    // The pips are cleared while mView still points at the main view; the pointer is dropped right
    // after.
    ClearWinPips();
    mView = nullptr;
    mHudReady = false;
    // The in-game and pre/post scenes are given back here. The help scene is not, in keeping with
    // Init, which means it to stay loaded.
    Context().UI().ReleaseScene(kSceneFile);
    Context().UI().ReleaseScene(kPrePostFile);
    mPrePost = nullptr;
    mPreMatchViews = {};
}

void UIHudHandler::SetExtraScale(float scale) {
    for (Dodov::View* view : {mView, mComboView}) {
        if (view != nullptr) {
            view->SetExtraScale(scale);
        }
    }
}

// Asks the main, combo and objective views in that order and takes the first length that is not
// zero. If two views have an animation of the same name, the earlier view wins; 0 means that none
// of them has a usable one.
uint32_t UIHudHandler::GetAnimationLength(const char* name) {
    for (Dodov::View* view : {mView, mComboView, mPrivate->objectives}) {
        const uint32_t length = view != nullptr ? view->GetAnimationLength(name) : 0;
        if (length != 0) {
            return length;
        }
    }
    return 0;
}

// In a downs fight the first round (index 0) gets the plain intro and later rounds the numbered
// one. In other fights the number of rounds decides: with 3 rounds even the first one is numbered,
// with 1 round none is.
bool UIHudHandler::RoundStyleIntro() const {
    const HudFacts& facts = Hud().facts;
    return facts.downsFight ? facts.roundIndex > 0 : mRounds > 1;
}

void UIHudHandler::ActivateAppropriatePreMatchViews() {
    const bool roundStyle = RoundStyleIntro();
    for (size_t k = 0; k < 4; ++k) {
        if (mPreMatchViews[k] != nullptr) {
            // Slots 2 and 3 belong to the round style. When roundStyle is true, k = 2 gives true
            // == true and pass 1, while k = 0 gives false == true and -1; when it is false the two
            // pairs swap.
            mPreMatchViews[k]->mDrawPass = (k >= 2) == roundStyle ? 1 : -1;
        }
    }
}

// Takes the views off the screen without deactivating them in the scene, so their handlers and
// animations remain usable.
void UIHudHandler::DeactivatePreMatchViews() {
    for (Dodov::View* view : mPreMatchViews) {
        if (view != nullptr) {
            view->mDrawPass = -1;
        }
    }
}

// The sender is checked along with the id, so an id counts only when it comes from the view that
// played it. The end of the numbered intro just forgets its id and leaves the view on screen; the
// end of the action animation hides all four views.
void UIHudHandler::PreMatch_OnAnimationEnded(void* sender, uint32_t id) {
    if (sender == mPreMatchViews[2] && ViewAnimations::Is(mOneVsOneAnim, id)) {
        mOneVsOneAnim = -1;
        return;
    }
    if ((sender == mPreMatchViews[1] || sender == mPreMatchViews[3]) &&
        ViewAnimations::Is(mActionAnim, id)) {
        mActionAnim = -1;
        DeactivatePreMatchViews();
    } else if (sender == mPreMatchViews[0] && id == ViewAnimations::kActivated) {
        // Slot 0 reports its activation through this same event, and the answer is to hide the
        // intro views, as no intro has been asked for at that moment.
        DeactivatePreMatchViews();
    }
}

// Closes the result view when the animation stored in mRoundResultAnim ends. Ends of other
// animations are ignored, and with -1 stored the view stays open.
void UIHudHandler::Postgame_OnAnimationEnded(void*, uint32_t id) {
    if (!ViewAnimations::Is(mRoundResultAnim, id)) {
        return;
    }
    mRoundResultAnim = -1;
    if (mRoundWin != nullptr && mPrePost != nullptr) {
        mRoundWin->mOnAnimationEnded.RemoveHandler(this, &UIHudHandler::Postgame_OnAnimationEnded);
        mPrePost->DeactivateView(mRoundWin);
    }
    mRoundWinActive = false;
}

// The attack-data labels fit their texts; the second column's captions stand left of their
// values, the frame-data lines under their captions.
void UIHudHandler::FitTrainingLabels() {
    Dodov::View* training = mPrivate->training;
    const bool japanese = Localizer::GetLocale() == "jp";
    const struct {
        const char* name;
        int dx;
    } kCaptions[] = {{"P1I_1_1", -18}, {"P2I_1_1", -12}, {"P1I_2_1", -15}, {"P2I_2_1", -15}};
    for (const auto& caption : kCaptions) {
        if (Dodov::Label* label = LabelOf(training, caption.name)) {
            label->SetTextFit(Dodov::TEXT_FIT_SHRINK);
            // The shifts in the table apply to the "jp" locale alone. In other locales these
            // captions are only set to shrink, and their offsets stay as the scene file has them.
            if (japanese) {
                label->SetScaleFactors(VectorMath::Vector2{1.0f, 1.0f}, caption.dx, 0);
            }
        }
    }
    for (const char* name : {"P1S_1_2", "P2S_1_2"}) {
        if (Dodov::Label* label = LabelOf(training, name)) {
            label->SetTextFit(Dodov::TEXT_FIT_SHRINK);
            // The label's own vertical alignment is read and handed back, so that the call changes
            // the horizontal one alone.
            label->SetTextAlignment(Dodov::HORI_LEFT, label->GetVerticalTextAlignment());
            label->SetScaleFactors(VectorMath::Vector2{1.0f, 1.0f}, 40, 0);
        }
    }
    for (const char* name : {"P1I_1_2", "P2I_1_2"}) {
        if (Dodov::Label* label = LabelOf(training, name)) {
            label->SetTextFit(Dodov::TEXT_FIT_SHRINK);
            label->SetTextAlignment(Dodov::HORI_LEFT, label->GetVerticalTextAlignment());
            label->SetScaleFactors(VectorMath::Vector2{1.0f, 1.0f}, -13, 22);
        }
    }
}

// Once the details panel is shown, its groups grow to their reading size and the second
// caption of each side widens for its longer texts.
void UIHudHandler::TrainingMode_OnAnimationEnded(void*, uint32_t id) {
    if (!ViewAnimations::Is(mPrivate->trainingDetails, id)) {
        return;
    }
    // Cleared before the work, so the groups are adjusted once for each time the panel is shown.
    mPrivate->trainingDetails = -1;
    Dodov::View* training = mPrivate->training;
    if (training == nullptr) {
        return;
    }
    const struct {
        const char* name;
        int dx;
    } kGroups[] = {{"P1TrainingGRP", -10}, {"P2TrainingGRP", -11}};
    for (const auto& group : kGroups) {
        if (Dodov::Control* c = training->GetControl(group.name)) {
            c->SetScaleFactors(VectorMath::Vector2{1.08f, 1.08f}, group.dx, 0);
        }
    }
    for (const char* name : {"P1I_2_1", "P2I_2_1"}) {
        if (Dodov::Control* c = training->GetControl(name)) {
            VectorMath::Vector2 size = c->GetSize();
            size.x += 80.0f;
            c->SetSize(size);
        }
    }
}

// Plays the animation that RoundResult chose but held back during the KO countdown. Without an
// active result view there is nothing to play it on, so the call is dropped.
void UIHudHandler::StartFightWinAnimation() {
    if (mRoundWin == nullptr || !mRoundWinActive) {
        return;
    }
    ViewAnimations::Stop(mRoundWin, &mRoundResultAnim);
    mRoundResultAnim = ViewAnimations::Play(mRoundWin, mPrivate->fightWinAnimation.c_str());
}

void UIHudHandler::OnlineEnd_OnAnimationEnded(void* sender, uint32_t id) {
    // The intro waits for the view's activation event, because the "onlineend" command only
    // activates the view and sets its title.
    if (sender == mPrivate->endMatch && id == ViewAnimations::kActivated) {
        ViewAnimations::Play(mPrivate->endMatch, "Intro");
    }
}

// Shows the view pair for this fight's style and plays its intro. In the round style the coin gets
// the round's number on both faces before the animation starts, so it never turns with an old
// number.
void UIHudHandler::RoundIntro() {
    ActivateAppropriatePreMatchViews();
    if (!mHavePreMatchViews) {
        return;
    }
    if (RoundStyleIntro()) {
        Dodov::View* oneVsOne = mPreMatchViews[2];
        char path[64];
        // The index counts from 0 and the pictures from 1: roundIndex 1 gives
        // "coin_number_02.png". The leading 0 is fixed text, so the name has two digits for rounds
        // 1 to 9.
        std::snprintf(path, sizeof(path), "Textures/Prehud/coin_number_0%d.png",
                      Hud().facts.roundIndex + 1);
        for (const char* name : {"Number Forward", "Number Reverse"}) {
            if (Dodov::Sprite* s = SpriteOf(oneVsOne, name)) {
                s->SetTexture(path, 0, 0);
            }
        }
        ViewAnimations::Stop(oneVsOne, &mOneVsOneAnim);
        mOneVsOneAnim = ViewAnimations::Play(oneVsOne, "Intro Animation");
    } else {
        ViewAnimations::Stop(mPreMatchViews[0], &mIntroAnim);
        mIntroAnim = ViewAnimations::Play(mPreMatchViews[0], "Intro Animation");
    }
}

// Plays the start animation in slot 3 for the round style or slot 1 for the plain one. Its id goes
// into mActionAnim, and the end of that animation is what makes PreMatch_OnAnimationEnded hide the
// intro views.
void UIHudHandler::RoundStart() {
    ActivateAppropriatePreMatchViews();
    if (!mHavePreMatchViews) {
        return;
    }
    const bool roundStyle = RoundStyleIntro();
    Dodov::View* view = mPreMatchViews[roundStyle ? 3 : 1];
    mActionAnim = ViewAnimations::Play(view, "Intro Animation");
    const int matchState = Hud().facts.matchState;
    // In match states 11 and 12 the view drops from pass 1 to pass 0 and its animation runs at one
    // and a half times the speed.
    if (view != nullptr && (matchState == 11 || matchState == 12)) {
        view->mDrawPass = 0;
        // A negative id means there is no animation to speed up; cast to unsigned, -1 would become
        // 4294967295.
        if (mActionAnim >= 0) {
            view->SetAnimationPlaybackSpeed(static_cast<uint32_t>(mActionAnim), 1.5f, false);
        }
    }
    ZOutputFunc("%s", roundStyle ? "ROUND ACTION!\n" : "ROUND SHOWTIME!\n");
}

// Fills in and opens the result view. The map may be null, in which case the texts are worked out
// from an empty one.
void UIHudHandler::RoundResult(const std::map<std::string, int>* lives) {
    const HudFacts& facts = Hud().facts;
    const bool perfect[2] = {facts.perfect[0], facts.perfect[1]};
    // The scene decides the round and sends this in its fight step, before it refreshes the
    // HUD's facts: its own answer is the current one.
    const int live = mHudQueries.RoundEndReason();
    // A live reason of 0 counts as no answer and falls back to the stored fact: live 0 with
    // roundEnd 3 gives 3, while live 2 with roundEnd 3 gives 2.
    const HudMatchTexts::RoundResult r =
        HudMatchTexts::ForRound(live != 0 ? live : facts.roundEnd,
                                lives != nullptr ? *lives : std::map<std::string, int>(), perfect);
    // Activation and hooking happen together and only when the view is not active yet, so a second
    // result for an open view does not add the handler twice.
    if (!mRoundWinActive && mRoundWin != nullptr && mPrePost != nullptr) {
        mPrePost->ActivateView(mRoundWin);
        mRoundWin->mOnAnimationEnded.AddHandler(this, &UIHudHandler::Postgame_OnAnimationEnded);
        mRoundWin->mDrawPass = 1;
        mRoundResultAnim = -1;
        mRoundWinActive = true;
    }
    // For an outcome the text table does not know, both labels keep the text they had.
    if (r.known) {
        if (Dodov::Label* header = LabelOf(mRoundWin, "Win Header")) {
            header->SetText(r.header.c_str());
        }
        if (Dodov::Label* footer = LabelOf(mRoundWin, "Win Footer")) {
            footer->SetText(r.footer.c_str());
        }
    }
    mPrivate->fightWinAnimation = HudMatchTexts::FightWinAnimation(r.perfect);
    if (facts.koCountdown <= 0.0f) {
        ViewAnimations::Stop(mRoundWin, &mRoundResultAnim);
        mRoundResultAnim = ViewAnimations::Play(mRoundWin, mPrivate->fightWinAnimation.c_str());
    } else {
        // The countdown still runs, so playing is left to StartFightWinAnimation. With the id at
        // -1, the end of some older animation can't close the view in the meantime.
        mRoundResultAnim = -1;
    }
    if (Dodov::Sprite* header = SpriteOf(mRoundWin, "Posthud_Header")) {
        header->SetTexture(HudMatchTexts::HeaderPicture(r.perfect), 0, 0);
    }
}

// Runs a command sent as a word. A word that is unknown, or whose conditions do not hold, has no
// effect, so repeating "onlineend" while the panel is open is harmless.
void UIHudHandler::Command(const std::string& word) {
    UIHudPrivate& p = *mPrivate;
    Dodov::Scene* scene = Context().UI().GetActiveScene(kSceneFile);
    if (word == "reset") {
        ResetHUD();
    } else if (word == "start") {
        RoundStart();
    } else if (word == "quickrestart" && scene != nullptr) {
        // A quick restart swaps panels: the end-of-match display goes away if it is up, and the
        // continue panel comes in unless it is already there.
        if (p.endMatchShown && p.endMatch != nullptr) {
            scene->DeactivateView(p.endMatch);
            p.endMatchShown = false;
        }
        if (!p.continueShown && p.continueService != nullptr) {
            scene->ActivateView(p.continueService);
            p.continueShown = true;
        }
    } else if (word == "onlineend" && scene != nullptr && !p.endMatchShown && p.endMatch) {
        scene->ActivateView(p.endMatch);
        p.endMatch->mDrawPass = 1;
        if (Dodov::Label* title = LabelOf(p.endMatch, "BigTitleTXT")) {
            title->SetText("blah");
        }
        p.endMatchShown = true;
    } else if (word == "endmatchchoicemade" && scene != nullptr && p.continueShown) {
        scene->DeactivateView(p.continueService);
        p.continueShown = false;
    } else if (word == "bringtofront" && p.continueShown && p.continueService != nullptr) {
        p.continueService->mDrawPass = 1;
    }
}

// Puts the combo counters, training panel, win pips and data frames back to their starting state
// and hides the intro views. It does not need the scene pointer, only the views found in Init.
void UIHudHandler::ResetHUD() {
    for (int side = 0; side < 2; ++side) {
        const std::string hide = "P" + std::to_string(side + 1) + "_Combo_HideAnim";
        ViewAnimations::Stop(mComboView, &mComboHide[static_cast<size_t>(side)]);
        mComboHide[static_cast<size_t>(side)] =
            ViewAnimations::Play(mComboView, hide.c_str(), 64, 65);
        ViewAnimations::Play(mView, hide.c_str(), 64, 65);
        mCombo[static_cast<size_t>(side)].Reset();
    }
    if (mComboView != nullptr) {
        ViewAnimations::Play(mComboView, "Button_Hints_Off");
    }
    if (!Hud().facts.trainingMode && mPrivate->training != nullptr) {
        // Forgotten before the hide starts, so that a show animation still under way can't trigger
        // the enlargement of a panel that is being hidden.
        mPrivate->trainingDetails = -1;
        ViewAnimations::Play(mPrivate->training, "HideTrainingDetails");
    }
    Show(mView, "P1 Match Win", false);
    Show(mView, "P2 Match Win", false);
    SetupWinPips();
    for (int side = 0; side < 2; ++side) {
        const size_t s = static_cast<size_t>(side);
        ViewAnimations::Stop(mView, &mDataFrameShow[s]);
        ViewAnimations::Stop(mView, &mDataFrameHide[s]);
        const std::string hide = "P" + std::to_string(side + 1) + "_Data_Frame_HideAnim";
        // When this animation ends, OnAnimationEnded brings in the side's win count, unless the
        // arcade banner is showing.
        mDataFrameHide[s] = ViewAnimations::Play(mView, hide.c_str());
    }
    mLeader = {};
    DeactivatePreMatchViews();
}

// The objective code sees each message first, and one it accepts goes no further. In most cases
// below a null payload pointer drops the message; the round result is an exception and accepts
// null.
void UIHudHandler::PassMsg(UIMessage message) {
    UIHudPrivate& p = *mPrivate;
    if (ObjectiveMessage(message)) {
        return;
    }
    switch (message.id) {
        case UIMSG_COMMAND:
            if (const std::string* word = UIMessageData<std::string>(message)) {
                Command(*word);
            }
            break;
        case UIMSG_PAUSE_NOTICE:
            if (const float* f = UIMessageData<float>(message)) {
                // The payload is a fraction of the animation's length, cut to a whole frame: with
                // length 60, 0.5 holds frame 30, while 0.01 gives 0.6 and thus 0. Zero counts as
                // closed and is played once, not on every message.
                const int n = static_cast<int>(
                    static_cast<float>(
                        mView != nullptr ? mView->GetAnimationLength("PauseNotification") : 0) *
                    *f);
                if (n != 0) {
                    Hold(mView, "PauseNotification", n);
                    p.pauseNoticeShown = false;
                } else if (!p.pauseNoticeShown) {
                    ViewAnimations::Play(mView, "PauseNotification", 0, 1);
                    p.pauseNoticeShown = true;
                }
            }
            break;
        case UIMSG_PAUSE_TEXT:
            if (const std::string* text = UIMessageData<std::string>(message)) {
                if (Dodov::Label* label = LabelOf(mView, "PauseLabel")) {
                    label->SetText(text->c_str());
                }
            }
            break;
        case UIMSG_TRAINING_DETAILS:
            if (const bool* on = UIMessageData<bool>(message)) {
                p.trainingDetails = -1;
                const int64_t id = ViewAnimations::Play(
                    p.training, *on ? "ShowTrainingDetails" : "HideTrainingDetails");
                // Only a show has its end awaited; for a hide the id is dropped.
                p.trainingDetails = *on ? id : -1;
            }
            break;
        // This message and the next two name a control to change, but not in the same view: this
        // one reaches the end-of-match display, the other two the training panel.
        case UIMSG_SET_LABEL:
            if (const UIMessagePair* pair = UIMessageData<UIMessagePair>(message)) {
                if (Dodov::Label* label = LabelOf(p.endMatch, pair->name)) {
                    label->SetText(pair->text.c_str());
                }
            }
            break;
        case UIMSG_SET_HUD_LABEL_RAW:
            if (const UIMessagePair* pair = UIMessageData<UIMessagePair>(message)) {
                if (Dodov::Label* label = LabelOf(p.training, pair->name)) {
                    label->SetRawText(pair->text.c_str(), true);
                }
            }
            break;
        case UIMSG_SET_HUD_SPRITE:
            if (const UIMessagePair* pair = UIMessageData<UIMessagePair>(message)) {
                if (Dodov::Sprite* sprite = SpriteOf(p.training, pair->name)) {
                    sprite->SetTexture(pair->text.c_str(), 0, 0);
                }
            }
            break;
        case UIMSG_PREMATCH:
            RoundIntro();
            break;
        case UIMSG_WIN_DISPLAY:
            // Round pips show the side's coin.
            for (int side = 0; side < 2; ++side) {
                // Inside this loop p is the side's name prefix and hides the outer p that refers
                // to the private state.
                const std::string p = "P" + std::to_string(side + 1);
                Dodov::Sprite* coin = SpriteOf(mView, p + "_coin");
                Dodov::Sprite* pip = SpriteOf(mView, side == 0 ? "P1 Round Win 1" : "P2 Round Win");
                // The texture is set only once the HUD is ready and only when it differs, so an
                // unchanged pip is left alone. Note that the second side's template has no number
                // in its name.
                if (coin != nullptr && pip != nullptr && mHudReady &&
                    pip->GetTexture() != coin->GetTexture()) {
                    pip->SetTexture(static_cast<unsigned>(coin->GetTexture()), 0, 0);
                }
            }
            // Has to follow the loop, since the pips are copied from the templates whose texture
            // was just set.
            SetupWinPips();
            break;
        case UIMSG_ROUND_RESULT:
            RoundResult(UIMessageData<std::map<std::string, int>>(message));
            break;
        case UIMSG_STOP_POSTHUD:
            ViewAnimations::Stop(mRoundWin, &mRoundResultAnim);
            break;
        case UIMSG_CLEAR_WIN_DISPLAY:
            ClearWinPips();
            SetupGamertags();
            break;
        case UIMSG_HIDE_PLAYER_DATA:
            for (int side = 0; side < 2; ++side) {
                const size_t s = static_cast<size_t>(side);
                ViewAnimations::Stop(mView, &mDataFrameShow[s]);
                ViewAnimations::Stop(mView, &mDataFrameHide[s]);
                const std::string hide = "P" + std::to_string(side + 1) + "_Data_Frame_HideAnim";
                mDataFrameHide[s] = ViewAnimations::Play(mView, hide.c_str());
            }
            break;
        case UIMSG_SCORE_STATUS:
            if (const int32_t* status = UIMessageData<int32_t>(message)) {
                Dodov::Label* label = LabelOf(p.endMatch, "StatusTXT");
                // Status 0 starts the alert and keeps its id, 1 and 2 end it with a success or an
                // error text, and 3 plays the button prompt. Other values change nothing.
                if (*status == 0) {
                    if (label != nullptr) {
                        label->SetText("UpdatingScores");
                    }
                    p.statusAlert = ViewAnimations::Play(p.endMatch, "StatusAlert");
                } else if (*status == 1 || *status == 2) {
                    if (label != nullptr) {
                        label->SetText(*status == 1 ? "ScoresUpdated" : "ScoresError");
                    }
                    ViewAnimations::Stop(p.endMatch, &p.statusAlert);
                    ViewAnimations::Play(p.endMatch, "StatusAlertOff");
                } else if (*status == 3) {
                    ViewAnimations::Play(p.endMatch, "PressButtonStart");
                }
            }
            break;
        case UIMSG_TRAINING_HINTS:
            // The scene sends whether the hints show; they always name offline training's keys.
            if (const bool* show = UIMessageData<bool>(message)) {
                if (mComboView != nullptr && !*show) {
                    ViewAnimations::Play(mComboView, "Button_Hints_Off");
                } else if (mComboView != nullptr) {
                    if (Dodov::Label* hint = LabelOf(mComboView, "Button_Hint_TXT")) {
                        const std::string text =
                            Localizer::TextOf("Training Mode") + " - {ap}{plus}{ak}{plus}{strt}";
                        hint->SetRawText(text.c_str(), true);
                    }
                    ViewAnimations::Play(mComboView, "Button_Hints_On");
                }
            }
            break;
        case UIMSG_HINT_TEXT:
            // An empty text hides the hint.
            if (const std::string* text = UIMessageData<std::string>(message)) {
                if (mComboView != nullptr && text->empty()) {
                    ViewAnimations::Play(mComboView, "Button_Hints_Off");
                } else if (mComboView != nullptr) {
                    // The text is replaced before the panel's animation starts, so the former hint
                    // does not appear first. This is the same label the training hints use, and
                    // the later message wins.
                    if (Dodov::Label* hint = LabelOf(mComboView, "Button_Hint_TXT")) {
                        hint->SetRawText(text->c_str(), true);
                    }
                    ViewAnimations::Play(mComboView, "Button_Hints_On");
                }
            }
            break;
        case UIMSG_RESET_VIEW_ANIMATION:
            DeactivatePreMatchViews();
            break;
        case UIMSG_TYPING_TEXT:
            if (const UITypingText* typing = UIMessageData<UITypingText>(message)) {
                TypingWord(*typing);
            }
            break;
        default:
            break;
    }
}

// The typing word panel: the word, its untyped part bright in the phase's colour over a dimmed
// copy of the typed part; "off" takes the panel away.
void UIHudHandler::TypingWord(const UITypingText& typing) {
    if (mComboView == nullptr) {
        return;
    }
    const bool on = typing.on;
    // The panel slides in or out only when its state changes. Further updates of a shown word skip
    // this and just refresh the labels, so typing a letter does not restart the entrance.
    if (on != mTypingShown) {
        ViewAnimations::Stop(mComboView, on ? &mTypingOff : &mTypingOn);
        (on ? mTypingOn : mTypingOff) =
            ViewAnimations::Play(mComboView, on ? "Typing_On" : "Typing_Off");
        mTypingShown = on;
    }
    if (!on) {
        return;
    }
    constexpr int kTypingShadow = 3;
    const int typed = typing.typed;
    if (Dodov::Label* bright = LabelOf(mComboView, "Typingof_Saturated_TXT")) {
        bright->SetRawText(typing.text.c_str(), true);
        bright->SetDropShadow(kTypingShadow);
        // Both labels hold the whole word and show complementary parts, with -1 leaving that end
        // open. For "punch" with 2 letters typed, this one gets (2, -1) and shows "nch", and the
        // dim one gets (-1, 2) and shows "pu".
        bright->DisplayPortionOfString(typed, -1);
        bright->SetColor(typing.colourCode == 1   ? 0xFFFFFF00u  // yellow: finished with mistakes
                         : typing.colourCode == 2 ? 0xFFFF0000u  // red: failed
                         : typing.colourCode == 3 ? 0xFF32CD32u  // green: perfect
                                                  : 0xFFFFFFFFu);
    }
    if (Dodov::Label* dim = LabelOf(mComboView, "Typingof_Desaturated_TXT")) {
        dim->SetRawText(typing.text.c_str(), true);
        dim->SetDropShadow(kTypingShadow);
        dim->DisplayPortionOfString(-1, typed);
    }
}

void UIHudHandler::OnDodovMessage(void*, const Dodov::MessageArgs& args) {
    // The length is capped at the size of the array, so a text that fills it without a terminating
    // zero is not read past its end.
    const std::string text(args.text, strnlen(args.text, sizeof(args.text)));
    if (text == "HUD_P1_COMBO_EXITING") {
        mComboExitPending[0] = false;
    } else if (text == "HUD_P2_COMBO_EXITING") {
        mComboExitPending[1] = false;
    }
}

// Sorts the ends of animations first by view and then by id. Most branches only free the slot by
// setting it to -1; a few start the next step, such as the win count or the hunger meter's change
// of state.
void UIHudHandler::OnAnimationEnded(void* sender, uint32_t id) {
    if (sender == mComboView && mComboView != nullptr) {
        for (int side = 0; side < 2; ++side) {
            const size_t s = static_cast<size_t>(side);
            if (ViewAnimations::Is(mComboHide[s], id)) {
                mComboHide[s] = -1;
                const std::string p = "P" + std::to_string(side + 1) + "_Combo_";
                // The tens and hundreds are switched off once the counter has finished hiding, so
                // that it does not lose digits while still on screen. The ones digit is left as it
                // is.
                for (const char* part : {"Tens", "Hundreds"}) {
                    Show(mComboView, p + part, false);
                    Show(mComboView, p + part + "_Back", false);
                }
            }
        }
        // Leaves here even without a match, so an id from the combo view is never compared with
        // the slots of the main view's animations.
        return;
    }
    if (sender == mView && id == ViewAnimations::kActivated) {
        OnHudActivated();
        return;
    }
    for (int side = 0; side < 2; ++side) {
        const size_t s = static_cast<size_t>(side);
        if (ViewAnimations::Is(mSuperGlow[s], id)) {
            mSuperGlow[s] = -1;
        } else if (ViewAnimations::Is(mStunGlow[s], id)) {
            mStunGlow[s] = -1;
        } else if (ViewAnimations::Is(mDataFrameHide[s], id)) {
            mDataFrameHide[s] = -1;
            if (!UIHandler::_isArcadeBannerShowing) {
                ShowWinCount(side);
            }
        } else if (ViewAnimations::Is(mDataFrameShow[s], id)) {
            mDataFrameShow[s] = -1;
        } else if (ViewAnimations::Is(mSuperIn[s], id)) {
            mSuperIn[s] = -1;
        } else if (ViewAnimations::Is(mSuperOut[s], id)) {
            mSuperOut[s] = -1;
        } else if (ViewAnimations::Is(mHungerTransition[s], id)) {
            mHungerTransition[s] = -1;
            mHunger[s].TransitionEnded();
        }
    }
}

// The per-fight set-up, run when the main view reports its activation. The draw passes are set
// near the end, after the pictures, bars and display type are in place, so a half-prepared HUD is
// not drawn.
void UIHudHandler::OnHudActivated() {
    const HudFacts& facts = Hud().facts;
    // The scene file keeps the HUD off screen until it is set up.
    if (Dodov::Control* root = mView->GetControl("HUDRoot")) {
        root->SetPosition(VectorMath::Vector2{0.0f, 0.0f});
    }
    for (int side = 0; side < 2; ++side) {
        int n = 0;
        for (int p = 0; p < 3; ++p) {
            // The six members lie in one array, three for each side: side 1 with p = 2 reads index
            // 5.
            n += facts.members[static_cast<size_t>(side * 3 + p)].present ? 1 : 0;
        }
        const std::string prefix = "P" + std::to_string(side + 1);
        // Frame 2 is the pose for a matching team size and frame 1 the neutral one. One fighter
        // gives 2 and 1, two fighters give 1 and 2, and three leave both animations on frame 1.
        Hold(mView, prefix + "_OneFighterAnim", n == 1 ? 2 : 1);
        Hold(mView, prefix + "_TwoFighterAnim", n == 2 ? 2 : 1);
    }
    mLeader = {};
    mSuperGlow = {{-1, -1}};
    mTimer.Reset();
    for (MemberShown& shown : mShown) {
        shown = MemberShown();
    }
    SetupEnergyBars();
    // The remembered level and the number picture set below must agree; both start at 1.
    mSuperLevel = {{1, 1}};
    for (int side = 0; side < 2; ++side) {
        const std::string prefix = "P" + std::to_string(side + 1);
        if (Dodov::Sprite* num = SpriteOf(mView, prefix + "_SuperNum")) {
            num->SetTexture("Textures/HUD/super_stock_numbers_01.png", 0, 0);
        }
    }
    mSuperShown = {};
    DetachDeathPortrait();
    mDeathCard.Reset();
    mSuperIn = {{-1, -1}};
    mSuperOut = {{-1, -1}};
    mStunFrame = {};
    mStunGlow = {{-1, -1}};
    mAssistLight = {{-1, -1}};
    SetupCombo();
    SetupGamertags();
    SetupHungerMeters(facts);
    ApplyDisplayType();
    ViewAnimations::Play(mView,
                         Hud().facts.tournamentMode ? "Tournament_Mode_On" : "Tournament_Mode_Off");
    mView->mDrawPass = 0;
    if (mComboView != nullptr) {
        mComboView->mDrawPass = 1;
    }
    mHudReady = true;
}

// Shows or hides the HUD's parts for the current display type. Types 0 and 1 show them, and other
// types hide the main view's parts. The combo film and hits go away for type 2 alone.
void UIHudHandler::ApplyDisplayType() {
    const int type = Hud().displayType;
    // Remembers which type is now on screen.
    mAppliedDisplayType = type;
    const bool shown = type == 0 || type == 1;
    const HudFacts& facts = Hud().facts;
    for (const char* name : {"timer_tens", "timer_ones", "timer_tens_overlay", "timer_ones_overlay",
                             "TimerForeground", "Timer_thorns"}) {
        Show(mView, name, shown);
    }
    for (int side = 0; side < 2; ++side) {
        const std::string p = "P" + std::to_string(side + 1);
        for (const char* part : {"_bigportrait", "_name", "_coin", "_Background", "_PortraitBg",
                                 "_SuperNum", "_Stun"}) {
            Show(mView, p + part, shown);
        }
        Show(mView, "rotary" + std::to_string(side + 1), shown);
        for (int f = 1; f <= 3; ++f) {
            const std::string member = p + "_F" + std::to_string(f);
            const bool present = facts.members[static_cast<size_t>(side * 3 + f - 1)].present;
            for (const char* bar : {"_blackbar", "_bloodbar", "_energybar"}) {
                // The first slot's bars do not depend on the member being present, while the
                // second and third do. The index again counts three members a side: side 1 with f
                // = 2 reads 4.
                Show(mView, member + bar, shown && (f == 1 || present));
            }
            if (f > 1) {
                // The small portrait and glyph exist for the second and third fighter; the first
                // is represented by the side's big portrait, handled above.
                Show(mView, member + "_eyeportrait", shown && present);
                Show(mView, member + "_Glyph", shown && present);
            }
        }
        Show(mView, p + "_F1_bloodbar2", shown);
        for (int k = 1; k <= 5; ++k) {
            Show(mView, p + "_SuperBar_" + std::to_string(k), shown);
        }
        Show(mView, p + "_Assist", shown && facts.teamSizes[static_cast<size_t>(side)] > 1);
        for (const char* digit : {"_Combo_Hundreds", "_Combo_Tens", "_Combo_Ones"}) {
            // Digits are only ever switched off here. For other types they keep their state, since
            // turning them on could show digits the current combo does not have.
            if (type == 2) {
                Show(mComboView, p + digit, false);
                Show(mComboView, p + digit + "_Back", false);
            }
        }
        Show(mComboView, p + "_Combo_Film", type != 2);
        Show(mComboView, p + "_Combo_Hits", type != 2);
    }
}
