/*
 * Drives the screen where keyboards and pads choose a player side, one simulated frame at a time.
 * A test fills FakeDevices with input, Step passes it to the shared ControllerAssignment, and
 * Recorder keeps what the screen would have shown, logged or copied. The value returned by Step is
 * either the same variant, meaning the screen stays, or a "done" code. Device indexes count from 0
 * while labels count from 1; a side is -1 for the middle, 0 for player 1 and 1 for player 2.
 */
#include "include_Z/Controls/ControllerAssignment.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Controls/Controller.h"
#include "system/InputManager.h"
#include "tests/include_Z/Controls/ControlsFixture.h"

namespace {

using CA = ControllerAssignment;

// One frame of raw input, set by the test.
struct FakeDevices final : CA::Devices {
    int firstKey = InputManager::kKeyNone;
    std::set<int> pressedKeys;
    std::set<int> releasedKeys;
    bool connected[CA::kNumPads] = {};
    std::string names[CA::kNumPads];
    std::set<std::pair<int, int>> pressedPad;
    std::set<std::pair<int, int>> releasedPad;

    int FirstKeyPressed() const override { return firstKey; }
    bool KeyPressed(int key) const override { return pressedKeys.count(key) != 0; }
    bool KeyReleased(int key) const override { return releasedKeys.count(key) != 0; }
    bool PadConnected(int pad) const override { return connected[pad]; }
    bool PadName(int pad, std::string* name) const override {
        *name = names[pad];
        // A blank name is reported as no name, which makes the screen fall back to a numbered
        // label.
        return !name->empty();
    }
    bool PadPressed(int pad, int input) const override {
        return pressedPad.count({pad, input}) != 0;
    }
    bool PadReleased(int pad, int input) const override {
        return releasedPad.count({pad, input}) != 0;
    }
    // Drops the events of one frame. Connections and names are left alone because they describe a
    // lasting state.
    void Clear() {
        firstKey = InputManager::kKeyNone;
        pressedKeys.clear();
        releasedKeys.clear();
        pressedPad.clear();
        releasedPad.clear();
    }
};

// Appends every call in order, so tests can check the latest entry, or an empty list when nothing
// should have happened.
struct Recorder final : CA::Presenter {
    std::vector<std::string> animations;
    std::vector<std::pair<std::string, std::string>> labels;
    std::vector<std::string> traces;
    std::vector<std::string> clipboard;
    int unlocks = 0;

    void PlayAnimation(const std::string& name) override { animations.push_back(name); }
    void SetLabel(const std::string& label, const std::string& text, bool raw) override {
        // The prefix keeps the raw flag visible in the recorded text, so one comparison covers
        // both.
        labels.emplace_back(label, (raw ? "raw:" : "") + text);
    }
    void Trace(const std::string& line) override { traces.push_back(line); }
    void CopyToClipboard(const std::string& text) override { clipboard.push_back(text); }
    void UnlockPaletteCode() override { ++unlocks; }
    std::string LastLabel(const std::string& label) const {
        // Searches from the end because a label may be set many times and the last text is what
        // the player sees.
        for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
            if (it->first == label) {
                return it->second;
            }
        }
        return "<none>";
    }
};

// Reads the current binding, so tests follow the layout instead of fixed codes. Resetting the
// controller changes what it returns.
int Key(int keyboard, const char* action) {
    return Controller::GetKeyboardLayout(keyboard)->ButtonFor(action).code;
}
int PadInput(int map, const char* action) {
    return Controller::GetPadMap(map)->ButtonFor(action).code;
}

class ControllerAssignmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetControllerToStartup();
        // Has to come after the reset, which would wipe these bindings.
        GiveKeyboard2Keys();
        CA::Get().Reset();
    }
    // Keyboard 2 starts mostly unmapped: the number pad's keys for its moves and back input.
    static void GiveKeyboard2Keys() {
        const std::pair<const char*, int> keys[] = {{"D-Pad Up", 104},   {"D-Pad Down", 98},
                                                    {"D-Pad Left", 100}, {"D-Pad Right", 102},
                                                    {"Light Punch", 97}, {"Medium Kick", 99}};
        for (const auto& key : keys) {
            Controller::SetButton(1, key.first, static_cast<InputManager::KeyId>(key.second));
        }
    }
    void TearDown() override {
        ResetControllerToStartup();
        CA::Get().Reset();
    }

    int Step(int variant) {
        CA::Frame frame;
        frame.variant = variant;
        frame.noMainMenu = noMainMenu;
        frame.pendingInvite = invite;
        const int next = CA::Get().Update(frame, devices, &recorder);
        // Input lasts for one frame only. Anything a test wants pressed must be inserted again
        // before the next Step.
        devices.Clear();
        return next;
    }
    // Releases the keyboard's direction (arming it), then presses its key for `action`.
    int KeyboardMove(int keyboard, const char* action, int variant) {
        devices.releasedKeys.insert(Key(keyboard, "D-Pad Up"));
        Step(variant);
        devices.firstKey = Key(keyboard, action);
        // The key is given both as the first key pressed and as a pressed key, since moves can be
        // driven by the former alone while confirming reads the latter.
        devices.pressedKeys.insert(devices.firstKey);
        return Step(variant);
    }
    // Takes two frames like the keyboard version: the release arms the pad, then the press moves
    // it. The release may be a different input from the press.
    int PadMove(int pad, int input, int variant, int releaseInput) {
        devices.connected[pad] = true;
        devices.releasedPad.insert({pad, releaseInput});
        Step(variant);
        devices.connected[pad] = true;
        devices.pressedPad.insert({pad, input});
        return Step(variant);
    }

    FakeDevices devices;
    Recorder recorder;
    bool noMainMenu = false;
    bool invite = false;
};

TEST_F(ControllerAssignmentTest, FirstFrameClearsEverySlotAndAnnouncesTheScreen) {
    EXPECT_EQ(Step(CA::kFromOptions), CA::kFromOptions);
    // Slots 1 and 2 belong to the keyboards and 3 to 7 to the pads, so pad index 0 is SLOT_03. An
    // empty slot shows a single space, not an empty string.
    for (int slot = 3; slot <= 7; ++slot) {
        EXPECT_EQ(recorder.LastLabel("SLOT_0" + std::to_string(slot)), " ") << slot;
    }
    EXPECT_EQ(recorder.LastLabel("SLOT_01"), "Keyboard 1");
    EXPECT_EQ(recorder.LastLabel("SLOT_02"), "Keyboard 2");
    ASSERT_EQ(recorder.clipboard.size(), 1u);
    EXPECT_EQ(recorder.clipboard[0], "Controller side choice!");
    EXPECT_TRUE(CA::Get().Entered());
    Step(CA::kFromOptions);
    // The announcement belongs to the first frame of a visit, so a second frame adds nothing.
    EXPECT_EQ(recorder.clipboard.size(), 1u);
}

TEST_F(ControllerAssignmentTest, KeyboardsStepOneSideAtATimeAndASideHoldsOneDevice) {
    // The first press on the screen moves at once: nothing has to be let go first.
    devices.firstKey = Key(0, "D-Pad Right");
    Step(CA::kForVersus);
    EXPECT_EQ(CA::Get().KeyboardSide(0), 1);
    EXPECT_EQ(recorder.animations.back(), "SLOT1_Right_On");
    EXPECT_EQ(recorder.traces.back(), "Keyboard 1 is now player 2\n");
    // A second press without a release does not move it further.
    devices.firstKey = Key(0, "D-Pad Left");
    Step(CA::kForVersus);
    EXPECT_EQ(CA::Get().KeyboardSide(0), 1);
    // Keyboard 2 cannot join the occupied side 2.
    KeyboardMove(1, "D-Pad Right", CA::kForVersus);
    EXPECT_EQ(CA::Get().KeyboardSide(1), -1);
    KeyboardMove(1, "D-Pad Left", CA::kForVersus);
    EXPECT_EQ(CA::Get().KeyboardSide(1), 0);
    EXPECT_EQ(recorder.animations.back(), "SLOT2_Left_On");
    // Left from side 2 leads to the middle, not straight across to side 1, so crossing over takes
    // two separate moves.
    KeyboardMove(0, "D-Pad Left", CA::kForVersus);
    EXPECT_EQ(CA::Get().KeyboardSide(0), -1);
    EXPECT_EQ(recorder.animations.back(), "SLOT1_Off");
    EXPECT_EQ(recorder.clipboard.back(), "Keyboard 1 is no longer player 2.");
    // Side 1 is taken: keyboard 1 stays in the middle.
    KeyboardMove(0, "D-Pad Left", CA::kForVersus);
    EXPECT_EQ(CA::Get().KeyboardSide(0), -1);
}

