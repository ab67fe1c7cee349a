// The option-menu engine's host: rows cloned from the view's templates, the view's labels and
// animations, and the game behind the families the screen was built with.
#include "ui/views/UIOptionsHandler.h"

#include <boost/shared_ptr.hpp>

#include "include_Z/Controls/Controller.h"
#include "include_Z/Controls/InputGlyphs.h"
#include "include_Z/Modes/MoveListFile.h"
#include "include_Z/Scene/CharSelect.h"
#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "system/ButtonConfigSaveData.h"
#include "system/GameOptionTargets.h"
#include "system/InputManager.h"
#include "system/LogManager.h"
#include "system/SaveData.h"
#include "system/ShellDataHooks.h"
#include "system/ShellSceneHooks.h"
#include "system/ShellSoundHooks.h"
#include "system/ShellSystemHooks.h"
#include "system/VideoSettingsSaveData.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/View.h"
#include "ui/views/ButtonConfigNames.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/manager/CharSelectQueries.h"
#include "ui/views/manager/HudQueries.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OptionsQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIViewTable.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

// ReadInput asks for this raw key in addition to the cancel buttons and keys that Controller
// checks, so Escape cancels whatever those checks report.
constexpr int kEscapeKey = 27;
constexpr int kReturnKey = 13;
// Menu files are short; anything longer is not one.
constexpr uint64_t kMaxMenuFileBytes = 1u << 20;

}  // namespace

// Turns a control name from the row template into the control of one cloned row, by way of the id
// map CloneRow stored for that menu and row. The result is null when there is no view, the row was
// not cloned or has been destroyed, or the clone has no control of that name, so callers must test
// it.
Dodov::Control* UIOptionsHandler::RowControl(int menu, int row, const std::string& name) const {
    const auto found = mRows.find({menu, row});
    if (mView == nullptr || found == mRows.end() || !found->second) {
        return nullptr;
    }
    // A negative id means the name is not in the map. It has to be caught before the cast, since
    // -1 as an unsigned would turn into 4294967295 and be looked up as a real id.
    const int id = found->second->GetID(name);
    return id < 0 ? nullptr : mView->GetControl(static_cast<unsigned>(id));
}

// Clones the template's controls into the view and files the resulting map under the menu and row;
// the other row methods find their controls through that map. A row that is already cloned must go
// through DestroyRow first, because the assignment replaces the only map kept for its old clones.
void UIOptionsHandler::CloneRow(int menu, int row, const std::string& templateName) {
    if (mView == nullptr) {
        return;
    }
    Dodov::RemapDataPtr remap;
    mView->CloneFromAnimation(templateName.c_str(), remap);
    mRows[{menu, row}] = remap;
}

// The template name must be the one the row was cloned with, as the view is given both the name
// and the map to find the clones. The entry is erased even when the view is gone, and a row
// without an entry is left alone, so a second call does nothing.
void UIOptionsHandler::DestroyRow(int menu, int row, const std::string& templateName) {
    const auto found = mRows.find({menu, row});
    if (found == mRows.end()) {
        return;
    }
    if (mView != nullptr && found->second) {
        mView->DestroyClonesFromAnimation(templateName.c_str(), found->second);
    }
    mRows.erase(found);
}

// Moves the row's group onto the named slot of the view. The result tells whether the slot exists,
// not whether anything moved: a row that has no such group still gives true.
bool UIOptionsHandler::PlaceRow(int menu, int row, const std::string& group,
                                const std::string& slot) {
    Dodov::Control* target = mView != nullptr ? mView->GetControl(slot.c_str()) : nullptr;
    if (target == nullptr) {
        return false;
    }
    if (Dodov::Control* rowGroup = RowControl(menu, row, group)) {
        rowGroup->SetPosition(target->GetAbsolutePosition());
    }
    return true;
}

