/*
 * Checks how Controller stores and changes its bindings: default maps, name lookup, device
 * assignment, remapping, macros and the layout swap. These tables are shared state that outlives a
 * test, so the ControllerMaps tests put back the startup values before and after they run. They
 * pass key and pad codes in directly and read the results back through Key() and Pad(). The
 * ControllerInteractive tests instead press synthetic keys or pad inputs, advance with Frame() and
 * let Controller find the press itself; without that Frame() call a press is not seen.
 */
#include "include_Z/Controls/Controller.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/include_Z/Controls/ControlsFixture.h"

namespace {

using Map = Controller::map_struct;

// Takes a layout index, not a player. An action name that ButtonFor does not know resolves to
// Light Punch, so a misspelt name in a test compares the wrong binding instead of failing clearly.
int Key(int keyboard, const std::string& action) {
    return Controller::GetKeyboardLayout(keyboard)->ButtonFor(action).code;
}

// Takes a player index, not a pad slot; the map stays readable while the player has no slot.
// Unknown action names resolve to Light Punch here too.
int Pad(int player, const std::string& action) {
    return Controller::GetPadMap(player)->ButtonFor(action).code;
}

// Resets on both sides of a test: before it, so that leftovers from other tests cannot change the
// expected bindings, and after it, so that remapped keys do not leak into later ones.
class ControllerMaps : public ::testing::Test {
protected:
    void SetUp() override { ResetControllerToStartup(); }
    void TearDown() override { ResetControllerToStartup(); }
};

TEST_F(ControllerMaps, StartupMapsHoldTheDefaultBindings) {
    struct Row {
        const char* action;
        int key0;
        int key1;
        int pad;
    };
    // In the layouts a d-pad action and its analog partner share one key (38 for both ups in
    // layout 0), while on the pad they are separate inputs, 0 and 25. Both players start with the
    // same pad codes but with different keys.
    const Row rows[] = {
        {"D-Pad Up", 38, 73, 0},          {"D-Pad Down", 40, 75, 1},
        {"D-Pad Left", 37, 74, 2},        {"D-Pad Right", 39, 76, 3},
        {"Analog Up", 38, 73, 25},        {"Analog Down", 40, 75, 24},
        {"Analog Left", 37, 74, 22},      {"Analog Right", 39, 76, 23},
        {"Light Punch", 65, 100, 14},     {"Light Kick", 90, 97, 12},
        {"Medium Punch", 83, 101, 15},    {"Medium Kick", 88, 98, 13},
        {"Hard Punch", 68, 102, 9},       {"Hard Kick", 67, 99, 17},
        {"Start Button", 13, 107, 4},     {"Select Button", 70, 109, 5},
        {"Macro 1", 86, 103, 8},          {"Macro 2", 71, 105, 16},
        {"Right Analog Up", 72, 104, 29}, {"Right Analog Down", 66, 96, 28},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Key(0, row.action), row.key0) << row.action;
        EXPECT_EQ(Key(1, row.action), row.key1) << row.action;
        for (int player = 0; player < 2; ++player) {
            const Controller::ks_struct& entry =
                Controller::GetPadMap(player)->ButtonFor(row.action);
            EXPECT_EQ(entry.code, row.pad) << row.action;
            EXPECT_TRUE(entry.IsPad()) << row.action;
        }
        EXPECT_FALSE(Controller::GetKeyboardLayout(0)->ButtonFor(row.action).IsPad());
    }
    EXPECT_EQ(Controller::GetKeyNum(0), 0);
    EXPECT_EQ(Controller::GetKeyNum(1), 1);
    EXPECT_EQ(Controller::GetPadNum(0), 0);
    EXPECT_EQ(Controller::GetPadNum(1), 1);
    EXPECT_FALSE(Controller::IsRemoteMultiP2Mode());
}