TEST_F(ControllerAssignmentTest, ConfirmMakesTheSidesThePlayersDevices) {
    KeyboardMove(1, "D-Pad Left", CA::kForVersus);
    // The confirming keyboard needn't be the one that took a side: keyboard index 0 is still in
    // the middle here.
    devices.pressedKeys.insert(Key(0, "Light Punch"));
    EXPECT_EQ(Step(CA::kForVersus), CA::kDoneToVersus);
    // Keyboard 2 plays player 1; the empty side takes the other keyboard; no pad chosen: 0, 1.
    EXPECT_EQ(Controller::GetKeyNum(0), 1);
    EXPECT_EQ(Controller::GetKeyNum(1), 0);
    EXPECT_EQ(Controller::GetPadNum(0), 0);
    EXPECT_EQ(Controller::GetPadNum(1), 1);
    EXPECT_EQ(CA::Get().PlayerKeyNum(0), 1);
    EXPECT_FALSE(CA::Get().Entered());
    // This line counts keyboards from 0, unlike the messages about moves, so Keyboard 1 is the
    // second one.
    EXPECT_EQ(recorder.traces.back(), "Keyboard 1 is player 1 and Keyboard 0 is player 2\n");
    // A new visit starts with everyone in the middle.
    Step(CA::kFromOptions);
    EXPECT_EQ(CA::Get().KeyboardSide(1), -1);

    // With nobody on a side the confirm keys do nothing.
    devices.pressedKeys.insert(Key(0, "Light Punch"));
    EXPECT_EQ(Step(CA::kFromOptions), CA::kFromOptions);
}

// Each keyboard's accept keys confirm, Start (the first keyboard's Enter) among them; its
// direction keys do not.
TEST_F(ControllerAssignmentTest, EveryKeyboardAcceptKeyConfirms) {
    const struct Case {
        int keyboard;
        const char* action;
        bool confirms;
    } cases[] = {
        {0, "Start Button", true}, {0, "Light Kick", true}, {0, "Medium Punch", true},
        {1, "Light Punch", true},  {0, "D-Pad Up", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.keyboard) + " " + c.action);
        // Each case needs a clean start, because a completed case has already changed the players'
        // devices and ended the visit.
        CA::Get().Reset();
        ResetControllerToStartup();
        GiveKeyboard2Keys();
        KeyboardMove(1, "D-Pad Left", CA::kForVersus);
        // A device on a side is a condition for confirming. Without it, a case that expects no
        // confirmation would pass for the wrong reason.
        ASSERT_EQ(CA::Get().KeyboardSide(1), 0);
        devices.pressedKeys.insert(Key(c.keyboard, c.action));
        EXPECT_EQ(Step(CA::kForVersus), c.confirms ? CA::kDoneToVersus : CA::kForVersus);
        devices.pressedKeys.clear();
    }
    EXPECT_EQ(Key(0, "Start Button"), 13);
}

TEST_F(ControllerAssignmentTest, LeavingDropsTheChoiceExceptAtStart) {
    struct Case {
        int variant;
        bool noMainMenu;
        bool invite;
        int key;  // 0: none
        int expected;
    };
    // At start and without a main menu there is nowhere to go back to, so key 27 is ignored. A
    // pending invite leaves with no key at all.
    const Case cases[] = {
        {CA::kForVersus, false, false, 27, CA::kDoneToMenu},
        {CA::kFromOptions, false, false, Key(1, "Medium Kick"), CA::kDoneToMenu},
        {CA::kFromOptions, false, false, Key(0, "Select Button"), CA::kDoneToMenu},
        {CA::kFromOptions, false, true, 0, CA::kDoneToMenu},
        {CA::kAtStart, false, false, 27, CA::kAtStart},
        {CA::kFromOptions, true, false, 27, CA::kFromOptions},
    };
    for (const Case& c : cases) {
        CA::Get().Reset();
        ResetControllerToStartup();
        GiveKeyboard2Keys();
        KeyboardMove(1, "D-Pad Left", c.variant);
        // Set after the move, since an invite raised earlier would end the visit during the move's
        // own frames.
        noMainMenu = c.noMainMenu;
        invite = c.invite;
        if (c.key != 0) {
            devices.pressedKeys.insert(c.key);
        }
        EXPECT_EQ(Step(c.variant), c.expected) << c.variant << " key " << c.key;
        // Keyboard index 1 stood on side 1, yet player 1 keeps keyboard 0, because leaving doesn't
        // apply the sides.
        EXPECT_EQ(Controller::GetKeyNum(0), 0) << "the assignment stays";
        EXPECT_EQ(CA::Get().Entered(), c.expected != CA::kDoneToMenu);
        // Cleared for the next case, whose move runs before its own flags are set.
        noMainMenu = false;
        invite = false;
    }
}

