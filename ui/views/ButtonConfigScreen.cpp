/*
 * Runs the screen frame by frame: it decides whether to close, wait or step, and gives each menu's
 * frame either to a running capture or to browsing. Browsing reduces the input to one command word
 * and carries it out at the end of the same call. The latch, step state and hold counter last from
 * frame to frame, so that a press acts once and a held direction repeats at a set pace. Keys and
 * macros live both in Controller and in the host's options, so their changes go to both before the
 * row is shown again.
 */
#include "ui/views/ButtonConfigScreen.h"

#include <algorithm>
#include <set>

#include "include_Z/Controls/ButtonConfigStorage.h"
#include "include_Z/Controls/DefaultButtons.h"
#include "include_Z/Controls/InputGlyphs.h"
#include "system/InputManager.h"
#include "system/OptionsContainer.h"
#include "system/ZOutput.h"
#include "ui/views/ButtonConfigBindings.h"
#include "ui/views/ButtonConfigCapture.h"
#include "ui/views/ButtonConfigNames.h"
#include "ui/views/Options/OptionMenuEngine.h"
#include "ui/views/Options/OptionMenuHost.h"
#include "ui/views/Options/OptionValues.h"

namespace {

using Map = Controller::map_struct;
using Names = ButtonConfigNames;
using OptionSet = OptionsQueries::OptionSet;

// Paired by index with kAttackButtons: RecordMacro matches a press against entry a here and stores
// entry a there, so both lists must keep the same order.
constexpr Map::ButtonEnum kAttacks[] = {Map::LightPunch, Map::MediumPunch, Map::HardPunch,
                                        Map::LightKick,  Map::MediumKick,  Map::HardKick};
constexpr int kEscapeKey = 27;
constexpr ZInput::Buttons kAttackButtons[] = {ZInput::kJab,   ZInput::kStrong, ZInput::kFierce,
                                              ZInput::kShort, ZInput::kFwd,    ZInput::kRH};

// A held direction steps at once, then from the 30th frame every 4 frames, and from the 90th
// every 2 (step state 1 first step, 2 repeat) for the hold counter c before this frame.
int RepeatStep(int c) {
    if (c == 0) {
        return 1;
    }
    if (c >= 30 && c <= 89) {
        return (c - 30) % 4 == 0 ? 2 : 0;
    }
    if (c >= 90) {
        return c % 2 == 0 ? 2 : 0;
    }
    return 0;
}

bool IsShortcutRow(const Option* option) {
    return option != nullptr &&
           (option->keyword == "OPT_STR_SHORTCUT1" || option->keyword == "OPT_STR_SHORTCUT2");
}

// The player's maps, for the lookups of this frame.
struct PlayerMaps {
    PlayerMaps(int player)
        : pad(Controller::GetPadMap(player)),
          keys(Controller::GetKeyboardLayout(Controller::GetKeyNum(player))) {}

    // A pad input matches an action when it or its direction twin is the action's code.
    bool PadMatches(int input, Map::ButtonEnum action) const {
        if (pad == nullptr || input == InputManager::kPadNone) {
            return false;
        }
        const int code = pad->ButtonFor(action).code;
        return input == code || Names::GetGamepadDirectionIdEquivalent(input) == code;
    }
    // A player without a keyboard set has no keys: nothing matches.
    bool KeyMatches(int key, Map::ButtonEnum action) const {
        return keys != nullptr && key != InputManager::kKeyNone &&
               key == keys->ButtonFor(action).code;
    }
    bool Matches(int padInput, int key, Map::ButtonEnum action) const {
        return PadMatches(padInput, action) || KeyMatches(key, action);
    }

    const Map* pad;
    const Map* keys;
};

}  // namespace

ButtonConfigScreen::ButtonConfigScreen(OptionMenuEngine* engine, OptionMenuHost* host,
                                       ButtonConfigCapture* capture)
    : mEngine(engine), mHost(host), mCapture(capture) {}

bool ButtonConfigScreen::OneMenuLayout() const {
    return mEngine->ViewName() == "MediumOptions";
}

