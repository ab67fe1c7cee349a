/*
 * Rolls credits pages by replaying one scroll animation. When a cycle begins, CreditsRoll moves
 * its slots on and clones are made for the pages that came in; each Update destroys the pages that
 * went out and moves the others to their slots. The animation events turn pages and detect the
 * end, while Update reads the input to pause, speed up or leave. Leaving goes through Cleanup,
 * which completes a story or arcade node, chooses what follows and schedules the removal; Deinit
 * then sets the scene state from that choice.
 */
#include "ui/views/UICreditsHandler2013.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Modes/StoryProgress.h"
#include "include_Z/Sound/SoundEffect.h"
#include "system/InputManager.h"
#include "system/SaveData.h"
#include "system/ZOutput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Matrix4.h"
#include "ui/runtime/RemapData.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/CreditsFile.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/UICreditsPrivate.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/TocQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr const char* kSceneFile = "Credits.gbs";
constexpr const char* kCreditsView = "Credits";
constexpr const char* kFadeView = "FadeView";
constexpr const char* kScrollAnim = "CreditsScroll";
constexpr const char* kFadeInAnim = "FadeIn";
constexpr int kEscapeKey = 27;

bool Down(const ZInput& input, int button) {
    const int state = input.GetButton(button);
    // Held counts as well as pressed, so keeping an attack button down goes on speeding up the
    // roll frame after frame.
    return state == ZInput::kPressed || state == ZInput::kHeld;
}

Dodov::Control* Clone(Dodov::View* view, const std::shared_ptr<Dodov::RemapData>& layout,
                      const std::string& name) {
    if (view == nullptr || !layout) {
        return nullptr;
    }
    // A layout maps the names in a cloned animation to the ids of that clone's own controls, so
    // two pages made from the same animation are told apart. An id of 0 or less means the name is
    // not in it.
    const int id = layout->GetID(name.c_str());
    return id > 0 ? view->GetControl(static_cast<unsigned>(id)) : nullptr;
}

void SetRaw(Dodov::View* view, const std::shared_ptr<Dodov::RemapData>& layout, const char* label,
            const std::string& text) {
    // Does nothing when the clone has no such control or it is not a label.
    if (auto* control = dynamic_cast<Dodov::Label*>(Clone(view, layout, label))) {
        control->SetRawText(text.c_str(), false);
    }
}

}  // namespace

UICreditsHandler2013::UICreditsHandler2013(const UIScreenContext& context, const std::string&,
                                           ScreenShell& shell, MenuQueries& menus, TocQueries& tocs,
                                           const std::string& fileName)
    : UIHandler(context, nullptr),
      mShell(shell),
      mMenus(menus),
      mTocs(tocs),
      mPrivate(std::make_shared<UICreditsPrivate>(fileName)) {}

UICreditsHandler2013::~UICreditsHandler2013() = default;

void UICreditsHandler2013::Init() {
    // The default: unless Cleanup finds a run that goes on, Deinit returns to the menu.
    mReturnToMenu = true;
    mStoryEnded = false;
    LoadScene(kSceneFile, kCreditsView);
    // The pair is loaded once; the music restarts either way.
    SoundEffect::LoadMusic("temp/music/vant_end_OneMomentMore", "temp/music/qz_s3_extracredit");
    SoundEffect::StopMusic();
    SoundEffect::SetMusicVolume(1.0f);
    SoundEffect::StartMusic(0.9f);
}

void UICreditsHandler2013::OnSceneReady(Dodov::Scene& scene, Dodov::View& credits) {
    UICreditsPrivate& p = *mPrivate;
    // A bound view means the scene was already set up; going on would add the fade handlers twice.
    if (mView != nullptr) {
        return;
    }
    mView = &credits;
    p.mFadeView = UIHandler::GetViewByName(kFadeView, &scene);
    if (p.mFadeView != nullptr) {
        p.mFadeView->mDrawPass = 1;
        // Both handlers are added before the fade view is activated and before its fade is played,
        // since the first page is brought in by the fade's first frame.
        p.mFadeView->mOnAnimationEnded.AddHandler(this,
                                                  &UICreditsHandler2013::OnFadeAnimationEnded);
        p.mFadeView->mOnAnimationFirstFrame.AddHandler(
            this, &UICreditsHandler2013::OnFadeAnimationFirstFrame);
    }
    UIHandler::Init();
    scene.ActivateView(kCreditsView);
    if (p.mFadeView != nullptr) {
        scene.ActivateView(kFadeView);
    }
}