TEST_F(ControllerAssignmentTest, PadsLabelMoveAndConfirmByTheTable) {
    devices.connected[0] = true;
    devices.names[0] = "Arcade Stick";
    devices.connected[2] = true;
    Step(CA::kFromOptions);
    // A named pad is shown with its number and name as raw text. A connected pad without a name
    // gets "Controller 3", and the unconnected one between them stays blank.
    EXPECT_EQ(recorder.LastLabel("SLOT_03"), "raw:1 - Arcade Stick");
    EXPECT_EQ(recorder.LastLabel("SLOT_04"), " ");
    EXPECT_EQ(recorder.LastLabel("SLOT_05"), "Controller 3");

    // Pad 3 (no map) steps with the fixed inputs; it joins side 2.
    devices.connected[0] = true;
    // The pad is armed by releasing its left button and then moved with the stick, so both inputs
    // count as directions.
    PadMove(2, InputManager::kPadLeftStickRight, CA::kFromOptions, InputManager::kPadLeft);
    EXPECT_EQ(CA::Get().PadSide(2), 1);
    EXPECT_TRUE(CA::Get().PadOnSide(1));
    EXPECT_EQ(recorder.traces.back(), "Pad 3 is now player 2\n");

    // Two pads, one side with a pad and the other empty: only the options' variants finish.
    devices.connected[0] = true;
    devices.connected[2] = true;
    devices.pressedPad.insert({0, PadInput(0, "Light Punch")});
    EXPECT_EQ(Step(CA::kForVersus), CA::kForVersus);
    devices.connected[0] = true;
    devices.connected[2] = true;
    devices.pressedPad.insert({0, PadInput(0, "Start Button")});
    EXPECT_EQ(Step(CA::kFromOptions), CA::kDoneToMenu);
    EXPECT_EQ(Controller::GetPadNum(1), 2);
    // Nobody chose side 1, so it was filled: the sides -1 and 2 become 0 and 2.
    EXPECT_EQ(Controller::GetPadNum(0), 0);
}

TEST_F(ControllerAssignmentTest, PadCompletionCases) {
    struct Case {
        // The descriptions count pads from 1, while the numbers in moves and confirmingPad count
        // from 0.
        const char* what;
        int connected;
        int variant;
        std::vector<std::pair<int, int>> moves;  // pad, input (left or right)
        int confirmingPad;
        bool completes;
    };
    const int right = InputManager::kPadLeftStickRight;
    const int left = InputManager::kPadLeftStickLeft;
    // The middle pair differs only in who confirms: with pad 2 on side 1, pad 1 can finish and pad
    // 2 can't. With three pads, both sides must be taken, and this holds even when coming from the
    // options.
    const Case cases[] = {
        {"one pad on a side", 1, CA::kForVersus, {{0, right}}, 0, true},
        {"one pad, nobody on a side", 1, CA::kForVersus, {}, 0, false},
        {"pad 1 on side 1", 2, CA::kForVersus, {{0, left}}, 0, true},
        {"pad 2 on side 1, pad 2 confirms", 2, CA::kForVersus, {{1, left}}, 1, false},
        {"pad 2 on side 1, pad 1 confirms", 2, CA::kForVersus, {{1, left}}, 0, true},
        {"both sides", 3, CA::kForVersus, {{1, left}, {2, right}}, 1, true},
        {"three pads, one side", 3, CA::kFromOptions, {{1, right}}, 1, false},
    };
    for (const Case& c : cases) {
        CA::Get().Reset();
        ResetControllerToStartup();
        // A fresh object also drops connections, which would otherwise carry over from a case with
        // more pads.
        devices = FakeDevices();
        const auto connect = [&]() {
            for (int pad = 0; pad < c.connected; ++pad) {
                devices.connected[pad] = true;
            }
        };
        for (const auto& move : c.moves) {
            connect();
            devices.releasedPad.insert({move.first, move.second});
            Step(c.variant);
            connect();
            devices.pressedPad.insert(move);
            Step(c.variant);
        }
        connect();
        // The binding is looked up in the pad map with the same index, so the confirming pad must
        // be one that has a map; the table uses 0 and 1.
        devices.pressedPad.insert({c.confirmingPad, PadInput(c.confirmingPad, "Light Kick")});
        const int next = Step(c.variant);
        // Any change of the returned value means the screen finished, so the exact "done" code
        // isn't checked here.
        EXPECT_EQ(next != c.variant, c.completes) << c.what;
    }
}

