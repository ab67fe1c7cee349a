/*
 * Tests the baking of font glyphs onto square pages and the use of the result by the scene
 * builder. The tests bake DejaVu Sans with settings from Options, then look at the glyph records
 * and page pixels directly, or write the pages out and build a scene from them.
 * ExpectPagesHoldExactlyThePictures checks the layout pixel by pixel, and GlyphOf finds single
 * glyphs for the checks of their measures. Other tests cover the parsing of ranges and UTF-8 text,
 * refused input, and the page of button images that is added after the text pages.
 */
#include "tools/fontbake/FontBaker.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morvane/dds.h"
#include "morvane/iterator_reader.h"
#include "tests/common/TempDir.h"
#include "tests/tools/ToolRun.h"
#include "tools/gbsbuild/SceneBuilder.h"
#include "ui/runtime/SceneData.h"

namespace {

// Debian's fonts-dejavu-core, which the build bakes its UI fonts from.
const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Fixes the font file and leaves sizes and ranges to the test. Each range is a first and a last
// code, both included.
FontBakeOptions Options(int pixelSize, int pageSize, std::vector<std::pair<uint32_t, uint32_t>> r) {
    FontBakeOptions options;
    options.fontPath = kDejaVu;
    options.pixelSize = pixelSize;
    options.pageSize = pageSize;
    options.ranges = std::move(r);
    return options;
}

// Gives null for a character that was not baked. The pointer refers into `font.glyphs`, so it is
// valid only while that list is unchanged.
const BakedGlyph* GlyphOf(const BakedFont& font, uint32_t code) {
    for (const BakedGlyph& g : font.glyphs) {
        if (g.code == code) {
            return &g;
        }
    }
    return nullptr;
}

// Every picture lies on its page, overlaps no other, shows ink, and nothing is drawn outside the
// pictures.
void ExpectPagesHoldExactlyThePictures(const BakedFont& font) {
    const int size = font.pageSize;
    // One cell for each pixel of each page, holding the code of the glyph that covers it, or -1
    // for none.
    std::vector<std::vector<int>> owner(font.pages.size(), std::vector<int>(size * size, -1));
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const BakedGlyph& g = font.glyphs[i];
        // A glyph such as the space has no picture, so it has no place to check and would fail the
        // ink test below.
        if (g.width == 0 || g.height == 0) {
            continue;
        }
        // Must come before the page is used as an index. A negative page turns into a huge
        // unsigned value here and fails as well.
        ASSERT_LT(static_cast<size_t>(g.page), font.pages.size()) << g.code;
        ASSERT_TRUE(g.x >= 0 && g.y >= 0 && g.x + g.width <= size && g.y + g.height <= size)
            << g.code;
        int ink = 0;
        for (int y = g.y; y < g.y + g.height; ++y) {
            for (int x = g.x; x < g.x + g.width; ++x) {
                int& cell = owner[g.page][y * size + x];
                // Two pictures may touch but not share a pixel; the message names both codes.
                ASSERT_EQ(cell, -1) << "glyphs " << cell << " and " << g.code << " overlap";
                cell = static_cast<int>(g.code);
                ink += font.pages[g.page][y * size + x] != 0;
            }
        }
        EXPECT_GT(ink, 0) << g.code;
    }
    for (size_t p = 0; p < font.pages.size(); ++p) {
        for (int at = 0; at < size * size; ++at) {
            // What no picture claimed must be zero, or a neighbouring glyph could show stray
            // pixels at its edge.
            if (owner[p][at] == -1) {
                ASSERT_EQ(font.pages[p][at], 0) << "stray ink on page " << p << " at " << at;
            }
        }
    }
}

}  // namespace

