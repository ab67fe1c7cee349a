/*
 * Checks a tiled sprite's arithmetic and bookkeeping on plain objects, with no GL context set up.
 * The calculations come first and are compared with hand-worked values: the mirroring parameters,
 * the model-to-world matrix and the choice of point lights. The remaining tests follow sprites
 * into containers: a list that hands out its ready-made sprites in turn, and a render group whose
 * order depends on the order of the UpdateRenderable calls.
 */
#include "render/TiledSprite.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "render/RenderGroup.h"
#include "render/StageLights.h"
#include "render/TiledSpriteRenderList_struct.h"

namespace {

// Multiplies the row vector (x, y, 0, 1) by the matrix, so the translation is read from row 3 and
// w is ignored.
Vector3 Apply(const Matrix44& m, float x, float y) {
    return {x * m.at(0, 0) + y * m.at(1, 0) + m.at(3, 0),
            x * m.at(0, 1) + y * m.at(1, 1) + m.at(3, 1),
            x * m.at(0, 2) + y * m.at(1, 2) + m.at(3, 2)};
}

StageLights::PointLight Light(float x, float y, float z, float radius, bool nearest = false) {
    StageLights::PointLight l;
    l.colour = {1.0f, 0.5f, 0.25f};
    l.position = {x, y, z};
    l.radius = radius;
    l.nearest = nearest;
    return l;
}

}  // namespace

TEST(TiledSprite, NormalMirrorFlipParams) {
    struct Case {
        float sx, sy, rotation;
        Vector4 expected;
    };
    // x pairs with z and y with w: (2, -1) when unmirrored, (-2, 1) when mirrored. Turning past a
    // quarter turn flips the x pair only: scale -2 at 3.0 radians is flipped twice and gives (2,
    // -1), while scale (1, -1) at -3.0 ends mirrored on both axes. 1.5 is just under pi/2.
    const Case cases[] = {
        {1, 1, 0, {2, 2, -1, -1}},      {-2, 3, 0, {-2, 2, 1, -1}},   {-2, 3, 3.0f, {2, 2, -1, -1}},
        {0, 1, 0, {-2, 2, 1, -1}},  // a zero scale counts as negative
        {1, -1, -3.0f, {-2, -2, 1, 1}}, {1, 1, 1.5f, {2, 2, -1, -1}},  // within a quarter turn
    };
    for (const Case& c : cases) {
        TiledSprite s;
        s.scale = {c.sx, c.sy};
        s.rotation = c.rotation;
        const Vector4 p = s.NormalMirrorFlipParams();
        EXPECT_EQ(p.x, c.expected.x) << c.sx << " " << c.sy << " " << c.rotation;
        EXPECT_EQ(p.y, c.expected.y) << c.sx << " " << c.sy << " " << c.rotation;
        EXPECT_EQ(p.z, c.expected.z) << c.sx << " " << c.sy << " " << c.rotation;
        EXPECT_EQ(p.w, c.expected.w) << c.sx << " " << c.sy << " " << c.rotation;
    }
}

TEST(TiledSprite, ModelToWorldScalesTurnsAboutThePivotAndMoves) {
    TiledSprite s;
    s.position = {10, 20, 3};
    s.scale = {4, 2};
    s.pivot = {7, 7, 0};
    // No rotation: the pivot has no effect.
    Vector3 p = Apply(s.ModelToWorld(), 1, 1);
    EXPECT_FLOAT_EQ(p.x, 14);
    EXPECT_FLOAT_EQ(p.y, 22);
    EXPECT_FLOAT_EQ(p.z, 3);
    // A quarter turn counter-clockwise about the pivot (2, 1) of the scaled quad.
    s.pivot = {2, 1, 0};
    s.rotation = 1.5707964f;
    p = Apply(s.ModelToWorld(), 1, 0);  // scaled: (4, 0); from the pivot (2, -1) -> (1, 2)
    // Position plus pivot plus turned offset gives (13, 23). The float angle is not exactly pi/2,
    // hence the tolerance.
    EXPECT_NEAR(p.x, 10 + 2 + 1, 1e-5);
    EXPECT_NEAR(p.y, 20 + 1 + 2, 1e-5);
}

