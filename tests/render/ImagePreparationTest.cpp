/*
 * Runs tiny hand-made pictures through the ImagePreparation steps and checks single output pixels
 * against fixed values. A picture is a flat, row-major WorkPixels, so pixel (x, y) sits at y * w +
 * x. Steps that change the size edit the pixels in place and write the new width and height back
 * through their pointers, so later checks index with the new width. Traced marks pixels with their
 * source position, which turns an output colour or line value back into a column or row.
 */
#include "render/ImagePreparation.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace ip = ImagePreparation;

namespace {

// A w x h picture whose pixel (x, y) has colour x + 1 and line value y (tracing where each
// output pixel came from).
WorkPixels Traced(int w, int h) {
    // Colours start at 1 so that source column 0 stays distinct from colour 0, which the filling
    // and cleanup tests use for a colourless pixel. The casts keep 8 bits, so positions stay
    // unique up to 255 columns and 256 rows.
    WorkPixels p(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p[static_cast<size_t>(y * w + x)].colour = static_cast<uint8_t>(x + 1);
            p[static_cast<size_t>(y * w + x)].line = static_cast<uint8_t>(y);
        }
    }
    return p;
}

}  // namespace

TEST(ImagePreparation, Quantisers) {
    struct Case {
        uint8_t in, shade, line;
    };
    // The expected line values are the input rounded down to a multiple of 32, so 200 gives 192.
    // The expected shades stay 0 up to 100 and then gain 2 for each full 10 above it: 255 is 15
    // full tens above, hence 30, the same as 250.
    const Case cases[] = {{99, 0, 96}, {100, 0, 96}, {110, 2, 96},   {255, 30, 224},
                          {31, 0, 0},  {0, 0, 0},    {200, 20, 192}, {250, 30, 224}};
    for (const Case& c : cases) {
        EXPECT_EQ(ip::QuantizeShadeValue(c.in), c.shade) << int{c.in};
        EXPECT_EQ(ip::QuantizeLineValue(c.in), c.line) << int{c.in};
    }
    EXPECT_EQ(ip::Get8BitArtShrinkTypeFor(3), 7);
    EXPECT_EQ(ip::GetVertBitShiftFactorFor(5), 3);
    EXPECT_EQ(ip::GetHorizBitShiftFactorFor(42), 0) << "above 8 is type 0";
}

TEST(ImagePreparation, RemoveOneNthKeepsTheRightColumns) {
    int w = 9;
    int h = 9;
    WorkPixels p = Traced(w, h);
    ip::RemoveOneNthFromImage(&p, &w, &h, 4);
    ASSERT_EQ(w, 7);
    ASSERT_EQ(h, 7);
    // With n = 4 every fourth column and row goes, here 3 and 7, so 9 shrinks to 9 - 9 / 4 = 7.
    const int kept[7] = {0, 1, 2, 4, 5, 6, 8};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(p[static_cast<size_t>(i)].colour, kept[i] + 1) << "column " << i;
        EXPECT_EQ(p[static_cast<size_t>(i * 7)].line, kept[i]) << "row " << i;
    }
    // n below 3 or not below the size: nothing changes.
    for (int n : {2, 7, 9}) {
        int w2 = 7, h2 = 7;
        ip::RemoveOneNthFromImage(&p, &w2, &h2, n);
        EXPECT_EQ(w2, 7) << n;
    }
}

TEST(ImagePreparation, DuplicateEvery16thLineSpreads15Into16) {
    struct Case {
        int w, h, nw, nh;
    };
    // Each full 15 columns or rows gain one more: 30 becomes 30 + 30 / 15 = 32, 16 becomes 17, and
    // 14 stays as it is.
    const Case cases[] = {{15, 1, 16, 1}, {30, 2, 32, 2}, {14, 14, 14, 14}, {16, 15, 17, 16}};
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        WorkPixels p = Traced(w, h);
        ip::DuplicateEvery16thLine(&p, &w, &h);
        EXPECT_EQ(w, c.nw) << c.w;
        EXPECT_EQ(h, c.nh) << c.h;
        if (c.nw == 16) {
            EXPECT_EQ(p[15].colour, 15) << "column 14 written twice";
            EXPECT_EQ(p[14].colour, 15);
        }
        if (c.nw == 32) {
            EXPECT_EQ(p[31].colour, 30);
            EXPECT_EQ(p[16].colour, 16) << "second group starts at source column 15";
        }
    }
}

