// Controller: one fight input and one menu input per player and frame.

#include <string>

#include "include_Z/Controls/Controller.h"
#include "include_Z/Controls/ControllerSceneQueries.h"
#include "include_Z/Controls/impl/ControllerState.h"
#include "system/SceneEnums.h"

#include "morvane/poison_clock.h"

using namespace controller_state;

namespace {

constexpr int kHeld = ZInput::kHeld;
constexpr int kUp = ZInput::kUp;
// Compared with a strict "greater than": a state of exactly 0.5 still counts as up.
constexpr float kDownThreshold = 0.5f;

// The left-stick direction that also drives a d-pad input (up, down, left, right).
constexpr int kStickForDpad[4] = {InputManager::kPadLeftStickUp, InputManager::kPadLeftStickDown,
                                  InputManager::kPadLeftStickLeft,
                                  InputManager::kPadLeftStickRight};

bool PadAbove(const InputManager* input, int slot, int code) {
    return input->GetRawGamepadInputState(slot, code) > kDownThreshold;
}

ZInput Neutral() {
    return ZInput(ZInput::kDirNeutral, false);
}

bool Held(const InputManager* input, int player, Controller::ks_struct binding) {
    return GetKeyOrButton(input, player, binding) == kHeld;
}

bool ActionHeld(const InputManager* input, int player, Map::ButtonEnum action) {
    return GetButtonState(input, player, action) == kHeld;
}

// The key entry of `action` in the player's layout counts as up without a keyboard.
bool LayoutKeyHeld(const InputManager* input, int player, Map::ButtonEnum action) {
    const Map* layout = AssignedLayout(player);
    return layout != nullptr && Held(input, player, layout->ButtonFor(action));
}

bool PadInputHeld(const InputManager* input, int player, int code) {
    return Held(input, player, {1, code});
}

struct Context {
    bool menu = false;
    // The menu input keeps its back button as button 4.
    bool keepBack = false;
};

// Chooses between menu and fight input and uses up the player's two one-frame flags. It should run
// once per player and frame, because a second call would find the flags already cleared.
Context DecideContext(int player) {
    const ControllerSceneQueries& scene = ControllerSceneQueries::Get();
    if (!scene.HasScene()) {
        // Returning here leaves both flags set, so a request made before a scene exists waits for
        // the first frame that has one.
        return {};
    }
    const bool useMenuFlag = gUseMenuMappingThisFrame[player];
    const bool keepFlag = gCircleIsNotCancelThisFrame[player];
    Context context;
    const int state = scene.GetSceneState();
    // The open view is tested before the scene state, so ButtonConfig follows its flag in any
    // scene. In character select, only the confirm view switches to menu input.
    if (scene.IsViewActive("ButtonConfig")) {
        context.menu = useMenuFlag;
    } else if (state == SceneEnums::SCENE_CHAR_SELECT) {
        context.menu = scene.IsViewActive("CharSelectConfirm");
    } else if (state == SceneEnums::SCENE_LOADING_FIGHT) {
        context.menu = false;
    } else if (state == SceneEnums::SCENE_FIGHT) {
        context.menu = scene.IsPaused();
    } else {
        context.menu = true;
    }
    context.keepBack = context.menu && keepFlag;
    gUseMenuMappingThisFrame[player] = false;
    gCircleIsNotCancelThisFrame[player] = false;
    return context;
}

// Samples carry just up or held. The pressed and released states are worked out later in
// FixupZInputButtonStates from the previous frame.
void SetHeld(ZInput* input, int button, bool held) {
    input->SetButton(button, held ? kHeld : kUp);
}

bool RightStickAssistOn(int player) {
    const ControllerSceneQueries& scene = ControllerSceneQueries::Get();
    std::string value;
    // The option is looked up under a separate name for each player, and a failed lookup counts as
    // off.
    return scene.GetGameOption("OPT_STR_RIGHTSTICKASSIST" + std::to_string(player), &value) &&
           value == "On";
}

void SampleFight(const InputManager* input, int player, ZInput* fight) {
    static constexpr Map::ButtonEnum kButtons[] = {Map::LightPunch, Map::MediumPunch,
                                                   Map::HardPunch,  Map::LightKick,
                                                   Map::MediumKick, Map::HardKick};
    // The position in kButtons is the ZInput button number, so the order of that array must not
    // change.
    for (int b = 0; b < 6; ++b) {
        SetHeld(fight, b, ActionHeld(input, player, kButtons[b]));
    }
    SetHeld(fight, ZInput::kStart, ActionHeld(input, player, Map::Start));
    SetHeld(fight, ZInput::kSelect, ActionHeld(input, player, Map::Select));

    const Map& pad = gPadMaps[player];
    // Macros come after the plain buttons and only add held states. Run earlier, their buttons
    // would be set back to up by the loop above.
    for (int macro = 0; macro < Controller::kNumMacros; ++macro) {
        if (ActionHeld(input, player, macro == 0 ? Map::Macro1 : Map::Macro2)) {
            for (ZInput::Buttons button : pad.macros[macro]) {
                fight->SetButton(button, kHeld);
            }
        }
    }

    const ControllerSceneQueries& scene = ControllerSceneQueries::Get();
    // GetZInput turns away only a pad number of -1, so other negative values get this far and are
    // stopped here. The right-stick shortcuts are also off without a scene and in character
    // select.
    if (gPadNum[player] < 0 || !scene.HasScene() ||
        scene.GetSceneState() == SceneEnums::SCENE_CHAR_SELECT) {
        return;
    }
    if (ActionHeld(input, player, Map::RightStickUp) && RightStickAssistOn(player)) {
        fight->SetButton(ZInput::kShort, kHeld);
        fight->SetButton(ZInput::kStrong, kHeld);
    }
    if (ActionHeld(input, player, Map::RightStickDown) && RightStickAssistOn(player)) {
        fight->SetButton(ZInput::kFwd, kHeld);
        fight->SetButton(ZInput::kFierce, kHeld);
    }
}

// Pad inputs 12 to 15 are read directly, so remapping the pad does not change these four menu
// buttons. Their keyboard side does follow the assigned layout, and Start and Select follow both
// maps.
void SampleMenu(const InputManager* input, int player, bool keepBack, ZInput* menu) {
    const int slot = gPadNum[player];
    SetHeld(menu, ZInput::kShort,
            LayoutKeyHeld(input, player, Map::LightKick) || PadInputHeld(input, player, 12));
    SetHeld(menu, ZInput::kFwd,
            LayoutKeyHeld(input, player, Map::MediumKick) || PadInputHeld(input, player, 13));
    SetHeld(menu, ZInput::kJab,
            PadAbove(input, slot, 14) || LayoutKeyHeld(input, player, Map::LightPunch));
    SetHeld(menu, ZInput::kStrong,
            PadAbove(input, slot, 15) || LayoutKeyHeld(input, player, Map::MediumPunch));
    SetHeld(menu, ZInput::kFierce, false);
    SetHeld(menu, ZInput::kRH, false);
    SetHeld(menu, ZInput::kStart, ActionHeld(input, player, Map::Start));
    SetHeld(menu, ZInput::kSelect, ActionHeld(input, player, Map::Select));
    // In menus the back button arrives as Select.
    if (!keepBack && menu->GetButton(ZInput::kFwd) == kHeld) {
        menu->SetButton(ZInput::kSelect, kHeld);
        menu->SetButton(ZInput::kFwd, kUp);
    }
}

bool BoolDir(const InputManager* input, int player, Map::ButtonEnum dpad) {
    return ActionHeld(input, player, dpad) ||
           ActionHeld(input, player, static_cast<Map::ButtonEnum>(dpad + Map::StickUp));
}

void SampleDirection(const InputManager* input, int player, ZInput* fight, ZInput* menu) {
    const bool up = BoolDir(input, player, Map::Up);
    const bool down = BoolDir(input, player, Map::Down);
    const bool left = BoolDir(input, player, Map::Left);
    const bool right = BoolDir(input, player, Map::Right);
    // Opposite directions cancel out: left and right together give 1 - 1 = 0. Up and down do the
    // same unless the scene's setting makes up win.
    const int x = (right ? 1 : 0) - (left ? 1 : 0);
    int y = (up ? 1 : 0) - (down ? 1 : 0);
    const ControllerSceneQueries& scene = ControllerSceneQueries::Get();
    if (up && down && scene.HandleSOCDLikeHitbox()) {
        y = 1;
    }
    fight->SetDir(x, y);
    menu->SetDir(x, y);
}

bool IsAttack(int b) {
    return b >= ZInput::kJab && b <= ZInput::kRH;
}

}  // namespace