TEST(FontBaker, BakesEveryAskedCharacterTheFontHas) {
    BakedFont font;
    std::string error;
    // U+10FFFD is a private-use code no DejaVu font has.
    ASSERT_TRUE(FontBaker::Bake(Options(16, 256, {{32, 126}, {0x10FFFD, 0x10FFFD}}), &font, &error))
        << error;
    // Codes 32 to 126 make 126 - 32 + 1 = 95 glyphs. The private-use code is left out without
    // making the bake fail, since other characters were found.
    EXPECT_EQ(font.glyphs.size(), 95u);
    EXPECT_EQ(GlyphOf(font, 0x10FFFD), nullptr);
    ASSERT_EQ(font.pages.size(), 1u);
    EXPECT_GT(font.ascent, 0);
    EXPECT_GE(font.lineHeight, font.ascent);
    ExpectPagesHoldExactlyThePictures(font);

    const BakedGlyph* space = GlyphOf(font, ' ');
    ASSERT_NE(space, nullptr);
    // A space has an advance but no picture, so text still moves on over it.
    EXPECT_EQ(space->width, 0);
    EXPECT_GT(space->advance, 0);
    // A capital stands on the baseline; a descender reaches below it.
    const BakedGlyph* capital = GlyphOf(font, 'H');
    const BakedGlyph* descender = GlyphOf(font, 'g');
    ASSERT_TRUE(capital != nullptr && descender != nullptr);
    // `top` is the row of the highest pixels counted up from 0 just above the baseline. A letter
    // that stands on the baseline with top 11 therefore has 12 rows; the descender has more rows
    // than that.
    EXPECT_EQ(capital->top + 1, capital->height);
    EXPECT_GT(descender->height, descender->top + 1);
    EXPECT_LE(capital->top, font.ascent);
    // The font is proportional, so a wide letter moves the pen further than a narrow one.
    EXPECT_GT(GlyphOf(font, 'W')->advance, GlyphOf(font, 'i')->advance);
}

// Bakes 94 characters at 24 pixels onto pages of 64 by 64, which is too small for all of them, so
// the baker has to open further pages.
TEST(FontBaker, GlyphsSpillOntoFurtherPages) {
    BakedFont font;
    std::string error;
    ASSERT_TRUE(FontBaker::Bake(Options(24, 64, {{33, 126}}), &font, &error)) << error;
    EXPECT_GT(font.pages.size(), 1u);
    ExpectPagesHoldExactlyThePictures(font);
    // The last glyph lies on the last page, so no empty page is left at the end.
    EXPECT_EQ(font.glyphs.back().page, static_cast<int>(font.pages.size()) - 1);
}