// Gives null when the selection lies outside the option list, for example on an empty menu. The
// pointer goes into the menu's own vector, so it must not be kept past anything that adds or
// removes options.
Option* ButtonConfigScreen::Current(int m) {
    PlayerMenuData& menu = mEngine->Menus()[static_cast<size_t>(m)];
    if (menu.Selection < 0 || menu.Selection >= static_cast<int>(menu.Options.size())) {
        return nullptr;
    }
    return &menu.Options[static_cast<size_t>(menu.Selection)];
}

void ButtonConfigScreen::Update(const InputManager* input) {
    if (mEngine->IsFinished() || mEngine->Menus().empty()) {
        return;
    }
    const int range = mEngine->MenusInRange();
    // Runs once for the life of this object, since the flag is not reset in this class. It cleans
    // up every menu, including those outside the range, and spends the whole frame on that.
    if (mHost->SceneState() == OptionMenuEngine::kSceneMainMenu && mHost->ReturningToMainMenu() &&
        !mCleanedAfterReturn) {
        for (int m = 0; m < static_cast<int>(mEngine->Menus().size()); ++m) {
            mEngine->Cleanup(m, false);
        }
        mCleanedAfterReturn = true;
        return;
    }
    bool allClosed = true;
    for (int m = 0; m < range; ++m) {
        const PlayerMenuData& menu = mEngine->Menus()[static_cast<size_t>(m)];
        // A message box on one menu holds up the whole screen: no menu steps, and the screen does
        // not close, until the id is back at -1.
        if (menu.MessageBoxAnimId != -1) {
            return;
        }
        allClosed = allClosed && menu.Closed;
    }
    if (range > 0 && !allClosed) {
        // Null input stops an open screen here, while one whose menus are all closed still reaches
        // the closing code below.
        if (mEngine->Suspended() || mEngine->EndGameRequested() || input == nullptr) {
            return;
        }
        if (mHost->SceneState() == OptionMenuEngine::kSceneMainMenu &&
            !Controller::IsPlayerAssigned(1)) {
            ZOutputFunc("Main menu, attempting to assign P2 temporarily\n");
            if (Controller::ReAssignPlayer(1)) {
                ZOutputFunc("Assigned P2 to pad %d\n", Controller::GetPadNum(1));
            }
        }
        // Called once ahead of the loop, as the menus share mCapture. A false from one menu ends
        // the loop, so when menu 0 leaves, menu 1 is not stepped in that frame.
        mCapture->BeginFrame();
        for (int m = 0; m < range; ++m) {
            if (!MenuStep(input, m)) {
                return;
            }
        }
        return;
    }
    // Wherever it was opened, the closed screen takes itself off the stack (its close action).
    mEngine->SetCloseActionPending();
    mEngine->Deinit();
}

// Picks who gets the frame, in this order: a busy or unready menu gets nothing, then
// configure-all, a single capture, Start, and browsing last. Start is therefore tested only while
// no capture runs, which leaves it to the capture as ordinary input.
bool ButtonConfigScreen::MenuStep(const InputManager* input, int m) {
    PlayerMenuData& menu = mEngine->Menus()[static_cast<size_t>(m)];
    const int player = mEngine->FirstPlayer() + m;
    const Option* current = Current(m);
    if (current != nullptr &&
        (current->keyword == "ACT_RESTORE_BUTTONS" || current->keyword == "ACT_SET_BUTTONS")) {
        Controller::SetButtonConfigUseMenuMappingThisFrame(player);
    }
    if (menu.Busy || !menu.Ready) {
        return true;
    }
    // Done on the first frame the menu is ready. The flag stays set, so whatever changes a binding
    // later has to call updateMenu and then the reset itself, as MapButton and RestoreButtons do.
    if (!mRowsShown[static_cast<size_t>(m)]) {
        updateMenu(m, player);
        mEngine->ResetDisplayedMenuSetEntries(m);
        mRowsShown[static_cast<size_t>(m)] = true;
    }
    ButtonConfigCapture::MenuState& capture = mCapture->Menu(m);
    if (capture.ConfigAllRunning) {
        mCapture->StepConfigAll(input, m, player, OneMenuLayout());
        return true;
    }
    if (capture.SingleCaptureRunning) {
        mCapture->StepSingle(input, m, player, current != nullptr ? current->keyword : "",
                             OneMenuLayout());
        return true;
    }
    if (Controller::StartPressed(input, player)) {
        mEngine->DoMenuAction(m, "ACT_SET_BUTTONS");
        return false;
    }
    return Browse(input, m, player);
}