void UICreditsHandler2013::PlayScroll(uint32_t startFrame) {
    // The id is kept because the event handlers use it to tell the scroll from other animations. A
    // start frame above 0 takes up a cycle part-way.
    mPrivate->mScrollAnimId = ViewAnimations::Play(mView, kScrollAnim, startFrame);
}

void UICreditsHandler2013::OnAnimationFirstFrame(void*, uint32_t id) {
    UICreditsPrivate& p = *mPrivate;
    if (id == ViewAnimations::kActivated) {
        // The pages are read here, before the end of the same activation starts the scroll that
        // needs them.
        CreditsFile::Load(p.mFileName, &p.mPages);
        p.mSlotsMade = true;
    } else if (ViewAnimations::Is(p.mScrollAnimId, id)) {
        // Not every start of the scroll is a new cycle. The very first one runs beside the fade,
        // which turns the page itself, and a speed-up or resume only re-enters the current cycle.
        // Turning the page here too would skip one, so the flag is used up instead and the next
        // start counts again.
        if (p.mScrollStarted || p.mFastForwarded || p.mPaused) {
            p.mScrollStarted = p.mFastForwarded = p.mPaused = false;
        } else {
            ScrollCredits();
        }
    }
}

void UICreditsHandler2013::OnAnimationEnded(void*, uint32_t id) {
    UICreditsPrivate& p = *mPrivate;
    if (id == ViewAnimations::kActivated) {
        // Input is accepted only from here on, with the pages loaded.
        p.mIgnoreInput = false;
        if (!p.mScrollStarted) {
            p.mFadeAnimId = ViewAnimations::Play(p.mFadeView, kFadeInAnim);
            PlayScroll(0);
            p.mScrollStarted = true;
        }
    } else if (p.mScrollAnimId > 0 && ViewAnimations::Is(p.mScrollAnimId, id)) {
        ++p.mCycles;
        // The roll repeats until the next page to bring in is one past the last. With 5 pages, a
        // NextPage of 3 replays the scroll, and a NextPage of 5 sets mFinished, on which the next
        // Update leaves.
        if (p.roll.NextPage() != static_cast<int>(p.mPages.size()) || p.mFinished) {
            PlayScroll(0);
        } else {
            p.mFinished = true;
        }
    }
}

void UICreditsHandler2013::OnFadeAnimationFirstFrame(void*, uint32_t id) {
    if (ViewAnimations::Is(mPrivate->mFadeAnimId, id)) {
        // The first page turn of the roll; later ones come from the scroll's own first frame.
        ScrollCredits();
    }
}

void UICreditsHandler2013::OnFadeAnimationEnded(void*, uint32_t id) {
    if (ViewAnimations::Is(mPrivate->mFadeAnimId, id)) {
        // Forgotten once it has ended, so Deinit does not stop an animation that is no longer
        // running.
        mPrivate->mFadeAnimId = -1;
    }
}