TEST(FontBaker, RefusesWhatItCannotBake) {
    struct Case {
        FontBakeOptions options;
        const char* named;
    };
    FontBakeOptions missing = Options(16, 256, {{65, 90}});
    missing.fontPath = "/nonexistent/font.ttf";
    // One row for each kind of refusal: a font file that does not exist, a letter larger than its
    // page, ranges of which the font has no character, and a pixel size that is too small. The
    // error must contain the given text, so the user learns which setting to change.
    const Case cases[] = {
        {missing, "/nonexistent/font.ttf"},
        {Options(200, 64, {{65, 65}}), "does not fit"},
        {Options(16, 256, {{0x10FFF0, 0x10FFFD}}), "none of the characters"},
        {Options(2, 256, {{65, 65}}), "pixel size"},
    };
    for (const Case& c : cases) {
        BakedFont font;
        std::string error;
        EXPECT_FALSE(FontBaker::Bake(c.options, &font, &error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST(FontBaker, ParsesCharacterRanges) {
    using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;
    struct Case {
        const char* text;
        bool ok;
        Ranges ranges;
    };
    // A single number gives a range of one code, and the ranges keep the order in which they were
    // written. 1114112 is 0x110000, one past the last Unicode code point, 0x10FFFF. Reversed,
    // open-ended and empty parts are refused, and so is empty text.
    const Case cases[] = {
        {"32-126,160-255", true, {{32, 126}, {160, 255}}},
        {"8364", true, {{8364, 8364}}},
        {"65-65,10", true, {{65, 65}, {10, 10}}},
        {"", false, {}},
        {"90-65", false, {}},
        {"32-", false, {}},
        {"1114112", false, {}},
        {"a-z", false, {}},
        {"32,,40", false, {}},
    };
    for (const Case& c : cases) {
        // Starts with a range that no row expects, so a parser that added to the list instead of
        // replacing it would fail. After a refusal the content is not checked.
        Ranges out{{1, 2}};
        EXPECT_EQ(FontBaker::ParseRanges(c.text, &out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.ranges) << c.text;
        }
    }
}

TEST(FontBaker, PagesReadAsWhiteWithTheCoverageAsAlpha) {
    BakedFont font;
    std::string error;
    ASSERT_TRUE(FontBaker::Bake(Options(16, 64, {{65, 70}}), &font, &error)) << error;
    const std::string bytes = FontBaker::EncodePage(font, 0);
    mv::iterator_reader<const char*> stream(bytes.data(), bytes.size());
    mv::dds_read_info info = mv::dds_open(stream);
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.height, 64);
    EXPECT_EQ(info.format, 5);  // A8R8G8B8
    // The full-size picture takes 64 * 64 pixels of 4 bytes, which is exactly what the buffer
    // below holds.
    ASSERT_EQ(mv::dds_next_mipmap_size(info), 64 * 64 * 4);
    std::vector<uint32_t> pixels(64 * 64);
    EXPECT_FALSE(mv::dds_read_next_mipmap(info, 0, pixels.data(), 0));
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The coverage goes into the top byte and the colour is white throughout: coverage 0x80
        // reads as 0x80FFFFFF, and an empty pixel as 0x00FFFFFF rather than as black.
        ASSERT_EQ(pixels[i], (uint32_t{font.pages[0][i]} << 24) | 0xFFFFFFu) << i;
    }
}

// Follows a font from baking through its files into a built scene and compares the records there
// with the baked values. The files must be written before Build, which finds them through the
// folder passed as its last argument.
TEST(FontBaker, TheSceneBuilderTakesTheBakedFont) {
    BakedFont font;
    std::string error;
    ASSERT_TRUE(FontBaker::Bake(Options(20, 128, {{32, 126}}), &font, &error)) << error;
    TempDir dir;
    ASSERT_TRUE(FontBaker::WriteFiles(font, dir.path(), "Menu", &error)) << error;
    EXPECT_EQ(dir.read("Menu_0.dds"), FontBaker::EncodePage(font, 0));

    const std::string scene =
        R"({"fonts": [{"id": 1, "name": "Menu", "baked": "Menu"}],
            "views": [{"name": "V", "controls": [{"kind": "label", "name": "L", "font": "Menu",
                                                   "text": "T"}]}]})";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SceneBuilder::Build(scene, "s.json", &bytes, &error, dir.path())) << error;
    ASSERT_TRUE(SceneBuilder::Check(bytes, &error)) << error;
    // The records are read in place. `fontOffset` counts from the end of the SceneData header, so
    // the header's size is added to it, and the glyph records follow directly after the font
    // record.
    const auto* header = reinterpret_cast<const Dodov::SceneData*>(bytes.data());
    const auto* record = Dodov::RecordAt<const Dodov::FontData>(
        header, sizeof(Dodov::SceneData) + header->fontOffset);
    // The scene stores the line height as the font size, not the 20 pixels asked for.
    EXPECT_EQ(record->fontSize, static_cast<uint32_t>(font.lineHeight));
    EXPECT_EQ(record->ascent, font.ascent);
    EXPECT_EQ(record->textureWidth, 128u);
    EXPECT_EQ(record->numTextures, font.pages.size());
    ASSERT_EQ(record->numGlyphs, font.glyphs.size());
    const auto* glyphs = reinterpret_cast<const Dodov::GlyphData*>(record + 1);
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const BakedGlyph& g = font.glyphs[i];
        const Dodov::GlyphData& r = glyphs[i];
        ASSERT_EQ(r.charCode, g.code);
        EXPECT_EQ(r.isImageGlyph, 0u);
        // Comparing all the fields as one list shows every value of both glyphs when one of them
        // differs.
        EXPECT_EQ(std::vector<int>({int(r.x), int(r.y), int(r.width), int(r.height), r.top,
                                    r.advance, r.leftOffset, int(r.textureIndex)}),
                  std::vector<int>({g.x, g.y, g.width, g.height, g.top, g.advance, g.left, g.page}))
            << g.code;
    }

    // The name finds a file in the folder given and nowhere else.
    for (const char* baked : {"Missing", "../Menu", "sub/Menu", ""}) {
        const std::string source =
            std::string(R"({"fonts": [{"id": 1, "name": "M", "baked": ")") + baked + R"("}]})";
        EXPECT_FALSE(SceneBuilder::Build(source, "s.json", &bytes, &error, dir.path())) << baked;
        // The error has to lead to the faulty field: the source name, the index and name of the
        // font, and the key.
        EXPECT_NE(error.find("s.json: fonts[0] \"M\" > baked"), std::string::npos) << error;
    }
}

