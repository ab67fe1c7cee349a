/*
 * Feeds the validator one good scene and many damaged copies of it, and checks that the good one
 * passes and the damaged ones are refused. Layout walks the good file once to find the byte
 * position of each record, and the cases overwrite single words or names at those positions.
 * Out-of-bounds cases also go through System::LoadScene, which has to refuse them without keeping
 * a scene. The offsets hold for kScene as it is written here, so changing that source or the
 * record layout means checking Layout again.
 */
#include "ui/runtime/SceneValidator.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/runtime/SceneFixture.h"
#include "ui/runtime/SceneData.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One texture, one sound, one message, a font, and a view with a group holding a sprite and a
// button with actions, and an animation with a channel, key frames and an action frame.
const char* const kScene = R"({
  "fonts": [{"id": 1, "name": "F", "glyphs": [{"char": "A"}]}],
  "textures": [{"id": 1, "file": "a.png"}],
  "sounds": [{"id": 2, "name": "s.wav"}],
  "messages": [{"id": 3, "text": "hello"}],
  "views": [{"name": "Main", "resources": [1, 2],
    "controls": [
      {"kind": "group", "name": "G", "size": [100, 100], "children": [
        {"kind": "sprite", "name": "S", "texture": 1, "size": [10, 10]},
        {"kind": "button", "name": "B", "font": 1, "text": "OK", "actions": [{"message": 3}]}
      ]}],
    "animations": [{"name": "Go", "length": 10,
      "channels": [{"control": "S", "keys": [{"frame": 0}, {"frame": 9}]}],
      "frames": [{"name": "f", "frame": 2, "actions": [{"sound": 2}]}]}]}]
})";

