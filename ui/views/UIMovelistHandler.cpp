/*
 * Shows one character's moves by copying what a MoveListBrowser holds into the labels and bar
 * sprites of a view, and turns one player's input into that browser's frames. Init builds the
 * browser before it asks for the scene, because OnSceneReady draws from it at once. Update redraws
 * only when the browser reports a change, and starts the view's deactivation once the browser
 * wants to exit. The end of that deactivation, seen in OnAnimationEnded, runs Deinit and schedules
 * the view's removal.
 */
#include "ui/views/UIMovelistHandler.h"

#include <algorithm>
#include <vector>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Modes/MoveListFile.h"
#include "include_Z/Scene/CharSelect.h"
#include "system/InputManager.h"
#include "system/ZOutput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/MoveListBrowser.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/CharSelectQueries.h"
#include "ui/views/manager/HudQueries.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr const char* kView = "Movelist";
constexpr unsigned kRowColour = 0x40203048u;
constexpr unsigned kSelectedRowColour = 0xC0806020u;

// A control that is missing or is not a Label is skipped, so a view without it still works. `raw`
// text is passed as it stands; otherwise the text is a key such as "ML_HELP".
void SetLabel(Dodov::View* view, const std::string& name, const std::string& text, bool raw) {
    if (auto* label = dynamic_cast<Dodov::Label*>(view->GetControl(name.c_str()))) {
        raw ? label->SetRawText(text.c_str(), false) : label->SetText(text.c_str());
    }
}

// The browser gets this as its reader. Problems found in a file are only logged, and the list
// stays in use with whatever was read.
void ReadList(const std::string& file, MoveListFile::List* list) {
    MoveListFile::Read(file, list);
    for (const std::string& problem : list->problems) {
        ZOutputFunc("%s\n", problem.c_str());
    }
}

}  // namespace

UIMovelistHandler::UIMovelistHandler(const UIScreenContext& context, const std::string& listFile,
                                     bool browseAll, ScreenShell& shell,
                                     const CharSelectQueries& select, MenuQueries& menus,
                                     HudQueries& hud)
    : UIHandler(context, nullptr),
      mShell(shell),
      mSelect(select),
      mMenus(menus),
      mHud(hud),
      mListFile(listFile),
      mBrowseAll(browseAll) {
    mName = kView;
}

UIMovelistHandler::~UIMovelistHandler() = default;

void UIMovelistHandler::Init() {
    if (mBrowseAll) {
        const CharSelect* select = mSelect.SelectionShown();
        mBrowser = std::make_unique<MoveListBrowser>(
            mListFile, MoveListFile::ReadCharacterList(mShell.BetaActive()), ReadList,
            [select](const std::string& entry) {
                // The browser keeps this filter with a plain copy of `select`, so the selection
                // has to outlive any call to it. With no selection shown, or no character behind
                // the entry's name, the entry is refused.
                int index = -1;
                const CharSelect::SelectData* c =
                    select != nullptr
                        ? select->GetCharacterFileFromDisplayName(entry.c_str(), index)
                        : nullptr;
                return c != nullptr && c->mSelectable;
            });
    } else {
        // A negative result means that no fight is paused. Only player 1 picks team 1; any other
        // value falls back to team 0.
        const int pausing = mMenus.PausingPlayer();
        int point = -1;
        std::vector<std::string> team = mHud.TeamCharacterNames(pausing == 1 ? 1 : 0, &point);
        // Opened for a list that is not the team's: show that one alone.
        const std::string wanted = MoveListFile::CharacterOf(mListFile);
        // The range tests come first so that `team[point]` is never read out of bounds. A point of
        // -1, or of 3 in a team of three, gives a one-entry team holding `wanted` at point 0.
        if (point < 0 || point >= static_cast<int>(team.size()) || team[point] != wanted) {
            team = {wanted};
            point = 0;
        }
        mBrowser = std::make_unique<MoveListBrowser>(std::move(team), point, ReadList);
    }
    // Clearing this arms Deinit again, which does nothing while the flag is set.
    mReleased = false;
    mOpening = true;
    // Over a paused fight the list is a view of the fight's scene, elsewhere of the menus'.
    mSceneFile = mMenus.PausingPlayer() >= 0 ? "InGame.gbs" : "Options.gbs";
    LoadScene(mSceneFile, kView);
}

void UIMovelistHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    if (mInitialised) {
        return;
    }
    // Both pointers are stored before ShowList, which writes through mView.
    mScene = &scene;
    mView = &view;
    UIHandler::Init();
    mScene->ActivateView(kView);
    mView->mDrawPass = 1;
    ShowList();
}

