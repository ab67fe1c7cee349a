/*
 * Pins the conversions between input ids, their stored names and the "{tag}" pictures shown in
 * menus. Ids are turned into names and back over whole ranges, while tables fix single names,
 * accepted tokens and rejected spellings. The last test follows the picture tags into the built
 * font descriptions, so the code's tag list and the fonts cannot drift apart unnoticed. The tests
 * share no state and can run in any order.
 */
#include "include_Z/Controls/InputGlyphs.h"

#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Key = InputManager::KeyId;
using Pad = InputManager::GamepadInputId;

// Two different results mean "no usable key": ids 0 and 223 have names of their own, while ids
// without a name, including negative and very large ones, give an empty text.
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

// The number in a name does not follow the id: 4 is "Button 10" but 5 is "Button 9". Saved
// settings hold these names, so a renumbering would change what they mean.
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
        // A nameless key comes back as 0, which is also the id of "INVALID Key"; the two cases
        // therefore need separate checks.
        if (name.empty()) {
            EXPECT_EQ(back, 0) << id;
        } else {
            ++namedKeys;
            EXPECT_EQ(back, id) << name;
        }
    }
    // The loop accepts an empty name, so it would still pass if a key lost its name. The fixed
    // count catches that.
    EXPECT_EQ(namedKeys, 77);
    for (int id = 0; id < 60; ++id) {
        const std::string name = input_to_glyph(static_cast<Pad>(id));
        // For pads the fallback is 40, the id of "INVALID Button", so that id passes by its name
        // and nameless ids pass by the fallback.
        EXPECT_EQ(glyph_to_input_pad(name), name.empty() ? 40 : id) << id;
    }
}

TEST(InputGlyphs, ReadingAcceptsMenuTokensAndIsCaseSensitive) {
    // A token and a name may lead to the same id, as "{l2}" and "Button 6" both give 16. A change
    // of case breaks the match, so "{L2}" falls back to 40.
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
    // False means the text was recognised as a pad glyph. Everything else gives true, including
    // the empty text and pad names such as "Button 11" and "UNMAPPED Button".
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

// Menus show pad inputs as the pictures "{tag}"; names without one stay names.
TEST(InputGlyphs, PadInputsShowAsTheirPictures) {
    struct Case {
        int id;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {0, "DUp", "{du}"},
        {1, "DDown", "{dd}"},
        {2, "DLeft", "{dl}"},
        {3, "DRight", "{dr}"},
        {4, "Button 10", "{star}"},
        {5, "Button 9", "{sele}"},
        {8, "Button 5", "{l1}"},
        {9, "Button 7", "{r1}"},
        {12, "Button 1", "{btn1}"},
        {13, "Button 2", "{btn2}"},
        {14, "Button 3", "{btn3}"},
        {15, "Button 4", "{btn4}"},
        {16, "Button 6", "{l2}"},
        {17, "Button 8", "{r2}"},
        {22, "ALeft", "{al}"},
        {23, "ARight", "{ar}"},
        {24, "ADown", "{ad}"},
        {25, "AUp", "{au}"},
        {28, "RADown", "{rad}"},
        {29, "RAUp", "{rau}"},
        {10, "UNMAPPED Button", "UNMAPPED Button"},
        {30, "Button 11", "Button 11"},
        {40, "INVALID Button", "INVALID Button"},
    };
    for (const Case& c : cases) {
        const auto pad = static_cast<Pad>(c.id);
        EXPECT_EQ(input_glyph_text(pad), c.text) << c.id;
        EXPECT_EQ(glyph_text(c.name), c.text) << c.name;
        // Only a picture can be turned back into a pad id here. "Button 11" is shown as its name,
        // so the reverse lookup must give kPadInvalid and not 30.
        const bool picture = c.text[0] == '{';
        EXPECT_EQ(glyph_text_to_input_pad(c.text), picture ? pad : InputManager::kPadInvalid)
            << c.text;
    }
    EXPECT_EQ(input_glyph_text(static_cast<Pad>(6)), "");  // a stick click has no name either
    // The pad tokens a stored value may hold turn into the same pictures; other texts stay.
    const std::pair<const char*, const char*> texts[] = {
        {"{start}", "{star}"},   {"{dpad_left}", "{dl}"},
        {"{analog_up}", "{au}"}, {"{btn4}", "{btn4}"},
        {"A Key", "A Key"},      {"UNMAPPED Key", "UNMAPPED Key"},
        {"dup", "dup"},          {"", ""},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(glyph_text(t.first), t.second) << t.first;
    }
    // The reverse lookup is stricter than glyph_text: it takes neither the long stored tokens nor
    // tags in capitals, without braces or for other pictures.
    for (const char* other : {"{dpad_up}", "{lp}", "{BTN1}", "btn1", ""}) {
        EXPECT_EQ(glyph_text_to_input_pad(other), InputManager::kPadInvalid) << other;
    }
}

// A text's "{tag}" finds its picture by the tag's first four bytes: each tag must be short enough
// to be told apart, and both built menu fonts must hold every one on their image page.
TEST(InputGlyphs, EveryPictureIsOnTheMenuFontsImagePage) {
    const std::vector<std::string>& tags = InputGlyphPictureTags();
    ASSERT_EQ(tags.size(), 26u);
    std::set<uint32_t> codes;
    for (const std::string& tag : tags) {
        // Must be fatal: a fifth byte would make the shift below run past the 32-bit code.
        ASSERT_LE(tag.size(), 4u) << tag;
        uint32_t code = 0;
        for (size_t i = 0; i < tag.size(); ++i) {
            // The first byte goes to the top and unused bytes stay zero, so "du" becomes
            // 0x64750000. The cast through uint8_t keeps a byte above 127 from spreading its sign
            // bit over the others.
            code |= static_cast<uint32_t>(static_cast<uint8_t>(tag[i])) << (24 - 8 * i);
        }
        EXPECT_TRUE(codes.insert(code).second) << tag;
    }
    for (const char* font : {"Menu", "Menu_JP"}) {
        const std::string path =
            std::string(VT_BINARY_DIR) + "/content/work/fonts/" + font + ".json";
        // The descriptions come from the build directory, so the fonts have to be built before
        // this test can pass.
        std::ifstream in(path);
        ASSERT_TRUE(in) << path;
        const nlohmann::json description = nlohmann::json::parse(in);
        const int pages = description.at("pages").get<int>();
        std::set<uint32_t> onPage;
        for (const nlohmann::json& glyph : description.at("glyphs")) {
            // Pictures are expected on the last page, and a glyph without an "image" field counts
            // as ordinary text.
            if (glyph.value("image", false) && glyph.at("page").get<int>() == pages - 1) {
                onPage.insert(glyph.at("char").get<uint32_t>());
            }
        }
        // Comparing whole sets works both ways: a picture missing from the page fails, and so does
        // one that no tag uses.
        EXPECT_EQ(onPage, codes) << font;
    }
}
