/*
 * Runs the prompts that ask for a key or button and binds what is pressed, a frame at a time. Both
 * step methods show the prompt if it is not up yet, then poll through ReadCapture, which handles
 * leaving an item unbound and passes the rest to configAllUpdate. An accepted input changes the
 * live map first and the stored texts second; Finish then saves the maps and closes the panel.
 * ConfigStep and PromptShown together tell where a menu stands: step 0 without a prompt means not
 * started, or stepped back to the first item.
 */
#include "ui/views/ButtonConfigCapture.h"

#include "include_Z/Controls/ButtonConfigStorage.h"
#include "include_Z/Controls/InputGlyphs.h"
#include "system/InputManager.h"
#include "system/ZOutput.h"
#include "ui/views/ButtonConfigBindings.h"
#include "ui/views/ButtonConfigNames.h"

namespace {

using Names = ButtonConfigNames;
using Map = Controller::map_struct;

constexpr int kEscapeKey = 27;
constexpr int kF1Key = 112;
constexpr int kF2Key = 113;

std::string MenuName(int menu, const std::string& suffix) {
    return "P" + std::to_string(menu + 1) + suffix;
}

// These are the prompt texts of ButtonList, compared literally, so a change of wording there has
// to be made here too.
bool IsOptionalItem(const std::string& item) {
    return item == "Macro 1" || item == "Macro 2" || item == "Right Analog Up" ||
           item == "Right Analog Down";
}

}  // namespace

std::vector<Controller::ks_struct>& ButtonConfigCapture::UsedList(int menu) {
    // The mask folds any menu number into 0 or 1, so the index stays within the two lists.
    return mUsed[static_cast<size_t>(menu & 1)];
}

const std::vector<Controller::ks_struct>& ButtonConfigCapture::UsedList(int menu) const {
    return mUsed[static_cast<size_t>(menu & 1)];
}

void ButtonConfigCapture::ShowPrompt(int menu) {
    MenuState& state = Menu(menu);
    // Marks the item as asked, so the step methods do not set the label and copy it to the
    // clipboard again on each frame.
    state.PromptShown = true;
    const std::string label = MenuName(menu, "_TitleTxt");
    mPresenter->SetOverlayLabel(
        label,
        std::string("Press the key or button to use for ") + Names::ButtonList(state.ConfigStep),
        true, kPromptColour);
    mPresenter->CopyLabelToClipboard(label, " (P" + std::to_string(menu + 1) + ")");
}

void ButtonConfigCapture::StepBack(int menu) {
    MenuState& state = Menu(menu);
    if (state.ConfigStep < 1) {
        return;
    }
    --state.ConfigStep;
    state.PromptShown = false;
    std::vector<Controller::ks_struct>& used = UsedList(menu);
    // Dropping the latest entry frees that input, so the sequence accepts it again. The live map
    // keeps its binding until a new one replaces it.
    if (!used.empty()) {
        used.pop_back();
    }
}

void ButtonConfigCapture::PlayIntro(int menu, bool oneMenuLayout) {
    mPresenter->PlayOverlayAnimation(MenuName(menu, "MenuIntro"));
    if (oneMenuLayout) {
        mPresenter->UseOneMenuPromptLayout();
    }
}

void ButtonConfigCapture::Finish(int menu, int player) {
    MenuState& state = Menu(menu);
    // Back to the not-started state, so the next capture plays the intro again. The running flags
    // are left to the callers, which clear them before coming here.
    state.ConfigStep = 0;
    state.PromptShown = false;
    ButtonConfigStorage::SaveConfiguration(mPresenter->ButtonConfig(), player);
    mPresenter->PlayOverlayAnimation(MenuName(menu, "MenuOutro"));
    mPresenter->BindingsChanged(menu, player);
}