// Works in numbered steps on one word. It starts as "nothing", is replaced by a press or a
// direction, and is carried out in step 8. The order of the steps decides which input wins: a
// latched press comes before a direction.
bool ButtonConfigScreen::Browse(const InputManager* input, int m, int player) {
    PlayerMenuData& menu = mEngine->Menus()[static_cast<size_t>(m)];
    ButtonConfigCapture::MenuState& capture = mCapture->Menu(m);
    const size_t i = static_cast<size_t>(m);
    Option* option = Current(m);
    const bool shortcut = IsShortcutRow(option);
    const bool settingKind = option != nullptr && option->IsChoiceRow();
    const PlayerMaps maps(player);
    const int newPad = Controller::GetFirstMappablePadButtonPressed(input, player);
    const int newKey = Controller::GetFirstKeyButtonPressed(input);
    std::string word = "nothing";
    bool fromKeyboard = false;
    bool attackPressed = false;

    // 1. Fresh input.
    if (!mAcceptLatch[i]) {
        const int heldPad = Controller::GetFirstMappablePadButtonPressedDown(input, player);
        const int heldKey = Controller::GetFirstKeyboardButtonPressedDown(input);
        // Escape leaves as it does every other screen.
        const bool leaving = maps.Matches(heldPad, heldKey, Map::Select) ||
                             (!shortcut && maps.Matches(heldPad, heldKey, Map::MediumKick)) ||
                             input->GetRawKeyWasPressed(kEscapeKey);
        // CaptureEnded keeps the press that finished a capture from also closing the screen. A
        // menu already closing is not cleaned up again, but the frame ends all the same.
        if (leaving && !capture.CaptureEnded) {
            if (!menu.Closed && !menu.Closing) {
                mEngine->Cleanup(m, false);
            }
            return false;
        }
        if (settingKind && option->description != "COMP") {
            if (Controller::AnyMappablePadButtonPressed(input, player)) {
                if (!capture.CaptureEnded) {
                    // A controller button counts as an attack when its mapping is below 6: on a
                    // shortcut row 5 is recorded, while 6 goes to MapButton.
                    const bool attack =
                        Controller::GetPadMapping(
                            player, static_cast<InputManager::GamepadInputId>(newPad)) < 6;
                    word = shortcut && attack ? "recordmacro" : "mapbutton";
                    mAcceptLatch[i] = true;
                }
            } else if (Controller::AnyMappableKeyButtonPressed(input, player)) {
                if (!capture.CaptureEnded) {
                    bool attack = false;
                    for (Map::ButtonEnum a : kAttacks) {
                        attack = attack || maps.KeyMatches(newKey, a);
                    }
                    // A key shared with a direction or a macro is not taken as an attack. One
                    // bound to both Light Punch and Macro 1 sets attack in the first loop and
                    // loses it here, so on a shortcut row it reaches MapButton.
                    for (Map::ButtonEnum a :
                         {Map::Up, Map::Down, Map::Left, Map::Right, Map::Macro1, Map::Macro2}) {
                        attack = attack && !maps.KeyMatches(newKey, a);
                    }
                    word = shortcut && attack ? "recordmacro" : "mapbutton";
                    mAcceptLatch[i] = true;
                    fromKeyboard = true;
                }
            }
        } else if (!capture.CaptureEnded && option != nullptr &&
                   option->type == OPTION_TYPE_SETTING && option->description == "COMP" &&
                   (maps.Matches(newPad, newKey, Map::LightKick) ||
                    maps.Matches(newPad, newKey, Map::LightPunch))) {
            // The accept button rebinds the row too, as the screen's key line says.
            capture.SingleCaptureRunning = true;
        } else if (!menu.Holding) {
            // Holding makes a press count once: attackPressed is true only in the frame that sets
            // it, and no further press is taken on these rows until the release below.
            if (Controller::AnyMappablePadButtonPressed(input, player) ||
                Controller::AnyMappableKeyButtonPressed(input, player)) {
                const bool mediumKick =
                    maps.pad != nullptr && (newPad == maps.pad->ButtonFor(Map::MediumKick).code ||
                                            maps.KeyMatches(newKey, Map::MediumKick));
                bool attack = false;
                for (Map::ButtonEnum a : kAttacks) {
                    attack = attack || maps.Matches(newPad, newKey, a);
                }
                attackPressed = !mediumKick && attack;
                menu.Holding = true;
            }
        }
    }
    // Let go of everything: the row takes presses again.
    if (menu.Holding && !attackPressed && !Controller::AnyInput(input, player)) {
        menu.Holding = false;
        mAcceptLatch[i] = false;
    }

    // 2. Directions.
    int vertical = 0;
    int horizontal = 0;
    // Directions are read only after the last step was consumed. A leftover mStepState would block
    // the cursor, which is why the code that uses or drops a step sets it back to 0.
    if (mStepState[i] == 0 && !menu.Locked && !menu.Holding) {
        if (Controller::GamePadDownPressed(input, player)) {
            vertical = 1;
        }
        if (Controller::GamePadUpPressed(input, player)) {
            // Opposite directions cancel: down gives 1 and up then makes it 0, while up alone
            // gives -1. Left and right work the same way.
            vertical = std::min(vertical - 1, 0);
        }
        if (Controller::GamePadRightPressed(input, player)) {
            horizontal = 1;
        }
        if (Controller::GamePadLeftPressed(input, player)) {
            horizontal = std::min(horizontal - 1, 0);
        }
    }
    // 3. After a single capture the press that ended it must not act again.
    if (capture.CaptureEnded) {
        // Noted before the values are zeroed, since a direction still held must keep the block up.
        // CaptureEnded is cleared only by a frame with no direction, pending step, held press or
        // attack.
        const bool anyDirection = vertical != 0 || horizontal != 0;
        vertical = 0;
        horizontal = 0;
        if (mStepState[i] == 0 && !anyDirection && !menu.Holding && !attackPressed) {
            capture.CaptureEnded = false;
        } else {
            // This word is not "nothing", so step 7 clears a pending advance without moving the
            // cursor.
            word = "";
            mAcceptLatch[i] = false;
        }
    }
    // 4. Held-direction repeat.
    int& hold = mDirectionHold[static_cast<size_t>(player & 1)];
    if ((vertical == 0 && horizontal == 0) || (vertical == 0 && (menu.Locked || menu.Holding))) {
        hold = 0;
    } else {
        const int step = RepeatStep(hold);
        if (step != 0) {
            mStepState[i] = step;
        }
        ++hold;
    }
    // 5. Accept.
    bool skipAccept = false;
    // Setting rows are left out: their latch is set in step 1 together with the word, and an
    // attack on a capture row at most starts the capture.
    if (attackPressed && !menu.Locked && !settingKind) {
        mAcceptLatch[i] = true;
    }
    if (settingKind && menu.Holding) {
        skipAccept = true;
    }
    if (!skipAccept) {
        if (mAcceptLatch[i]) {
            // The -1 for a missing option has to differ from each row type, because step 8 reads
            // option without a null test for doconfirm and loadsubmenu.
            const int32_t type = option != nullptr ? option->type : -1;
            if (type == OPTION_TYPE_ADVANCE) {
                word = "doitnow";
            } else if (type == OPTION_TYPE_CONFIRM || type == OPTION_TYPE_LISTENTRY) {
                word = "doconfirm";
            } else if (type == OPTION_TYPE_SUBMENU) {
                word = "loadsubmenu";
            } else if (word != "mapbutton" && word != "recordmacro") {
                mAcceptLatch[i] = false;
            }
        } else if (mStepState[i] != 0) {
            if (menu.Closed || menu.Closing) {
                return false;
            }
            // Vertical wins when both are held. Horizontal has a use only on confirm and choice
            // rows; elsewhere its step is dropped, so that directions are read again next frame.
            if (vertical > 0) {
                word = "down";
            } else if (vertical < 0) {
                word = "up";
            } else if (option != nullptr &&
                       (option->type == OPTION_TYPE_CONFIRM || option->IsChoiceRow())) {
                word = horizontal > 0 ? "right" : horizontal < 0 ? "left" : word;
            } else {
                mStepState[i] = 0;
            }
        }
    }
    // 6.
    if (menu.Closed || menu.Closing) {
        return false;
    }
    // 7. Moves asked for on the previous frame.
    if (menu.AdvancePending) {
        // An advance gives way to whatever the player did this frame. The flag is cleared in
        // either case, so it cannot act later.
        if (word == "nothing") {
            word = "down";
        }
        menu.AdvancePending = false;
    }
    if (menu.SubmenuReturned) {
        // Coming back from a submenu counts as arriving on the row, so the next attack on a
        // shortcut row starts a new macro.
        menu.Touched = true;
        mEngine->ChangeSelection(m, 1, true);
        mEngine->ChangeSelection(m, -1, true);
        menu.FreshMacro = true;
        menu.SubmenuReturned = false;
    }
    // 8.
    if (word == "mapbutton") {
        MapButton(m, player, newPad, newKey, fromKeyboard);
        mAcceptLatch[i] = false;
    } else if (word == "recordmacro") {
        RecordMacro(input, m, player, newPad, newKey);
        mAcceptLatch[i] = false;
    } else if (word == "up" || word == "down") {
        menu.Touched = true;
        // The last argument is false only for a repeat step, 2; a first step, 1, passes true, as
        // does an advance that finds 0. The step must therefore be cleared after this call.
        mEngine->ChangeSelection(m, word == "up" ? -1 : 1, mStepState[i] != 2);
        mStepState[i] = 0;
        menu.FreshMacro = true;
    } else if (word == "right" || word == "left") {
        mEngine->ChangeChoiceSelection(m, word == "right");
        mStepState[i] = 0;
    } else if (word == "doitnow") {
        mAcceptLatch[i] = false;
        const std::string action = option != nullptr ? option->keyword : "";
        if (action == "ACT_CONFIGALL") {
            // Only the state is set up here; the sequence starts on the next frame, when MenuStep
            // sees ConfigAllRunning before it gets to Browse.
            capture.ConfigAllRunning = true;
            capture.ConfigStep = 0;
            capture.PromptShown = false;
            menu.Touched = true;
        } else if (action == "ACT_RESTORE_BUTTONS") {
            RestoreButtons(m, player);
        } else {
            mEngine->DoMenuAction(m, "");
        }
    } else if (word == "doconfirm") {
        mAcceptLatch[i] = false;
        mHost->SetOption(OptionSet::Game, option->keyword, option->CurrentChoice());
        mEngine->Shutdown(false);
        return false;
    } else if (word == "loadsubmenu") {
        mAcceptLatch[i] = false;
        mEngine->AddSubmenu(m, option->keyword);
        return false;
    }
    return true;
}