void UICreditsHandler2013::Update(ZInput* input) {
    UICreditsPrivate& p = *mPrivate;
    if (!mInitialised) {
        return;
    }
    // When the UI's unspooling is not idle, the credits clean up at once without waiting for a
    // button. mCleanupDone keeps this to a single time, as a second pass would complete another
    // node.
    if (!Context().UI().IsUnspoolIdle() && !p.mCleanupDone) {
        Cleanup();
        p.mCleanupDone = true;
        return;
    }
    // Both calls stand ahead of the mIgnoreInput return, so pages keep following their slots while
    // input is off.
    CleanupPages();
    UpdateRenderPages();
    enum class Action { kNone, kLeave, kTogglePause, kSpeedUp } action = Action::kNone;
    if (!p.mSlotsMade || p.mFinished) {
        action = Action::kLeave;
    }
    // Also drops a kLeave chosen just above, so nothing leaves before the activation has ended or
    // after leaving has begun.
    if (p.mIgnoreInput) {
        return;
    }
    for (int player = 0; player < 2 && input != nullptr; ++player) {
        if (input[player].GetButton(ZInput::kSelect) == ZInput::kPressed) {
            // Select resumes a paused roll and leaves a running one. If both players press in the
            // same frame, the second player's choice stands.
            action = p.mPaused ? Action::kTogglePause : Action::kLeave;
        } else if (input[player].GetButton(ZInput::kStart) == ZInput::kPressed) {
            action = Action::kTogglePause;
        }
    }
    // Escape leaves, paused or not, as the key line says.
    const InputManager* raw = mShell.Input();
    if (raw != nullptr && raw->GetRawKeyWasPressed(kEscapeKey)) {
        action = Action::kLeave;
    }
    // Attack buttons are looked at only when nothing stronger was chosen. On a paused roll they
    // resume it, otherwise they speed it up.
    if (action == Action::kNone && mView != nullptr) {
        for (int player = 0; player < 2 && input != nullptr; ++player) {
            for (int button = ZInput::kJab; button <= ZInput::kRH; ++button) {
                if (!Down(input[player], button)) {
                    continue;
                }
                if (p.mPaused) {
                    action = Action::kTogglePause;
                    continue;
                }
                // Negative ids become 0 before the cast, which would otherwise turn -1 into a huge
                // id.
                const uint32_t scroll =
                    static_cast<uint32_t>(std::max<int64_t>(p.mScrollAnimId, 0));
                const float t = std::floor(mView->GetAnimationFrameTime(scroll));
                const float e = std::floor(mView->GetAnimationEndFrameTime(scroll));
                // Speeding up is refused at the edges of a cycle. With an end frame of 100, frames
                // 1 to 98 allow it, while 0, 99 and 100 do not. The flag is set before the replay
                // so that its first frame does not turn the page.
                p.mFastForwarded = t >= 1.0f && t < e - 1.0f;
                action = p.mFastForwarded ? Action::kSpeedUp : Action::kNone;
            }
        }
    }
    switch (action) {
        case Action::kSpeedUp: {
            const uint32_t scroll = static_cast<uint32_t>(p.mScrollAnimId);
            const float t = std::floor(mView->GetAnimationFrameTime(scroll));
            const float e = std::floor(mView->GetAnimationEndFrameTime(scroll));
            // Cleared before the stop, so an end event raised by it is not counted as a finished
            // cycle and does not restart the scroll from 0.
            p.mScrollAnimId = 0;
            mView->StopAnimation(scroll);
            // Jumps ten frames ahead but not past the end: with an end of 100, frame 40 goes on at
            // 50 and frame 95 at 100.
            PlayScroll(static_cast<uint32_t>(std::min(t + 10.0f, e)));
            break;
        }
        case Action::kLeave:
            // Set first so that the following frames return early and Cleanup is not run again
            // while the removal is pending.
            p.mIgnoreInput = true;
            Cleanup();
            break;
        case Action::kTogglePause:
            TogglePause();
            break;
        case Action::kNone:
            break;
    }
}

void UICreditsHandler2013::TogglePause() {
    UICreditsPrivate& p = *mPrivate;
    if (mView == nullptr) {
        return;
    }
    if (!p.mPaused) {
        const uint32_t scroll = static_cast<uint32_t>(std::max<int64_t>(p.mScrollAnimId, 0));
        // Whole frames are kept, so 37.8 resumes at 37, and a negative time counts as 0.
        p.mPausedFrame =
            static_cast<int>(std::floor(std::max(0.0f, mView->GetAnimationFrameTime(scroll))));
        // As with speeding up, the id goes first so that the stop does not look like the end of a
        // cycle.
        p.mScrollAnimId = 0;
        mView->StopAnimation(scroll);
        p.mPaused = true;
        const UIMessagePair notice{"Notice1", "CreditsPaused_360"};
        Context().UI().SendMsgToView("Global", MakeUIMessage<UIMSG_BANNER>(notice), true);
        return;
    }
    // mPaused stays set here on purpose: the first frame of the resumed scroll reads it to leave
    // the page alone, and clears it then.
    PlayScroll(static_cast<uint32_t>(p.mPausedFrame));
    const UIMessagePair hide{"Notice1", ""};
    Context().UI().SendMsgToView("Global", MakeUIMessage<UIMSG_BANNER>(hide), true);
}