TEST_F(ControllerMaps, ButtonForResolvesNamesAliasesAndEnumerators) {
    Map& map = *Controller::GetKeyboardLayout(0);
    // Slot 8 is also the fallback for names and enumerators that match nothing. The checks compare
    // addresses, since entries could hold equal codes and still be different slots.
    const Controller::ks_struct* lightPunch = &map.entries[8];
    struct Case {
        std::string name;
        int slot;
    };
    // Short forms such as "Up" reach the same entry as the full name. Matching is case-sensitive:
    // "up" and "Light punch" end in the fallback slot.
    const Case byName[] = {
        {"D-Pad Up", 0},   {"Up", 0},
        {"Right", 3},      {"Analog Left", 6},
        {"Light Kick", 9}, {"Medium Punch", 10},
        {"Hard Kick", 13}, {"Right Analog Down", 19},
        {"up", 8},         {"", 8},
        {"NOTMAPPED", 8},  {"Light punch", 8},
    };
    for (const Case& c : byName) {
        EXPECT_EQ(&map.ButtonFor(c.name), &map.entries[c.slot]) << c.name;
    }
    // Enumerators and storage slots part ways from 9 to 12: enumerator 9 is entries[10], 10 is
    // entries[12], 11 is entries[9] and 12 is entries[11]. Casting an enumerator straight to a
    // slot index would therefore pick the wrong attack.
    const int slotByEnum[Map::NumButtons] = {0,  1, 2,  3,  4,  5,  6,  7,  8,  10,
                                             12, 9, 11, 13, 14, 15, 16, 17, 18, 19};
    for (int action = 0; action < Map::NumButtons; ++action) {
        EXPECT_EQ(&map.ButtonFor(static_cast<Map::ButtonEnum>(action)),
                  &map.entries[slotByEnum[action]])
            << action;
        EXPECT_EQ(&map.ButtonFor(Map::ActionName(static_cast<Map::ButtonEnum>(action))),
                  &map.ButtonFor(static_cast<Map::ButtonEnum>(action)))
            << action;
    }
    // 20 is the first value past the table above. Out-of-range enumerators end in the Light Punch
    // entry rather than reading beyond the array.
    for (int outside : {-1, 20, 1000}) {
        EXPECT_EQ(&map.ButtonFor(static_cast<Map::ButtonEnum>(outside)), lightPunch) << outside;
    }
}

// The lookup works in both directions between d-pad and analog names, but wants the full name:
// "Up", which ButtonFor accepts, has no equivalent here. Passing the NOTMAPPED result on to
// ButtonFor would yield Light Punch, so callers have to check for it.
TEST_F(ControllerMaps, DirectionNameEquivalents) {
    const std::pair<std::string, std::string> cases[] = {
        {"D-Pad Up", "Analog Up"},       {"Analog Up", "D-Pad Up"},
        {"D-Pad Down", "Analog Down"},   {"Analog Left", "D-Pad Left"},
        {"D-Pad Right", "Analog Right"}, {"Up", "NOTMAPPED"},
        {"Light Punch", "NOTMAPPED"},    {"Right Analog Up", "NOTMAPPED"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Map::GetGamepadDirectionStringEquivalent(c.first), c.second) << c.first;
    }
}

TEST_F(ControllerMaps, AssignmentTakesMinusOneIgnoresOutOfRange) {
    struct Case {
        int pads[2];
        int keys[2];
        int expectPads[2];
        int expectKeys[2];
    };
    // -1 takes the device away; other values outside the range keep the current one. Pad slots run
    // from 0 to 3, layouts from 0 to 1. In the first row pads {-2, 3} turn the startup {0, 1} into
    // {0, 3}, and keys {-2, 0} leave both players on layout 0, so sharing is allowed.
    const Case cases[] = {
        {{-2, 3}, {-2, 0}, {0, 3}, {0, 0}},
        {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}},
        {{4, 2}, {2, 1}, {0, 2}, {0, 1}},
        {{-100, 99}, {-3, 7}, {0, 1}, {0, 1}},
    };
    for (const Case& c : cases) {
        // The kept values in the table are the startup ones, so each row has to begin from them.
        ResetControllerToStartup();
        Controller::AssignPadToPlayer(c.pads);
        Controller::AssignKeyToPlayer(c.keys);
        for (int player = 0; player < 2; ++player) {
            EXPECT_EQ(Controller::GetPadNum(player), c.expectPads[player]) << c.pads[player];
            EXPECT_EQ(Controller::GetKeyNum(player), c.expectKeys[player]) << c.keys[player];
        }
    }
    // An invalid player index gives -1, the same answer as a player without a device.
    EXPECT_EQ(Controller::GetPadNum(2), -1);
    EXPECT_EQ(Controller::GetKeyNum(-1), -1);
}

