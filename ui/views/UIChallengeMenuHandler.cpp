/*
 * Connects ChallengeMenu, which decides what is shown and what a press does, to the view's labels,
 * animations and sounds. Init builds the list, applies the stored flags and the last result, then
 * loads the scene. Animation ids drive the rest: the end of the opening animation enables input, a
 * page turn plays out, refills the panel and plays in, and the end of the closing animation
 * carries out the choice. Update only records that choice, so a challenge starts or the screen
 * goes away only after the panel has left.
 */
#include "ui/views/UIChallengeMenuHandler.h"

#include <vector>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Controls/Controller.h"
#include "include_Z/Modes/ChallengeFile.h"
#include "include_Z/Scene/CharSelect.h"
#include "include_Z/Scene/WorldList.h"
#include "system/ZOutput.h"
#include "system/ZRNG.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/ChallengeMenu.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/CharSelectQueries.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/PlatformQueries.h"
#include "ui/views/manager/TocQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr const char* kSceneFile = "Main.gbs";
constexpr const char* kView = "Challenges";
constexpr int kAllClearedAchievement = 20;
// The status badge's colour: cleared, failed last time, not cleared.
constexpr unsigned kStatusColours[] = {0xFF30A050u, 0xFFB03030u, 0xFF606060u};

// A name's position equals the character index. The null test sits in the loop condition, so a
// missing selection gives an empty list.
std::vector<std::string> CharacterNames(const CharSelect* select) {
    std::vector<std::string> names;
    for (int i = 0; select != nullptr && i < select->GetNumCharacters(); ++i) {
        names.push_back(select->GetCharacterFileFromCharacterIndex(i)->mDisplayName);
    }
    return names;
}

// A control that is missing or isn't a label is skipped, so a layout without it still works.
void SetText(Dodov::View* view, const std::string& name, const std::string& text) {
    if (auto* label = dynamic_cast<Dodov::Label*>(view->GetControl(name.c_str()))) {
        label->SetRawText(text.c_str(), false);
    }
}

}  // namespace

UIChallengeMenuHandler::UIChallengeMenuHandler(const UIScreenContext& context, Dodov::View* view,
                                               ScreenShell& shell, const CharSelectQueries& select,
                                               TocQueries& tocs, PlatformQueries& platform,
                                               MenuQueries& menus)
    : UIHandler(context, view),
      mShell(shell),
      mSelect(select),
      mTocs(tocs),
      mPlatform(platform),
      mMenus(menus) {
    mName = "Challenges";
}

UIChallengeMenuHandler::~UIChallengeMenuHandler() = default;

void UIChallengeMenuHandler::Init() {
    // The names are gathered first because the reader takes them along with the file; without a
    // selection or stage list the matching names stay empty.
    ChallengeFile::Names names;
    names.characters = CharacterNames(mSelect.SelectionShown());
    if (const WorldList* worlds = mSelect.StagesShown()) {
        for (int i = 0; i < worlds->GetWorldListSize(); ++i) {
            names.stages.push_back(worlds->GetWorldName(i));
        }
    }
    ChallengeFile::Result read = ChallengeFile::Read("challenges.ini", names);
    for (const std::string& problem : read.problems) {
        ZOutputFunc("%s\n", problem.c_str());
    }
    mMenu = std::make_unique<ChallengeMenu>(std::move(read.challenges));
    // The stored flags alone can unlock the achievement here, at opening; the other chance comes
    // when the player leaves the menu.
    if (mMenu->LoadBeaten(mTocs.ChallengeBeatenFlags())) {
        mPlatform.UnlockAchievement(kAllClearedAchievement);
    }
    // The menu opens on the challenge fought last, shown as failed after a lost attempt.
    int lastIndex = -1;
    int lastResult = 2;
    // Applied after the stored flags, so the result of the latest fight is laid over them. The two
    // starting values are used only if a result was waiting.
    if (mTocs.TakeLastChallengeResult(&lastIndex, &lastResult)) {
        mMenu->TakeLastResult(lastIndex, lastResult);
    }
    mStarting = false;
    // Arms Deinit. The flag starts out true, so a Deinit before the first Init releases nothing.
    mReleased = false;
    LoadScene(kSceneFile, kView);
    mMenus.PlayMenuSound("MenuOpen");
}

void UIChallengeMenuHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    if (mInitialised) {
        return;
    }
    mScene = &scene;
    mView = &view;
    UIHandler::Init();
    mScene->ActivateView(kView);
    mView->mDrawPass = 1;
}

// Refills the whole panel for the current challenge and picks a new remark. The remark's text
// isn't written here: OnAnimationFirstFrame sets it when the fade started below shows its first
// frame, so the words change together with the fade.
void UIChallengeMenuHandler::ShowChallenge() {
    const ChallengeMenu::Panel panel = mMenu->PanelTexts(CharacterNames(mSelect.SelectionShown()),
                                                         Localizer::TextOf, Localizer::FormatOf);
    for (const auto& label : panel.labels) {
        SetText(mView, label.first, label.second);
    }
    if (!panel.summary.empty()) {
        ZOutputFunc("%s\n", panel.summary.c_str());
    }
    const ChallengeData* current = mMenu->Current();
    auto* badge = dynamic_cast<Dodov::Sprite*>(mView->GetControl("Status_Info"));
    // The range test guards the three-entry colour table; with another state the badge keeps the
    // colour it had.
    if (current != nullptr && badge != nullptr && current->menuState >= 0 &&
        current->menuState <= 2) {
        badge->SetColor(kStatusColours[current->menuState]);
    }
    // A different remark from the last one, from a sequence that differs per opening.
    ZRNG rng(++mDraws * 2654435761u);
    mRemark = ChallengeMenu::NextRemarkNumber(mRemark, [&rng] { return rng.IRange(1, 8); });
    mRemarkKey = mMenu->RemarkKey(mRemark);
    // The fade of the previous remark is stopped first, so two of them never run over the same
    // label.
    ViewAnimations::Stop(mView, &mRemarkAnim);
    mRemarkAnim = ViewAnimations::Play(mView, "Zorrel_Fade_In_TXT");
}