// Plays the animation on this row's clones only, by handing the view the row's map. A result of 0
// means that there was no view or no cloned row to play it on.
uint32_t UIOptionsHandler::PlayRowAnimation(int menu, int row, const std::string& animation,
                                            uint32_t startFrame, uint32_t endFrame) {
    const auto found = mRows.find({menu, row});
    if (mView == nullptr || found == mRows.end() || !found->second) {
        return 0;
    }
    return mView->PlayAnimationOnClones(animation.c_str(), startFrame, endFrame, false,
                                        found->second, VectorMath::Matrix4());
}

void UIOptionsHandler::SetRowLabel(int menu, int row, const std::string& label,
                                   const std::string& text, bool raw) {
    // Casting a null pointer gives null again, so this one test covers a missing view, a missing
    // row, a missing control and a control that is not a label. In each of those cases the text is
    // dropped silently.
    if (auto* control = dynamic_cast<Dodov::Label*>(RowControl(menu, row, label))) {
        if (raw) {
            control->SetRawText(text.c_str(), false);
        } else {
            control->SetText(text.c_str());
        }
    }
}

// The empty map is what sets this apart from PlayRowAnimation: no clones are named, so the
// animation runs on the view's own controls. The returned id is what StopViewAnimation takes; 0
// means there was no view.
uint32_t UIOptionsHandler::PlayViewAnimation(const std::string& animation) {
    if (mView == nullptr) {
        return 0;
    }
    return mView->PlayAnimation(animation.c_str(), 0, 0, false, false, Dodov::RemapDataPtr(),
                                VectorMath::Matrix4());
}

void UIOptionsHandler::StopViewAnimation(uint32_t id) {
    if (mView != nullptr) {
        mView->StopAnimation(id);
    }
}

// Accepts a control of whatever type, so a true answer does not promise that SetViewLabel will
// work on the same name; HasLabel is the narrower test.
bool UIOptionsHandler::HasViewControl(const std::string& name) const {
    return mView != nullptr && mView->GetControl(name.c_str()) != nullptr;
}

// Gives false when the name is absent or belongs to a control that is not a label, so a caller can
// tell that nothing was written. Raw text goes in as it stands, while SetLabelKey relies on the
// other path for its keys.
bool UIOptionsHandler::SetViewLabel(const std::string& name, const std::string& text, bool raw) {
    auto* label =
        mView != nullptr ? dynamic_cast<Dodov::Label*>(mView->GetControl(name.c_str())) : nullptr;
    if (label == nullptr) {
        return false;
    }
    if (raw) {
        label->SetRawText(text.c_str(), false);
    } else {
        label->SetText(text.c_str());
    }
    return true;
}

// On a false result the caller's string is left untouched, so it keeps whatever it held before the
// call.
bool UIOptionsHandler::ViewLabelText(const std::string& name, std::string* text) const {
    auto* label =
        mView != nullptr ? dynamic_cast<Dodov::Label*>(mView->GetControl(name.c_str())) : nullptr;
    if (label == nullptr) {
        return false;
    }
    *text = label->GetText().CStr();
    return true;
}

void UIOptionsHandler::PlayMenuSound(const std::string& name) {
    mMenus.PlayMenuSound(name);
}

bool UIOptionsHandler::CopiesImportantText() const {
    return ShellSceneHooks::Get().CopiesImportantTextToClipboard();
}

// Without a localizer the key itself is returned, so the clipboard gets the bare key instead of
// nothing.
std::string UIOptionsHandler::LocalizeForClipboard(const std::string& key) const {
    const Localizer* table = Localizer::Instance();
    return table != nullptr ? table->GetStringALWAYSForClipboard(key) : key;
}

void UIOptionsHandler::CopyToClipboard(const std::string& text) {
    ShellSystemHooks::Get().CopyImportantTextToClipboard(text.c_str());
}

bool UIOptionsHandler::MenuWrapDisabled() const {
    return mShell.MenuWrapDisabled();
}