// This is the reverse lookup, from slot to player. With both players on slot 2, player index 0 is
// returned; a slot nobody uses gives -1.
TEST_F(ControllerMaps, PadAssignmentPrefersPlayerOne) {
    Controller::AssignPadToPlayer({2, 2});
    EXPECT_EQ(Controller::GetPadAssignment(2), 0);
    Controller::AssignPadToPlayer({3, 1});
    EXPECT_EQ(Controller::GetPadAssignment(1), 1);
    EXPECT_EQ(Controller::GetPadAssignment(0), -1);
    Controller::AssignPadToPlayer({-1, 1});
    // Player 0 holds -1 at this point, yet asking for slot -1 must not match that marker and
    // report player 0 as its owner.
    EXPECT_EQ(Controller::GetPadAssignment(-1), -1);
}

TEST_F(ControllerMaps, RemoteMultiP2ModeSendsTheBannerEitherWay) {
    FakeControllerScene scene;
    // Declared after the scene, so it is destroyed first and does not outlive the object it points
    // to.
    const ControllerSceneQueries::Installation installed(&scene);
    Controller::SetRemoteMultiP2Mode(true);
    EXPECT_TRUE(Controller::IsRemoteMultiP2Mode());
    Controller::SetRemoteMultiP2Mode(false);
    EXPECT_FALSE(Controller::IsRemoteMultiP2Mode());
    EXPECT_EQ(scene.banners,
              (std::vector<std::string>{"Global|StayBanner1|", "Global|StayBanner1|"}));
}

// The direct overload returns the key the action holds afterwards, so a refusal shows up as the
// old key. An invalid key id returns 0 instead and changes nothing.
TEST_F(ControllerMaps, MapKeySwapsRefusesAndCouplesDirections) {
    struct Expect {
        int keyboard;
        const char* action;
        int key;
    };
    struct Case {
        std::string name;
        int player;
        const char* action;
        int key;
        int result;
        std::vector<Expect> after;
    };
    // A key used elsewhere in the same layout is swapped: Light Punch takes 37, and D-Pad Left and
    // Analog Left both receive its old 'A', because a direction pair moves as one. A key from the
    // other layout is refused: asking for 97 returns 'A' and leaves layout 1's Light Kick alone.
    const std::vector<Case> cases = {
        {"swap with medium punch",
         0,
         "Light Punch",
         'S',
         'S',
         {{0, "Light Punch", 'S'}, {0, "Medium Punch", 'A'}}},
        {"key of the other layout is refused",
         0,
         "Light Punch",
         97,
         'A',
         {{0, "Light Punch", 'A'}, {1, "Light Kick", 97}}},
        {"d-pad key moves both direction bindings",
         0,
         "D-Pad Up",
         'W',
         'W',
         {{0, "D-Pad Up", 'W'}, {0, "Analog Up", 'W'}, {0, "Light Punch", 'A'}}},
        {"swap into a direction pair",
         0,
         "Light Punch",
         37,
         37,
         {{0, "Light Punch", 37}, {0, "D-Pad Left", 'A'}, {0, "Analog Left", 'A'}}},
        {"a free key moves only player 2's action",
         1,
         "Hard Punch",
         'W',
         'W',
         {{1, "Hard Punch", 'W'}, {1, "Light Punch", 100}, {1, "Light Kick", 97}}},
        {"other player's key refused for player 2",
         1,
         "Hard Punch",
         'A',
         102,
         {{1, "Hard Punch", 102}, {0, "Light Punch", 'A'}}},
        {"bad key id", 0, "Light Punch", 300, 0, {{0, "Light Punch", 'A'}}},
    };
    for (const Case& c : cases) {
        ResetControllerToStartup();
        EXPECT_EQ(Controller::MapKey(c.player, c.action, static_cast<InputManager::KeyId>(c.key)),
                  c.result)
            << c.name;
        for (const Expect& e : c.after) {
            EXPECT_EQ(Key(e.keyboard, e.action), e.key) << c.name << ": " << e.action;
        }
    }
    ResetControllerToStartup();
    // Remapping a key also depends on the pad slot: with -1 assigned, even a valid key is turned
    // down with 0, although the player still has a keyboard layout.
    Controller::AssignPadToPlayer({-1, -2});
    EXPECT_EQ(Controller::MapKey(0, "Light Punch", static_cast<InputManager::KeyId>('S')), 0);
    EXPECT_EQ(Key(0, "Light Punch"), 'A');
}