void UIChallengeMenuHandler::OnAnimationFirstFrame(void*, uint32_t id) {
    if (ViewAnimations::Is(mIn, id)) {
        // The panel is filled on the first frame of the opening animation, as it starts to come
        // into sight.
        ShowChallenge();
    } else if (ViewAnimations::Is(mRemarkAnim, id)) {
        SetText(mView, "Zorrel_Comments", Localizer::TextOf(mRemarkKey));
    }
}

void UIChallengeMenuHandler::OnAnimationEnded(void*, uint32_t id) {
    if (id == ViewAnimations::kActivated) {
        mIn = ViewAnimations::Play(mView, "Challenges_In");
    } else if (ViewAnimations::Is(mIn, id)) {
        mIn = -1;
        ViewAnimations::Play(mView, "Arrow_Left_Right_Animate");
        // Input stays off until the opening animation has ended, so no page can turn during it.
        mInputEnabled = true;
    } else if (ViewAnimations::Is(mDataOut, id)) {
        mDataOut = -1;
        // The texts change between the two animations, after the old panel has gone out and before
        // the new one comes in.
        ShowChallenge();
        mDataIn = ViewAnimations::Play(mView, "Challenge_Data_In");
    } else if (ViewAnimations::Is(mDataIn, id)) {
        mDataIn = -1;
    } else if (ViewAnimations::Is(mOut, id)) {
        mOut = -1;
        // If there is no current challenge, a requested start falls through to the leaving branch.
        if (mStarting && mMenu->Current() != nullptr) {
            mTocs.StartChallenge(*mMenu->Current());
            Context().UI().SendMsgToView("MainMenu", MakeUIMessage<UIMSG_MAIN_MENU_DEINIT>(),
                                         false);
            // Character select takes over; this screen stays below it, released, until the
            // game unwinds to the main menu.
            Deinit();
        } else {
            // Only leaving writes the flags, and an empty string writes nothing and unlocks
            // nothing.
            const std::string flags = mMenu->BeatenFlags(mTocs.ChallengeBeatenFlags());
            if (!flags.empty()) {
                if (mMenu->AllCleared()) {
                    mPlatform.UnlockAchievement(kAllClearedAchievement);
                }
                mTocs.SaveChallengeBeatenFlags(flags);
            }
            Context().UI().ScheduleRemoveView(1, true);
        }
    }
}

void UIChallengeMenuHandler::Update(ZInput* input) {
    if (!mInputEnabled || input == nullptr || mMenu == nullptr) {
        return;
    }
    const InputManager* raw = mShell.Input();
    ChallengeMenu::PlayerInput players[2];
    for (int p = 0; p < 2; ++p) {
        players[p].direction = input[p].GetDir();
        // Accept comes from the mapped button or from the raw pad and keyboard. Cancel has raw
        // sources only, so without raw input it can't be given. The test for key 27 doesn't depend
        // on p and sets cancel for both players.
        players[p].accept = input[p].GetButton(12) == ZInput::kPressed ||
                            (raw != nullptr && (Controller::AnyAcceptButtonPressed(raw, p) ||
                                                Controller::AnyAcceptKeyPressed(raw, p)));
        players[p].cancel = raw != nullptr && (Controller::AnyCancelButtonPressed(raw, p) ||
                                               Controller::AnyCancelKeyPressed(raw, p) ||
                                               raw->GetRawKeyWasPressed(27));
    }
    // Leave and Start return at once, dropping later actions of the same step; with input off, the
    // closing animation can't be started twice.
    for (ChallengeMenu::Action action : mMenu->Step(players)) {
        if (action == ChallengeMenu::Action::Leave || action == ChallengeMenu::Action::Start) {
            mInputEnabled = false;
            mStarting = action == ChallengeMenu::Action::Start;
            mMenus.PlayMenuSound(mStarting ? "MenuAccept" : "MenuClose");
            mOut = ViewAnimations::Play(mView, "Challenges_Out");
            return;
        }
        mMenus.PlayMenuSound("MenuSelectH");
        // A page turned while the panel is still changing shows the new one at once.
        if (mDataOut >= 0 || mDataIn >= 0) {
            // Two quick page turns: the first starts the out animation, the second finds mDataOut
            // set, stops it and fills in the challenge reached by then, so the panel never waits
            // for a skipped one.
            ViewAnimations::Stop(mView, &mDataOut);
            ViewAnimations::Stop(mView, &mDataIn);
            ShowChallenge();
            mDataIn = ViewAnimations::Play(mView, "Challenge_Data_In");
        } else {
            mDataOut = ViewAnimations::Play(mView, "Challenge_Data_Out");
        }
    }
}

void UIChallengeMenuHandler::Deinit() {
    if (mReleased) {
        return;
    }
    mReleased = true;
    UIHandler::Deinit();
    // Keeps later updates away from mView, which is null from here on. mMenu is left alone, so
    // Menu() still answers.
    mInputEnabled = false;
    if (mView != nullptr && mScene != nullptr) {
        mScene->UnLoadViewResources(kView);
        mScene->DeactivateView(kView);
    }
    mView = nullptr;
    Context().UI().ReleaseScene(kSceneFile);
    mScene = nullptr;
}