// Copied bytewise, since the offset need not be aligned for a uint32_t. The caller must keep at +
// 4 within the buffer.
uint32_t Word(const Bytes& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
void Put(Bytes* b, size_t at, uint32_t v) {
    std::memcpy(b->data() + at, &v, 4);
}

// Offsets of the records the corruptions below aim at.
struct Layout {
    // Table offsets count from the end of the 56-byte header, and offsets inside a view from the
    // end of its 140-byte fixed part. Later fields build on earlier ones, so the order of the
    // assignments matters.
    explicit Layout(const Bytes& b) {
        texture = 56 + Word(b, 40);
        font = 56 + Word(b, 36);
        view = 56 + Word(b, 48);
        group = view + 140 + Word(b, view + 132);
        // The first child follows the group's 116 fixed bytes, and the button starts where the
        // sprite's own size, at byte 4, says the sprite ends.
        sprite = group + 116;
        button = sprite + Word(b, sprite + 4);
        list = view + 140 + Word(b, view + 136);
        // The list has a 12-byte head, an animation 96 bytes and a channel 16, each directly
        // followed by its first entry.
        animation = list + 12;
        channel = animation + 96;
        key = channel + 16;
        // The main key frames have their own offset, at byte 92 of the animation, because they
        // come after the variable-length channels.
        mainKey = animation + 96 + Word(b, animation + 92);
        action = mainKey + 80;
    }
    size_t texture, font, view, group, sprite, button, list, animation, channel, key, mainKey,
        action;
};

TEST(SceneValidator, AcceptsWhatTheBuilderWrites) {
    const Bytes bytes = uitest::Build(kScene);
    std::string reason;
    EXPECT_TRUE(Dodov::SceneValidator::Validate(bytes.data(), bytes.size(), &reason)) << reason;
}

TEST(SceneValidator, RefusesOffsetsSizesCountsAndNamesOutsideTheirPlace) {
    const Bytes good = uitest::Build(kScene);
    const Layout at(good);
    // Confirm that Layout landed on the intended records. If the format moves, the test stops here
    // instead of damaging some unrelated word and passing for the wrong reason.
    ASSERT_EQ(Word(good, at.group), Dodov::kTagGroup);
    ASSERT_EQ(Word(good, at.sprite), Dodov::kTagSprite);
    ASSERT_EQ(Word(good, at.button), Dodov::kTagButton);
    ASSERT_EQ(Word(good, at.key), Dodov::kTagKeyFrame);
    ASSERT_EQ(Word(good, at.action), Dodov::kTagSoundAction);
    struct Case {
        const char* what;
        std::function<void(Bytes*)> corrupt;
    };
    // Sizes of 0 matter because a walk that steps by record size would never advance. Counts are
    // set just above the truth, such as 3 children where the group has 2, or far beyond the file.
    // The oversized sprite takes its parent's size although it starts 116 bytes inside it, so it
    // ends 116 bytes too late. The button's action follows 156 fixed bytes and 4 bytes of text,
    // which puts its size field at 156 + 4 + 4. Names are filled to their full width, leaving no
    // zero byte inside.
    const Case cases[] = {
        {"view size 0", [&](Bytes* b) { Put(b, at.view + 4, 0); }},
        {"view size past the end", [&](Bytes* b) { Put(b, at.view + 4, 0x10000); }},
        {"view size not a multiple of 4",
         [&](Bytes* b) { Put(b, at.view + 4, Word(*b, at.view + 4) - 2); }},
        {"view count too large", [&](Bytes* b) { Put(b, 28, 2); }},
        {"texture count too large", [&](Bytes* b) { Put(b, 20, 0x01000000); }},
        {"sound table past the end", [&](Bytes* b) { Put(b, 44, 0xFFFFFF00); }},
        {"message count too large", [&](Bytes* b) { Put(b, 32, 0xFFFFFFFF); }},
        {"font size 0", [&](Bytes* b) { Put(b, at.font + 4, 0); }},
        {"font glyph count too large", [&](Bytes* b) { Put(b, at.font + 96, 1000); }},
        {"font page count beyond any font", [&](Bytes* b) { Put(b, at.font + 92, 0x40000000); }},
        {"control size 0", [&](Bytes* b) { Put(b, at.group + 4, 0); }},
        {"child count too large", [&](Bytes* b) { Put(b, at.group + 112, 3); }},
        {"child record past its parent",
         [&](Bytes* b) { Put(b, at.sprite + 4, Word(*b, at.group + 4)); }},
        {"button text past its record", [&](Bytes* b) { Put(b, at.button + 152, 0x7FFFFFF0); }},
        {"button action size 0", [&](Bytes* b) { Put(b, at.button + 156 + 4 + 4, 0); }},
        {"view texture ids past the view", [&](Bytes* b) { Put(b, at.view + 124, 0x100000); }},
        {"animation list past the view", [&](Bytes* b) { Put(b, at.view + 136, 0x100000); }},
        {"animation count too large", [&](Bytes* b) { Put(b, at.list + 8, 2); }},
        {"key frame size 0", [&](Bytes* b) { Put(b, at.key + 4, 0); }},
        {"key frame count too large", [&](Bytes* b) { Put(b, at.channel + 12, 3); }},
        {"main key frames past the animation",
         [&](Bytes* b) { Put(b, at.animation + 92, 0x8000); }},
        {"action size 0", [&](Bytes* b) { Put(b, at.action + 4, 0); }},
        {"view name without terminator",
         [&](Bytes* b) { std::memset(b->data() + at.view + 12, 'v', 64); }},
        {"texture name without terminator",
         [&](Bytes* b) { std::memset(b->data() + at.texture + 4, 't', 256); }},
        {"animation name without terminator",
         [&](Bytes* b) { std::memset(b->data() + at.animation + 8, 'a', 64); }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so one corruption cannot hide another.
        Bytes bytes = good;
        c.corrupt(&bytes);
        std::string reason;
        EXPECT_FALSE(Dodov::SceneValidator::Validate(bytes.data(), bytes.size(), &reason))
            << c.what;
        uitest::Runtime rt;
        // The loader must refuse with result 2, and it accepts a null scene pointer from a caller
        // that does not want the scene.
        EXPECT_EQ(rt.system.LoadScene(bytes.data(), static_cast<unsigned>(bytes.size()), true,
                                      nullptr, nullptr, true, 0),
                  2)
            << c.what;
        EXPECT_EQ(rt.system.GetSceneCount(), 0u) << c.what;
    }
}

TEST(SceneValidator, RefusesRecordsThatShareBytes) {
    // The runtime writes into records (use counts, control properties): one record over another
    // could move the other's offsets after the check.
    const Bytes good = uitest::Build(kScene);
    const Layout at(good);
    // The view's controls offset has the same base as its id list offsets, so writing it into
    // those fields puts the ids exactly on the first control.
    const uint32_t controls = Word(good, at.view + 132);
    const struct {
        const char* what;
        size_t field;
        uint32_t value;
    } cases[] = {
        {"texture table over the view", 40, static_cast<uint32_t>(at.view - 56)},
        {"sound table over the texture table", 44, Word(good, 40)},
        {"view texture ids over the view's controls", at.view + 124, controls},
        {"view sound ids over the view's controls", at.view + 128, controls},
    };
    for (const auto& c : cases) {
        Bytes bytes = good;
        Put(&bytes, c.field, c.value);
        std::string reason;
        EXPECT_FALSE(Dodov::SceneValidator::Validate(bytes.data(), bytes.size(), &reason))
            << c.what;
        // The reason text is compared to prove that the overlap check refused the file and not
        // some other rule.
        EXPECT_EQ(reason, "records overlap") << c.what;
    }
}

TEST(SceneValidator, RefusesEveryCutOfAGoodFile) {
    const Bytes good = uitest::Build(kScene);
    // The loop stops one byte short of the full length, which is the only valid one. Passing null
    // for the reason is allowed.
    for (size_t length = 12; length < good.size(); ++length) {
        // A copy of exactly `length` bytes, so reading past it is a fault the sanitizers see.
        const Bytes cut(good.begin(), good.begin() + static_cast<long>(length));
        EXPECT_FALSE(Dodov::SceneValidator::Validate(cut.data(), cut.size(), nullptr)) << length;
    }
}

}  // namespace
