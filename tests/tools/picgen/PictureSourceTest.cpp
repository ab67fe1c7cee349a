/*
 * Parses picture descriptions given as text, renders them to palette indices and compares the
 * result row by row with small drawings. Parse has to succeed before Render, PoseNames or Glyphs
 * are of use; on a fault it returns false and leaves a message that starts with the source's name
 * and line. Most tests work on strings in memory, while those for figures and for the picgen tool
 * put real files into a temporary folder. Coordinates count from the top-left corner with y
 * growing downwards, and a pixel is hit at its centre.
 */
#include "tools/picgen/PictureSource.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/tools/ToolRun.h"
#include "tools/charasm/PngPicture.h"

namespace {

// The picture as rows of characters: '.' for index 0, else the index as a digit.
std::vector<std::string> Rows(const IndexedPicture& picture) {
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height; ++y) {
        std::string row;
        for (int x = 0; x < picture.width; ++x) {
            // The row offset is widened to size_t before the multiplication, so it isn't computed
            // in int.
            const uint8_t index = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            // Only indices up to 9 give a digit; 10 would come out as ':', so the expected
            // drawings keep to small indices.
            row += index == 0 ? '.' : static_cast<char>('0' + index);
        }
        rows.push_back(row);
    }
    return rows;
}

IndexedPicture Render(const std::string& text, size_t pose = 0) {
    PictureSource source;
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // After a failed parse the rendering still goes ahead, and the error text is already in the
    // test's output.
    EXPECT_TRUE(source.Parse("p.pic", text, &error)) << error;
    return source.Render(pose);
}

}  // namespace

TEST(PictureSource, ShapesAreDrawnInOrder) {
    // The ellipse has its centre at 3,3 and radii 2 and 1. In row 2 the pixel centres lie 0.5
    // above the middle, so x may differ by up to 2 * sqrt(0.75) = 1.73, which takes the centres
    // 1.5 to 4.5, that is columns 1 to 4. The capsule is a vertical line of radius 0.5 through
    // column 5.
    const IndexedPicture picture = Render(
        "SIZE 6 5\nCOLOR 1 FF0000\nRECT 1 0 0 4 2\nELLIPSE 2 3 3 2 1\nCAPSULE 3 5.5 0.5 5.5 "
        "1.5 0.5\n");
    EXPECT_EQ(Rows(picture),
              (std::vector<std::string>{"1111.3", "1111.3", ".2222.", ".2222.", "......"}));
    EXPECT_EQ(picture.palette[1], 0xFF0000u);
}

TEST(PictureSource, BonesFollowTheirParentsAndPoses) {
    // A root bone pointing down, a child turned 90 degrees towards +x, a ball at its end.
    const std::string figure =
        "SIZE 7 7\nROOT 1.5 0.5\nBONE body - 4 1 1 0\nBONE arm body 4 1 2 90\n"
        "BALL hand arm 0.5 3\n"
        "POSE rest\nEND\nPOSE up\nANGLE body 180\nSHIFT 4 6\nEND\n";
    PictureSource source;
    std::string error;
    ASSERT_TRUE(source.Parse("p.pic", figure, &error)) << error;
    EXPECT_EQ(source.PoseNames(), (std::vector<std::string>{"rest", "up"}));
    // The body runs from 1.5,0.5 down 4 pixels to 1.5,4.5, where the arm starts and runs on to
    // 5.5,4.5. In row 4 the arm covers the body's last pixel in column 1, and the ball covers the
    // arm's end in column 5, so later parts lie over earlier ones.
    EXPECT_EQ(Rows(source.Render(0)),
              (std::vector<std::string>{".1.....", ".1.....", ".1.....", ".1.....", ".22223.",
                                        ".......", "......."}));
    // Turned upwards from the shifted root, the arm now points towards -x.
    EXPECT_EQ(Rows(source.Render(1)),
              (std::vector<std::string>{".......", ".......", ".32222.", ".....1.", ".....1.",
                                        ".....1.", ".....1."}));
}