void UICreditsHandler2013::Cleanup() {
    UICreditsPrivate& p = *mPrivate;
    for (int slot = 0; slot < 3; ++slot) {
        const int page = p.roll.SlotPage(slot);
        if (page != CreditsRoll::kEmpty) {
            // Done here and not in Deinit's last steps because destroying clones needs mView, and
            // the slot is cleared afterwards so that UpdateRenderPages no longer touches the page.
            DestroyRenderPage(&p.mPages[page]);
            p.roll.ClearSlot(slot);
        }
    }
    mReturnToMenu = true;
    const std::shared_ptr<StoryModeHelper> helper = mTocs.StoryHelper();
    // A fight type alone does not make a run: there must also be a story helper standing on a
    // node. The helper is tested for null before its node is read.
    const bool run = mMenus.FightType() == MenuQueries::FIGHT_TYPE_STORY ||
                     mMenus.FightType() == MenuQueries::FIGHT_TYPE_ARCADE;
    if (!run || helper == nullptr ||
        helper->getCurrentNode().position == StoryModeHelper::kNoPosition) {
        // The main menu's credits: the menu below is shown again.
        Context().UI().ScheduleRemoveView(1, true);
        return;
    }
    // The credits of a run's node complete it, the last node of its timeline too (the story is
    // then told), and the story's progress is saved.
    const bool goesOn = StoryProgress::CompleteCurrentNode(*helper, "UICreditsHandler2013");
    // A run that goes on clears both flags. An ended story sets both, and Deinit looks at
    // mStoryEnded first; an ended arcade run sets only mReturnToMenu.
    mReturnToMenu = !goesOn;
    mStoryEnded = !goesOn && mMenus.FightType() == MenuQueries::FIGHT_TYPE_STORY;
    // A story that goes on is carried on by its table of contents below, which starts the next
    // node hidden; a story that ended leaves it for the main menu.
    Context().UI().ScheduleRemoveView(1, true);
}

void UICreditsHandler2013::Deinit() {
    UICreditsPrivate& p = *mPrivate;
    if (!mInitialised) {
        return;
    }
    if (p.mFadeView != nullptr) {
        p.mFadeView->mOnAnimationEnded.RemoveHandler(this,
                                                     &UICreditsHandler2013::OnFadeAnimationEnded);
        p.mFadeView->mOnAnimationFirstFrame.RemoveHandler(
            this, &UICreditsHandler2013::OnFadeAnimationFirstFrame);
    }
    // Four ways on: an ended story, a return to the menu, the next arcade character select, and a
    // story that goes on, which matches no branch and so leaves the scene state and fight type
    // untouched.
    if (mStoryEnded) {
        // The story's screens lie over the main menu: they unwind to it.
        mMenus.SetFightType(MenuQueries::FIGHT_TYPE_NONE);
        mMenus.SetSceneState(MenuQueries::SCENE_EXIT_TO_MM, true);
    } else if (mReturnToMenu) {
        mMenus.SetFightType(MenuQueries::FIGHT_TYPE_NONE);
        mMenus.SetSceneState(MenuQueries::SCENE_GENERIC_WHERE_TO, true);
    } else if (mMenus.FightType() == MenuQueries::FIGHT_TYPE_ARCADE) {
        mMenus.SetSkipCharacterSelectAssets(true);
        mMenus.SetSceneState(MenuQueries::SCENE_CHAR_SELECT, true);
    }
    // An id of 0 or -1 means no scroll is running, as after a pause, and there is nothing to stop.
    if (mView != nullptr && p.mScrollAnimId > 0) {
        const uint32_t scroll = static_cast<uint32_t>(p.mScrollAnimId);
        p.mScrollAnimId = 0;
        mView->StopAnimation(scroll);
    }
    if (p.mFadeView != nullptr && p.mFadeAnimId > 0) {
        const uint32_t fade = static_cast<uint32_t>(p.mFadeAnimId);
        p.mFadeAnimId = -1;
        p.mFadeView->StopAnimation(fade);
    }
    p.mFinished = true;
    // Fetched while the view is still bound, since both views are deactivated only after the base
    // class has finished.
    Dodov::Scene* scene = mView != nullptr ? mView->GetScene() : nullptr;
    UIHandler::Deinit();
    if (scene != nullptr) {
        scene->DeactivateView(kCreditsView);
        scene->DeactivateView(kFadeView);
    }
    // Matches the LoadScene in Init and comes after the last use of the scene. The view pointers
    // are then cleared, which also lets OnSceneReady bind again.
    Context().UI().ReleaseScene(kSceneFile);
    mView = nullptr;
    p.mFadeView = nullptr;
}

void UICreditsHandler2013::ScrollCredits() {
    // The roll returns the slots whose page has just changed; only those need new clones.
    for (int slot : mPrivate->roll.Scroll()) {
        CreateRenderPage(slot);
    }
}

