#pragma once
// The fight HUD screen, on the view "HUD" of the UI scene "InGame.gbs" (with "HUD_Combo",
// "TrainingMode", "MPEndMatchDisplay", "Continue Service" and "ObjectiveList" beside it) and the
// round intro and result views of "PrePostHud.gbs". The UI manager creates it when the fight's
// HUD scene loads; the scene drives it with UI messages (round intro, start, result, win pips,
// pause texts, training hints) and it redraws its displays every UI frame from the scene's HUD
// component (ui/views/HudState.h, reached through the HUD's queries): timer, life bars, super
// and stun meters, assist lights, portraits, combo counters. It does nothing until its view's
// activation has ended (the per-fight set-up runs then). The decisions live in small UI-free
// classes (HudTimer, HudMatchTexts, HudComboCounter, HudComboSayings, HudMeters,
// HudInputNotation); this class maps them onto the views.
//
// The life-bar fragments live in the scene's HUD component (ui/views/HudLifeBars.h); this screen
// hands them its measured bar geometry from its set-up until it ends.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/Color32BGRA.h"
#include "render/Rect.h"
#include "ui/views/HudComboCounter.h"
#include "ui/views/HudComboSayings.h"
#include "ui/views/HudDeathCard.h"
#include "ui/views/HudHungerMeter.h"
#include "ui/views/HudObjectiveList.h"
#include "ui/views/HudTimer.h"
#include "ui/views/manager/HudLifeBars.h"
#include "ui/views/manager/UIHandler.h"

class HudQueries;
class MenuQueries;
struct HudFacts;
struct HudState;
struct UIHudPrivate;
namespace Dodov {
class Control;
class Label;
class Sprite;
}  // namespace Dodov

class UIHudHandler final : public UIHandler {
public:
    // `hud`: the fight's HUD component, the name tags and the round's end; `menus`: whether the
    // fight is online.
    UIHudHandler(const UIScreenContext& context, Dodov::View* view, HudQueries& hud,
                 MenuQueries& menus);
    ~UIHudHandler() override;

    void ApplyDisplayType() override;
    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    void Update(ZInput* input) override;
    void Init() override;
    void Deinit() override;
    void PassMsg(UIMessage message) override;
    void OnDodovMessage(void* sender, const Dodov::MessageArgs& args) override;
    uint32_t GetAnimationLength(const char* animationName) override;
    void SetExtraScale(float scale) override;

    // False until the HUD view's activation has ended; the displays wait for it.
    bool IsHudReady() const { return mHudReady; }
    // The training objective list as the scripts left it.
    const HudObjectiveList& Objectives() const { return mObjectives; }
    const HudComboCounter& Combo(int side) const { return mCombo[static_cast<size_t>(side)]; }
    // The bar geometry recorded at set-up: the width of each position's bar and each member's
    // bar origin (player 2's at its right end), in 1280 x 720 UI pixels (y down).
    using BarGeometry = HudLifeBars::BarGeometry;
    const BarGeometry& Bars() const { return mBars; }
    // The bars are measured from Init on, so the fragments a simulated frame spawns do not
    // depend on when the HUD's view finished coming in (a drawn-frame event).
    bool BarsMeasured() const { return mBarsMeasured; }

private:
    struct MemberShown {
        float life = -1.0f;
        float red = -1.0f;
        // The trailing (shown) red life.
        float trail = 0.0f;
        int variant = 0;
        std::string name;
    };

    HudState& Hud() const;
    Dodov::Sprite* SpriteOf(Dodov::View* view, const std::string& name) const;
    Dodov::Label* LabelOf(Dodov::View* view, const std::string& name) const;
    void Show(Dodov::View* view, const std::string& name, bool shown) const;
    void Hold(Dodov::View* view, const std::string& animation, int frame) const;

    // Lifecycle and messages (UIHudHandler.cpp).
    void OnHudActivated();
    void ResetHUD();
    void RoundIntro();
    void RoundStart();
    void RoundResult(const std::map<std::string, int>* lives);
    void Command(const std::string& word);
    bool RoundStyleIntro() const;
    void ActivateAppropriatePreMatchViews();
    void DeactivatePreMatchViews();
    void BindPrePostViews();
    void Postgame_OnAnimationEnded(void* sender, uint32_t id);
    void PreMatch_OnAnimationEnded(void* sender, uint32_t id);
    // The end-of-match panel plays its intro once its activation is over.
    void OnlineEnd_OnAnimationEnded(void* sender, uint32_t id);
    void TrainingMode_OnAnimationEnded(void* sender, uint32_t id);
    void FitTrainingLabels();
    // Plays the round's fight-win animation on "Round Win" when that view is up.
    void StartFightWinAnimation();

