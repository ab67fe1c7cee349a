/*
 * Checks a label from two sides: the layout it keeps in its font string, and the quads that
 * drawing it sends to the renderer. Each test builds a fresh TextRuntime from label records, picks
 * a label and may change it through setters. It then reads the lines and placements, or calls Draw
 * and reads the recorded batches. Drawing covers the whole view, so tests that draw from the
 * shared records first switch the other labels off.
 */
#include "ui/runtime/Label.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/runtime/TextFixture.h"
#include "ui/runtime/Array.h"
#include "ui/runtime/GUIVertex.h"

namespace {

// In this raw string the backslash n reaches the record parser as an escape and becomes a line
// break there. Colours carry alpha first: 80 is about half, 00 is none.
const char* kLabels = R"([
  {"kind": "label", "name": "L", "font": "T", "text": "ab\nab", "size": [400, 100]},
  {"kind": "label", "name": "S", "font": "T", "text": "a", "size": [400, 100], "shadow": 2,
   "color": "#80FFFFFF"},
  {"kind": "label", "name": "O", "font": "T", "text": "a", "size": [400, 100],
   "shadow": "outline"},
  {"kind": "label", "name": "H", "font": "T", "text": "a", "size": [400, 100],
   "color": "#00FFFFFF"},
  {"kind": "label", "name": "E", "font": "T", "text": "aaaaaaaaaa", "size": [100, 100],
   "fit": "ellipsis"}])";

// Enables the named label and disables the rest, so that quad counts belong to it alone. A label
// added to kLabels has to be listed here as well.
Dodov::Label* Only(uitest::TextRuntime& t, const char* name) {
    for (const char* other : {"L", "S", "O", "H", "E"}) {
        t.view->GetControl(other)->mEnabled = std::string(other) == name;
    }
    return dynamic_cast<Dodov::Label*>(t.view->GetControl(name));
}

TEST(Label, DrawsPortionsShadowsAndHidesWithoutAlpha) {
    uitest::TextRuntime t(kLabels);
    ASSERT_NE(t.view, nullptr);
    struct Case {
        const char* label;
        int first, end;
        size_t quads;
    };
    // The range counts drawn glyphs from first up to but not including end, and the line break is
    // not counted: of the four in L, 0..3 gives 3 and 3..-1 gives 1. An end of -1 means up to the
    // last. S draws its glyph twice, with the shadow, and O seven times; H has zero alpha.
    const Case cases[] = {
        {"L", -1, -1, 4}, {"L", 0, 3, 3},   {"L", 3, 3, 0},   {"L", 3, -1, 1},
        {"S", -1, -1, 2}, {"O", -1, -1, 7}, {"H", -1, -1, 0},
    };
    for (const Case& c : cases) {
        Dodov::Label* label = Only(t, c.label);
        ASSERT_NE(label, nullptr) << c.label;
        label->DisplayPortionOfString(c.first, c.end);
        t.Draw();
        EXPECT_EQ(t.Quads(), c.quads) << c.label << " " << c.first << ".." << c.end;
    }
}

TEST(Label, ShadowIsOffsetAndBlackInTheTextAlpha) {
    uitest::TextRuntime t(kLabels);
    ASSERT_NE(t.view, nullptr);
    Only(t, "S");
    t.Draw();
    ASSERT_EQ(t.renderer.batches.size(), 1u);
    const auto& v = t.renderer.batches[0].vertices;
    // Six vertices for the shadow come before six for the text, so the text is drawn over it.
    ASSERT_EQ(v.size(), 12u);
    // Glyph 'a': left 0, top = ascent 24 - 1 - 20 = 3.
    EXPECT_EQ(v[0].x, 2.0f);
    EXPECT_EQ(v[0].y, 5.0f);
    EXPECT_EQ(v[0].color, 0x80000000u);
    EXPECT_EQ(v[6].x, 0.0f);
    EXPECT_EQ(v[6].y, 3.0f);
    EXPECT_EQ(v[6].color, 0x80FFFFFFu);
    EXPECT_FLOAT_EQ(v[6].u, 0.0f);
    EXPECT_FLOAT_EQ(v[11].u, 20.0f / 256.0f);
}