TEST_F(ControllerAssignmentTest, AtStartOnePadFinishesAtOnceAndBackConfirms) {
    devices.connected[1] = true;
    EXPECT_EQ(Step(CA::kAtStart), CA::kDoneToMenu);
    // With a single pad there is no choice to make, and the screen ends before it announces
    // itself.
    EXPECT_TRUE(recorder.clipboard.empty());

    // Two pads at start: a pad's back input confirms instead of leaving.
    CA::Get().Reset();
    devices.connected[0] = devices.connected[1] = true;
    PadMove(1, InputManager::kPadLeftStickRight, CA::kAtStart, InputManager::kPadLeftStickLeft);
    devices.connected[0] = devices.connected[1] = true;
    // The same binding leaves the screen in other variants. Here it applies the choice, as the pad
    // number below proves.
    devices.pressedPad.insert({0, PadInput(0, "Select Button")});
    EXPECT_EQ(Step(CA::kAtStart), CA::kDoneToMenu);
    EXPECT_EQ(Controller::GetPadNum(1), 1);
}

TEST_F(ControllerAssignmentTest, FillEmptySides) {
    struct Case {
        int in[2];
        int out[2];
    };
    // An empty side takes the lower of 0 and 1 that the other side doesn't hold: with 0 on side 2,
    // side 1 gets 1, and with 3 there it gets 0. Sides that are both taken stay as they are.
    const Case cases[] = {
        {{-1, -1}, {0, 1}}, {{-1, 0}, {1, 0}}, {{-1, 3}, {0, 3}},
        {{0, -1}, {0, 1}},  {{2, -1}, {2, 0}}, {{3, 1}, {3, 1}},
    };
    for (const Case& c : cases) {
        // The function changes its argument in place, so it gets a copy of the constant table row.
        int sides[2] = {c.in[0], c.in[1]};
        CA::FillEmptySides(sides);
        EXPECT_EQ(sides[0], c.out[0]) << c.in[0] << "," << c.in[1];
        EXPECT_EQ(sides[1], c.out[1]) << c.in[0] << "," << c.in[1];
    }
}

TEST_F(ControllerAssignmentTest, PaletteCodeOnlyBeforeVersus) {
    const std::string code = CA::PaletteCode();
    const auto type = [&](const std::string& letters, int variant) {
        for (const char letter : letters) {
            // The letter's character code serves as its key code. One letter is pressed per frame,
            // because the code advances by frames.
            devices.pressedKeys.insert(letter);
            Step(variant);
        }
    };
    type(code, CA::kFromOptions);
    EXPECT_EQ(recorder.unlocks, 0);
    // Four right letters followed by a wrong one put the progress back to 0, so the full code
    // typed next has to start from its first letter.
    type(code.substr(0, 4) + "Q", CA::kForVersus);
    EXPECT_EQ(CA::Get().PaletteCodeStage(), 0);
    type(code, CA::kForVersus);
    EXPECT_EQ(recorder.unlocks, 1);
    // Progress returns to 0 after the unlock as well, so later keys don't continue a finished
    // code.
    EXPECT_EQ(CA::Get().PaletteCodeStage(), 0);
}

}  // namespace