// Falls back to a container owned by this handler when the options family has none, so the result
// is never null and the save methods can dereference it directly. Values written to the fallback
// stay with this handler. The video settings and the button configuration follow the same rule.
OptionsContainer* UIOptionsHandler::GameOptions() {
    OptionsContainer* options = mOptions.GameOptions();
    return options != nullptr ? options : &mOwnGameOptions;
}

OptionsContainer* UIOptionsHandler::VideoSettings() {
    OptionsContainer* options = mOptions.VideoSettings();
    return options != nullptr ? options : &mOwnVideoSettings;
}

OptionsContainer* UIOptionsHandler::ButtonConfig() {
    OptionsContainer* options = mOptions.ButtonConfig();
    return options != nullptr ? options : &mOwnButtonConfig;
}

int UIOptionsHandler::SceneState() const {
    return mMenus.SceneState();
}

int UIOptionsHandler::FightType() const {
    return mMenus.FightType();
}

int UIOptionsHandler::PausingPlayer() const {
    return mMenus.PausingPlayer();
}

// Collects the facts that decide which entries a menu file may show. The flags are read once, at
// the time of the call, so a later change of mode needs a new call.
OptionMenuFile::Offers UIOptionsHandler::MenuOffers() const {
    OptionMenuFile::Offers offers;
    offers.jpCharacterVoices = ShellSceneHooks::Get().JPCharacterVoicesExist();
    offers.voicePackage = ShellSoundHooks::Get().HasVOPackage();
    offers.betaMode = mShell.BetaActive();
    offers.jpStoryVoices = ShellSceneHooks::Get().JPStoryVoicesExist();
    offers.extraOfflineDelay = ShellSceneHooks::Get().ExtraOfflineDelayActive();
    offers.replays = mShell.ReplaysEnabled();
    // Practice tools cannot be switched in a replay, nor under tournament rules offline.
    offers.hideTrainingModeSwitch =
        mMenus.IsReplayPlayback() ||
        (!mMenus.IsOnlineFight() && mMenus.FightType() == MenuQueries::FIGHT_TYPE_LOCAL_VERSUS &&
         mCharSelect.TournamentMode());
    // A move-list entry is offered for a character of the character-select list.
    const CharSelect* select = mCharSelect.SelectionShown();
    // The lookup holds the selection pointer itself, so it may only be called while that character
    // list exists. A name matches by list name or display name, exact in case and spelling, and
    // the first match wins. With no list shown, or no match, it gives -1, which is distinct from
    // index 0 for the first character.
    offers.character = [select](const std::string& name) {
        for (int i = 0; select != nullptr && i < select->GetNumCharacters(); ++i) {
            const CharSelect::SelectData* c = select->GetCharacterFileFromCharacterIndex(i);
            if (c != nullptr && (c->mListName == name || c->mDisplayName == name)) {
                return i;
            }
        }
        return -1;
    };
    return offers;
}

void UIOptionsHandler::ApplyImmediateOption(const std::string& key) {
    mOptions.ApplyGameOptionNow(key);
}

void UIOptionsHandler::ApplyAllGameOptions() {
    mOptions.ApplyAllGameOptions();
}

void UIOptionsHandler::ApplyNonInteractiveGameOptions() {
    mOptions.ApplyNonInteractiveGameOptions();
}

// From the pause menu this acts only while practice training runs; otherwise it returns before
// applying anything. The value that comes back from applying the options then travels to the
// interface and to the HUD in the training-details message. Calls from elsewhere apply the options
// and send no message.
void UIOptionsHandler::ApplyTrainingModeOptions(bool fromPause) {
    if (fromPause && !mOptions.PracticeTrainingRuns()) {
        return;
    }
    const bool shown = mOptions.ApplyTrainingModeOptions();
    if (fromPause) {
        const UIMessage details = MakeUIMessage<UIMSG_TRAINING_DETAILS>(shown);
        Context().UI().SendMsg(details);
        Context().UI().SendMsgToView("HUD", details, true);
    }
}