TEST(FontBaker, TextAddsEachOfItsCharactersOnce) {
    using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;
    struct Case {
        const char* name;
        std::string text;
        Ranges before;
        bool ok;
        Ranges after;
    };
    // In the first row E3 81 82 gives 0x3000 + 0x40 + 2 = 0x3042. A and B already lie within
    // 32-126, and 0x3043 is absent, so the two kana stay separate ranges. In the second, 66 and 68
    // close the gaps and give 65-68. In the faulty rows `after` equals `before`: refused text must
    // leave the ranges alone. C0 AF is a two-byte form of 0x2F, and ED A0 80 would be 0xD800.
    const Case cases[] = {
        // Joined with the ranges, sorted, each code once; line ends left out.
        {"kana beside ASCII",
         "\xE3\x81\x82\xE3\x81\x84\nAB\xE3\x81\x82",
         {{32, 126}},
         true,
         {{32, 126}, {0x3042, 0x3042}, {0x3044, 0x3044}}},
        {"neighbours join", "BD", {{65, 65}, {67, 67}}, true, {{65, 68}}},
        {"four bytes", "\xF0\x9F\x98\x80", {}, true, {{0x1F600, 0x1F600}}},
        {"empty", "", {{32, 40}}, true, {{32, 40}}},
        {"cut short", "\xE3\x81", {{32, 40}}, false, {{32, 40}}},
        {"stray continuation", "\x81", {{32, 40}}, false, {{32, 40}}},
        {"overlong", "\xC0\xAF", {{32, 40}}, false, {{32, 40}}},
        {"surrogate", "\xED\xA0\x80", {{32, 40}}, false, {{32, 40}}},
    };
    for (const Case& c : cases) {
        Ranges ranges = c.before;
        EXPECT_EQ(FontBaker::AddTextCodes(c.text, &ranges), c.ok) << c.name;
        EXPECT_EQ(ranges, c.after) << c.name;
    }
}

// picgen draws the image page and lists its glyphs; fontbake adds them as the font's last page;
// the scene builder gives them the runtime's image records, found by the tag's bytes.
TEST(FontBaker, TakesPicgensImagePageAsItsLastPage) {
    TempDir dir;
    // A GLYPH line gives the tag, x, y, width, height and advance, so btn1 is 20 wide with an
    // advance of 22.
    const std::string source =
        dir.write("g.pic",
                  "SIZE 128 128\nCOLOR 1 FF0000\nRECT 1 0 0 20 20\nGLYPH btn1 0 0 20 20 22\n"
                  "GLYPH lp 24 0 10 20 12\n");
    const ToolResult drawn =
        RunTool("picgen", {"--glyph-page", source, dir.file("g.dds"), dir.file("g.json")});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.errors;
    const ToolResult baked = RunTool("fontbake", {"--size", "20", "--page", "128", "--image-page",
                                                  dir.file("g.json"), kDejaVu, "Menu", dir.path()});
    ASSERT_EQ(baked.exitCode, 0) << baked.errors;
    const std::string scene =
        R"({"fonts": [{"id": 1, "name": "Menu", "baked": "Menu"}],
            "views": [{"name": "V", "controls": [{"kind": "label", "name": "L", "font": "Menu",
                                                   "text": "T"}]}]})";
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SceneBuilder::Build(scene, "s.json", &bytes, &error, dir.path())) << error;
    const auto* header = reinterpret_cast<const Dodov::SceneData*>(bytes.data());
    const auto* record = Dodov::RecordAt<const Dodov::FontData>(
        header, sizeof(Dodov::SceneData) + header->fontOffset);
    // At least one page of text and the image page.
    ASSERT_GE(record->numTextures, 2u);
    const auto* glyphs = reinterpret_cast<const Dodov::GlyphData*>(record + 1);
    std::vector<std::vector<uint32_t>> images;
    for (uint32_t i = 0; i < record->numGlyphs; ++i) {
        if (glyphs[i].isImageGlyph != 0) {
            images.push_back({glyphs[i].charCode, glyphs[i].x, glyphs[i].width,
                              static_cast<uint32_t>(glyphs[i].advance), glyphs[i].textureIndex});
        }
    }
    const uint32_t last = record->numTextures - 1;
    // A tag's bytes fill the code from the top: b, t, n, 1 are 62 74 6E 31. The shorter lp is
    // filled up with zero bytes to 0x6C700000. Both images must lie on the last page, whatever
    // number of text pages comes before it.
    EXPECT_EQ(images, (std::vector<std::vector<uint32_t>>{{0x62746E31u, 0, 20, 22, last},
                                                          {0x6C700000u, 24, 10, 12, last}}));
    EXPECT_EQ(FontBaker::ImageTagCode("lp"), 0x6C700000u);
    // Only the first four characters count, so longer tags with the same start share one code.
    EXPECT_EQ(FontBaker::ImageTagCode("dpad_up"), FontBaker::ImageTagCode("dpad"));
}