TEST(Label, TextSettersAndLayoutTriggers) {
    uitest::TextRuntime t(kLabels);
    ASSERT_NE(t.view, nullptr);
    Dodov::Label* label = Only(t, "L");
    // No localisation: keys show as themselves.
    label->SetText("MISSING_KEY");
    EXPECT_STREQ(label->GetText().CStr(), "MISSING_KEY");
    // A known tag becomes a single placement, while the really raw text keeps its six characters.
    label->SetText("{BTNA}");
    EXPECT_EQ(label->GetFontString()->lines[0].placements.Count(), 1u);
    label->SetReallyRawText("{BTNA}");
    EXPECT_EQ(label->GetFontString()->lines[0].placements.Count(), 6u);

    // Scale changes lay out again; the same scale does not.
    label->SetRawText("ab", false);
    // The 999 planted below is a marker: a new layout would overwrite it, so it shows whether
    // SetScale laid the text out.
    Dodov::FontString* fs = const_cast<Dodov::FontString*>(label->GetFontString());
    fs->lines[0].placements[0].left = 999;
    label->SetScale(1, 1);
    EXPECT_EQ(label->GetFontString()->lines[0].placements[0].left, 999);
    label->SetScale(2, 2);
    EXPECT_EQ(label->GetFontString()->lines[0].placements[0].left, 0);
    EXPECT_FLOAT_EQ(label->GetFontString()->scaleX, 2.0f);

    // The ellipsis cut leaves the label's own text whole.
    Dodov::Label* cut = Only(t, "E");
    EXPECT_STREQ(cut->GetText().CStr(), "aaaaaaaaaa");
    EXPECT_EQ(cut->GetFontString()->lines[0].placements.Count(), 8u);

    // Here 1 is success, 2 an unknown font name and 17 a null one.
    EXPECT_EQ(label->SetFont("nope"), 2);
    EXPECT_EQ(label->SetFont(static_cast<const char*>(nullptr)), 17);
    EXPECT_EQ(label->SetFont("T20"), 1);
    EXPECT_EQ(label->GetFont(), 2u);
}

TEST(Label, SingleLineModeKeepsItsLineOnResize) {
    uitest::TextRuntime t(kLabels);
    ASSERT_NE(t.view, nullptr);
    Dodov::Label* label = Only(t, "L");
    label->SetAsLine();
    int result = -1;
    // Line numbers start at 0, so 2 picks "ab". SetRawLineTwo leaves the line at its own height,
    // two lines of 30 down, while SetRawLine below moves it to the top.
    label->SetRawLineTwo("a\nb\nab", 2, result);
    EXPECT_EQ(result, 2);
    // A resize lays the text out again and must not bring back the other two lines.
    label->SetSize({300, 100});
    ASSERT_EQ(label->GetFontString()->lines.Count(), 1u);
    EXPECT_EQ(label->GetFontString()->lines[0].placements.Count(), 2u);
    EXPECT_EQ(label->GetFontString()->lines[0].y, 60 + 2 * 30);
    label->SetRawLine("a\nb\nab", 1, result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(label->GetFontString()->lines[0].placements[0].glyph->charCode, 'b');
    // Moved up to where the first line is drawn.
    EXPECT_EQ(label->GetFontString()->lines[0].placements[0].top, 3);
    label->SetRawLine("a", 4, result);
    EXPECT_EQ(result, 0);
}

TEST(Label, CloneCopiesLookAndText) {
    uitest::TextRuntime t(kLabels);
    ASSERT_NE(t.view, nullptr);
    Dodov::Label* label = Only(t, "S");
    Dodov::Control* copy = label->Clone();
    ASSERT_NE(copy, nullptr);
    Dodov::Label* clone = dynamic_cast<Dodov::Label*>(copy);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetParentControl(), t.view);
    EXPECT_STREQ(clone->GetText().CStr(), "a");
    EXPECT_EQ(clone->GetColor(), 0x80FFFFFFu);
    EXPECT_EQ(clone->GetDropShadow(), 2);
    // The copy has an ID of its own, though it hangs under the same view.
    EXPECT_NE(clone->GetID(), label->GetID());
}

}  // namespace

