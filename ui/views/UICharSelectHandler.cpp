/*
 * Runs character select by feeding input to a CharSelectSession and copying its state into a
 * CharSelectScreenView. Start builds both, plus the fighter drawer, once the scene and the
 * selection data exist. Update keeps a fixed order: back key, session frame, online exchange,
 * cues, dialog answer, screen sync and, on an outcome, Leave. The two dialogs are separate views
 * that answer through an option string, which is read after the view has gone.
 */
#include "ui/views/UICharSelectHandler.h"

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Scene/CharSelect.h"
#include "include_Z/Scene/WorldList.h"
#include "render/Renderer.h"
#include "system/Network/LobbyRoomPorts.h"
#include "system/OptionsContainer.h"
#include "ui/views/CharSelectForWatchers.h"
#include "ui/views/CharSelectScreenSetup.h"
#include "ui/views/CharSelectScreenView.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/CharSelectQueries.h"
#include "ui/views/manager/DodovSoundSystem.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OnlineQueries.h"
#include "ui/views/manager/OptionsQueries.h"
#include "ui/views/manager/TocQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"
#include "ui/views/ui_draw_characters.h"

// sceneHeld pairs one AddScene with one ReleaseScene, a non-null session marks the screen as
// started, and leaving shuts Update off while the removal is pending. The two open flags say that
// a dialog's answer has still to be read.
struct UICharSelectPrivate {
    Dodov::Scene* uiScene = nullptr;
    bool sceneHeld = false;
    bool leaving = false;
    bool dialogOpen = false;
    bool betaPromptOpen = false;
    std::unique_ptr<CharSelectSession> session;
    std::unique_ptr<CharSelectScreenView> view;
    std::shared_ptr<ui_draw_characters> drawer;
};

namespace {

constexpr const char* kConfirmDialog = "CharSelectConfirm";
constexpr const char* kConfirmOption = "OPT_STR_CONFIRM_CHARSELECT";
constexpr const char* kBetaPrompt = "BetaSwitch";
constexpr const char* kBetaOption = "OPT_STR_BETASWITCH_NO_SAVE";

}  // namespace

UICharSelectHandler::UICharSelectHandler(const UIScreenContext& context, Dodov::View* view,
                                         ScreenShell& shell, CharSelectQueries& select,
                                         MenuQueries& menus, OptionsQueries& options,
                                         OnlineQueries& online, TocQueries& tocs)
    : UIHandler(context, view),
      mShell(shell),
      mSelect(select),
      mMenus(menus),
      mOptions(options),
      mOnline(online),
      mTocs(tocs),
      mPrivate(std::make_shared<UICharSelectPrivate>()) {
    mName = "CharSelectBackground";
}

UICharSelectHandler::~UICharSelectHandler() = default;

void UICharSelectHandler::Init() {
    UIHandler::Init();
    if (!mPrivate->sceneHeld) {
        mPrivate->sceneHeld = true;
        Context().UI().AddScene(kSceneFile, &mPrivate->uiScene);
    }
    // Tried here as well as on the scene-loaded message: if the scene pointer is still null, Start
    // returns and the message tries again.
    Start();
}

void UICharSelectHandler::PassMsg(UIMessage message) {
    if (message.id == UIMSG_SCENE_LOADED) {
        // The message isn't checked for which scene it concerns; Start returns by itself while
        // something is missing or once a session exists.
        Start();
    }
}