// Leaves the row alone when its keyword is no binding key. On a shortcut row, pressing the key or
// button that the macro already sits on empties the macro.
void ButtonConfigScreen::MapButton(int m, int player, int newPad, int newKey, bool fromKeyboard) {
    PlayerMenuData& menu = mEngine->Menus()[static_cast<size_t>(m)];
    Option* option = Current(m);
    if (option == nullptr || !OptionValues::IsButtonConfigKey(option->keyword)) {
        return;
    }
    const int keyboard = Controller::GetKeyNum(player);
    const bool shortcut = IsShortcutRow(option);
    // Any keyword but OPT_STR_SHORTCUT1 gives slot 1, so slot and macro mean something only while
    // shortcut is true.
    const int slot = option->keyword == "OPT_STR_SHORTCUT1" ? 0 : 1;
    const Map::ButtonEnum macro = slot == 0 ? Map::Macro1 : Map::Macro2;
    menu.BindingInProgress = true;
    if (fromKeyboard) {
        const PlayerMaps maps(player);
        if (newKey != 0 && newKey != InputManager::kKeyNone) {
            if (shortcut && maps.KeyMatches(newKey, macro)) {
                EmptyMacro(m, player, slot, true);
            } else {
                // The key is bound in the player's keyboard map too, so the row's new value is what
                // the fight uses; a key of the other keyboard set keeps the previous one.
                const int bound =
                    Controller::MapKey(player, OptionValues::ButtonName(option->keyword),
                                       static_cast<InputManager::KeyId>(newKey));
                if (bound != 0) {
                    ButtonConfigBindings::WriteRowKey(
                        &mHost->OptionsOf(OptionSet::Game), player, keyboard, option->keyword,
                        input_to_glyph(static_cast<InputManager::KeyId>(bound)));
                }
            }
            // updateMenu reads the live maps, so it has to follow MapKey, and the reset has to
            // follow the new texts.
            updateMenu(m, player);
            mEngine->ResetDisplayedMenuSetEntries(m);
            mHost->ApplyAllGameOptions();
        }
    } else if (newPad != InputManager::kPadInvalid && newPad != InputManager::kPadNone) {
        const Map* pad = Controller::GetPadMap(player);
        if (shortcut && pad != nullptr && newPad == pad->ButtonFor(macro).code) {
            EmptyMacro(m, player, slot, false);
        }
        mEngine->ResetDisplayedMenuSetEntries(m);
        mHost->ApplyAllGameOptions();
        if (!shortcut) {
            menu.Touched = true;
            // The next Browse turns this into a down step, which also clears mStepState. A
            // shortcut row keeps the cursor where it is and clears the step itself.
            menu.AdvancePending = true;
        } else {
            mStepState[static_cast<size_t>(m)] = 0;
        }
    }
    menu.BindingInProgress = false;
}