TEST(FontBaker, RefusesAnImagePageThatDoesNotFit) {
    BakedFont font;
    std::string error;
    ASSERT_TRUE(FontBaker::Bake(Options(20, 128, {{65, 70}}), &font, &error)) << error;
    // Builds a square page description around the given glyph text, which may be empty or hold
    // several glyphs separated by commas.
    const auto list = [](int size, const std::string& glyph) {
        return R"({"pageWidth": )" + std::to_string(size) + R"(, "pageHeight": )" +
               std::to_string(size) + R"(, "glyphs": [)" + glyph + "]}";
    };
    const std::string lp =
        R"({"tag": "lp", "x": 0, "y": 0, "width": 8, "height": 8, "advance": 9})";
    // Each row breaks one rule. The tag start has five letters where four is the limit, and x 124
    // with width 8 ends at 132, outside the 128 pixels. The page must also be the size the font
    // was baked with, so 256 is refused. An empty list is refused with the same message as text
    // that is not JSON.
    const std::pair<std::string, std::string> faults[] = {
        {"not json", "expected an object with a list of glyphs"},
        {list(128, ""), "expected an object with a list of glyphs"},
        {list(256, lp), "the image page is not 128 pixels square"},
        {list(128, R"({"tag": "start", "x": 0, "y": 0, "width": 8, "height": 8, "advance": 9})"),
         "a glyph's tag is not 1-4 letters or digits"},
        {list(128, R"({"tag": "lp", "x": 124, "y": 0, "width": 8, "height": 8, "advance": 9})"),
         "the glyph lp has no place inside its page"},
        {list(128, R"({"tag": "lp", "x": -1, "y": 0, "width": 8, "height": 8, "advance": 9})"),
         "the glyph lp has no place inside its page"},
        {list(128, lp + "," + lp), "a second glyph tagged lp"},
    };
    for (const auto& f : faults) {
        // Works on a copy, so that `font` still has no image page when the valid list is added
        // below.
        BakedFont copy = font;
        EXPECT_FALSE(FontBaker::AddImagePage(f.first, &copy, &error)) << f.first;
        EXPECT_EQ(error, f.second) << f.first;
        // A refused list must add no images, even when its first glyph was valid, as in the row
        // with the tag given twice.
        EXPECT_TRUE(copy.images.empty());
    }
    ASSERT_TRUE(FontBaker::AddImagePage(list(128, lp), &font, &error)) << error;
    // The six letters fit on page 0, so the image page becomes page 1.
    EXPECT_EQ(font.images.at(0).page, 1);
    // The same list is refused the second time, because a font takes one image page at most.
    EXPECT_FALSE(FontBaker::AddImagePage(list(128, lp), &font, &error));
    EXPECT_EQ(error, "the font already has an image glyph page");
}
