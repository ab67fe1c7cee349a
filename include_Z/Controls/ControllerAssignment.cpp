/*
 * Runs the side-choice screen one frame at a time: Update reads the devices, moves them between
 * the middle and the two sides, and answers the next scene state. The sides in mTempPads and
 * mTempKeys are only a draft; Complete fills their gaps and hands them to Controller, while Leave
 * drops them. Both clear mEntered, so the next Update begins a new visit through Enter. Within a
 * frame the keyboards are handled before the pads, and leaving returns at once, whereas completing
 * lets the rest of the frame run.
 */
#include "include_Z/Controls/ControllerAssignment.h"

#include <cstdio>

#include "include_Z/Controls/Controller.h"
#include "system/InputManager.h"

#include "morvane/poison_clock.h"

namespace {

// Escape is tested as a fixed key, so it asks to leave whatever the layouts hold.
constexpr int kEscape = 27;
constexpr int kFirstLetter = 65;
constexpr int kLastLetter = 90;
// Pads 3 and 4 have no map: fixed inputs.
constexpr int kFixedLeft[] = {InputManager::kPadLeft, InputManager::kPadLeftStickLeft};
constexpr int kFixedRight[] = {InputManager::kPadRight, InputManager::kPadLeftStickRight};
constexpr int kFixedBack = InputManager::kPadBack;

std::string SlotLabel(int slot) {
    return "SLOT_0" + std::to_string(slot);
}

// ButtonFor answers Light Punch for a name it does not know, so a misspelt action here would
// quietly test the wrong key.
int KeyOf(int keyboard, const char* action) {
    const Controller::map_struct* layout = Controller::GetKeyboardLayout(keyboard);
    return layout != nullptr ? layout->ButtonFor(action).code : InputManager::kKeyNone;
}

// Pad 0 reads map 0 and pad 1 map 1, whichever player the pad ends up with. Any other index has no
// map and gives kPadNone.
int PadInputOf(int map, const char* action) {
    const Controller::map_struct* pads = Controller::GetPadMap(map);
    return pads != nullptr ? pads->ButtonFor(action).code : InputManager::kPadNone;
}

bool MappedPressed(const ControllerAssignment::Devices& devices, int pad, const char* action) {
    return devices.PadPressed(pad, PadInputOf(pad, action));
}

bool MappedReleased(const ControllerAssignment::Devices& devices, int pad, const char* action) {
    return devices.PadReleased(pad, PadInputOf(pad, action));
}

bool AnyFixedPressed(const ControllerAssignment::Devices& devices, int pad, const int (&ids)[2]) {
    return devices.PadPressed(pad, ids[0]) || devices.PadPressed(pad, ids[1]);
}

}  // namespace

ControllerAssignment& ControllerAssignment::Get() {
    static ControllerAssignment screen;
    return screen;
}

// The letters must be capitals, because ReadPaletteCode compares them directly with key codes 65
// to 90. The stage numbers 7 and 8 in Update are tied to this ten-letter length.
const char* ControllerAssignment::PaletteCode() {
    return "VANTORELLE";
}

// The two sides never end up equal through filling: {-1, -1} becomes {0, 1}, {1, -1} becomes {1,
// 0} and {-1, 3} becomes {0, 3}. Sides that are both set stay as they are.
void ControllerAssignment::FillEmptySides(int (&sides)[2]) {
    if (sides[0] == -1 && sides[1] == -1) {
        sides[0] = 0;
        sides[1] = 1;
    } else if (sides[0] == -1) {
        sides[0] = sides[1] == 0 ? 1 : 0;
    } else if (sides[1] == -1) {
        sides[1] = sides[0] == 0 ? 1 : 0;
    }
}

int ControllerAssignment::PadSide(int pad) const {
    return mTempPads[0] == pad ? 0 : mTempPads[1] == pad ? 1 : -1;
}

int ControllerAssignment::KeyboardSide(int keyboard) const {
    return mTempKeys[0] == keyboard ? 0 : mTempKeys[1] == keyboard ? 1 : -1;
}