void UIMovelistHandler::ShowList() {
    const MoveListFile::List& list = mBrowser->List();
    SetLabel(mView, "TitleTxt", list.title, list.titleRaw);
    SetLabel(mView, "HelpTxt", mBrowser->Switches() ? "ML_HELP_SWITCH" : "ML_HELP", false);
    // Every visible row is written on each call, so text from a longer list can't stay behind.
    // With four moves and the top at 0, rows 4 and 5 lie past the end and are blanked.
    for (int row = 0; row < MoveListBrowser::kVisibleRows; ++row) {
        const int index = mBrowser->TopIndex() + row;
        const std::string r = "Row" + std::to_string(row);
        const bool shown = index < static_cast<int>(list.moves.size());
        // Stands in for the missing move of a row past the end, so the code below can read `m`
        // without a test. It has to live as long as the reference.
        const Move empty;
        const Move& m = shown ? list.moves[static_cast<size_t>(index)] : empty;
        SetLabel(mView, r + "Icon",
                 shown ? std::string("ML_TYPE_") + MoveListFile::TypeWord(m.mType) : "", !shown);
        SetLabel(mView, r + "Name", (m.mIndent > 0 ? "  " : "") + m.mName, true);
        // A name that is not raw is a text key, so its looked-up text replaces what was just
        // written.
        if (!m.mNameRaw && shown) {
            SetLabel(mView, r + "Name", Localizer::TextOf(m.mName), true);
        }
        SetLabel(mView, r + "Description", m.mDescription, m.mDescriptionRaw || !shown);
        if (auto* bar = dynamic_cast<Dodov::Sprite*>(mView->GetControl(r.c_str()))) {
            bar->SetColor(!shown                          ? 0u
                          : index == mBrowser->Selected() ? kSelectedRowColour
                                                          : kRowColour);
        }
    }
    // With eight moves and six rows, a top of 1 shows both arrows (1 > 0 and 1 + 6 < 8); at a top
    // of 2 the lower one goes, as 2 + 6 is not below 8.
    const bool more = static_cast<int>(list.moves.size()) > MoveListBrowser::kVisibleRows;
    SetLabel(mView, "UpArrow", more && mBrowser->TopIndex() > 0 ? "^" : "", true);
    SetLabel(mView, "DownArrow",
             more && mBrowser->TopIndex() + MoveListBrowser::kVisibleRows <
                         static_cast<int>(list.moves.size())
                 ? "v"
                 : "",
             true);
}

void UIMovelistHandler::OnAnimationFirstFrame(void*, uint32_t) {}

void UIMovelistHandler::OnAnimationEnded(void*, uint32_t id) {
    // Activation leads to the intro, and the intro's end clears mOpening, which Update hands to
    // the browser.
    if (id == ViewAnimations::kActivated) {
        mIntro = ViewAnimations::Play(mView, "P1MenuIntro");
    } else if (ViewAnimations::Is(mIntro, id)) {
        mIntro = -1;
        mOpening = false;
    } else if (id == ViewAnimations::kDeactivated) {
        Deinit();
        Context().UI().ScheduleRemoveView(1, false);
    }
}

void UIMovelistHandler::Update(ZInput* input) {
    // Once an exit is requested input is ignored, so the closing below starts just once.
    // mInitialised is tested before the browser is touched, since that is null until Init.
    if (!mInitialised || input == nullptr || mBrowser->ExitRequested()) {
        return;
    }
    const int owner = std::max(mMenus.PausingPlayer(), 0) == 1 ? 1 : 0;
    const ZInput& in = input[owner];
    const InputManager* raw = mShell.Input();
    MoveListBrowser::Frame frame;
    frame.select =
        in.GetButton(13) == ZInput::kPressed || (raw != nullptr && raw->GetRawKeyWasPressed(27));
    // The results are ORed together, so one newly pressed button among these is enough.
    for (int b : {0, 1, 2, 3, 4, 5, 12}) {
        frame.confirm = frame.confirm || in.GetButton(b) == ZInput::kPressed;
    }
    const int dir = in.GetDir();
    // Diagonals count for both of their directions.
    frame.right = dir == ZInput::kDirForward || dir == ZInput::kDirDownForward ||
                  dir == ZInput::kDirUpForward;
    frame.down =
        dir == ZInput::kDirDownForward || dir == ZInput::kDirDown || dir == ZInput::kDirDownBack;
    frame.left =
        dir == ZInput::kDirDownBack || dir == ZInput::kDirBack || dir == ZInput::kDirUpBack;
    frame.up = dir == ZInput::kDirUpBack || dir == ZInput::kDirUp || dir == ZInput::kDirUpForward;
    if (mBrowser->Update(frame, mOpening)) {
        ShowList();
    }
    // The flag was false on entry, so it turned true in this very frame. The intro may still be
    // running and is stopped before the view closes.
    if (mBrowser->ExitRequested()) {
        ViewAnimations::Stop(mView, &mIntro);
        mScene->DeactivateView(kView);
    }
}

void UIMovelistHandler::Deinit() {
    // The flag starts out true and is set before the teardown, so a call before Init, a second
    // call or a nested one returns here.
    if (mReleased) {
        return;
    }
    mReleased = true;
    UIHandler::Deinit();
    if (mScene != nullptr && mView != nullptr) {
        mScene->UnLoadViewResources(kView);
        mScene->DeactivateView(kView);
    }
    mView = nullptr;
    // The scene is released by file name even if it never became ready; the view's own resources
    // go first, while the pointers still hold.
    Context().UI().ReleaseScene(mSceneFile);
    mScene = nullptr;
}
