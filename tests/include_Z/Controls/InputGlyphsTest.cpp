#include "include_Z/Controls/InputGlyphs.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using Key = InputManager::KeyId;
using Pad = InputManager::GamepadInputId;

TEST(InputGlyphs, KeyNames) {
    const std::pair<int, std::string> cases[] = {
        {0, "INVALID Key"},
        {13, "Return Key"},
        {'A', "A Key"},
        {'Z', "Z Key"},
        {'0', "0 Key"},
        {96, "0 NumPad Key"},
        {105, "9 NumPad Key"},
        {37, "Left Arrow Key"},
        {191, "Forward Slash Key"},
        {220, "Back Slash Key"},
        {221, "Right Brace Key"},
        {223, "UNMAPPED Key"},
        {187, ""},
        {189, ""},
        {224, ""},
        {1000, ""},
        {-1, ""},
        {97, "1 NumPad Key"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(input_to_glyph(static_cast<Key>(c.first)), c.second) << c.first;
    }
}

TEST(InputGlyphs, PadNames) {
    const std::pair<int, std::string> cases[] = {
        {0, "DUp"},
        {3, "DRight"},
        {4, "Button 10"},
        {5, "Button 9"},
        {10, "UNMAPPED Button"},
        {12, "Button 1"},
        {16, "Button 6"},
        {22, "ALeft"},
        {29, "RAUp"},
        {30, "Button 11"},
        {39, "Button 20"},
        {40, "INVALID Button"},
        {6, ""},
        {11, ""},
        {18, ""},
        {27, ""},
        {41, ""},
        {-3, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(input_to_glyph(static_cast<Pad>(c.first)), c.second) << c.first;
    }
}

TEST(InputGlyphs, EveryNamedInputComesBackUnchanged) {
    int namedKeys = 0;
    for (int id = 0; id < 300; ++id) {
        const std::string name = input_to_glyph(static_cast<Key>(id));
        const int back = glyph_to_input_keyboard(name);
        if (name.empty()) {
            EXPECT_EQ(back, 0) << id;
        } else {
            ++namedKeys;
            EXPECT_EQ(back, id) << name;
        }
    }
    EXPECT_EQ(namedKeys, 77);
    for (int id = 0; id < 60; ++id) {
        const std::string name = input_to_glyph(static_cast<Pad>(id));
        EXPECT_EQ(glyph_to_input_pad(name), name.empty() ? 40 : id) << id;
    }
}

TEST(InputGlyphs, ReadingAcceptsMenuTokensAndIsCaseSensitive) {
    const std::pair<std::string, int> pad[] = {
        {"{l2}", 16},        {"Button 6", 16},    {"{btn1}", 12},
        {"{dpad_right}", 3}, {"{analog_up}", 25}, {"{select}", 5},
        {"{r2}", 17},        {"button 3", 40},    {"", 40},
        {"{L2}", 40},
    };
    for (const auto& c : pad) {
        EXPECT_EQ(glyph_to_input_pad(c.first), c.second) << c.first;
    }
    EXPECT_EQ(glyph_to_input_keyboard("a key"), 0);
    EXPECT_EQ(glyph_to_input_keyboard(""), 0);
    EXPECT_EQ(glyph_to_input_keyboard("{l2}"), 0);
}

TEST(InputGlyphs, KeyConfigDetectionTellsPadGlyphs) {
    const std::pair<std::string, bool> cases[] = {
        {"DUp", false},           {"RADown", false},   {"Button 1", false},
        {"Button 10", false},     {"Button 11", true}, {"UNMAPPED Button", true},
        {"INVALID Button", true}, {"A Key", true},     {"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyConfigDetection(c.first), c.second) << c.first;
    }
}

}  // namespace
