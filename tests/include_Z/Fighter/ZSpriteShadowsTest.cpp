#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/Palette.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/FighterWorldHost.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteDraw.h"
#include "render/Texture.h"
#include "tests/include_Z/Fighter/FightFixture.h"

namespace {

using namespace FighterSlots;

// A standing character with one picture-less frame that has a named point, a palette whose
// second entry is alpha 255, red 16, green 32, blue 48, and an overlay anchored at "Hand".
const char* kPaintedSource = R"(NAME Painted
SLOT 56 1
SLOT 159 1
SLOT 160 1
SLOT 161 1
PALETTE
  TABLE
    COLORS 00000000 FF102030 FF405060
    CHOWDER origin 1 9 2 Origin 1
    CHOWDER hand 2 9 3 Hand 1
    CHOWDER plain 1 9 4 - 1
  END
  BAND 0 0
  BAND 1 2
END
FRAME pose
  ORIGIN 0 0
  POINT Hand 7 9
END
STATE Stand
  NEXT Stand
  RECORD pose 1
END
START Stand
)";

// There is no PALETTE block here, so a colour lookup on a sprite with this data has to go on to
// its parents.
const char* kBareSource = R"(NAME Bare
STATE Stand
  NEXT Stand
  RECORD - 1
END
START Stand
)";

// Keeps every light it is given so a test can inspect it afterwards. AddLightsToWorld takes no
// world argument; it finds this one through the installation.
class RecordingWorld final : public FighterWorldHost {
public:
    RecordingWorld() = default;
    float GetFloorShadowFadeDist() const override { return -400.0f; }
    int GetFloorShadowYPos() const override { return 0; }
    bool AddPtLight(const PtLight& light) override {
        lights.push_back(light);
        return true;
    }
    std::vector<PtLight> lights;

private:
    // Declared after the lights, so the vector exists before the world is installed and outlives
    // the installation when the object is destroyed.
    const Installation mInstallation{this};
};