TEST(ImagePreparationDeathTest, ResizeByFractionRefusesTheEnds) {
    for (float f : {0.5f, 1.0f}) {
        // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run.
        // Both limits are refused, so a usable fraction lies strictly between them.
        const auto resize = [f] {
            int size[2] = {4, 4};
            WorkPixels p = Traced(4, 4);
            ip::ResizeImageByFraction(&p, &size[0], &size[1], f);
        };
        EXPECT_EXIT(resize(), ::testing::ExitedWithCode(255),
                    "ArtResizeFactor must be between 50/100 and 100/100")
            << f;
    }
    int w = 10, h = 10;
    WorkPixels p = Traced(10, 10);
    ip::ResizeImageByFraction(&p, &w, &h, 0.75f);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 7);
    EXPECT_EQ(p[0].colour, 1);
}

TEST(ImagePreparation, CropKeepsOneEmptyRowAboveAndColumnLeft) {
    int w = 6, h = 5;
    WorkPixels p(30);
    p[3 * 6 + 3].colour = 9;  // one pixel at (3, 3)
    p[3 * 6 + 4].line = 200;  // and a line pixel at (4, 3)
    // Columns 2..4 and rows 2..3 remain: the content plus one empty column on its left and one
    // empty row above. The two halves of the result count what went on the left and at the top,
    // not column 5 or row 4, and (3, 3) moves to (1, 1).
    const uint64_t removed = ip::CropImage(&p, &w, &h);
    EXPECT_EQ(removed >> 32, 2u);
    EXPECT_EQ(removed & 0xFFFFFFFFu, 2u);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(p[1 * 3 + 1].colour, 9);
    EXPECT_EQ(p[1 * 3 + 2].line, 200);
}

TEST(ImagePreparation, HalvingAndFillingPickColoursByLineValue) {
    // Upper coloured, lower coloured with a higher line value: the lower wins.
    int w = 1, h = 3;
    WorkPixels p(3);
    p[0] = {5, 10, 100, 8, 8, 0};
    p[1] = {6, 20, 120, 8, 8, 3};
    p[2] = {7, 30, 140, 8, 8, 0};
    // Line and shade become the average of the pair, (10 + 20) / 2 = 15 and (100 + 120) / 2 = 110,
    // while the colour is picked whole, since averaging two colour numbers would name an unrelated
    // colour.
    ip::HalfSizeImageYOnly(&p, &w, &h);
    ASSERT_EQ(h, 2);
    EXPECT_EQ(p[0].colour, 6);
    EXPECT_EQ(p[0].line, 15);
    EXPECT_EQ(p[0].shade, 110);
    EXPECT_EQ(p[0].mask, 3);
    EXPECT_EQ(p[1].colour, 7) << "the odd last row is copied";

    // A dark colourless run of 4 between two colours: two from each side; a run of one takes
    // the left.
    int fw = 9;
    WorkPixels row(9);
    row[0] = {1, 200, 11, 8, 8, 0};
    for (int x = 1; x <= 4; ++x) {
        row[static_cast<size_t>(x)].line = 150;
    }
    row[5] = {2, 0, 22, 8, 8, 0};
    row[6] = {3, 130, 33, 8, 8, 0};
    row[7].line = 255;
    row[8] = {4, 0, 44, 8, 8, 0};
    ip::FillInBehindBlack(&row, fw, 1);
    const int colours[9] = {1, 1, 1, 2, 2, 2, 3, 3, 4};
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(row[static_cast<size_t>(x)].colour, colours[x]) << x;
    }
    // The shade travels with the colour, so pixel 2 takes both from pixel 0.
    EXPECT_EQ(row[2].shade, 11);
}

TEST(ImagePreparation, CleanupRemovesColourBesideHardLines) {
    int w = 3, h = 1;
    WorkPixels p(3);
    p[0] = {4, 100, 128, 8, 8, 0};
    p[1] = {0, 250, 128, 8, 8, 0};
    p[2] = {4, 250, 128, 8, 8, 0};
    ip::CleanupImage(&p, w, h);
    EXPECT_EQ(p[0].colour, 0) << "smaller line value next to a hard line";
    EXPECT_EQ(p[2].colour, 4) << "not smaller";
}
