// Training overlays drawn by the scene on a real context and checked by pixels: hurt and attack
// boxes where the frame data puts them (through the fight camera onto the screen) and the
// frame-history strip's cells in each frame kind's colours. Frames are saved as PNGs in the
// build tree.

#include <cstdint>
#include <iterator>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "render/Color32BGRA.h"
#include "tests/include_Z/Fighter/StandingPoseSource.h"
#include "tests/include_Z/Scene/DrawnFightFixture.h"

namespace {

constexpr int kWidth = DrawnFightFixture::kWidth;
constexpr int kHeight = DrawnFightFixture::kHeight;

// The 32 x 48 body of colour 1 on the position, a hurt box from 30 behind to 20 in front and 10
// to 70 above the position, and an attack box 25 to 60 in front, 30 to 40 above. Boxes are
// top, bottom, left and right, up being negative.
const std::string kBoxerSource = StandingPoseSource(R"(NAME Sample
SLOT 56 1
SLOT 159 1
SLOT 160 1
SLOT 161 1
PALETTE
  TABLE
    COLORS 00000000 FF804020
  END
  BAND 0 0
  BAND 1 1
END
)",
                                                    R"(  BOX 1 -70 -10 -30 20
  BOX 0 -40 -30 25 60
)");

struct WorldBox {
    int left, right, bottom, top;
};

// The frame's box at a position, mirrored for a fighter facing left.
WorldBox Placed(int left, int right, int up0, int up1, int_point_struct at, bool facingRight) {
    if (facingRight) {
        return {at.x + left, at.x + right, at.y + up0, at.y + up1};
    }
    return {at.x - right, at.x - left, at.y + up0, at.y + up1};
}

// Colour c at alpha a over black.
uint32_t OverBlack(uint32_t rgb, int a) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        out |= static_cast<uint32_t>((PixelChannel(rgb, shift) * a + 127) / 255) << shift;
    }
    return out;
}

Color32BGRA Argb(uint32_t c) {
    return Color32BGRA(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                       static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24));
}

}  // namespace

TEST(SceneTrainingOverlaysGL, BoxesStandWhereTheFrameDataPutsThemOnScreen) {
    // The window shows world x 300-940 and y 60-420: two pixels a unit.
    const Rect<float> view{300.0f, 940.0f, 60.0f, 420.0f};
    DrawnFightFixture drawn(kBoxerSource, {400, 100}, {880, 100}, view);
    ASSERT_TRUE(drawn.ready);
    drawn.scene->mTrainingOverlays.mTrainingOverlayOptions.hitBoxes = true;
    // Only the first fighter's attack is live.
    drawn.p1->mHitActive = true;
    const CapturedPixels frame = drawn.Draw("SceneTrainingOverlaysGL_boxes");
    // Window pixels, y from the bottom.
    const auto at = [&](int x, int y) { return frame.RGB(x, kHeight - 1 - y); };
    const auto toPixelX = [&](int wx) { return (wx - 300) * 2; };
    const auto toPixelY = [&](int wy) { return (wy - 60) * 2; };

    const uint32_t hurtFill = OverBlack(0x00dc32, 0x3f);
    const uint32_t attackFill = OverBlack(0xff0000, 0x59);
    struct Case {
        const char* what;
        WorldBox box;
        uint32_t fill;
        bool drawn;
    };
    const bool right1 = drawn.p1->FacingRight();
    const bool right2 = drawn.p2->FacingRight();
    ASSERT_NE(right1, right2) << "the fighters face each other";
    const Case cases[] = {
        {"side 1's hurt box", Placed(-30, 20, 10, 70, {400, 100}, right1), hurtFill, true},
        {"side 2's hurt box", Placed(-30, 20, 10, 70, {880, 100}, right2), hurtFill, true},
        {"side 1's attack box", Placed(25, 60, 30, 40, {400, 100}, right1), attackFill, true},
        {"side 2's idle attack box", Placed(25, 60, 30, 40, {880, 100}, right2), attackFill, false},
    };
    for (const Case& c : cases) {
        const int x0 = toPixelX(c.box.left);
        const int x1 = toPixelX(c.box.right);
        const int y0 = toPixelY(c.box.bottom);
        const int y1 = toPixelY(c.box.top);
        // Three pixels inside each corner is the box's fill; three outside it, nothing.
        const int corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        for (const auto& corner : corners) {
            const int inX = corner[0] == x0 ? 3 : -3;
            const int inY = corner[1] == y0 ? 3 : -3;
            EXPECT_TRUE(NearRgb(at(corner[0] + inX, corner[1] + inY), c.drawn ? c.fill : 0))
                << c.what << " inside its corner (" << corner[0] << ", " << corner[1] << ")";
            EXPECT_TRUE(NearRgb(at(corner[0] - inX, corner[1] - inY), 0))
                << c.what << " outside its corner (" << corner[0] << ", " << corner[1] << ")";
        }
    }
}