// The stack is handed to the options family instead of being held in this handler, and
// TakeSubmenuStack asks for it there.
void UIOptionsHandler::KeepSubmenuStack(const SavedMenuStack& stack) {
    mOptions.KeepPauseMenuStack(stack);
}

OptionMenuHost::SavedMenuStack UIOptionsHandler::TakeSubmenuStack() {
    return mOptions.TakePauseMenuStack();
}

bool UIOptionsHandler::ChallengeLoaded() const {
    return mCharSelect.ChallengeLoaded();
}

bool UIOptionsHandler::ChallengeRestarted() const {
    return mCharSelect.ChallengeRestarted();
}

bool UIOptionsHandler::RestoreDefaultOptions() {
    return mOptions.RestoreDefaultOptions();
}

bool UIOptionsHandler::ApplyVideoSettings(int32_t modeIndex, int32_t windowedWidth,
                                          int32_t windowedHeight) {
    return mOptions.ApplyVideoSettings(modeIndex, windowedWidth, windowedHeight);
}

// Saves whatever GameOptions returns, which is this handler's own container when the options
// family supplies none. The two save methods below work the same way with their containers.
void UIOptionsHandler::SaveGameOptions() {
    theSaveData.SaveOptionsContainer(*GameOptions());
}

void UIOptionsHandler::SaveVideoSettings() {
    theVideoSettingsSaveData.SaveOptionsContainer(*VideoSettings());
}

void UIOptionsHandler::SaveButtonConfig() {
    theButtonConfigSaveData.SaveOptionsContainer(*ButtonConfig());
}

// The choice is a glyph name, and pad and keyboard have separate conversions and separate maps.
// The flag must therefore match the device the glyph belongs to.
void UIOptionsHandler::BindButton(int player, const std::string& action, const std::string& choice,
                                  bool pad) {
    if (pad) {
        Controller::MapButton(player, action, glyph_to_input_pad(choice));
    } else {
        Controller::MapKey(player, action, glyph_to_input_keyboard(choice));
    }
}

void UIOptionsHandler::SetMacro(int player, int index, const std::string& macro) {
    Controller::SetMacro(player, index, ButtonConfigNames::parsemacro(macro));
}

void UIOptionsHandler::AddView(const std::string& view) {
    Context().UI().AddView(view);
}

// A named entry opens its own move list. An empty one means the list of the character that the
// pausing player has in play.
void UIOptionsHandler::OpenMoveList(const std::string& entry) {
    if (!entry.empty()) {
        Context().UI().AddView("Movelist", MoveListFile::FileNameOf(entry), true);
        return;
    }
    // Only player 1 selects the second side; every other value, including a negative one, selects
    // the first.
    const int pausing = mMenus.PausingPlayer();
    int point = -1;
    const std::vector<std::string> team = mHud.TeamCharacterNames(pausing == 1 ? 1 : 0, &point);
    // A negative point falls back to the first team member, so -1 gives team[0] while 1 gives the
    // second name. Otherwise the point must stay below the team's size. An empty team has nobody
    // to index and takes the universal list.
    const std::string name =
        team.empty() ? std::string("Universal") : team[static_cast<size_t>(point < 0 ? 0 : point)];
    Context().UI().AddView("Movelist", MoveListFile::FileNameOf(name), false);
}

void UIOptionsHandler::AddDialog(const std::string& messageKey, bool lineDialog) {
    Context().UI().AddDialog(messageKey, lineDialog);
}

void UIOptionsHandler::ScheduleRemoveView(int count, bool reinitialise) {
    Context().UI().ScheduleRemoveView(count, reinitialise);
}

void UIOptionsHandler::RemoveView(const std::string& view) {
    Context().UI().RemoveView(view);
}

void UIOptionsHandler::SendCommand(const std::string& view, const std::string& word) {
    Context().UI().SendMsgToView(view, MakeUIMessage<UIMSG_COMMAND>(word), true);
}

