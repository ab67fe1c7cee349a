/*
 * Checks text layout from glyph lookup through line breaking to the fit modes, and then with
 * metrics at the limits of int. GetGlyphData turns text into glyphs, GetLines places them on
 * lines, and PrepareFontString fits the result to a box. Expected positions are worked out from
 * the fixture's fonts, where font 1 has size 30 and advances of 20 for a, 70 for w and 10 for a
 * space. Line and glyph arrays filled directly by a test are given back by an explicit ClearLines
 * or Release call.
 */
#include "ui/runtime/Font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/ui/runtime/TextFixture.h"
#include "ui/runtime/SceneData.h"

namespace {

using Dodov::Array;
using Dodov::CharLine;
using Dodov::Font;

struct Laid {
    std::vector<std::vector<int>> lefts;  // per line
    std::vector<int> ys;
    int right = 0;
};

// Runs GetLines and copies the left edges and line heights into plain vectors, which a test can
// compare whole. Spaces and tabs move the pen but leave no placement, so they show up as gaps
// between the lefts.
Laid Lay(const Font& font, const char* text, float maxWidth, float maxHeight, float leading,
         int tracking, unsigned fit, bool raw = false) {
    Array<CharLine> lines;
    Laid out;
    out.right = Font::GetLines(text, font, lines, maxWidth, maxHeight, leading, tracking, fit, raw);
    for (const CharLine& line : lines) {
        out.ys.push_back(line.y);
        out.lefts.emplace_back();
        for (const auto& p : line.placements) {
            out.lefts.back().push_back(p.left);
        }
    }
    // Comes after the copying, so the returned value does not depend on the cleared lines.
    Dodov::ClearLines(lines, true);
    return out;
}

TEST(Font, LineBreaking) {
    uitest::TextRuntime t("[]");
    ASSERT_NE(t.scene, nullptr);
    const Font& f30 = *t.scene->GetFont(1u);
    const Font& f20 = *t.scene->GetFont(2u);
    const Font& jp = *t.scene->GetFont(3u);
    struct Case {
        const char* name;
        const Font& font;
        const char* text;
        float width, height, leading;
        int tracking;
        std::vector<std::vector<int>> lefts;
        std::vector<int> ys;
    };
    // Tracking is added after glyphs and spaces alike: 20 + 2 + 10 + 2 = 34. Tab stops in the size
    // 30 font lie 60 apart, so a pen at 70 goes to 120. Leading is a share of the size, and 0.5 at
    // size 20 makes steps of 30. A line must fit the height whole: the third would end at 60,
    // beyond 50. An empty line yields no entry but still takes its 20.
    const Case cases[] = {
        {"space is a third of the size", f30, "a a", 1000, 1000, 0, 0, {{0, 30}}, {0}},
        {"tracking widens spaces and glyphs", f30, "a a", 1000, 1000, 0, 2, {{0, 34}}, {0}},
        {"tab from 0 goes to 60", f30, "\ta", 1000, 1000, 0, 0, {{60}}, {0}},
        {"tab from 70 goes to 120", f30, "w\ta", 1000, 1000, 0, 0, {{0, 120}}, {0}},
        {"second word wraps, space dropped",
         f30,
         "aaa aaa",
         100,
         1000,
         0,
         0,
         {{0, 20, 40}, {0, 20, 40}},
         {0, 30}},
        {"a word wider than the line overflows",
         f30,
         "aaaaaaa",
         100,
         1000,
         0,
         0,
         {{0, 20, 40, 60, 80, 100, 120}},
         {0}},
        {"leading 0.5 at size 20",
         f20,
         "a\na\na",
         1000,
         1000,
         0.5f,
         0,
         {{0}, {0}, {0}},
         {0, 30, 60}},
        {"max height 50 keeps two lines", f20, "a\na\na", 1000, 50, 0, 0, {{0}, {0}}, {0, 20}},
        {"empty lines advance", f20, "a\n\na", 1000, 1000, 0, 0, {{0}, {0}}, {0, 40}},
        {"Japanese breaks between glyphs", jp, "aaaa", 50, 1000, 0, 0, {{0, 20}, {0, 20}}, {0, 20}},
    };
    for (const Case& c : cases) {
        // A fit of 0 wraps at the width. In the wrapped case the second word would end at 60 + 10
        // + 60 = 130, beyond 100.
        const Laid got = Lay(c.font, c.text, c.width, c.height, c.leading, c.tracking, 0);
        EXPECT_EQ(got.lefts, c.lefts) << c.name;
        EXPECT_EQ(got.ys, c.ys) << c.name;
    }
    // Without wrapping the second word stays on the line.
    EXPECT_EQ(Lay(f30, "aaa aaa", 100, 1000, 0, 0, Dodov::TEXT_FIT_NONE).lefts,
              (std::vector<std::vector<int>>{{0, 20, 40, 70, 90, 110}}));
}

TEST(Font, GlyphLookup) {
    uitest::TextRuntime t("[]");
    ASSERT_NE(t.scene, nullptr);
    const Font& f = *t.scene->GetFont(1u);
    struct Case {
        const char* text;
        bool raw;
        std::vector<uint32_t> codes;  // image glyphs as their tag
    };
    // An image glyph's code is its four letters packed into one number, the first letter in the
    // highest byte.
    const uint32_t btna = 0x42544E41;
    // Braces name an image glyph unless the text is raw or the brace is escaped, and then each
    // character is looked up by itself. A character without a glyph becomes a question mark, and
    // an unknown tag becomes a single one for the whole tag. A lone backslash at the end vanishes,
    // as does the carriage return before a newline.
    const Case cases[] = {
        {"{BTNA}a", false, {btna, 'a'}},
        {"{BTNA}", true, {'{', '?', '?', '?', '?', '?'}},  // B T N A } have no glyphs
        {"\\{BTNA}", false, {'{', '?', '?', '?', '?', '?'}},
        {"a\\\\", false, {'?'}},  // 'a' then an escaped backslash, which has no glyph
        {"a\\", false, {'a'}},
        {"{ZZZZ}", false, {'?'}},  // no image glyph "?" either: the ordinary one
        {"a\r\nb", false, {'a', 10, 'b'}},
        {"xa", false, {'?', 'a'}},
    };
    for (const Case& c : cases) {
        Array<const Dodov::GlyphData*> glyphs;
        Dodov::GetGlyphData(f, glyphs, c.text, c.raw);
        std::vector<uint32_t> codes;
        for (const Dodov::GlyphData* g : glyphs) {
            codes.push_back(g->charCode);
        }
        if (std::string(c.text) == "a\\\\") {
            EXPECT_EQ(codes, (std::vector<uint32_t>{'a', '?'})) << c.text;
        } else {
            EXPECT_EQ(codes, c.codes) << c.text;
        }
        glyphs.Release();
    }
}

TEST(Font, WordAndWidthHelpers) {
    uitest::TextRuntime t("[]");
    ASSERT_NE(t.scene, nullptr);
    const Font& f = *t.scene->GetFont(1u);
    Array<const Dodov::GlyphData*> glyphs;
    Dodov::GetGlyphData(f, glyphs, "aw a", false);
    // The glyphs are a, w, space, a, so the word from index 0 has two. A space counts as a word of
    // one.
    EXPECT_EQ(Dodov::GetFirstWordLength(glyphs, 0, false), 2);
    EXPECT_EQ(Dodov::GetFirstWordLength(glyphs, 2, false), 1);
    // With true a line may break after each glyph, so a word is one glyph long.
    EXPECT_EQ(Dodov::GetFirstWordLength(glyphs, 0, true), 1);
    // Index 4 is the end of the text and gives 0.
    EXPECT_EQ(Dodov::GetFirstWordLength(glyphs, 4, false), 0);
    EXPECT_EQ(Dodov::GetStringWidth(f, glyphs, 0, 2, 0), 20 + 70);
    // Tracking goes between glyphs and not after the last one: 20 + 3 + 70.
    EXPECT_EQ(Dodov::GetStringWidth(f, glyphs, 0, 2, 3), 23 + 70);
    EXPECT_EQ(Dodov::GetStringWidth(f, glyphs, 3, 2, 0), 0);
    EXPECT_EQ(Dodov::GetStringWidth(f, glyphs, 0, 0, 0), 0);
    glyphs.Release();
}

TEST(Font, FitModes) {
    uitest::TextRuntime t("[]");
    ASSERT_NE(t.scene, nullptr);
    const Font& f = *t.scene->GetFont(1u);
    struct Case {
        const char* name;
        const char* text;
        float width;
        unsigned fit;
        std::vector<int> rights;
    };
    // Shrink acts only on text that is too wide: 80 into 40 halves each advance to 10. Stretch
    // also enlarges, and 40 into 80 doubles it.
    const Case cases[] = {
        {"shrink leaves a text that fits", "aa", 100, Dodov::TEXT_FIT_SHRINK, {20, 40}},
        {"shrink squeezes a wide text", "aaaa", 40, Dodov::TEXT_FIT_SHRINK, {10, 20, 30, 40}},
        {"stretch fills the width", "aa", 80, Dodov::TEXT_FIT_STRETCH, {40, 80}},
    };
    for (const Case& c : cases) {
        Dodov::FontString fs;
        f.PrepareFontString(c.text, fs, c.width, 100, 1, 1, 0, 0, c.fit, false);
        ASSERT_EQ(fs.lines.Count(), 1u) << c.name;
        std::vector<int> rights;
        for (const auto& p : fs.lines[0].placements) {
            rights.push_back(p.right);
        }
        EXPECT_EQ(rights, c.rights) << c.name;
        // Fitting changes the width alone. One line keeps the font's height of 30.
        EXPECT_FLOAT_EQ(fs.textHeight, 30.0f) << c.name;
    }
}

TEST(Font, EllipsisCutsOneTooWideLine) {
    uitest::TextRuntime t("[]");
    ASSERT_NE(t.scene, nullptr);
    const Font& f = *t.scene->GetFont(1u);
    Dodov::FontString fs;
    // Ten glyphs of 20 in 100, the dots 18 wide: the walk stops at the fourth glyph (80 + 18 <
    // 100) and keeps one character more than that, so at least two are gone.
    f.PrepareFontString("aaaaaaaaaa", fs, 100, 100, 1, 1, 0, 0, Dodov::TEXT_FIT_ELLIPSIS, false);
    ASSERT_EQ(fs.lines.Count(), 1u);
    std::string shown;
    for (const auto& p : fs.lines[0].placements) {
        shown += static_cast<char>(p.glyph->charCode);
    }
    EXPECT_EQ(shown, "aaaaa...");
    // Several lines are never cut.
    f.PrepareFontString("aaaaaaaa\naaaaaaaa", fs, 100, 100, 1, 1, 0, 0, Dodov::TEXT_FIT_ELLIPSIS,
                        false);
    ASSERT_EQ(fs.lines.Count(), 2u);
    EXPECT_EQ(fs.lines[0].placements.Count(), 8u);
}

TEST(Font, ExtremeMetricsAndLeadingAreHeldAtTheIntRange) {
    // The builder refuses such metrics; a damaged or hostile scene file may still carry them.
    std::vector<uint8_t> bytes = uitest::Build(R"({"id": 3, "fonts": [
        {"id": 1, "name": "X", "size": 30, "ascent": 24, "pages": 1, "pageWidth": 256,
         "pageHeight": 256, "glyphs": [
          {"char": "a", "width": 20, "height": 20, "top": 20, "advance": 20},
          {"char": " ", "advance": 10}, {"char": 9, "advance": 0}]}],
      "views": [{"name": "Main", "size": [1280, 720], "controls": []}]})");
    Dodov::SceneData header;
    ASSERT_GE(bytes.size(), sizeof header);
    std::memcpy(&header, bytes.data(), sizeof header);
    // Offsets in the header count from its end. The first glyph record, taken here to be that of
    // the letter a, follows the font record directly.
    const size_t fontAt = sizeof header + header.fontOffset;
    ASSERT_LE(fontAt + sizeof(Dodov::FontData) + sizeof(Dodov::GlyphData), bytes.size());
    Dodov::FontData font;
    // Records are copied out, changed and copied back with memcpy, because the byte buffer
    // promises neither their alignment nor their type.
    std::memcpy(&font, &bytes[fontAt], sizeof font);
    font.fontSize = UINT32_MAX;
    font.ascent = INT32_MAX;
    std::memcpy(&bytes[fontAt], &font, sizeof font);
    Dodov::GlyphData a;
    std::memcpy(&a, &bytes[fontAt + sizeof font], sizeof a);
    a.width = UINT32_MAX;
    a.height = UINT32_MAX;
    a.top = INT32_MIN;
    a.advance = INT32_MAX;
    a.leftOffset = INT32_MAX;
    std::memcpy(&bytes[fontAt + sizeof font], &a, sizeof a);
    uitest::Runtime rt;
    Dodov::Scene* scene = nullptr;
    ASSERT_EQ(rt.system.LoadScene(bytes.data(), static_cast<unsigned>(bytes.size()), true, nullptr,
                                  &scene, true, 0),
              1);
    const Font& f = *scene->GetFont(1u);
    Array<CharLine> lines;
    // Sums with these values would leave the int range, and signed overflow is undefined in C++,
    // so the layout has to clamp them. Without wrapping all the text stays on one line, and its
    // space and tab leave four placements.
    Font::GetLines("aa a\ta", f, lines, 1e30f, 1e30f, 0.0f, INT32_MAX, Dodov::TEXT_FIT_NONE, false);
    ASSERT_EQ(lines.Count(), 1u);
    EXPECT_EQ(lines[0].placements.Count(), 4u);
    for (const auto& p : lines[0].placements) {
        EXPECT_EQ(p.left, INT32_MAX);
        // The top edge is the ascent less the glyph's top, here the largest int minus the
        // smallest, which is held at the upper limit.
        EXPECT_EQ(p.top, INT32_MAX);
        EXPECT_EQ(p.right, INT32_MAX);
        EXPECT_EQ(p.bottom, INT32_MAX);
    }
    Dodov::ClearLines(lines, true);

    // A large negative leading moves each line up until the range ends.
    uitest::TextRuntime t("[]");
    ASSERT_NE(t.scene, nullptr);
    const Laid up = Lay(*t.scene->GetFont(1u), "a\na\na\na", 1000, 1000, -1e30f, 0, 0);
    // Each step is 30 - 1000000000, so the huge leading is itself held at a thousand million. The
    // fourth line would be at -2999999910, below the range, and stops at INT32_MIN.
    EXPECT_EQ(up.ys, (std::vector<int>{0, -999999970, -1999999940, INT32_MIN}));
    Dodov::FontString fs;
    // Stretched to a width no text reaches.
    t.scene->GetFont(1u)->PrepareFontString("aa", fs, std::numeric_limits<float>::infinity(), 100,
                                            1, 1, 0, 0, Dodov::TEXT_FIT_STRETCH, false);
    ASSERT_EQ(fs.lines.Count(), 1u);
    ASSERT_EQ(fs.lines[0].placements.Count(), 2u);
    // The first glyph starts at 0 and stays there even at an infinite width, while the right end
    // is held at the limit.
    EXPECT_EQ(fs.lines[0].placements[0].left, 0);
    EXPECT_EQ(fs.lines[0].placements[1].right, INT32_MAX);
    // The third line of three, moved to where the second-line view puts it.
    EXPECT_EQ(t.scene->GetFont(1u)->PrepareFontLineTwo("a\na\na", fs, 1000, 1e30f, 1, 1, 1e30f, 0,
                                                       Dodov::TEXT_FIT_WRAP, 2, false),
              2);
    // Only the line asked for is kept, and its height is clamped like the others.
    ASSERT_EQ(fs.lines.Count(), 1u);
    EXPECT_EQ(fs.lines[0].y, INT32_MAX);
}

}  // namespace
