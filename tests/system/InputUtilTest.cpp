/*
 * Checks how menu input is derived from one frame of key and pad presses for two players. The
 * fixture fills the global control maps, attaches two virtual pads and builds a real input
 * manager; Parse() then presses, samples, calls ParseMenuInput and releases again. In each output
 * array, index 0 is the combined result and indices 1 and 2 belong to the two players. The maps
 * and assignments are process-wide, so they are written afresh around each test.
 */
#include "system/InputUtil.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include "include_Z/Controls/Controller.h"
#include "system/InputManager.h"
#include "tests/common/TempDir.h"
#include "tests/system/VirtualPads.h"

namespace {

using Map = Controller::map_struct;

// Keyboard 0: arrows, A S D / Z X C, Return, Backspace. Keyboard 1: I K J L, F G H / V B N,
// Space, Tab. Both pads: d-pad and left stick, X Y RB / A B right trigger, Start, Back.
void SetUpMaps() {
    // The macro and right-stick actions (16-19) are bound to nothing the cases press.
    const int keys[2][Map::NumButtons] = {
        {38, 40, 37, 39, -1, -1, -1, -1, 65, 83, 68, 90, 88, 67, 13, 8, -1, -1, -1, -1},
        {73, 75, 74, 76, -1, -1, -1, -1, 70, 71, 72, 86, 66, 78, 32, 9, -1, -1, -1, -1},
    };
    // Follows the same action order as the key rows: d-pad, left stick, three punches, three
    // kicks, Start, Back. The third punch is RB (9) and the third kick the right trigger (17).
    const int pad[Map::NumButtons] = {0, 1,  2,  3,  25, 24, 22, 23, 14, 15,
                                      9, 12, 13, 17, 4,  5,  40, 40, 40, 40};
    for (int player = 0; player < 2; ++player) {
        Map* keyboard = Controller::GetKeyboardLayout(player);
        Map* gamepad = Controller::GetPadMap(player);
        for (int i = 0; i < Map::NumButtons; ++i) {
            const auto action = static_cast<Map::ButtonEnum>(i);
            // The first value marks the device kind, 0 for the keyboard entries and 1 for the pad
            // entries; the second is the key or input id.
            keyboard->ButtonFor(action) = {0, keys[player][i]};
            gamepad->ButtonFor(action) = {1, pad[i]};
        }
    }
    Controller::AssignKeyToPlayer({0, 1});
    Controller::AssignPadToPlayer({0, 1});
}

struct Press {
    // Key ids pressed in this frame.
    std::vector<int> keys;
    // (player, virtual pad button) pressed in this frame.
    std::vector<std::pair<int, int>> buttons;
    // Player 1's left stick Y (SDL raw, negative is up); 0 for none.
    int stickY = 0;
};

// Everything starts as false or 0, so a case names just what it expects to change and the
// comparison also catches unwanted output in the other arrays.
struct Result {
    std::array<bool, 3> accept{};
    std::array<bool, 3> back{};
    std::array<int, 3> vertical{};
    std::array<int, 3> horizontal{};
    std::array<bool, 3> start{};
    std::array<int, 3> page{};
};

class ParseMenuInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpMaps();
        // The pads are attached before the manager is built and in player order, so handle 0
        // drives slot 0 and handle 1 drives slot 1.
        mPadHandles[0] = mPads.Handle(mPads.AttachPad());
        mPadHandles[1] = mPads.Handle(mPads.AttachPad());
        mInput =
            std::make_unique<InputManager>(InputManager::MappingDirs{mDirs.path(), mDirs.path()});
        mInput->SampleInputs();
    }
    // Tests may change the assignments or a map entry, and both outlive the fixture.
    void TearDown() override { SetUpMaps(); }

    // Plays one frame and leaves the devices at rest. Key events and virtual pad state are set
    // first and become visible together in a single sample.
    Result Parse(const Press& press, bool withPage = true) {
        for (int key : press.keys) {
            mInput->OnKeyDown(key, false);
        }
        for (const auto& button : press.buttons) {
            SDL_JoystickSetVirtualButton(mPadHandles[button.first], button.second, SDL_PRESSED);
        }
        SDL_JoystickSetVirtualAxis(mPadHandles[0], SDL_CONTROLLER_AXIS_LEFTY, press.stickY);
        mInput->SampleInputs();

        Result r;
        // These arrays start without values, so the comparisons rely on ParseMenuInput writing all
        // three elements of each one.
        bool accept[3];
        bool back[3];
        int vertical[3];
        int horizontal[3];
        bool start[3];
        // 7 is a value no case expects from paging, so it shows whether the array was written: it
        // must vanish when the array is passed and survive when a null pointer is passed instead.
        int page[3] = {7, 7, 7};
        InputUtil::ParseMenuInput(mInput.get(), nullptr, accept, back, vertical, horizontal, start,
                                  withPage ? page : nullptr);
        for (int i = 0; i < 3; ++i) {
            r.accept[i] = accept[i];
            r.back[i] = back[i];
            r.vertical[i] = vertical[i];
            r.horizontal[i] = horizontal[i];
            r.start[i] = start[i];
            r.page[i] = page[i];
        }

        // Release everything so the next case starts from nothing held.
        for (int key : press.keys) {
            mInput->OnKeyUp(key, false);
        }
        for (const auto& button : press.buttons) {
            SDL_JoystickSetVirtualButton(mPadHandles[button.first], button.second, SDL_RELEASED);
        }
        SDL_JoystickSetVirtualAxis(mPadHandles[0], SDL_CONTROLLER_AXIS_LEFTY, 0);
        // The release needs a sample of its own. If the same key were released and pressed again
        // between two samples, the manager would see it as held and not as a new press.
        mInput->SampleInputs();
        return r;
    }

    VirtualPads mPads;
    TempDir mDirs;
    SDL_Joystick* mPadHandles[2] = {};
    // Declared after the pads and the directory, so it is destroyed before them.
    std::unique_ptr<InputManager> mInput;
};