void ButtonConfigCapture::CancelSequence(int menu, int player) {
    MenuState& state = Menu(menu);
    // The live maps may differ from the start even on the first item: after three captures and
    // three steps back, the three new bindings are still in them. They are restored before Finish,
    // because Finish saves whatever the live maps hold.
    if (Controller::map_struct* pad = Controller::GetPadMap(player)) {
        *pad = mPadBefore[static_cast<size_t>(menu & 1)];
    }
    if (Controller::map_struct* keys =
            Controller::GetKeyboardLayout(Controller::GetKeyNum(player))) {
        *keys = mKeysBefore[static_cast<size_t>(menu & 1)];
    }
    UsedList(menu).clear();
    state.ConfigAllRunning = false;
    Finish(menu, player);
    // The Escape that gave up must not also close the screen.
    state.CaptureEnded = true;
}

// Leaves ConfigStep and PromptShown alone, so the same item stays asked and the label keeps the
// refused colour until the next ShowPrompt.
void ButtonConfigCapture::Refuse(int menu) {
    const std::string label = MenuName(menu, "_TitleTxt");
    mPresenter->SetOverlayLabel(label,
                                std::string("Press the key or button to use for ") +
                                    Names::ButtonList(Menu(menu).ConfigStep),
                                true, kRefusedColour);
    mPresenter->PlayRefusedSound();
    mPresenter->CopyLabelToClipboard(label,
                                     ". Input already used! (P" + std::to_string(menu + 1) + ")");
}

void ButtonConfigCapture::StepSingle(const InputManager* input, int menu, int player,
                                     const std::string& rowKey, bool oneMenuLayout) {
    MenuState& state = Menu(menu);
    // Item 0 ("Up") is a real choice, so the step alone cannot tell a capture that waits for it
    // from one not yet started; PromptShown does. A row such as OPT_STR_HK starts at item 9.
    if (state.ConfigStep == 0 && !state.PromptShown) {
        PlayIntro(menu, oneMenuLayout);
        state.ConfigStep = Names::CaptureStartItem(rowKey);
        ShowPrompt(menu);
    }
    if (ReadCapture(input, menu, player, false)) {
        state.SingleCaptureRunning = false;
        Finish(menu, player);
        state.CaptureEnded = true;
    }
}

void ButtonConfigCapture::StepConfigAll(const InputManager* input, int menu, int player,
                                        bool oneMenuLayout) {
    MenuState& state = Menu(menu);
    const int key = Controller::GetFirstKeyButtonPressed(input);
    if (key == kEscapeKey && state.ConfigStep == 0 && state.PromptShown) {
        CancelSequence(menu, player);
        return;
    }
    if (key == kEscapeKey) {
        StepBack(menu);
    }
    // Either menu's call can see F1 or F2 and step the other menu back. With both sequences
    // running, the flag makes one F1 take the first menu from item 5 to 4 and not on to 3 in the
    // second call.
    if (!mFunctionKeysDone && (key == kF1Key || key == kF2Key)) {
        StepBack(key == kF1Key ? 0 : 1);
        mFunctionKeysDone = true;
    }
    const bool stepKey = key == kEscapeKey || key == kF1Key || key == kF2Key;
    if (state.ConfigStep == 0 && !state.PromptShown) {
        // Stepping back from item 1 gives the same state as a fresh start. The step keys tell them
        // apart: without this test, going back would replay the intro and replace the saved maps
        // with half-changed ones, and a later cancel would restore those.
        if (!stepKey) {
            PlayIntro(menu, oneMenuLayout);
            UsedList(menu).clear();
            const Controller::map_struct* pad = Controller::GetPadMap(player);
            const Controller::map_struct* keys =
                Controller::GetKeyboardLayout(Controller::GetKeyNum(player));
            mPadBefore[static_cast<size_t>(menu & 1)] = pad != nullptr ? *pad : Map{};
            mKeysBefore[static_cast<size_t>(menu & 1)] = keys != nullptr ? *keys : Map{};
        }
        ShowPrompt(menu);
    } else if (!state.PromptShown) {
        ShowPrompt(menu);
    }
    if (ReadCapture(input, menu, player, true)) {
        // Clearing PromptShown makes the next frame's call ask for the next item. Accepting item
        // 15 raises the step to 16, which ends the sequence.
        ++state.ConfigStep;
        state.PromptShown = false;
        if (state.ConfigStep >= Names::kNumSequenceItems) {
            state.ConfigAllRunning = false;
            Finish(menu, player);
        }
    }
}