TEST(TiledSprite, NearestPointLightsReachingTheSprite) {
    TiledSprite s;
    s.position = {0, 0, 0};
    s.blockWidth = 2;  // 32 x 32 world units, centre (16, 16)
    s.blockHeight = 2;
    struct Case {
        const char* what;
        std::vector<StageLights::PointLight> lights;
        std::vector<int> order;  // light indices, -1 = none
    };
    // Reach and order use different measures. The light at x = 60 is 44 from the centre but 28
    // from the edge at 32, so radius 30 reaches; the one at x = 100 is 68 from that edge, beyond
    // its 60. In the first case the squared distances to the centre are 9, 4 and 1, which gives
    // the order 2, 1, 0.
    const Case cases[] = {
        {"three lights in reach, nearest first",
         {Light(16, 16, 3, 50), Light(16, 18, 0, 50), Light(17, 16, 0, 50)},
         {2, 1, 0, -1}},
        {"a flagged light sorts first",
         {Light(16, 16, 1, 50), Light(16, 16, 40, 50, true)},
         {1, 0, -1, -1}},
        {"a light that does not reach is never used, even alone",
         {Light(100, 16, 0, 60)},
         {-1, -1, -1, -1}},
        {"reach is measured to the rectangle, not the centre",
         {Light(60, 16, 0, 30)},
         {0, -1, -1, -1}},
        {"more than four: the four nearest",
         {Light(16, 16, 5, 99), Light(16, 16, 1, 99), Light(16, 16, 4, 99), Light(16, 16, 2, 99),
          Light(16, 16, 3, 99)},
         {1, 3, 4, 2}},
    };
    for (const Case& c : cases) {
        StageLights stage;
        for (const StageLights::PointLight& l : c.lights) {
            stage.ptLights[stage.numPtLights++] = l;
        }
        LightAndDistForSorting out[4];
        s.NearestPointLights(stage, out);
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(out[j].index, c.order[static_cast<size_t>(j)]) << c.what << " entry " << j;
        }
    }
    // No blocks: the rectangle is the point `position`.
    s.blockWidth = s.blockHeight = 0;
    StageLights stage;
    stage.ptLights[0] = Light(3, 4, 0, 5);
    stage.ptLights[1] = Light(3, 4, 0, 4.9f);
    stage.numPtLights = 2;
    LightAndDistForSorting out[4];
    s.NearestPointLights(stage, out);
    // The distance is kept squared: 3 * 3 + 4 * 4 = 25. Radius 5 reaches exactly and counts; 4.9
    // squared is 24.01, so that light is left out.
    EXPECT_EQ(out[0].index, 0);
    EXPECT_FLOAT_EQ(out[0].distance, 25);
    EXPECT_EQ(out[1].index, -1);
}

TEST(TiledSprite, RenderListHandsOutEachSpriteOnce) {
    TiledSpriteRenderList_struct list(3, nullptr);
    ASSERT_EQ(list.sprites.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        TiledSprite* s = list.TakeNext();
        ASSERT_NE(s, nullptr);
        // The list keeps ownership and lends out pointers in index order, each sprite's
        // shadowZOffset being its index.
        EXPECT_EQ(s, list.sprites[static_cast<size_t>(i)].get());
        EXPECT_EQ(s->shadowZOffset, static_cast<float>(i));
        s->SetFX32(7, 2, 1);
    }
    // Once its sprites are used up the list returns null instead of growing.
    EXPECT_EQ(list.TakeNext(), nullptr);
    list.FreeAll32BitSprites();
    for (const auto& s : list.sprites) {
        EXPECT_EQ(s->fx32Id, 0u);
        EXPECT_EQ(s->fx32Frame, 0);
    }
}

TEST(TiledSprite, UpdateRenderablePutsLaterSpritesFirst) {
    TiledSprite a;
    TiledSprite b;
    RenderGroup group;
    a.UpdateRenderable(&group);
    b.UpdateRenderable(&group);
    ASSERT_EQ(group.renderables.size(), 2u);
    EXPECT_EQ(group.renderables[0], &b.GetRenderable());
    EXPECT_EQ(group.renderables[1], &a.GetRenderable());
    // A true-colour effect that cannot be made (no renderer or sprite map) draws nothing rather
    // than the picture.
    TiledSprite effect;
    effect.SetFX32(0x1234, 2, 1);
    EXPECT_FALSE(effect.GetTrueColorSprite());
    effect.UpdateRenderable(&group);
    EXPECT_EQ(group.renderables.size(), 2u);
    // Id 0 ends the effect, so the same sprite is added to the group again.
    effect.SetFX32(0, 0, 0);
    EXPECT_EQ(effect.fx32Id, 0u);
    effect.UpdateRenderable(&group);
    EXPECT_EQ(group.renderables.front(), &effect.GetRenderable());
}