int GetKeyOrButton(const InputManager* input, int player, Controller::ks_struct binding) {
    const int slot = Controller::GetPadNum(player);
    if (binding.IsPad()) {
        const int code = binding.code;
        bool held = PadAbove(input, slot, code);
        // A d-pad binding also answers to the left stick: code 0 is held when either input 0 or
        // stick up is above the threshold. A binding to a stick code gets no such help from the
        // d-pad.
        if (!held && InputManager::IsDpadDirection(code) && code >= 0) {
            held = PadAbove(input, slot, kStickForDpad[code]);
        }
        return held ? kHeld : kUp;
    }
    const ControllerSceneQueries& scene = ControllerSceneQueries::Get();
    if (scene.IsTypingModeEnabled()) {
        // The typing mode takes the keyboard from players who also hold a pad, and from everyone
        // while a word is being typed.
        if (!ValidPlayer(player) || (slot >= 0 && input->IsGamepadConnected(slot)) ||
            scene.IsEnteringAWord()) {
            return kUp;
        }
    }
    return input->GetRawKeyState(binding.code) != 0 ? kHeld : kUp;
}

int GetButtonState(const InputManager* input, int player,
                   Controller::map_struct::ButtonEnum action) {
    if (!ValidPlayer(player)) {
        return kUp;
    }
    const Map* layout = AssignedLayout(player);
    // Without an assigned layout the action is up on the pad as well, since this returns before
    // the pad map is read.
    if (layout == nullptr) {
        return kUp;
    }
    const bool held = Held(input, player, layout->ButtonFor(action)) ||
                      Held(input, player, gPadMaps[player].ButtonFor(action));
    return held ? kHeld : kUp;
}

