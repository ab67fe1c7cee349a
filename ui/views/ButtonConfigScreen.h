#pragma once
// The per-frame behaviour of the button configuration screen over the option-menu engine: each
// player menu browses (cursor, held-direction repeat, accepting rows with an attack, leaving with
// Select or Medium Kick), binds the key pressed on a direct-binding row, records the macro of a
// shortcut row from the attacks pressed on it, starts a single capture on a capture row ("COMP")
// and the configure-all sequence from its row, and saves with Start. It reads the player's
// keyboard and controller itself through Controller. The engine, its host and the capture outlive
// it. Main thread only.

#include <array>
#include <string>

#include "include_Z/Controls/Controller.h"
#include "system/SceneEnums.h"

class ButtonConfigCapture;
class InputManager;
class OptionMenuEngine;
class OptionMenuHost;
struct Option;
struct PlayerMenuData;

class ButtonConfigScreen final {
public:
    static constexpr int kSceneFight = SceneEnums::SCENE_FIGHT;

    ButtonConfigScreen(OptionMenuEngine* engine, OptionMenuHost* host,
                       ButtonConfigCapture* capture);

    // One frame; `input` null reads nothing.
    void Update(const InputManager* input);
    // The sixteen binding rows (options 4 to 19 in sequence order) show the player's live maps:
    // their last choice becomes "<pad input> / <key>", the pad input as its picture ("{btn3} / A
    // Key") where it has one.
    void updateMenu(int menu, int player);
    int StepState(int menu) const { return mStepState[static_cast<size_t>(menu & 1)]; }

private:
    // False ends the frame.
    bool MenuStep(const InputManager* input, int menu);
    bool Browse(const InputManager* input, int menu, int player);
    Option* Current(int menu);
    void MapButton(int menu, int player, int newPad, int newKey, bool fromKeyboard);
    void RecordMacro(const InputManager* input, int menu, int player, int newPad, int newKey);
    void EmptyMacro(int menu, int player, int slot, bool keyboard);
    void RestoreButtons(int menu, int player);
    bool OneMenuLayout() const;

    OptionMenuEngine* mEngine;
    OptionMenuHost* mHost;
    ButtonConfigCapture* mCapture;
    std::array<bool, 2> mAcceptLatch{};
    std::array<int, 2> mStepState{};
    std::array<int, 2> mDirectionHold{};
    // The binding rows show the live maps once the menu's rows are built.
    std::array<bool, 2> mRowsShown{};
    bool mCleanedAfterReturn = false;
};