void UICreditsHandler2013::CreateRenderPage(int slot) {
    UICreditsPrivate& p = *mPrivate;
    const int index = p.roll.SlotPage(slot);
    // The page index is checked before it is used, as kEmpty is not a position in mPages.
    if (index == CreditsRoll::kEmpty || mView == nullptr) {
        return;
    }
    CreditsPage& page = p.mPages[index];
    // Dropped so that cloning starts without the layout of an earlier showing.
    page.mLayout.reset();
    mView->CloneFromAnimation(page.mSetupAnimation.c_str(), page.mLayout);
    if (page.IsImagePage()) {
        if (auto* image = dynamic_cast<Dodov::Sprite*>(Clone(mView, page.mLayout, "Image"))) {
            image->SetTexture(page.mImage.c_str(), 0, 0);
        }
    }
    // One number per entry, in the same order; 0 means the entry has no place on the page and gets
    // no clones.
    const std::vector<int> slots = CreditsRoll::SlotNumbers(page);
    for (size_t i = 0; i < page.mEntries.size(); ++i) {
        CreditData& entry = page.mEntries[i];
        entry.mLayout.reset();
        if (slots[i] == 0) {
            continue;
        }
        mView->CloneFromAnimation(entry.mSetupAnimation.c_str(), entry.mLayout);
        // An entry with number 3 gets "Slot3", the marker in the page's clone that
        // UpdateRenderPages looks up to place it.
        entry.mSlotName = "Slot" + std::to_string(slots[i]);
        if (entry.mKind == CreditData::kHeader) {
            SetRaw(mView, entry.mLayout, "HeaderTxt", entry.mText);
        } else if (entry.mKind == CreditData::kCentered) {
            SetRaw(mView, entry.mLayout, "CenteredTxt", entry.mText);
        } else if (entry.mKind == CreditData::kCredit) {
            SetRaw(mView, entry.mLayout, "TitleTxt", entry.mTitle);
            SetRaw(mView, entry.mLayout, "NameTxt", entry.mText);
        }
    }
}

void UICreditsHandler2013::DestroyRenderPage(CreditsPage* page) {
    if (mView == nullptr) {
        return;
    }
    for (CreditData& entry : page->mEntries) {
        // An entry that was given no slot has no layout, so there is nothing to destroy for it.
        if (entry.mKind != CreditData::kBlank && entry.mLayout) {
            mView->DestroyClonesFromAnimation(entry.mSetupAnimation.c_str(), entry.mLayout);
        }
    }
    if (page->mLayout) {
        mView->DestroyClonesFromAnimation(page->mSetupAnimation.c_str(), page->mLayout);
    }
}

void UICreditsHandler2013::CleanupPages() {
    UICreditsPrivate& p = *mPrivate;
    // Pages leave the roll during an animation event but are destroyed here, on the next Update.
    // Taking the list hands over the indices that have been retired since the last call.
    for (int index : p.roll.TakeRetired()) {
        if (p.mPages[index].mKind != CreditsPage::kNone) {
            DestroyRenderPage(&p.mPages[index]);
        }
    }
}

void UICreditsHandler2013::UpdateRenderPages() {
    UICreditsPrivate& p = *mPrivate;
    for (int slot = 0; slot < 3 && mView != nullptr; ++slot) {
        const int index = p.roll.SlotPage(slot);
        // A page without a layout has not been cloned, so there is nothing to move.
        if (index == CreditsRoll::kEmpty || !p.mPages[index].mLayout) {
            continue;
        }
        const CreditsPage& page = p.mPages[index];
        Dodov::Control* slotGroup = mView->GetControl(p.mSlotGroupNames[slot].c_str());
        Dodov::Control* pageGroup = Clone(mView, page.mLayout, page.mGroupName);
        if (slotGroup == nullptr || pageGroup == nullptr) {
            continue;
        }
        // The page is moved before its entries, because they take the absolute positions of
        // markers inside the page's clone. In the other order they would trail the scroll by a
        // frame.
        pageGroup->SetPosition(slotGroup->GetAbsolutePosition());
        for (const CreditData& entry : page.mEntries) {
            if (entry.mKind == CreditData::kBlank || !entry.mLayout) {
                continue;
            }
            Dodov::Control* marker = Clone(mView, page.mLayout, entry.mSlotName);
            Dodov::Control* group = Clone(mView, entry.mLayout, entry.mGroupName);
            // Without its marker or its own group an entry stays where it is; the others are still
            // placed.
            if (marker != nullptr && group != nullptr) {
                group->SetPosition(marker->GetAbsolutePosition());
            }
        }
    }
}