TEST_F(ControllerMaps, MapButtonSwapsAttacksButNeverDirections) {
    EXPECT_EQ(
        Controller::MapButton(0, "Light Punch", static_cast<InputManager::GamepadInputId>(12)), 12);
    EXPECT_EQ(Pad(0, "Light Punch"), 12);
    EXPECT_EQ(Pad(0, "Light Kick"), 14);
    // Input 9 belonged to Hard Punch, which receives D-Pad Up's old input 0 in exchange.
    EXPECT_EQ(Controller::MapButton(0, "D-Pad Up", static_cast<InputManager::GamepadInputId>(9)),
              9);
    EXPECT_EQ(Pad(0, "D-Pad Up"), 9);
    EXPECT_EQ(Pad(0, "Hard Punch"), 0);
    // A direction input is not swapped away from a direction action.
    EXPECT_EQ(Controller::MapButton(0, "Hard Kick", static_cast<InputManager::GamepadInputId>(1)),
              1);
    EXPECT_EQ(Pad(0, "D-Pad Down"), 1);
    EXPECT_EQ(Pad(0, "Hard Kick"), 1);
    // Player 2's map is untouched; no pad slot or a bad input refuses.
    EXPECT_EQ(Pad(1, "Light Punch"), 14);
    Controller::AssignPadToPlayer({-2, -1});
    // A refusal returns 40 here, not 0 as MapKey does, because 0 is a real pad input, the default
    // of D-Pad Up.
    EXPECT_EQ(
        Controller::MapButton(1, "Light Punch", static_cast<InputManager::GamepadInputId>(12)), 40);
    EXPECT_EQ(
        Controller::MapButton(0, "Light Punch", static_cast<InputManager::GamepadInputId>(77)), 40);
    EXPECT_EQ(Pad(1, "Light Punch"), 14);
}

TEST_F(ControllerMaps, MappingQueriesReadTheMaps) {
    // Pad and keyboard results use different numbering and cannot be compared: Light Punch is 0
    // for pad input 14 but 10 for key 65, and D-Pad Up is 11 for pad input 0 but 6 for key 38.
    // Macro 1's input 8 gives 11 as well, so 11 does not identify a direction.
    const std::pair<int, int> padMapping[] = {{5, 13}, {4, 12}, {14, 0}, {15, 1}, {9, 2},
                                              {12, 3}, {13, 4}, {17, 5}, {0, 11}, {8, 11}};
    for (const auto& c : padMapping) {
        EXPECT_EQ(Controller::GetPadMapping(0, static_cast<InputManager::GamepadInputId>(c.first)),
                  c.second)
            << c.first;
    }
    const std::pair<int, int> keyMapping[] = {{38, 6}, {40, 2}, {37, 4}, {39, 0}, {65, 10}};
    for (const auto& c : keyMapping) {
        EXPECT_EQ(Controller::GetKeyboardMapping(0, static_cast<InputManager::KeyId>(c.first)),
                  c.second)
            << c.first;
    }
    // 22 is the default input of Analog Left and 14 that of Light Punch; the answer comes from
    // what the input is bound to in the player's map.
    EXPECT_TRUE(Controller::IsDirection(0, static_cast<InputManager::GamepadInputId>(22)));
    EXPECT_FALSE(Controller::IsDirection(0, static_cast<InputManager::GamepadInputId>(14)));
}

// After the second call the pad list holds just the new pair, while the keyboard list has grown to
// four buttons. The order given is not kept: {kFwd, kJab} is stored as kJab, kFwd.
TEST_F(ControllerMaps, SetMacroReplacesPadListAppendsKeyboardList) {
    Controller::SetMacro(0, 1, {ZInput::kFwd, ZInput::kJab});
    Controller::SetMacro(0, 1, {ZInput::kRH, ZInput::kStrong});
    using List = std::vector<ZInput::Buttons>;
    EXPECT_EQ(Controller::GetPadMap(0)->macros[1], (List{ZInput::kStrong, ZInput::kRH}));
    EXPECT_EQ(Controller::GetKeyboardLayout(0)->macros[1],
              (List{ZInput::kJab, ZInput::kFwd, ZInput::kStrong, ZInput::kRH}));
    EXPECT_TRUE(Controller::GetPadMap(0)->macros[0].empty());
    Controller::SetMacro(0, 2, {ZInput::kJab});
    Controller::ClearMacro(0, 1);
    Controller::ClearMacroKeyboard(0, 1);
    EXPECT_TRUE(Controller::GetPadMap(0)->macros[1].empty());
    EXPECT_TRUE(Controller::GetKeyboardLayout(0)->macros[1].empty());
}