namespace {

// The position is not 0,0, so a mix-up between the label's own space and the drawn one would show.
const char* kMeasured = R"([
  {"kind": "label", "name": "M", "font": "T", "text": "", "size": [400, 100],
   "position": [30, 40]}])";

// The codes a label draws as "?", and the box its glyphs cover, against what Draw emits: every
// quad of the drawn text lies in the box and touches each of its edges.
TEST(Label, ReportsGlyphsDrawnAsAStandInAndTheBoxItsTextCovers) {
    uitest::TextRuntime t(kMeasured);
    ASSERT_NE(t.view, nullptr);
    auto* label = dynamic_cast<Dodov::Label*>(t.view->GetControl("M"));
    ASSERT_NE(label, nullptr);
    struct Case {
        const char* text;
        int hori;  // 0 left, 1 centre, 2 right
        int vert;  // 0 top, 1 centre, 2 bottom
        std::vector<unsigned> missing;
    };
    // Missing codes are listed in text order. The bytes E3 81 82 are UTF-8 for 0x3042, and an
    // unknown tag is reported as its four letters packed into one number, first letter highest: B
    // 42, T 54, N 4E, Z 5A.
    const Case cases[] = {
        {"ab", 0, 0, {}},
        {"a?b", 1, 1, {}},                              // a real question mark is no stand-in
        {"axb", 2, 2, {'x'}},                           // no glyph for x
        {"a\xE3\x81\x82 w", 0, 2, {0x3042}},            // nor for a Japanese character
        {"\\z{BTNA}{BTNZ}", 1, 0, {'z', 0x42544E5Au}},  // escaped code, unknown image tag
    };
    for (const Case& c : cases) {
        label->SetTextAlignment(static_cast<Dodov::HoriAlignment>(c.hori),
                                static_cast<Dodov::VertAlignment>(c.vert));
        label->SetRawText(c.text, false);
        Dodov::Array<unsigned> missing;
        label->GetMissingGlyphs(&missing);
        EXPECT_EQ(std::vector<unsigned>(missing.begin(), missing.end()), c.missing) << c.text;

        float left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_TRUE(label->GetDrawnTextBounds(&left, &top, &right, &bottom)) << c.text;
        t.Draw();
        float lo[2] = {1e9f, 1e9f};
        float hi[2] = {-1e9f, -1e9f};
        for (const auto& batch : t.renderer.batches) {
            for (const Dodov::GUIVertex& v : batch.vertices) {
                lo[0] = std::min(lo[0], v.x);
                lo[1] = std::min(lo[1], v.y);
                hi[0] = std::max(hi[0], v.x);
                hi[1] = std::max(hi[1], v.y);
            }
        }
        // Draw places the label at its position; the box is in the label's own space.
        EXPECT_FLOAT_EQ(left + 30.0f, lo[0]) << c.text;
        EXPECT_FLOAT_EQ(top + 40.0f, lo[1]) << c.text;
        EXPECT_FLOAT_EQ(right + 30.0f, hi[0]) << c.text;
        EXPECT_FLOAT_EQ(bottom + 40.0f, hi[1]) << c.text;
    }
    label->SetRawText("", false);
    float ignored = 0;
    // Without glyphs there is no box, and the false result says so.
    EXPECT_FALSE(label->GetDrawnTextBounds(&ignored, &ignored, &ignored, &ignored));
}

}  // namespace