void UICharSelectHandler::Start() {
    UICharSelectPrivate& p = *mPrivate;
    // Everything used below has to exist first, and the session test makes repeated calls
    // harmless, so no second session or music change can follow.
    if (p.session || p.uiScene == nullptr || mSelect.TeamSlotsToFill() == nullptr ||
        mSelect.StageToChoose() == nullptr) {
        return;
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    p.session = std::make_unique<CharSelectSession>(CharSelectScreenSetup(
        mSelect, mMenus, mOptions, &Localizer::TextOf, static_cast<uint32_t>(now)));
    p.session->Start();
    mSceneReady = true;
    p.view = std::make_unique<CharSelectScreenView>(p.uiScene, &Localizer::TextOf);
    // Without a renderer the screen still starts, only without the fighter drawer. The lambdas
    // hold plain pointers to the renderer and the UI, so both must outlive the drawer.
    if (Renderer* renderer = Renderer::Get()) {
        VantorelleUI* ui = &Context().UI();
        p.drawer = std::make_shared<ui_draw_characters>(
            renderer->GetQzRenderer(),
            [renderer](int* x, int* y, int* w, int* h) { renderer->GetViewportRect(x, y, w, h); },
            [ui] { return ui->GetActiveView("ButtonConfig") != nullptr; });
        p.drawer->FillCache(*mSelect.SelectionShown(), &ui_draw_characters::ReadGameFile);
        ui->AddDrawCallback(p.drawer);
        p.view->SetCharacters(p.drawer);
    }
    p.view->Start();
    ViewAnimations::SwitchMusic("temp/music/select_intro", "temp/music/select_loop", "CHARSELECT");
    if (mMenus.IsOnlineFight()) {
        // Online the team choice is timed; Deinit sends the same timer name with 0 as the
        // counterpart.
        const UITimerMessage timer{"TimerCharSelect", p.session->TeamCountdown()};
        Context().UI().SendMsgToView("Global", MakeUIMessage<UIMSG_TIMER>(timer), true);
    }
}

void UICharSelectHandler::Update(ZInput* input) {
    UICharSelectPrivate& p = *mPrivate;
    if (!p.session || p.leaving || input == nullptr) {
        return;
    }
    VantorelleUI& ui = Context().UI();
    // Polls for the answer to a prompt opened on an earlier update, before this update's input is
    // handled.
    BetaPrompt(false);
    std::array<CharSelectSession::Pad, 2> pads{
        {CharSelectSession::PadOf(input[0]), CharSelectSession::PadOf(input[1])}};
    // Escape is the keyboard's back key, as on every other screen: it steps back for the
    // keyboard's first player (this machine's player online), as that player's Select does.
    if (mMenus.BackKeyPressed()) {
        // A local player of 1 marks pads[1]; any other value marks pads[0].
        pads[p.session->Teams().GetSetup().localPlayer == 1 ? 1 : 0].select = true;
    }
    CharSelectSession::Outcome outcome = p.session->Frame(pads, ui.GetActiveView("ButtonConfig"));
    if (mMenus.IsOnlineFight()) {
        const CharSelectSession::Outcome exchanged = p.session->Exchange(&theRCS2);
        // The exchange wins over the local frame when it reports something: kToFight from Frame
        // and kBackOut from Exchange give kBackOut. A kNone from it leaves the local outcome
        // standing.
        outcome = exchanged != CharSelectSession::Outcome::kNone ? exchanged : outcome;
        if (exchanged == CharSelectSession::Outcome::kBackOut) {
            mMenus.SetShutdownRequest(true, 0, false);
        }
    }
    // Taken once and kept, because the same cues open views here and go to the screen view below.
    const std::vector<CharSelectTeams::Cue> cues = p.session->Teams().TakeCues();
    for (const CharSelectTeams::Cue& cue : cues) {
        // Compares the first 12 characters, the length of "ButtonConfig", so names with a suffix
        // match too; the full cue name is the view to add.
        if (cue.name.compare(0, 12, "ButtonConfig") == 0) {
            ui.AddView(cue.name);
        } else if (cue.name == kConfirmDialog) {
            Confirm(true);
        } else if (cue.name == kBetaPrompt) {
            BetaPrompt(true);
        }
    }
    // Runs after the cues, so a dialog opened just above is seen as open and its answer waits for
    // a later update.
    Confirm(false);
    p.view->Sync(*p.session, *mSelect.StagesShown(), cues);
    // Comes last because Leave stops the view that Sync has just used.
    if (outcome != CharSelectSession::Outcome::kNone) {
        Leave(static_cast<int>(outcome));
    }
}

// Online, the full update goes on while the confirm dialog is up, so the exchange with the other
// side doesn't stall. In other cases this does nothing.
void UICharSelectHandler::UpdatePassive(ZInput* input) {
    if (mMenus.IsOnlineFight() && Context().UI().GetActiveView(kConfirmDialog)) {
        Update(input);
    }
}

// The dialog answers through the game option; without a dialog to ask, the team counts as
// confirmed, so a finished team never waits for a screen that does not exist.
void UICharSelectHandler::Confirm(bool ask) {
    UICharSelectPrivate& p = *mPrivate;
    CharSelectTeams& teams = p.session->Teams();
    const int local = teams.GetSetup().localPlayer;
    OptionsContainer* options = mOptions.GameOptions();
    VantorelleUI& ui = Context().UI();
    if (ask) {
        if (options != nullptr) {
            // Preset to No, so a dialog that closes without writing an answer doesn't confirm the
            // team.
            options->SetOptionString(kConfirmOption, "No");
            ui.AddView(kConfirmDialog);
        }
        p.dialogOpen = ui.GetActiveView(kConfirmDialog) != nullptr;
        if (!p.dialogOpen) {
            teams.ConfirmAnswered(local, true);
        }
        return;
    }
    if (p.dialogOpen && ui.GetActiveView(kConfirmDialog) == nullptr) {
        // Cleared before the answer is passed on, so one dialog gives one answer; only the exact
        // string "Yes" confirms.
        p.dialogOpen = false;
        std::string answer;
        options->GetOptionString(kConfirmOption, &answer);
        teams.ConfirmAnswered(local, answer == "Yes");
    }
}

// A fighter of the beta build was picked offline: the shell asks whether to switch (which
// relaunches the game); the answer is read once the dialog has gone.
void UICharSelectHandler::BetaPrompt(bool ask) {
    UICharSelectPrivate& p = *mPrivate;
    OptionsContainer* options = mOptions.GameOptions();
    VantorelleUI& ui = Context().UI();
    if (ask) {
        if (options != nullptr) {
            options->SetOptionString(kBetaOption, "No");
            mShell.PromptBetaSwitch();
        }
        // Unlike Confirm, nothing is answered for the player if no prompt came up: the flag stays
        // false and the beta setting is left as it is.
        p.betaPromptOpen = ui.GetActiveView(kBetaPrompt) != nullptr;
        return;
    }
    if (p.betaPromptOpen && ui.GetActiveView(kBetaPrompt) == nullptr) {
        p.betaPromptOpen = false;
        std::string answer;
        options->GetOptionString(kBetaOption, &answer);
        if (answer == "Yes") {
            mShell.SetBetaEnabled(true);
        }
    }
}

void UICharSelectHandler::Leave(int outcome) {
    using Outcome = CharSelectSession::Outcome;
    // Stops Update from running the session again before the scheduled removal takes place.
    mPrivate->leaving = true;
    mPrivate->view->Stop();
    const bool toFight = outcome == static_cast<int>(Outcome::kToFight);
    if (mMenus.IsOnlineFight()) {
        theRCS2.DoneSending();
        // Members watching this player follow the fight from these teams and this stage; a
        // back-out starts no fight, so they are told nothing then.
        LobbyRoomServices& lobby = mOnline.LobbyServices();
        const WorldList* stages = mSelect.StagesShown();
        if (toFight && stages != nullptr) {
            CharSelectForWatchers::Send(
                lobby.SocialLobbyHelper(), mPrivate->session->Teams().Select(),
                stages->GetWorldIndex(), [](const std::string& name) {
                    return DodovSoundSystem::GameServices::Get().UseJapaneseVoice(name);
                });
        }
    }
    if (toFight) {
        mMenus.SetSceneState(MenuQueries::SCENE_LOADING_FIGHT, false);
        mSelect.StartInputRecording();
    } else if (outcome == static_cast<int>(Outcome::kToStory)) {
        // The table of contents opens on the chosen fighter's story.
        const CharSelect::InfoStruct* point = mPrivate->session->Teams().Select().GetInfo(0, 0);
        const std::shared_ptr<StoryModeHelper> helper = mTocs.StoryHelper();
        // If the helper, the pick or its character file is missing, the node stays as it was, but
        // story mode is still entered.
        if (helper != nullptr && point != nullptr && point->mCharacterFile != nullptr) {
            helper->SetContinuing(false);
            helper->SetCurrentNode(point->mCharacterFile->mListName, StoryModeHelper::kNoPosition);
        }
        mMenus.SetSceneState(MenuQueries::SCENE_STORY_MODE, true);
    } else {
        mSelect.ResetGamesWon();
    }
    // The second argument is true for a back-out only; going on to a fight or a story passes
    // false.
    Context().UI().ScheduleRemoveView(1, outcome == static_cast<int>(Outcome::kBackOut));
}

void UICharSelectHandler::Deinit() {
    // A second Deinit finds sceneHeld false, so the scene isn't released twice and the timer
    // message isn't repeated.
    if (mPrivate->sceneHeld) {
        Context().UI().ReleaseScene(kSceneFile);
        const UITimerMessage timer{"TimerCharSelect", 0};
        Context().UI().SendMsgToView("Global", MakeUIMessage<UIMSG_TIMER>(timer), true);
    }
    mPrivate->sceneHeld = false;
    mPrivate->uiScene = nullptr;
    mPrivate->drawer.reset();
    mPrivate->view.reset();
    UIHandler::Deinit();
}
