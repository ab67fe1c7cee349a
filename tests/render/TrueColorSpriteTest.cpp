// TrueColorSprite without drawing: its stored transforms and the ambient colour a stage light
// gives.

#include "render/TrueColorSprite.h"

#include <gtest/gtest.h>

namespace {

TEST(TrueColorSprite, StoresTheModelTransformMirroredAndTheOthersAsGiven) {
    // Two null arguments are enough here, because only stored values are read back.
    const boost::shared_ptr<TrueColorSprite> s = create_true_color_sprite(nullptr, nullptr);
    EXPECT_EQ(s->SpriteId(), 0u);
    EXPECT_EQ(s->Frame(), 0);
    EXPECT_EQ(s->Blending(), 0);
    EXPECT_EQ(s->SpriteAlpha(), 1.0f);
    Matrix44 m;
    m.m[12] = 30.0f;
    m.m[1] = 2.0f;
    get_renderable(*s).SetModelToWorld(m);
    // Starting from the identity, the y column changes sign: 2 becomes -2 at index 1 and 1 becomes
    // -1 at index 5. The x translation of 30 is untouched. Zeros compare equal whatever their
    // sign, so those entries do not show whether they were negated.
    const float expected[16] = {1, -2, 0, 0, 0, -1, 0, 0, 0, -0.0f, 1, 0, 30, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(s->ModelToWorld().m[i], expected[i]) << i;
    }
    change_appearance(*s, 77u, 3, 1);
    set_sprite_alpha(*s, 0.5f);
    EXPECT_EQ(s->SpriteId(), 77u);
    EXPECT_EQ(s->Frame(), 3);
    EXPECT_EQ(s->Blending(), 1);
    EXPECT_EQ(s->SpriteAlpha(), 0.5f);
}

TEST(TrueColorSprite, AmbientFollowsTheStageLight) {
    struct Case {
        Vector3 light;
        float ambient[3];
    };
    // The expected values fit 0.8 + 0.2 * light for each channel separately: 0.5 gives 0.9, and
    // full light gives 1. The fourth component stays 1.
    const Case cases[] = {
        {{0, 0, 0}, {0.8f, 0.8f, 0.8f}},
        {{1, 1, 1}, {1, 1, 1}},
        {{0.5f, 0, 1}, {0.9f, 0.8f, 1}},
    };
    for (const Case& c : cases) {
        float out[4];
        TrueColorSprite::AmbientFor(c.light, out);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(out[k], c.ambient[k]) << k;
        }
        EXPECT_EQ(out[3], 1.0f);
    }
}

}  // namespace