// The layouts trade their keys, so layout 0 gets 97 for Light Kick and layout 1 gets 'Z'. The
// macro keys stay behind: 'V' remains in layout 0 and 103 in layout 1.
TEST_F(ControllerMaps, SwapKeyMappingsExchangesAllButMacros) {
    Controller::SwapKeyMappings();
    EXPECT_EQ(Key(0, "Light Kick"), 97);
    EXPECT_EQ(Key(1, "Light Kick"), 'Z');
    EXPECT_EQ(Key(1, "D-Pad Up"), 38);
    EXPECT_EQ(Key(0, "Macro 1"), 'V');
    EXPECT_EQ(Key(1, "Macro 1"), 103);
}

// Interactive remapping reads this frame's presses.
using ControllerInteractive = ControlsTest;

TEST_F(ControllerInteractive, MapKeyFromThePressedKey) {
    bool refused = false;
    EXPECT_EQ(Controller::MapKey(mInput.get(), 0, "Light Punch", &refused), 0);
    KeyDown('S');
    Frame();
    EXPECT_EQ(Controller::MapKey(mInput.get(), 0, "Light Punch", &refused), 'S');
    EXPECT_FALSE(refused);
    EXPECT_EQ(Key(0, "Light Punch"), 'S');
    EXPECT_EQ(Key(0, "Medium Punch"), 'A');
    KeyUp('S');
    KeyDown(109);
    Frame();
    // 109 is Select Button in layout 1. Unlike the direct overload, this one returns the pressed
    // key even when it is refused, so the flag is what tells the caller that Hard Kick still has
    // 'C'.
    EXPECT_EQ(Controller::MapKey(mInput.get(), 0, "Hard Kick", &refused), 109);
    EXPECT_TRUE(refused);
    EXPECT_EQ(Key(0, "Hard Kick"), 'C');
    KeyUp(109);
    // A key without a translation (id 0) maps nothing.
    KeyDown(0);
    Frame();
    refused = false;
    EXPECT_EQ(Controller::MapKey(mInput.get(), 0, "Hard Kick", &refused), 0);
}

TEST_F(ControllerInteractive, MapButtonFromStickKeepsDirectionPairs) {
    Axis(0, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    Frame();
    // The stick reports 25, and that is the value returned, but Light Punch stores the d-pad form
    // 0. Its old input 14 goes to both D-Pad Up and Analog Up, which keeps the pair together.
    EXPECT_EQ(Controller::MapButton(mInput.get(), 0, "Light Punch"), 25);
    EXPECT_EQ(Pad(0, "D-Pad Up"), 14);
    EXPECT_EQ(Pad(0, "Analog Up"), 14);
    EXPECT_EQ(Pad(0, "Light Punch"), 0);
    Axis(0, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame();
    EXPECT_EQ(Controller::MapButton(mInput.get(), 0, "Light Punch"), 40);
    // Moving a direction back: the pair gets its d-pad and stick forms.
    Button(0, VirtualPads::Down, true);
    Frame();
    // Both up actions hold 14 from the first remap. Pressing d-pad down gives them 1 and 24, the
    // d-pad and stick forms of that direction, and their 14 passes to both down actions.
    EXPECT_EQ(Controller::MapButton(mInput.get(), 0, "D-Pad Up"), 1);
    EXPECT_EQ(Pad(0, "D-Pad Up"), 1);
    EXPECT_EQ(Pad(0, "Analog Up"), 24);
    EXPECT_EQ(Pad(0, "D-Pad Down"), 14);
    EXPECT_EQ(Pad(0, "Analog Down"), 14);
}

TEST_F(ControllerInteractive, SameMappedButtonPressed) {
    Button(0, VirtualPads::X, true);
    Frame();
    EXPECT_TRUE(Controller::SameMappedButtonPressed(mInput.get(), 0, "Light Punch"));
    EXPECT_FALSE(Controller::SameMappedButtonPressed(mInput.get(), 0, "Medium Punch"));
    Button(0, VirtualPads::X, false);
    KeyDown('S');
    KeyDown(13);
    Frame();
    // Return outranks the letters.
    EXPECT_TRUE(Controller::SameMappedButtonPressed(mInput.get(), 0, "Start Button"));
    // S is Medium Punch's key and was pressed on the same frame, but one key is picked per query
    // and Return wins, so the answer is false.
    EXPECT_FALSE(Controller::SameMappedButtonPressed(mInput.get(), 0, "Medium Punch"));
}

}  // namespace