void ControllerAssignment::Enter(Presenter* presenter) {
    mEntered = true;
    // The decided numbers are reloaded from Controller, so leaving without a confirm still reports
    // the devices the players really have.
    for (int player = 0; player < 2; ++player) {
        mPlayerPadNum[player] = Controller::GetPadNum(player);
        mPlayerKeyNum[player] = Controller::GetKeyNum(player);
        mTempPads[player] = -1;
        mTempKeys[player] = -1;
        mPadOnSide[player] = false;
        // Moves count fresh presses only, so the first one on this screen moves at once.
        mKeyReleased[player] = true;
    }
    mPaletteCodeStage = 0;
    // Blanks all seven slots first; Update then labels the keyboards and pads in slots 1 to 6, and
    // slot 7 stays blank.
    for (int slot = 1; slot <= kNumSlots; ++slot) {
        presenter->SetLabel(SlotLabel(slot), " ", false);
    }
}

// Advances at most one letter per frame. Frames without a letter keep the stage, and extra letters
// pressed together with the right one do no harm. A wrong letter resets to 0 and is not tried as a
// new start: after "V", a second "V" gives stage 0, not 1.
void ControllerAssignment::ReadPaletteCode(const Devices& devices, Presenter* presenter) {
    const char* code = PaletteCode();
    const int length = static_cast<int>(std::char_traits<char>::length(code));
    bool anyLetter = false;
    bool matched = false;
    for (int key = kFirstLetter; key <= kLastLetter; ++key) {
        if (!devices.KeyPressed(key)) {
            continue;
        }
        anyLetter = true;
        if (mPaletteCodeStage < length && code[mPaletteCodeStage] == key) {
            matched = true;
        }
    }
    if (!anyLetter) {
        return;
    }
    if (!matched) {
        mPaletteCodeStage = 0;
        return;
    }
    ++mPaletteCodeStage;
    if (mPaletteCodeStage >= length) {
        presenter->UnlockPaletteCode();
        mPaletteCodeStage = 0;
    }
}

// A step goes through the middle, so crossing over takes two moves. Pad 0 on the left moving Right
// has from = 0 and only leaves its side; the next Right finds it in the middle and joins side 1. A
// device already at the far side in that direction changes nothing, because its own presence makes
// the side count as taken.
bool ControllerAssignment::MoveDevice(Device kind, int index, Move move, Presenter* presenter) {
    int(&sides)[2] = kind == Device::Pad ? mTempPads : mTempKeys;
    // `from` is the side the move leaves, `to` the side it joins.
    const int to = move == Move::Right ? 1 : 0;
    const int from = 1 - to;
    int changedSide = -1;
    bool joined = false;
    if (sides[from] == index) {
        sides[from] = -1;
        changedSide = from;
    } else if (SideEmpty(to)) {
        sides[to] = index;
        changedSide = to;
        joined = true;
    }
    if (changedSide < 0) {
        return false;
    }
    // Pads follow the two keyboards in the column: pad 1 joining the left plays "SLOT4_Left_On",
    // and leaving it plays "SLOT4_Off".
    const int slot = kind == Device::Pad ? index + 3 : index + 1;
    const char* suffix = !joined ? "_Off" : changedSide == 0 ? "_Left_On" : "_Right_On";
    presenter->PlayAnimation("SLOT" + std::to_string(slot) + suffix);
    if (kind == Device::Pad) {
        mPadOnSide[changedSide] = joined;
    }
    const std::string device =
        (kind == Device::Pad ? "Pad " : "Keyboard ") + std::to_string(index + 1);
    const std::string what =
        (joined ? " is now player " : " is no longer player ") + std::to_string(changedSide + 1);
    presenter->Trace(device + what + "\n");
    presenter->CopyToClipboard(device + what + ".");
    return true;
}

// Either keyboard can confirm, even one standing in the middle; the caller checks whether a
// keyboard is on a side.
bool ControllerAssignment::KeyboardConfirm(const Devices& devices) const {
    for (int keyboard = 0; keyboard < 2; ++keyboard) {
        // Start is the keyboard's Enter, which accepts on every menu.
        for (const char* action : {"Light Punch", "Medium Punch", "Light Kick", "Start Button"}) {
            if (devices.KeyPressed(KeyOf(keyboard, action))) {
                return true;
            }
        }
    }
    return false;
}