// MapButton has checked the row before calling, hence no null test here. The macro is held twice,
// live in Controller and as text in the button options, and both copies are emptied along with the
// row.
void ButtonConfigScreen::EmptyMacro(int m, int player, int slot, bool keyboard) {
    PlayerMenuData& menu = mEngine->Menus()[static_cast<size_t>(m)];
    Option* option = Current(m);
    const std::string p = std::to_string(player);
    if (keyboard) {
        // Copies the key name from the entry of the keyboard in use to the one named after the
        // player: on the first shortcut row, player 1 has OPT_STR_SHORTCUT11.
        const std::string keyValue = mHost->OptionText(
            OptionSet::Game,
            ButtonConfigBindings::DeviceKey(option->keyword, ButtonConfigBindings::Device::Key,
                                            player, Controller::GetKeyNum(player)),
            "");
        mHost->SetOption(OptionSet::Game, option->keyword + p, keyValue);
        Controller::ClearMacroKeyboard(player, slot);
    } else {
        Controller::ClearMacro(player, slot);
    }
    mHost->SetOption(OptionSet::Buttons, (slot == 0 ? "OPT_STR_MACRO1" : "OPT_STR_MACRO2") + p, "");
    option->text.clear();
    // Visible rows count from the scroll position: selection 12 with ScrollTop 5 is row 7.
    const int row = menu.Selection - menu.ScrollTop;
    mHost->SetRowLabel(m, row, "ChoiceTxt", "", false);
    option->highlightAnimId =
        static_cast<int32_t>(mHost->PlayRowAnimation(m, row, "ChoiceHighlightOn", 10, 39));
}