TEST(PictureSource, FaultsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // A parent bone has to be declared before its child, and a pose may only turn bones that
    // exist. A POSE without END is reported with the pose's name, and a source without any SIZE
    // still gets a line number.
    const Case cases[] = {
        {"RECT 1 0 0 1 1\n", "p.pic:1: SIZE must come first"},
        {"SIZE 0 5\n", "p.pic:1: the size lies in 1..4096"},
        {"SIZE 4 4\nCOLOR 0 FFFFFF\n", "p.pic:2: COLOR takes"},
        {"SIZE 4 4\nCOLOR 1 FFFFF\n", "p.pic:2: not a RRGGBB colour"},
        {"SIZE 4 4\nRECT 300 0 0 1 1\n", "p.pic:2: not a palette index: 300"},
        {"SIZE 4 4\nRECT 1 0 0 1\n", "p.pic:2: RECT takes 5 values"},
        {"SIZE 4 4\nBONE a b 1 1 1 0\n", "p.pic:2: no bone named b"},
        {"SIZE 4 4\nBONE a - 1 1 1 0\nBONE a - 1 1 1 0\n", "p.pic:3: a second bone named a"},
        {"SIZE 4 4\nPOSE ../x\nEND\n", "p.pic:2: POSE takes a name"},
        {"SIZE 4 4\nPOSE a\nANGLE b 3\nEND\n", "p.pic:3: no bone named b"},
        {"SIZE 4 4\nPOSE a\n", "p.pic:2: POSE a has no END"},
        {"SIZE 4 4\nSPLAT 1\n", "p.pic:2: unknown keyword SPLAT"},
        {"# nothing\n", "p.pic:1: no SIZE"},
    };
    for (const Case& c : cases) {
        PictureSource source;
        std::string error;
        EXPECT_FALSE(source.Parse("p.pic", c.text, &error)) << c.text;
        // rfind from position 0 tests for a prefix, so the message must begin with the expected
        // text but may go on.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
    }
}