TEST(SceneTrainingOverlaysGL, FrameHistoryCellsShowEachFrameKind) {
    DrawnFightFixture drawn(
        kBoxerSource, {400, 300}, {880, 300},
        Rect<float>{0.0f, static_cast<float>(kWidth), 0.0f, static_cast<float>(kHeight)});
    ASSERT_TRUE(drawn.ready);
    drawn.scene->mTrainingOverlays.mTrainingOverlayOptions.advancedAttackData = true;

    // The five colours (state, cancel, invincibility, hit, armour) of typical frames.
    const Color32BGRA none = Argb(0x00000000);
    const Color32BGRA vulnerable = Argb(0xff00dc32);
    const Color32BGRA cancellable = Argb(0x99ff0000);
    struct Kind {
        const char* name;
        Scene::FrameAttributeRecord record;
    };
    const Kind kinds[] = {
        {"neutral", {{{Argb(0x99ff00ff), none, vulnerable, none, none}}, 1}},
        {"startup", {{{Argb(0x00ff00ff), cancellable, vulnerable, none, none}}, 2}},
        {"active hit", {{{Argb(0x00ff00ff), none, vulnerable, Argb(0xffff0000), none}}, 3}},
        {"throw", {{{Argb(0x00ff00ff), none, vulnerable, Argb(0xffff00ff), none}}, 4}},
        {"invincible", {{{Argb(0x99ff9600), none, Argb(0xffff8c1e), none, none}}, 5}},
        {"hyper armour", {{{Argb(0xcce5ceff), none, vulnerable, none, Argb(0xffffff0a)}}, 6}},
        {"super flash",
         {{{Argb(0x80ffffff), Argb(0x80ffffff), Argb(0x80ffffff), Argb(0x80ffffff), none}}, 7}},
    };
    for (const Kind& k : kinds) {
        drawn.scene->mTrainingOverlays.mFrameAttributeHistory.push_back(k.record);
    }
    const CapturedPixels frame = drawn.Draw("SceneTrainingOverlaysGL_history");
    // Window pixels, y from the top.
    const auto at = [&](int x, int yFromTop) { return frame.RGB(x, yFromTop); };
    const auto rgbOf = [](Color32BGRA c) {
        return OverBlack((uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b, c.a);
    };

    // Fewer than 212 records: the oldest column ends 10 pixels from the right, and the white
    // marker stands right of it.
    EXPECT_TRUE(NearRgb(at(1273, 695), 0xffffff)) << "marker";
    for (size_t i = 0; i < std::size(kinds); ++i) {
        const Scene::FrameAttributeRecord& r = kinds[i].record;
        const int x0 = 1270 - 6 * static_cast<int>(i) - 5;
        const int mid = x0 + 2;
        // Rows from the bottom up: hit, invincibility, cancel.
        EXPECT_TRUE(NearRgb(at(mid, 709), rgbOf(r.colours[3]))) << kinds[i].name << " hit";
        EXPECT_TRUE(NearRgb(at(mid, 701), rgbOf(r.colours[2])))
            << kinds[i].name << " invincibility";
        EXPECT_TRUE(NearRgb(at(mid, 693), rgbOf(r.colours[1]))) << kinds[i].name << " cancel";
        // The state row; with armour its middle shows the armour colour inside a state frame.
        if (r.colours[4].a != 0) {
            EXPECT_TRUE(NearRgb(at(mid, 685), rgbOf(r.colours[4]))) << kinds[i].name << " armour";
            EXPECT_TRUE(NearRgb(at(x0, 685), rgbOf(r.colours[0]))) << kinds[i].name << " state";
            EXPECT_TRUE(NearRgb(at(mid, 682), rgbOf(r.colours[0]))) << kinds[i].name << " state";
        } else {
            EXPECT_TRUE(NearRgb(at(mid, 685), rgbOf(r.colours[0]))) << kinds[i].name << " state";
            EXPECT_TRUE(NearRgb(at(mid, 682), 0)) << kinds[i].name << " above the state row";
        }
        // The fifth frame (a multiple of 5) has tick marks on its right edge.
        const uint32_t tick = r.counter % 5 == 0 ? 0xbfbfbf : 0;
        EXPECT_TRUE(NearRgb(at(x0 + 4, 713), tick)) << kinds[i].name << " tick";
        EXPECT_TRUE(NearRgb(at(x0 + 4, 705), tick)) << kinds[i].name << " tick";
        // Columns are one pixel apart.
        EXPECT_TRUE(NearRgb(at(x0 - 1, 701), 0)) << kinds[i].name << " gap";
    }
}