// Samples one player for the current frame and is the only method here that moves the stored
// inputs forward. Call it once per frame: a second call would see kPressed as the previous state
// and turn a fresh press into a held one. An invalid player leaves `out` untouched.
bool Controller::GetZInput(const InputManager* input, int player, ZInput& out) {
    if (!ValidPlayer(player)) {
        return false;
    }
    if (gPadNum[player] == -1) {
        out = Neutral();
        return false;
    }
    ZInput fight = Neutral();
    ZInput menu = Neutral();
    SampleDirection(input, player, &fight, &menu);
    const Context context = DecideContext(player);
    SampleMenu(input, player, context.keepBack, &menu);
    SampleFight(input, player, &fight);

    // Both histories advance whichever one is returned. A button held while a menu opens, and
    // mapped alike in both, therefore arrives as held and not as a new press.
    gPrevMenuInputs[player] = FixupZInputButtonStates(menu, gPrevMenuInputs[player]);
    gPrevFightInputs[player] = FixupZInputButtonStates(fight, gPrevFightInputs[player]);
    out = context.menu ? gPrevMenuInputs[player] : gPrevFightInputs[player];
    return true;
}

// Turns up and held samples into edges by comparing them with the previous result. A button down
// for two frames gives kPressed, kHeld, then kReleased, then kUp.
ZInput Controller::FixupZInputButtonStates(const ZInput& current, const ZInput& previous) {
    static constexpr int kEdgeButtons[] = {0, 1, 2, 3, 4, 5, ZInput::kStart, ZInput::kSelect};
    ZInput result = current;
    // Reduces the input to up and held first, so that one already carrying edges is judged afresh
    // against `previous`.
    for (int b : kEdgeButtons) {
        const int state = result.GetButton(b);
        if (state == ZInput::kPressed) {
            result.SetButton(b, kHeld);
        } else if (state == ZInput::kReleased) {
            result.SetButton(b, kUp);
        }
    }
    for (int b : kEdgeButtons) {
        const int state = result.GetButton(b);
        const int before = previous.GetButton(b);
        const bool wasDown = before == ZInput::kPressed || before == kHeld;
        if (state == kHeld && !wasDown) {
            result.SetButton(b, ZInput::kPressed);
        } else if (state == kUp && wasDown) {
            result.SetButton(b, ZInput::kReleased);
        }
    }
    // [punches, kicks][pressed, released, held]
    int counts[2][3] = {};
    // Group 0 covers buttons 0-2 and group 1 buttons 3-5. The first inner loop must finish before
    // counting starts, because a press on the last button changes how the first one is counted.
    for (int group = 0; group < 2; ++group) {
        const int first = group * 3;
        bool anyPressed = false;
        bool anyReleased = false;
        for (int b = first; b < first + 3; ++b) {
            anyPressed = anyPressed || result.GetButton(b) == ZInput::kPressed;
            anyReleased = anyReleased || result.GetButton(b) == ZInput::kReleased;
        }
        // A button that went down one frame before its partner still makes a two-button press.
        for (int b = first; b < first + 3 && IsAttack(b); ++b) {
            const int state = result.GetButton(b);
            const int before = previous.GetButton(b);
            // Example: button 0 goes down in frame 1 and button 1 in frame 2. In frame 2, button 0
            // is held but was kPressed before, and anyPressed is true, so both count and the total
            // is 2. Without the second press, button 0 would count as held.
            if (state == ZInput::kPressed || (before == ZInput::kPressed && anyPressed)) {
                ++counts[group][0];
            } else if (state == ZInput::kReleased || (before == ZInput::kReleased && anyReleased)) {
                ++counts[group][1];
            } else if (state == kHeld) {
                ++counts[group][2];
            }
        }
    }
    result.FillInPK(counts[0][0], counts[0][1], counts[0][2], counts[1][0], counts[1][1],
                    counts[1][2]);
    return result;
}