bool ButtonConfigCapture::ReadCapture(const InputManager* input, int menu, int player,
                                      bool sequence) {
    const std::string item = Names::ButtonList(Menu(menu).ConfigStep);
    // Tested before the normal binding, or Start would be bound to the macro instead of skipping
    // it. In the sequence Start is item 10 and the optional items are 12 to 15, so the Start
    // binding just captured is the one that counts.
    if (IsOptionalItem(item)) {
        const std::string action = Names::ActionOfItem(item);
        Map* pad = Controller::GetPadMap(player);
        const int newPad = Controller::GetFirstMappablePadButtonPressed(input, player);
        if (pad != nullptr && newPad != InputManager::kPadNone) {
            const int start = pad->ButtonFor(Map::Start).code;
            // Either form of a direction counts: with Start on pad input 0, input 25 leaves the
            // item unbound too.
            if (newPad == start || Names::GetGamepadDirectionIdEquivalent(newPad) == start) {
                pad->ButtonFor(action).code = InputManager::kPadUnmapped;
                return true;
            }
        }
        Map* layout = Controller::GetKeyboardLayout(Controller::GetKeyNum(player));
        const int newKey = Controller::GetFirstKeyButtonPressed(input);
        if (layout != nullptr && newKey != InputManager::kKeyNone &&
            newKey == layout->ButtonFor(Map::Start).code) {
            layout->ButtonFor(action).code = InputManager::kKeyUnmapped;
            return true;
        }
    }
    return configAllUpdate(input, menu, player, item, sequence);
}

bool ButtonConfigCapture::configAllUpdate(const InputManager* input, int menu, int player,
                                          const std::string& item, bool sequence) {
    const std::string action = Names::ActionOfItem(item);
    std::vector<Controller::ks_struct>& used = UsedList(menu);
    // One input serves one action of the pass, whatever device it came from: the codes compare.
    auto taken = [&](int code) {
        for (const Controller::ks_struct& entry : used) {
            if (entry.code == code) {
                return true;
            }
        }
        return false;
    };
    // The pad is looked at first, and each path in this block returns, so a key pressed in the
    // same frame is ignored.
    if (Controller::AnyMappablePadButtonPressedDirection(input, player)) {
        const int code = Controller::GetFirstMappablePadButtonPressed(input, player);
        if (sequence) {
            if (taken(code)) {
                Refuse(menu);
                return false;
            }
            used.push_back({1, code});
        }
        const int bound = Controller::MapButton(input, player, action);
        if (bound == InputManager::kPadInvalid) {
            // Nothing was bound: the entry would make a later step back drop the wrong input.
            if (sequence) {
                used.pop_back();
            }
            return false;
        }
        // The stored name comes from the code MapButton returned, not from the code read above, so
        // it follows what was really bound.
        ButtonConfigBindings::WriteCaptured(
            &mPresenter->OptionsOf(OptionsQueries::OptionSet::Game), player,
            Controller::GetKeyNum(player), action, ButtonConfigBindings::Device::Pad,
            input_to_glyph(static_cast<InputManager::GamepadInputId>(bound)));
        return true;
    }
    if (Controller::AnyMappableKeyButtonPressedDirection(input)) {
        const int key = Controller::GetFirstKeyButtonPressed(input);
        if (sequence) {
            if (taken(key)) {
                Refuse(menu);
                return false;
            }
            used.push_back({0, key});
        }
        bool refused = false;
        const int bound = Controller::MapKey(input, player, action, &refused);
        // There are two ways to fail, a refusal or a result of 0; both keep the item asked, and
        // only a refusal is logged.
        if (refused || bound == 0) {
            if (refused) {
                ZOutputFunc("Didn't get to update_config_all: %d\n", player);
            }
            // Nothing was bound: the entry would make a later step back drop the wrong input.
            if (sequence) {
                used.pop_back();
            }
            return false;
        }
        ButtonConfigBindings::WriteCaptured(
            &mPresenter->OptionsOf(OptionsQueries::OptionSet::Game), player,
            Controller::GetKeyNum(player), action, ButtonConfigBindings::Device::Key,
            input_to_glyph(static_cast<InputManager::KeyId>(bound)));
        return true;
    }
    return false;
}