void ButtonConfigScreen::RecordMacro(const InputManager* input, int m, int player, int newPad,
                                     int newKey) {
    PlayerMenuData& menu = mEngine->Menus()[static_cast<size_t>(m)];
    Option* option = Current(m);
    if (!IsShortcutRow(option)) {
        return;
    }
    // A direction held together with the attack may have left a step that this word does not
    // consume, and Browse reads no directions until it is 0.
    mStepState[static_cast<size_t>(m)] = 0;
    const int slot = option->keyword == "OPT_STR_SHORTCUT1" ? 0 : 1;
    const std::string macroKey =
        (slot == 0 ? "OPT_STR_MACRO1" : "OPT_STR_MACRO2") + std::to_string(player);
    const int row = menu.Selection - menu.ScrollTop;
    std::string oldText = mHost->OptionText(OptionSet::Buttons, macroKey, "");
    // -999 marks the default macro and is no button list, so it is swapped before parsing.
    if (oldText == "-999") {
        oldText = Names::DefaultMacro(slot);
    }
    std::set<ZInput::Buttons> recorded = Names::parsemacro(oldText);
    const PlayerMaps maps(player);
    // A press mapped to either macro button records nothing, even if it matches an attack as well.
    const bool macroButton = Controller::SameMappedButtonPressed(input, player, "Macro 1") ||
                             Controller::SameMappedButtonPressed(input, player, "Macro 2");
    if (!macroButton) {
        for (size_t a = 0; a < 6; ++a) {
            if (!maps.Matches(newPad, newKey, kAttacks[a])) {
                continue;
            }
            // The first attack after arriving on the row replaces the macro and later ones extend
            // it: Light Punch gives kJab alone, and Medium Punch after it gives kJab and kStrong.
            // Being a set, it ignores an attack pressed twice.
            if (menu.FreshMacro) {
                recorded.clear();
                menu.FreshMacro = false;
            }
            recorded.insert(kAttackButtons[a]);
            option->highlightAnimId =
                static_cast<int32_t>(mHost->PlayRowAnimation(m, row, "ChoiceHighlightOn", 10, 39));
        }
    }
    const std::string newText = Names::MacroText(recorded);
    if (newText != oldText) {
        Controller::SetMacro(player, slot, recorded);
        mHost->SetOption(OptionSet::Buttons, macroKey, newText);
        mHost->SetRowLabel(m, row, "ChoiceTxt", newText, true);
        mEngine->SetOptionsChanged();
        menu.Touched = true;
    }
    // The row shows what is stored; a default marker becomes the default macro itself.
    std::string stored;
    if (mHost->ButtonConfig()->GetOptionString(macroKey, &stored)) {
        option->text = stored;
    }
    if (option->text == "-999") {
        option->text = Names::DefaultMacro(slot);
        // The default is written out here because an unchanged default skips the store above,
        // which would leave the marker in the options.
        mHost->SetOption(OptionSet::Buttons, macroKey, option->text);
        Controller::SetMacro(player, slot, Names::parsemacro(option->text));
        mEngine->SetOptionsChanged();
        menu.Touched = true;
    }
    mHost->SetRowLabel(m, row, "ChoiceTxt", option->text, !option->text.empty());
    if (Controller::SameMappedButtonPressed(input, player,
                                            OptionValues::ButtonName(option->keyword))) {
        option->highlightAnimId =
            static_cast<int32_t>(mHost->PlayRowAnimation(m, row, "ChoiceHighlightOn", 40, 40));
    }
}