TEST_F(ParseMenuInputTest, Table) {
    struct Case {
        std::string name;
        Press press;
        Result expected;
    };
    // The numbers behave like a running total. Each player's step is added to index 0, and the
    // player's own entry is that total plus the step again. Up for player 1 gives 1 and 2; up for
    // player 2 as well raises the total to 2 and gives 3. Down for player 2 instead brings the
    // total to 0 and gives -1.
    const auto vertical = [](int a, int b, int c) {
        Result r;
        r.vertical = {a, b, c};
        return r;
    };
    const auto horizontal = [](int a, int b, int c) {
        Result r;
        r.horizontal = {a, b, c};
        return r;
    };
    Result acceptP1;
    acceptP1.accept = {true, true, false};
    Result backP2;
    backP2.back = {true, false, true};
    // Escape (27) is in neither key map, so it sets the combined entry without belonging to a
    // player.
    Result escape;
    escape.back = {true, false, false};
    Result startP1;
    startP1.start = {true, true, false};
    // Paging counts like the directions: a hard punch steps by +1 and a hard kick by -1, so player
    // 2's punch gives a total of 1 and 2 in that player's entry.
    Result pageUpP2;
    pageUpP2.page = {1, 0, 2};
    Result pageDownP1;
    pageDownP1.page = {-1, -2, 0};

    const std::vector<Case> cases = {
        {"nothing", {}, Result{}},
        {"p1 up key", {{38}, {}, 0}, vertical(1, 2, 0)},
        {"p1 down key", {{40}, {}, 0}, vertical(-1, -2, 0)},
        {"p2 left key", {{74}, {}, 0}, horizontal(-1, 0, -2)},
        {"p1 right pad", {{}, {{0, VirtualPads::Right}}, 0}, horizontal(1, 2, 0)},
        {"p1 up, p2 down pads",
         {{}, {{0, VirtualPads::Up}, {1, VirtualPads::Down}}, 0},
         vertical(0, 2, -1)},
        {"p1 up key, p2 up pad", {{38}, {{1, VirtualPads::Up}}, 0}, vertical(2, 2, 3)},
        {"p1 stick up matches the d-pad entry", {{}, {}, -32768}, vertical(1, 2, 0)},
        {"p1 light punch key", {{65}, {}, 0}, acceptP1},
        {"p1 light kick pad", {{}, {{0, VirtualPads::A}}, 0}, acceptP1},
        {"p2 medium kick pad", {{}, {{1, VirtualPads::B}}, 0}, backP2},
        {"p2 select key", {{9}, {}, 0}, backP2},
        {"escape", {{27}, {}, 0}, escape},
        {"p1 start key", {{13}, {}, 0}, startP1},
        {"p2 hard punch pad", {{}, {{1, VirtualPads::RB}}, 0}, pageUpP2},
        {"p1 hard kick key", {{67}, {}, 0}, pageDownP1},
        // Only the lowest key id pressed counts: 38 (p1 up) hides 75 (p2 down).
        {"two keys", {{38, 75}, {}, 0}, vertical(1, 2, 0)},
    };
    for (const Case& c : cases) {
        const Result r = Parse(c.press);
        EXPECT_EQ(r.accept, c.expected.accept) << c.name;
        EXPECT_EQ(r.back, c.expected.back) << c.name;
        EXPECT_EQ(r.vertical, c.expected.vertical) << c.name;
        EXPECT_EQ(r.horizontal, c.expected.horizontal) << c.name;
        EXPECT_EQ(r.start, c.expected.start) << c.name;
        EXPECT_EQ(r.page, c.expected.page) << c.name;
    }
}

TEST_F(ParseMenuInputTest, WithoutPageArrayHardButtonsDoNothing) {
    // Key 68 is player 1's hard punch, which would page up if there were an array to receive it.
    const Result r = Parse({{68}, {}, 0}, false);
    EXPECT_EQ(r.page, (std::array<int, 3>{7, 7, 7}));
    EXPECT_EQ(r.vertical, (std::array<int, 3>{}));
}

TEST_F(ParseMenuInputTest, SharedKeyboardActsForBothPlayers) {
    // With -2 for player 1 and keyboard 0 for player 2, one press of 38 counts for both, giving
    // the same 2, 2, 3 as two separate up presses.
    Controller::AssignKeyToPlayer({-2, 0});
    EXPECT_EQ(Parse({{38}, {}, 0}).vertical, (std::array<int, 3>{2, 2, 3}));
    EXPECT_EQ(Parse({{65}, {}, 0}).accept, (std::array<bool, 3>{true, true, true}));
    // A player without a keyboard has no keyboard match.
    Controller::AssignKeyToPlayer({-2, -1});
    EXPECT_EQ(Parse({{38}, {}, 0}).vertical, (std::array<int, 3>{1, 2, 0}));
}

TEST_F(ParseMenuInputTest, DpadPressMatchesAStickEntry) {
    // Replaces the entry that held d-pad up, so no entry for player 1 contains id 0 any more. The
    // press can match just through its stick equivalent, the reverse of the stick case in the
    // table.
    Controller::GetPadMap(0)->ButtonFor(Map::Up) = {1, InputManager::kPadLeftStickUp};
    EXPECT_EQ(Parse({{}, {{0, VirtualPads::Up}}, 0}).vertical, (std::array<int, 3>{1, 2, 0}));
}

}  // namespace