    // Displays (UIHudDisplays.cpp).
    void UpdateTimer(const HudFacts& facts);
    void MeasureBars();
    void SetupEnergyBars();
    void UpdateEnergyBars(const HudFacts& facts);
    void UpdateSuperBars(const HudFacts& facts);
    void UpdateUndizzyBars(const HudFacts& facts);
    void UpdateAssistIndicators(const HudFacts& facts);
    void UpdateLocationMarkers(const HudFacts& facts);
    void UpdateCharacterPortraits(const HudFacts& facts);
    void SetupCombo();
    void UpdateCombo(const HudFacts& facts);
    void UpdateLifeLeadDisplay(const HudFacts& facts);
    void ShowWinCount(int side);
    void SetupWinPips();
    void ClearWinPips();
    void SetupGamertags();
    void UpdateSuperPortraits(const HudFacts& facts);
    void UpdateDeathPortrait(const HudFacts& facts);
    void DetachDeathPortrait();
    void SetupHungerMeters(const HudFacts& facts);
    void UpdateHungerMeters(const HudFacts& facts);
    void TypingWord(const UITypingText& typing);
    // The training objective list (UIHudObjectives.cpp).
    bool ObjectiveMessage(const UIMessage& message);
    void PlaceObjectives();
    void PlayObjective(const std::string& animation);
    void ObjectiveList_OnAnimationEnded(void* sender, uint32_t id);
    // The input notation's glyphs: made from the notation, laid out in a row centred on
    // "InputPlacingHelperOne", dropped with the next notation or the list's clearing.
    void SetInputGlyphs(const std::string& notation);
    void ClearInputGlyphs();
    void PlaceEnteringRow(int rowSlot, float progress);
    void PlaceInputGlyphs();

    HudQueries& mHudQueries;
    MenuQueries& mMenus;
    std::shared_ptr<UIHudPrivate> mPrivate;
    bool mHudReady = false;
    int32_t mAppliedDisplayType = 0;
    Dodov::View* mComboView = nullptr;
    Dodov::Scene* mPrePost = nullptr;
    std::array<Dodov::View*, 4> mPreMatchViews{};  // Match Intro, Showtime, 1v1, Action
    bool mHavePreMatchViews = false;
    int64_t mIntroAnim = -1;
    int64_t mOneVsOneAnim = -1;
    int64_t mActionAnim = -1;
    Dodov::View* mRoundWin = nullptr;
    bool mRoundWinActive = false;
    int64_t mRoundResultAnim = -1;
    int32_t mRounds = 1;
    std::array<int64_t, 2> mDataFrameHide{{-1, -1}};
    std::array<int64_t, 2> mDataFrameShow{{-1, -1}};
    std::array<bool, 2> mLeader{};

    HudTimer mTimer;
    BarGeometry mBars;
    bool mBarsMeasured = false;
    std::array<MemberShown, 6> mShown{};
    std::array<int, 2> mDividerIdle{};
    std::array<int, 2> mSuperLevel{{1, 1}};
    std::array<float, 2> mSuperDrawn{{-1.0f, -1.0f}};
    std::array<int64_t, 2> mSuperGlow{{-1, -1}};
    std::array<int, 2> mStunFrame{};
    std::array<int64_t, 2> mStunGlow{{-1, -1}};
    std::array<int, 2> mAssistLight{{-1, -1}};
    std::array<HudComboCounter, 2> mCombo;
    std::array<int64_t, 2> mComboHide{{-1, -1}};
    std::array<bool, 2> mComboExitPending{};
    std::array<std::array<int32_t, 3>, 2> mComboSerials{};
    HudComboSayings mSayings;
    std::array<std::vector<std::unique_ptr<Dodov::Sprite>>, 2> mWinPips;
    std::array<std::vector<std::unique_ptr<Dodov::Sprite>>, 2> mPipFrames;
    std::array<int32_t, 2> mShownWins{};
    float mWinPipSpacing = 0.0f;
    float mPipFrameSpacing = 0.0f;
    std::array<HudHungerMeter, 2> mHunger;
    std::array<bool, 2> mHasHungerCarrier{};
    std::array<int64_t, 2> mHungerTransition{{-1, -1}};
    // Per side: the character whose super portraits show ("" none), and the slide animations.
    std::array<std::string, 2> mSuperShown{};
    std::array<int64_t, 2> mSuperIn{{-1, -1}};
    std::array<int64_t, 2> mSuperOut{{-1, -1}};
    // The knock-out card's overlay (on "HUD") and card (on "HUD_Combo"), attached while it runs.
    HudDeathCard mDeathCard;
    // The running knock-out card is a down's, which brings no round result.
    bool mDeathCardForDown = false;
    std::unique_ptr<Dodov::Sprite> mDeathOverlay;
    std::unique_ptr<Dodov::Sprite> mDeathCardSprite;
    int64_t mTypingOn = -1;
    int64_t mTypingOff = -1;
    bool mTypingShown = false;
    HudObjectiveList mObjectives;
    // Play ids of the list's running animations by name.
    std::map<std::string, int64_t> mObjectiveAnims;
    std::array<bool, 3> mObjectivePanels{};  // details, input, explanation shown
    std::vector<std::unique_ptr<Dodov::Control>> mInputGlyphs;
    std::unique_ptr<Dodov::Label> mEnteringRow;
};