// The order matters: updateMenu reads the live maps and so follows the restore, and the displayed
// entries are reset only once the new texts are in place.
void ButtonConfigScreen::RestoreButtons(int m, int player) {
    PlayerMenuData& menu = mEngine->Menus()[static_cast<size_t>(m)];
    DefaultButtons::RestoreDefaultButtons(mHost->ButtonConfig(), mHost->GameOptions(), player);
    for (int slot = 0; slot < Controller::kNumMacros; ++slot) {
        Controller::SetMacro(player, slot, Names::parsemacro(Names::DefaultMacro(slot)));
    }
    updateMenu(m, player);
    mEngine->ResetDisplayedMenuSetEntries(m);
    mHost->ApplyAllGameOptions();
    mEngine->SetOptionsChanged();
    menu.Touched = true;
}

// Changes only the texts, so callers reset the displayed entries afterwards. A missing map leaves
// its half blank: without a keyboard set the text ends after the slash.
void ButtonConfigScreen::updateMenu(int m, int player) {
    PlayerMenuData& menu = mEngine->Menus()[static_cast<size_t>(m)];
    const Map* pad = Controller::GetPadMap(player);
    const Map* keys = Controller::GetKeyboardLayout(Controller::GetKeyNum(player));
    for (int item = 0; item < Names::kNumSequenceItems; ++item) {
        // Item 0 is option 4 and item 15 is option 19. The test for empty choices also guards
        // back() below, which needs at least one element.
        const size_t index = static_cast<size_t>(4 + item);
        if (index >= menu.Options.size() || menu.Options[index].choices.empty()) {
            continue;  // a menu file without the binding rows shows nothing here
        }
        const std::string action = Names::ActionOfItem(Names::ButtonList(item));
        std::string padName;
        if (pad != nullptr) {
            // The input's picture where it has one ("{btn3}"), else its name.
            padName = input_glyph_text(
                static_cast<InputManager::GamepadInputId>(pad->ButtonFor(action).code));
        }
        const std::string keyName =
            keys != nullptr
                ? input_to_glyph(static_cast<InputManager::KeyId>(keys->ButtonFor(action).code))
                : "";
        menu.Options[index].choices.back() = padName + " / " + keyName;
    }
}