// From 0.5 up the opacity equals the fade. Below that the values fit 0.5 * t * t * (3 - 2 * t)
// with t = fade / 0.5: a fade of 0.1 gives t = 0.2, then 0.5 * 0.104 = 0.052. The curve meets the
// straight line again at 0.25.
TEST(ZSpriteShadows, TrailOpacityEasesOutBelowHalfFade) {
    const float cases[][2] = {{1.0f, 1.0f},   {0.6f, 0.6f},   {0.5f, 0.5f},
                              {0.25f, 0.25f}, {0.1f, 0.052f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(ZSprite::SuperShadowAlpha(c[0]), c[1], 1e-6f) << c[0];
    }
}

// The light's offset is scaled and its x mirrored, then added to the position. At x scale 2 facing
// right, x is 100 + 10 * 2 = 120; facing left it is 80. Unlike a frame point, a positive y offset
// goes up: 50 + 20 = 70. A light with no intensity or no radius is not added at all.
TEST(ZSpriteShadows, LightsFollowFacingScaleAndIntensity) {
    FightFixture fight(kPaintedSource);
    ZSprite* s = fight.Spawn(false, {100, 50});
    ASSERT_NE(s, nullptr);
    struct Case {
        float facing, xScale, yScale, intensity, radius;
        bool added;
        float x, y;
    };
    const Case cases[] = {
        {1, 1, 1, 255, 80, true, 110.0f, 70.0f},
        {-1, 1, 1, 255, 80, true, 90.0f, 70.0f},
        {1, 2, 0.5f, 255, 80, true, 120.0f, 60.0f},
        {-1, 2, 1, 127.5f, 80, true, 80.0f, 70.0f},
        {1, 1, 1, 0, 80, false, 0, 0},
        {1, 1, 1, 255, 0, false, 0, 0},
    };
    RecordingWorld world;
    for (const Case& c : cases) {
        // One world serves all the cases, so lights from the previous one are dropped before the
        // count is checked.
        world.lights.clear();
        s->SetSlot(FACINGDIR, c.facing);
        s->SetSlot(XSCALE, c.xScale);
        s->SetSlot(YSCALE, c.yScale);
        s->SetSlot(99, 255);  // LIGHTR
        s->SetSlot(100, 102);
        s->SetSlot(101, 0);
        s->SetSlot(LIGHTI, c.intensity);
        s->SetSlot(LIGHTRAD, c.radius);
        // The fraction goes before scaling: 10 * 2 gives 120, where 10.7 * 2 would give 121.4.
        s->SetSlot(104, 10.7f);  // LIGHTX, taken whole
        s->SetSlot(105, 20);
        s->SetSlot(106, -3);
        s->AddLightsToWorld();
        ASSERT_EQ(world.lights.size(), c.added ? 1u : 0u) << c.facing << " " << c.xScale;
        if (!c.added) {
            continue;
        }
        const FighterWorldHost::PtLight& light = world.lights[0];
        EXPECT_EQ(light.pos[0], c.x);
        EXPECT_EQ(light.pos[1], c.y);
        EXPECT_EQ(light.pos[2], -3.0f);
        EXPECT_EQ(light.radius, c.radius);
        EXPECT_NEAR(light.color[0], c.intensity, 1e-4f);
        // Each colour channel is scaled by intensity / 255. Green at 102 with intensity 127.5
        // comes out as 51, while red at 255 equals the intensity itself.
        EXPECT_NEAR(light.color[1], 102.0f * c.intensity / 255.0f, 1e-4f);
        EXPECT_FALSE(light.neverCull);
    }
}

TEST(ZSpriteShadows, TrailEntriesFadeOutInOneTurnOfTheRing) {
    FightFixture fight(kPaintedSource);
    ZSprite* s = fight.Spawn(false, {100, 50});
    ASSERT_NE(s, nullptr);
    struct Case {
        int count, spacing;
    };
    const Case cases[] = {{5, 8}, {1, 14}};
    Texture atlasTexture;
    for (const Case& c : cases) {
        ZSprite::NUM_SUPER_SHADOWS = c.count;
        ZSprite::SUPER_SHADOW_SPACING = c.spacing;
        // The ring needs exactly as many entries as NUM_SUPER_SHADOWS says, so both are set from
        // the same count.
        std::vector<ZSprite::SuperShadow> ring(static_cast<size_t>(c.count));
        int newest = 0;
        s->SetSlot(72, 1);  // SUPERSHADOWS
        s->SetSlot(FACINGDIR, -1);
        // The scene passes the texture on every spacing-th drawn frame.
        for (int frame = 1; frame <= c.count * c.spacing; ++frame) {
            // A null texture only ages the entries; a texture also records the current pose and
            // moves newest on to it. With count 5 and spacing 8, recordings fall on frames 8, 16,
            // 24, 32 and 40.
            s->UpdateSuperShadows(frame % c.spacing == 0 ? &atlasTexture : nullptr, ring, newest);
        }
        const ZSprite::SuperShadow& recorded = ring[static_cast<size_t>(newest)];
        EXPECT_EQ(recorded.frame, s->getCurrentAniFrame());
        EXPECT_EQ(recorded.texture, &atlasTexture);
        EXPECT_FLOAT_EQ(recorded.fade, 1.0f);
        EXPECT_FALSE(recorded.facingRight);
        EXPECT_EQ(recorded.position.x, 100);
        EXPECT_EQ(recorded.bodyPicType, 1);
        // The oldest entry was recorded one ring turn ago and has just reached zero.
        const int oldest = (newest + 1) % c.count;
        if (oldest != newest) {
            // The fade drops by 1 / (count * spacing) per frame. The oldest of five entries dates
            // from frame 8, so at frame 40 it has lost 32 / 40 and stands at 0.2, which the next 8
            // frames use up. With a single entry the newest is also the oldest, so this check is
            // skipped.
            EXPECT_NEAR(ring[static_cast<size_t>(oldest)].fade,
                        1.0f / static_cast<float>(c.count * c.spacing) * (c.spacing - 0), 1e-5f)
                << c.count;
        }
        for (int frame = 1; frame <= c.spacing; ++frame) {
            s->UpdateSuperShadows(nullptr, ring, newest);
        }
        EXPECT_NEAR(ring[static_cast<size_t>((newest + 1) % c.count)].fade, 0.0f, 1e-5f) << c.count;
        // Switched off: the next recording empties its entry.
        s->SetSlot(72, 0);
        s->UpdateSuperShadows(&atlasTexture, ring, newest);
        EXPECT_EQ(ring[static_cast<size_t>(newest)].frame, nullptr);
    }
    // These statics outlast the test, so they are set to 1 and 14 for whatever runs next. The loop
    // above uses only EXPECT checks; a failing ASSERT there would return before this point.
    ZSprite::NUM_SUPER_SHADOWS = 1;
    ZSprite::SUPER_SHADOW_SPACING = 14;
}

// Channel 0 is the colour shifted right by 16, channel 1 is shifted by 8 and cut to one byte, and
// channel 2 is the whole value. Entries outside 0 to 2 and channels outside 0 to 2 give 0. The
// child has no colours of its own and must return the same values as its parent.
TEST(ZSpriteShadows, PaletteEntriesComeFromTheObjectOrItsParents) {
    FightFixture fight(kPaintedSource);
    ZSprite* painted = fight.Spawn();
    std::unique_ptr<SpriteData> bare = fight.Load(kBareSource, "Bare");
    ZSprite* child = fight.list.requestZSprite(bare.get());
    ASSERT_NE(child, nullptr);
    child->mParent = painted->mIndex;
    struct Case {
        int entry, channel, value;
    };
    // Entry 1 is 0xFF102030: red comes with alpha above it, blue with everything above it.
    const Case cases[] = {{1, 0, 0xFF10}, {1, 1, 0x20}, {1, 2, static_cast<int>(0xFF102030u)},
                          {2, 0, 0xFF40}, {-1, 0, 0},   {1, 3, 0},
                          {1, -1, 0},     {3, 0, 0}};
    for (const ZSprite* s : {painted, child}) {
        for (const Case& c : cases) {
            EXPECT_EQ(s->GetPaletteEntryValue(c.entry, c.channel), c.value)
                << c.entry << " " << c.channel;
        }
    }
    // The slot language keeps the low 8 bits: red, green, blue.
    EXPECT_EQ(painted->mSlots.GetColorByPaletteSlot(1, 0), 16.0f);
    EXPECT_EQ(painted->mSlots.GetColorByPaletteSlot(1, 2), 48.0f);
    // A parent chain without colours ends in 0, also when it loops.
    ZSprite* other = fight.list.requestZSprite(bare.get());
    // The two colourless sprites now name each other as parent. The search must notice that it is
    // going round, or this call would never return.
    child->mParent = other->mIndex;
    other->mParent = child->mIndex;
    EXPECT_EQ(child->GetPaletteEntryValue(1, 1), 0);
}

// An overlay anchored at the origin sits at the sprite's position, and one at "Hand" adds the
// point, mirrored by facing and with y flipped: 100 + 7 = 107 and 20 - 9 = 11. Vibration shifts x
// against the facing, so 4 gives 96 facing right and 104 facing left. An overlay without a point,
// or none active, gives zero.
TEST(ZSpriteShadows, OverlaysAnchorAtThePositionOrANamedPoint) {
    FightFixture fight(kPaintedSource);
    ZSprite* s = fight.Spawn(false, {100, 20});
    ASSERT_NE(s, nullptr);
    Palette* palette = fight.data->GetPalette();
    ASSERT_NE(palette, nullptr);
    std::vector<Palette::ChowderEffect>& overlays = palette->mTables[0].chowders;
    ASSERT_EQ(overlays.size(), 3u);
    struct Case {
        int active;  // -1: none
        bool facingRight;
        int vibration;
        float x, y;
    };
    const Case cases[] = {
        {0, true, 0, 100, 20},  {0, false, 0, 100, 20}, {0, true, 4, 96, 20},
        {0, false, 4, 104, 20}, {1, true, 0, 107, 11},  {1, false, 0, 93, 11},
        {1, true, 3, 104, 11},  {2, true, 0, 0, 0},     {-1, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < overlays.size(); ++i) {
            // The active flags belong to the shared palette and carry over between cases, so all
            // of them are rewritten each time, leaving at most one set.
            overlays[i].mActive = static_cast<int>(i) == c.active;
        }
        s->SetSlot(FACINGDIR, c.facingRight ? 1.0f : -1.0f);
        const Vector3 at =
            palette->CalcChowderAnchorPos(0, s->mPos, c.vibration, c.facingRight, &s->mSlots);
        EXPECT_EQ(at.x, c.x) << c.active << " " << c.facingRight << " " << c.vibration;
        EXPECT_EQ(at.y, c.y) << c.active;
        EXPECT_EQ(at.z, 0.0f);
    }
}

}  // namespace
