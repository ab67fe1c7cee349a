/*
 * Checks the boxes that TrainingOverlays builds for the hitstun bar and the frame history strip,
 * comparing positions and colours one by one. Nothing is drawn: each builder returns a flat list,
 * so the tests rely on its order, a background before whatever lies on it. Bar coordinates are in
 * pixels, strip coordinates are fractions of a 1280-pixel width.
 */
#include "include_Z/Scene/Scene.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

uint32_t Argb(const Color32BGRA& c) {
    // Each channel is widened before its shift; an alpha of 255 moved up 24 bits would not fit a
    // signed int.
    return (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

}  // namespace

TEST(SceneTrainingOverlays, HitstunBarRows) {
    // A row's colour depends on more than its length: 5 segments alone are red, but 5 following a
    // full row of 20 are orange.
    const struct {
        int hitstun;
        // Segments and colour of each row.
        std::vector<std::pair<int, uint32_t>> rows;
    } cases[] = {
        {25, {{20, 0xff00ffff}, {5, 0xffff9600}}},
        {5, {{5, 0xffff0000}}},
        {15, {{15, 0xff00ff00}}},
        {40, {{20, 0xff00ffff}, {20, 0xff00ffff}}},
        // Capped at 100 frames.
        {130,
         {{20, 0xff00ffff},
          {20, 0xff00ffff},
          {20, 0xff00ffff},
          {20, 0xff00ffff},
          {20, 0xff00ffff}}},
        {0, {}},
    };
    for (const auto& c : cases) {
        const std::vector<Scene::ScreenBox> boxes =
            TrainingOverlays::HitstunBarBoxes(400, 300, c.hitstun, false);
        size_t at = 0;
        for (size_t row = 0; row < c.rows.size(); ++row) {
            ASSERT_LT(at, boxes.size()) << c.hitstun;
            const float dy = 11.0f * row;
            const Scene::ScreenBox& back = boxes[at++];
            EXPECT_EQ(0xff000000u, Argb(back.colour));
            EXPECT_EQ(299.0f, back.x0);
            // The backing leaves one pixel around the segments: with 5 of them the last ends at
            // 314 + 60 = 374 and the backing at 375.
            EXPECT_EQ(300.0f + 15.0f * c.rows[row].first, back.x1);
            EXPECT_EQ(296.0f + dy, back.y0);
            EXPECT_EQ(308.0f + dy, back.y1);
            for (int k = 0; k < c.rows[row].first; ++k) {
                const Scene::ScreenBox& seg = boxes[at++];
                EXPECT_EQ(c.rows[row].second, Argb(seg.colour)) << c.hitstun << " " << row;
                EXPECT_EQ(300.0f + 15.0f * k, seg.x0);
                EXPECT_EQ(314.0f + 15.0f * k, seg.x1);
                EXPECT_EQ(297.0f + dy, seg.y0);
            }
        }
        // Catches surplus boxes, and for a hitstun of 0 requires an empty list.
        EXPECT_EQ(at, boxes.size()) << c.hitstun;
    }
    // Facing right mirrors about the character.
    const std::vector<Scene::ScreenBox> mirrored =
        TrainingOverlays::HitstunBarBoxes(400, 300, 5, true);
    // The bar now starts 100 to the right of x 400 and grows leftwards, so the first segment is
    // the rightmost, 486 to 500.
    EXPECT_EQ(500.0f - 15.0f * 5, mirrored[0].x0);
    EXPECT_EQ(501.0f, mirrored[0].x1);
    EXPECT_EQ(486.0f, mirrored[1].x0);
    EXPECT_EQ(500.0f, mirrored[1].x1);
}

TEST(SceneTrainingOverlays, FrameHistoryStrip) {
    Scene::FrameAttributeRecord plain;
    plain.colours = {{Color32BGRA(1, 2, 3, 255), Color32BGRA(4, 5, 6, 255),
                      Color32BGRA(7, 8, 9, 255), Color32BGRA(10, 11, 12, 255),
                      Color32BGRA(0, 0, 0, 0)}};
    Scene::FrameAttributeRecord ticked = plain;
    ticked.counter = 10;
    ticked.colours[4] = Color32BGRA(200, 0, 0, 255);

    // Fewer than 212 records: a marker, and the oldest column ends at pixel 1270.
    std::vector<Scene::ScreenBox> boxes = TrainingOverlays::FrameHistoryBoxes({plain, ticked});
    // Background and marker, four colours for the plain record whose transparent fifth adds
    // nothing, then four colours, a frame and the fifth for the other, and its five ticks: 17.
    ASSERT_EQ(2u + 4u + 6u + 5u, boxes.size());
    EXPECT_EQ(0xd8000000u, Argb(boxes[0].colour));
    EXPECT_EQ(0xffffffffu, Argb(boxes[1].colour));
    EXPECT_FLOAT_EQ(1265.0f / 1280.0f, boxes[2].x0);
    EXPECT_FLOAT_EQ(1270.0f / 1280.0f, boxes[2].x1);
    // Colours are listed from the fourth back to the first.
    EXPECT_EQ(Argb(plain.colours[3]), Argb(boxes[2].colour));
    EXPECT_FLOAT_EQ(0.948611f, boxes[5].y0);
    // The second record: a framed fifth colour and five ticks at its right edge.
    EXPECT_FLOAT_EQ(1259.0f / 1280.0f, boxes[6].x0);
    EXPECT_EQ(0xff000000u, Argb(boxes[10].colour));
    EXPECT_EQ(Argb(ticked.colours[4]), Argb(boxes[11].colour));
    EXPECT_FLOAT_EQ(1260.0f / 1280.0f, boxes[11].x0);
    for (size_t i = 12; i < boxes.size(); ++i) {
        EXPECT_EQ(0xbfffffffu, Argb(boxes[i].colour));
        EXPECT_FLOAT_EQ(1264.0f / 1280.0f, boxes[i].x1);
    }

    // A full strip has no marker and starts 6 pixels further right.
    boxes =
        TrainingOverlays::FrameHistoryBoxes(std::vector<Scene::FrameAttributeRecord>(212, plain));
    EXPECT_EQ(1u + 212u * 4u, boxes.size());
    EXPECT_FLOAT_EQ(1276.0f / 1280.0f, boxes[1].x1);
}