void UIOptionsHandler::SendMusicChoice(const std::string& track) {
    Context().UI().SendMsgToView("ArtGallery", MakeUIMessage<UIMSG_GALLERY_MUSIC>(track), true);
}

bool UIOptionsHandler::ReadMenuFile(const std::string& name, std::string* text) {
    // Menu files are named by data, never by a path: a name with a separator or a parent
    // reference is refused.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find("..") != std::string::npos) {
        return false;
    }
    const boost::shared_ptr<mv::input_file> file =
        ShellDataHooks::Get().BindFile("temp/UI/Common/Options/" + name);
    // The size is checked before the buffer is allocated, so a file can claim at most 1,048,576
    // bytes. A file of exactly that size still passes.
    if (!file || file->size() > kMaxMenuFileBytes) {
        return false;
    }
    // The buffer is sized before the reader is opened, so after a failed open it already holds
    // zero bytes in place of its old content. Callers may use the text only when the result is
    // true.
    text->assign(static_cast<size_t>(file->size()), '\0');
    const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    if (!reader) {
        return false;
    }
    // An empty file is fine here: index 0 of an empty string is its terminator, and zero bytes are
    // read.
    mv::read_bytes(*reader, &(*text)[0], text->size());
    return true;
}

std::vector<VideoModeOptions::DisplayMode> UIOptionsHandler::DisplayModes() const {
    std::vector<VideoModeOptions::DisplayMode> modes;
    for (const GameOptionTargets::DisplayMode& mode : GameOptionTargets::Get().DisplayModes()) {
        modes.push_back({mode.refresh, mode.width, mode.height});
    }
    return modes;
}

VideoModeOptions::CurrentMode UIOptionsHandler::CurrentVideoMode() const {
    const VideoModeInfo mode = GameOptionTargets::Get().CurrentVideoMode();
    return {mode.modeIndex, mode.screenMode, mode.width, mode.height};
}

// Gathers one controller's presses for the menu engine. Without an input manager it returns the
// input as default-constructed.
OptionMenuHost::MenuInput UIOptionsHandler::ReadInput(int controller) {
    MenuInput in;
    const InputManager* input = mShell.Input();
    if (input == nullptr) {
        return in;
    }
    in.cancel = Controller::AnyCancelButtonPressed(input, controller) ||
                Controller::AnyCancelKeyPressed(input, controller) ||
                input->GetRawKeyWasPressed(kEscapeKey);
    // Start has to be read before accept, because in a plain menu accept takes its value over.
    in.start = Controller::StartPressed(input, controller);
    // Return (and the number pad's Enter) accepts as the main menu does; in the pause menu it stays
    // Start, which resumes the fight. A plain menu takes Start too, as the main menu under it does.
    in.accept =
        Controller::AnyAcceptButtonPressed(input, controller) ||
        Controller::AnyAcceptKeyPressed(input, controller) ||
        (mEngine.Kind() != OptionMenuEngine::OMT_PAUSE && input->GetRawKeyWasPressed(kReturnKey)) ||
        (mEngine.Kind() == OptionMenuEngine::OMT_MENU && in.start);
    in.up = Controller::GamePadUpPressed(input, controller);
    in.down = Controller::GamePadDownPressed(input, controller);
    in.left = Controller::GamePadLeftPressed(input, controller);
    in.right = Controller::GamePadRightPressed(input, controller);
    return in;
}

// Both halves are needed: the scene must already be the main menu while the interface is still
// unspooling. Once it is idle, the return is over and this gives false.
bool UIOptionsHandler::ReturningToMainMenu() const {
    return mMenus.SceneState() == MenuQueries::SCENE_MAIN_MENU && !Context().UI().IsUnspoolIdle();
}

void UIOptionsHandler::AbortMatch() {
    mMenus.AbortMatch();
}
