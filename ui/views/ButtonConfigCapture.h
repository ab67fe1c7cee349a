#pragma once
// The two capture modes of the button configuration screen, per player menu (0 or 1): a single
// capture asks for the one binding of the row it was started on; the configure-all sequence asks
// for the sixteen items of ButtonConfigNames::ButtonList in turn. Each accepted input is bound in
// the player's live maps (Controller) and written into the menu's stored values
// (ButtonConfigBindings); in the sequence an input already taken in the pass is refused, and
// Escape (this menu), F1 (first menu) or F2 (second menu) step back one item; Escape on the first
// item gives up the sequence and puts back the maps it started from. Start leaves the
// optional items (the macros and the right stick) unbound. At the end the player's maps are copied
// into the button-configuration container. What is shown goes through Presenter. Main thread only.

#include <array>
#include <string>
#include <vector>

#include "include_Z/Controls/Controller.h"
#include "ui/views/manager/OptionsQueries.h"

class InputManager;
class OptionsContainer;

class ButtonConfigCapture final {
public:
    // The prompt panel (the overlay view "QuicksetControls") and the containers.
    class Presenter {
    public:
        virtual ~Presenter() = default;
        virtual void PlayOverlayAnimation(const std::string& name) = 0;
        // The one-menu layout moves the prompt panel and hides its backdrop.
        virtual void UseOneMenuPromptLayout() = 0;
        // `localise`: the text is a localisation key; colour is 0xAARRGGBB.
        virtual void SetOverlayLabel(const std::string& name, const std::string& text,
                                     bool localise, uint32_t colour) = 0;
        virtual void PlayRefusedSound() = 0;
        // The label's shown text followed by `suffix` goes to the clipboard reader.
        virtual void CopyLabelToClipboard(const std::string& label, const std::string& suffix) = 0;
        // The family holding the set's options: captured bindings are written to the game set.
        virtual OptionsQueries& OptionsOf(OptionsQueries::OptionSet set) = 0;
        virtual OptionsContainer* ButtonConfig() = 0;
        // The player's rows must show the new bindings.
        virtual void BindingsChanged(int menu, int player) = 0;
    };

    struct MenuState {
        int ConfigStep = 0;
        bool PromptShown = false;
        bool ConfigAllRunning = false;
        bool SingleCaptureRunning = false;
        // A single capture has just closed: the screen swallows input until all is let go.
        bool CaptureEnded = false;
    };

    static constexpr uint32_t kPromptColour = 0xFFFFFFFFu;
    static constexpr uint32_t kRefusedColour = 0xFFFF0000u;

    explicit ButtonConfigCapture(Presenter* presenter) : mPresenter(presenter) {}

    MenuState& Menu(int menu) { return mMenus[static_cast<size_t>(menu & 1)]; }
    const MenuState& Menu(int menu) const { return mMenus[static_cast<size_t>(menu & 1)]; }
    const std::vector<Controller::ks_struct>& UsedButtons(int menu) const { return UsedList(menu); }

    // Call once at the start of each frame: F1 and F2 step back once per frame.
    void BeginFrame() { mFunctionKeysDone = false; }
    // `oneMenuLayout`: the screen shows a single player menu. `rowKey`: the option under the
    // cursor (chooses the item).
    void StepSingle(const InputManager* input, int menu, int player, const std::string& rowKey,
                    bool oneMenuLayout);
    void StepConfigAll(const InputManager* input, int menu, int player, bool oneMenuLayout);

    // Binds the new input to `item`; false when nothing was pressed or it was refused.
    bool configAllUpdate(const InputManager* input, int menu, int player, const std::string& item,
                         bool sequence);

private:
    std::vector<Controller::ks_struct>& UsedList(int menu);
    const std::vector<Controller::ks_struct>& UsedList(int menu) const;
    void ShowPrompt(int menu);
    void StepBack(int menu);
    void PlayIntro(int menu, bool oneMenuLayout);
    // Reads the capture input for the current item; true when it was accepted.
    bool ReadCapture(const InputManager* input, int menu, int player, bool sequence);
    void Finish(int menu, int player);
    void Refuse(int menu);
    // Escape on the first item: the maps of the sequence's start come back.
    void CancelSequence(int menu, int player);

    Presenter* mPresenter;
    std::array<MenuState, 2> mMenus{};
    // The inputs taken so far in each menu's current pass; a new pass empties its list.
    std::array<std::vector<Controller::ks_struct>, 2> mUsed;
    // Each menu's player's pad map and keyboard layout when its sequence started.
    std::array<Controller::map_struct, 2> mPadBefore{};
    std::array<Controller::map_struct, 2> mKeysBefore{};
    bool mFunctionKeysDone = false;
};