// Hands out the fight input stored by the last GetZInput call and samples nothing itself, so
// GetZInput has to run first in a frame. It also works while a menu is the active context.
bool Controller::GetFightZInput(int player, ZInput& out) {
    if (!ValidPlayer(player)) {
        return false;
    }
    if (gPadNum[player] == -1) {
        out = Neutral();
        return false;
    }
    out = gPrevFightInputs[player];
    return true;
}

bool Controller::GetMenuZInput(int player, ZInput& out) {
    if (!ValidPlayer(player)) {
        return false;
    }
    if (gPadNum[player] == -1) {
        out = Neutral();
        return false;
    }
    out = gPrevMenuInputs[player];
    return true;
}

// The request lasts for one sample: the player's next GetZInput with a scene clears it. To keep
// menu input in the ButtonConfig view, it must be made again each frame.
void Controller::SetButtonConfigUseMenuMappingThisFrame(int player) {
    if (ValidPlayer(player)) {
        gUseMenuMappingThisFrame[player] = true;
    }
}

// Works for one sample too, and takes effect only if that sample is in a menu context. Otherwise
// the flag is cleared unused.
void Controller::SetCircleIsNotCancelThisFrame(int player) {
    if (ValidPlayer(player)) {
        gCircleIsNotCancelThisFrame[player] = true;
    }
}

// A fixed answer that does not reflect SetCircleIsNotCancelThisFrame.
bool Controller::IsCircleButtonCancel() {
    return true;
}