// Decides whether a confirm is enough for the number of connected pads. A lone pad needs some pad
// on a side. With two or more, pad 0 may confirm once player 1 has a pad, and any pad may once
// both sides are taken. With exactly two, outside kForVersus, one pad on a side facing an empty
// side is enough. So with only pad 1 on the left, a confirm from pad 1 is refused in kForVersus
// but accepted in kFromOptions.
bool ControllerAssignment::PadConfirmCompletes(int pad, int connected, int variant) const {
    const bool padOnAnySide = mTempPads[0] != -1 || mTempPads[1] != -1;
    if (connected == 1) {
        return padOnAnySide;
    }
    if (connected >= 2 && pad == 0 && mTempPads[0] != -1) {
        return true;
    }
    if (connected >= 2 && !SideEmpty(0) && !SideEmpty(1)) {
        return true;
    }
    if (connected == 2 && (variant == kAtStart || variant == kFromOptions)) {
        const bool oneWithPadOtherEmpty =
            (mTempPads[0] != -1 && SideEmpty(1)) || (mTempPads[1] != -1 && SideEmpty(0));
        return oneWithPadOtherEmpty;
    }
    return false;
}

// Pads and keyboards are filled separately, so each player gets one of both. With pad 0 on the
// left and keyboard 1 on the right, pads {0, -1} and keyboards {-1, 1} both become {0, 1}. Filling
// must come before the assignment, since Controller takes -1 as removing the device.
void ControllerAssignment::Complete(int variant, Presenter* presenter) {
    FillEmptySides(mTempPads);
    FillEmptySides(mTempKeys);
    for (int player = 0; player < 2; ++player) {
        mPlayerPadNum[player] = mTempPads[player];
        mPlayerKeyNum[player] = mTempKeys[player];
    }
    Controller::AssignPadToPlayer(mTempPads);
    Controller::AssignKeyToPlayer(mTempKeys);
    if (variant == kForVersus) {
        if (mState != kDoneToMenu) {
            mState = kDoneToVersus;
        }
    } else {
        mState = kDoneToMenu;
    }
    mEntered = false;
    char line[96];
    // These lines print device indexes from 0, while MoveDevice prints them from 1.
    std::snprintf(line, sizeof line, "Pad %d is player 1 and Pad %d is player 2\n", mTempPads[0],
                  mTempPads[1]);
    presenter->Trace(line);
    std::snprintf(line, sizeof line, "Keyboard %d is player 1 and Keyboard %d is player 2\n",
                  mTempKeys[0], mTempKeys[1]);
    presenter->Trace(line);
}

void ControllerAssignment::Leave() {
    mEntered = false;
    mState = kDoneToMenu;
}