TEST(PictureSource, TheToolWritesPosesTheAssemblerReads) {
    TempDir dir;
    const std::string source = dir.write(
        "f.pic", "SIZE 4 4\nCOLOR 2 00FF00\nRECT 2 1 1 2 2\nPOSE a\nEND\nPOSE b\nSHIFT 1 0\nEND\n");
    // Writing any file below out makes the folder exist before the tool is run.
    dir.write("out/keep", "");
    const ToolResult result = RunTool("picgen", {"--poses", source, dir.file("out")});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(dir.read("out/poses.stamp"), "a.png\nb.png\n");
    PngPicture png;
    std::string error;
    ASSERT_TRUE(png.Load(dir.file("out/b.png"), &error)) << error;
    EXPECT_EQ(png.width, 4);
    // The rectangle stays at columns 1 and 2 although pose b has SHIFT 1 0: the shift moves the
    // root of the bones, not plain shapes. Index 2 survives as a palette index rather than as a
    // colour.
    EXPECT_EQ(png.first, (std::vector<uint8_t>{0, 0, 0, 0, 0, 2, 2, 0, 0, 2, 2, 0, 0, 0, 0, 0}));
    const ToolResult bad = RunTool("picgen", {dir.write("bad.pic", "SIZE 1\n"), dir.file("x.png")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.errors.find("bad.pic:1: SIZE takes 2 values"), std::string::npos) << bad.errors;
}

TEST(PictureSource, FiguresAreCopiedInEnlargedWithTheirColoursMovedUp) {
    TempDir dir;
    // A 2x2 figure: index 1 top-left, 2 bottom-right.
    dir.write("parts/fig.pic",
              "SIZE 2 2\nCOLOR 1 FF0000\nCOLOR 2 00FF00\nRECT 1 0 0 1 1\nRECT 2 1 1 1 1\n"
              "POSE low\nEND\n");
    // p.pic itself is never written. Its path only tells Parse the folder in which parts/fig.pic
    // is looked up.
    PictureSource source;
    std::string error;
    // Drawn over a background, clipped at the right edge; a later COLOR changes a moved entry.
    ASSERT_TRUE(source.Parse(dir.file("p.pic"),
                             "SIZE 5 4\nCOLOR 1 0000FF\nRECT 1 0 0 5 4\n"
                             "FIGURE parts/fig.pic low 2 0 2 4\nCOLOR 6 FFFFFF\n",
                             &error))
        << error;
    // At scale 2 the figure covers columns 2 to 5, of which column 5 is cut off. Base 4 turns its
    // indices 1 and 2 into 5 and 6, while its index 0 stays see-through and lets the background's
    // 1 show.
    EXPECT_EQ(Rows(source.Render(0)),
              (std::vector<std::string>{"11551", "11551", "11116", "11116"}));
    EXPECT_EQ(source.Render(0).palette[5], 0xFF0000u);
    EXPECT_EQ(source.Render(0).palette[6], 0xFFFFFFu);
    EXPECT_EQ(source.Render(0).palette[1], 0x0000FFu);

    struct Case {
        const char* line;
        const char* error;
    };
    // With base 254 the figure's index 1 would still fit as 255, but index 2 would become 256,
    // which no palette entry can hold.
    const Case cases[] = {
        {"FIGURE parts/fig.pic low 0 0 9 0", "p.pic:2: the scale is a whole number 1..8"},
        {"FIGURE parts/fig.pic high 0 0 1 0", "fig.pic has no POSE high"},
        {"FIGURE parts/none.pic low 0 0 1 0", "p.pic:2: cannot read"},
        {"FIGURE parts/fig.pic low 0 0 1 254", "p.pic:2: index 2 + base 254 passes 255"},
        {"FIGURE parts/fig.pic low 0 0", "p.pic:2: FIGURE takes a file"},
    };
    for (const Case& c : cases) {
        PictureSource bad;
        EXPECT_FALSE(
            bad.Parse(dir.file("p.pic"), std::string("SIZE 4 4\n") + c.line + "\n", &error))
            << c.line;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << " gave " << error;
    }
    // A figure source may not read figures itself, so no source can name itself.
    dir.write("loop.pic", "SIZE 2 2\nFIGURE loop.pic a 0 0 1 0\nPOSE a\nEND\n");
    PictureSource loop;
    EXPECT_FALSE(loop.Parse(dir.file("top.pic"), "SIZE 2 2\nFIGURE loop.pic a 0 0 1 0\n", &error));
    EXPECT_NE(error.find("a FIGURE inside a FIGURE's source"), std::string::npos) << error;
}

TEST(PictureSource, TextIsDrawnInDotCapitals) {
    // The small i is drawn as a capital I, 5 dots wide and 7 high from row 1 on. The next
    // character starts 6 columns further, so the dash's three dots land in columns 7 to 9.
    const IndexedPicture picture = Render("SIZE 12 8\nTEXT 3 0 1 1 i-\n");
    EXPECT_EQ(Rows(picture), (std::vector<std::string>{
                                 "............", "33333.......", "..3.........", "..3.........",
                                 "..3....333..", "..3.........", "..3.........", "33333......."}));
    // Scaled dots, and a clear fault for a character without a glyph.
    const IndexedPicture big = Render("SIZE 6 4\nTEXT 1 0 -10 2 .\n");
    EXPECT_EQ(Rows(big), (std::vector<std::string>{"..1111", "..1111", "..1111", "..1111"}));
    PictureSource bad;
    std::string error;
    EXPECT_FALSE(bad.Parse("p.pic", "SIZE 4 4\nTEXT 1 0 0 1 a~b\n", &error));
    EXPECT_EQ(error, "p.pic:2: no glyph for '~'");
}

TEST(PictureSource, GlyphLinesNameRectanglesOfThePicture) {
    PictureSource source;
    std::string error;
    // The numbers are x, y, width, height and advance. btn1 ends at 8 + 8 = 16 and 2 + 6 = 8,
    // exactly on the picture's edges, which is still allowed.
    ASSERT_TRUE(source.Parse(
        "g.pic", "SIZE 16 8\nRECT 1 0 0 4 4\nGLYPH lp 0 0 4 4 5\nGLYPH btn1 8 2 8 6 9\n", &error))
        << error;
    ASSERT_EQ(source.Glyphs().size(), 2u);
    EXPECT_EQ(source.Glyphs()[1].tag, "btn1");
    EXPECT_EQ(source.Glyphs()[1].advance, 9);
    EXPECT_EQ(source.DescribeGlyphsJson(),
              "{\n \"glyphs\": [\n  {\n   \"advance\": 5,\n   \"height\": 4,\n   \"tag\": \"lp\",\n"
              "   \"width\": 4,\n   \"x\": 0,\n   \"y\": 0\n  },\n  {\n   \"advance\": 9,\n"
              "   \"height\": 6,\n   \"tag\": \"btn1\",\n   \"width\": 8,\n   \"x\": 8,\n"
              "   \"y\": 2\n  }\n ],\n \"pageHeight\": 8,\n \"pageWidth\": 16\n}\n");
    // The tag start has five characters, one too many. The glyph at x = 13 would end at 13 + 4 =
    // 17 in a picture 16 wide.
    const std::pair<const char*, const char*> faults[] = {
        {"GLYPH start 0 0 4 4 5", "g.pic:2: a glyph tag is 1-4 letters or digits: start"},
        {"GLYPH l{ 0 0 4 4 5", "g.pic:2: a glyph tag is 1-4 letters or digits: l{"},
        {"GLYPH lp 0 0 4 4", "g.pic:2: GLYPH takes 6 values"},
        {"GLYPH lp 13 0 4 4 5", "g.pic:2: the glyph lp is empty or reaches outside the picture"},
        {"GLYPH lp 0 0 0 4 5", "g.pic:2: the glyph lp is empty or reaches outside the picture"},
        {"GLYPH lp 0 0 1.5 4 5", "g.pic:2: not a whole number of pixels: 1.5"},
        {"GLYPH lp 0 0 4 4 5\nGLYPH lp 4 0 4 4 5", "g.pic:3: a second glyph tagged lp"},
    };
    for (const auto& f : faults) {
        PictureSource bad;
        EXPECT_FALSE(bad.Parse("g.pic", std::string("SIZE 16 8\n") + f.first + "\n", &error));
        EXPECT_EQ(error, f.second) << f.first;
    }
}