int ControllerAssignment::Update(const Frame& frame, const Devices& devices, Presenter* presenter) {
    const int variant = frame.variant;
    // Starting from the variant makes it the answer unless Complete or Leave sets a final state
    // during this frame.
    mState = variant;
    const bool firstFrame = !mEntered;
    if (firstFrame) {
        Enter(presenter);
    }
    if (variant == kForVersus) {
        ReadPaletteCode(devices, presenter);
    }
    presenter->SetLabel(SlotLabel(1), "Keyboard 1", false);
    presenter->SetLabel(SlotLabel(2), "Keyboard 2", false);

    int connected = 0;
    for (int pad = 0; pad < kNumPads; ++pad) {
        connected += devices.PadConnected(pad) ? 1 : 0;
    }
    // At start a single pad leaves nothing to choose, so the screen completes without any input;
    // with both sides still empty, pads and keyboards each become {0, 1}.
    if (variant == kAtStart && connected == 1) {
        Complete(variant, presenter);
    } else if (firstFrame) {
        presenter->CopyToClipboard("Controller side choice!");
    }

    // Keyboards: right before left, keyboard 1 before keyboard 2.
    const int firstKey = devices.FirstKeyPressed();
    for (const Move move : {Move::Right, Move::Left}) {
        const char* action = move == Move::Right ? "D-Pad Right" : "D-Pad Left";
        for (int keyboard = 0; keyboard < 2; ++keyboard) {
            // The flag allows one move per press: it drops after a matching direction and needs a
            // release to rise again, so a keyboard moves at most once per frame.
            if (mKeyReleased[keyboard] && firstKey == KeyOf(keyboard, action)) {
                MoveDevice(Device::Keyboard, keyboard, move, presenter);
                mKeyReleased[keyboard] = false;
            }
        }
    }
    // Releasing any of the four directions arms the keyboard, up and down included. This runs
    // after the moves, so it counts from the next frame.
    for (int keyboard = 0; keyboard < 2; ++keyboard) {
        for (const char* action : {"D-Pad Up", "D-Pad Down", "D-Pad Left", "D-Pad Right"}) {
            if (devices.KeyReleased(KeyOf(keyboard, action))) {
                mKeyReleased[keyboard] = true;
            }
        }
    }
    const bool keyboardConfirm = KeyboardConfirm(devices);
    // With no keyboard on a side the confirm is not lost: each connected pad below takes it as its
    // own.
    if (keyboardConfirm && (mTempKeys[0] != -1 || mTempKeys[1] != -1)) {
        Complete(variant, presenter);
    }

    // At start, or when there is no main menu to go back to, every request to leave is ignored, a
    // pending invite included.
    const bool mayLeave = variant != kAtStart && !frame.noMainMenu;
    bool leave = frame.pendingInvite || devices.KeyPressed(kEscape);
    for (int keyboard = 0; keyboard < 2; ++keyboard) {
        leave = leave || devices.KeyPressed(KeyOf(keyboard, "Select Button")) ||
                devices.KeyPressed(KeyOf(keyboard, "Medium Kick"));
    }
    if (leave && mayLeave) {
        Leave();
        return mState;
    }

    // Medium Kick on either mapped pad cancels for whichever connected pad is handled first, so it
    // is read once before the loop.
    const bool anyMappedPadCancel =
        MappedPressed(devices, 0, "Medium Kick") || MappedPressed(devices, 1, "Medium Kick");
    for (int pad = 0; pad < kNumPads; ++pad) {
        const std::string label = SlotLabel(pad + 3);
        if (!devices.PadConnected(pad)) {
            presenter->SetLabel(label, " ", false);
            continue;
        }
        std::string name;
        if (devices.PadName(pad, &name)) {
            // A reported name is shown as it stands, after the pad's number; the fallback text is
            // passed as a localisation key.
            presenter->SetLabel(label, std::to_string(pad + 1) + " - " + name, true);
        } else {
            presenter->SetLabel(label, "Controller " + std::to_string(pad + 1), false);
        }

        const bool mapped = pad < 2;
        bool cancel = mapped ? MappedPressed(devices, 0, "Select Button") ||
                                   MappedPressed(devices, 1, "Select Button")
                             : devices.PadPressed(pad, kFixedBack);
        cancel = cancel || anyMappedPadCancel;
        // While the last letters of the palette code are typed, the back inputs stay quiet.
        if (mPaletteCodeStage >= 8 || (mPaletteCodeStage == 7 && pad == 0)) {
            cancel = false;
        }
        if (cancel && mayLeave) {
            Leave();
            return mState;
        }

        const bool left = mapped ? MappedPressed(devices, pad, "D-Pad Left") ||
                                       MappedPressed(devices, pad, "Analog Left")
                                 : AnyFixedPressed(devices, pad, kFixedLeft);
        const bool right = mapped ? MappedPressed(devices, pad, "D-Pad Right") ||
                                        MappedPressed(devices, pad, "Analog Right")
                                  : AnyFixedPressed(devices, pad, kFixedRight);
        // A pad needs a release before a press can move it. The flag starts false and Enter does
        // not touch it, so it carries over between visits. Left wins when both directions are
        // pressed.
        if (mButtonReleased[pad]) {
            if (left) {
                MoveDevice(Device::Pad, pad, Move::Left, presenter);
            } else if (right) {
                MoveDevice(Device::Pad, pad, Move::Right, presenter);
            }
        }
        if (left || right) {
            mButtonReleased[pad] = false;
        }
        bool released = false;
        if (mapped) {
            for (const char* action :
                 {"D-Pad Left", "D-Pad Right", "Analog Left", "Analog Right"}) {
                released = released || MappedReleased(devices, pad, action);
            }
        } else {
            for (const int input : {kFixedLeft[0], kFixedLeft[1], kFixedRight[0], kFixedRight[1]}) {
                released = released || devices.PadReleased(pad, input);
            }
        }
        // Comes after the flag is dropped, so a press and a release in the same frame leave the
        // pad armed.
        if (released) {
            mButtonReleased[pad] = true;
        }

        bool confirm = false;
        if (mapped) {
            for (const char* action :
                 {"Light Punch", "Medium Punch", "Light Kick", "Start Button"}) {
                confirm = confirm || MappedPressed(devices, pad, action);
            }
        }
        // At start the screen cannot be left, so a back input serves as a confirm there. Pads 3
        // and 4 have no confirm input of their own and complete only through this or a keyboard's
        // confirm.
        confirm = confirm || (variant == kAtStart && cancel) || keyboardConfirm;
        if (confirm && PadConfirmCompletes(pad, connected, variant)) {
            Complete(variant, presenter);
        }
    }
    return mState;
}
