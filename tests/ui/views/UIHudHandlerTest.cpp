#include "ui/views/UIHudHandler.h"

#include <vector>

#include <gtest/gtest.h>

#include "render/DebugDraw.h"
#include "ui/views/UIHudHooks.h"
#include "ui/views/VantorelleScreens.h"

namespace {

// A player 1 fragment as the life bars make it: 20 x 10 at (100, 700), golden.
UIHudHandler::LifeBarBit& Player1Fragment() {
    UIHudHandler::LifeBarBit& bit = UIHudHandler::LifeBarBit::Create(
        Rect<float>{100.0f, 120.0f, 690.0f, 700.0f}, Color32BGRA(247, 210, 64, 255), 14, 7);
    bit.accelerationY = 2.0f;
    bit.velocityY = -10.0f;
    bit.velocityX = -2.0f;
    bit.angleStep = 0.05235988f;
    return bit;
}

}  // namespace

TEST(UIHudHandler, LifeBarBitRisesFallsFadesAndExpires) {
    using Bit = UIHudHandler::LifeBarBit;
    Bit::Clear();
    Player1Fragment();
    ASSERT_EQ(Bit::List().size(), 1u);
    EXPECT_FLOAT_EQ(Bit::List()[0].centreX, 110.0f);
    EXPECT_FLOAT_EQ(Bit::List()[0].centreY, 695.0f);

    // It rises 8, 6, 4 and 2, then falls, drifting 2 to the left while turning.
    const float rises[] = {8.0f, 6.0f, 4.0f, 2.0f, 0.0f, -2.0f};
    for (float rise : rises) {
        const float y = Bit::List()[0].centreY;
        const float x = Bit::List()[0].centreX;
        Bit::Update();
        EXPECT_FLOAT_EQ(Bit::List()[0].centreY - y, rise);
        EXPECT_FLOAT_EQ(Bit::List()[0].centreX - x, -2.0f);
    }
    EXPECT_NEAR(Bit::List()[0].angle, 6 * 0.05235988f, 1e-5f);

    // Opaque until its last seven frames, then fading; gone after its fourteenth frame.
    struct Step {
        int age;
        int alpha;  // -1: removed
    };
    const Step steps[] = {{7, 255}, {8, 218}, {13, 36}, {14, 0}, {15, -1}};
    for (const Step& s : steps) {
        while (!Bit::List().empty() && Bit::List()[0].age < s.age) {
            Bit::Update();
        }
        if (s.alpha < 0) {
            EXPECT_TRUE(Bit::List().empty()) << s.age;
            continue;
        }
        ASSERT_EQ(Bit::List().size(), 1u) << s.age;
        EXPECT_EQ(Bit::List()[0].CurrentColour().a, s.alpha) << s.age;
        EXPECT_EQ(Bit::List()[0].CurrentColour().r, 247);
    }
}

TEST(UIHudHandler, TheSceneSeamDrawsAndAdvancesTheFragments) {
    using Bit = UIHudHandler::LifeBarBit;
    Bit::Clear();
    DebugDraw::StaticInit();
    // Without the screens registered the scene's calls do nothing.
    Player1Fragment();
    UIHudHooks::Get().RenderLifeBarBits();
    UIHudHooks::Get().UpdateLifeBarBits();
    EXPECT_EQ(DebugDraw::QueuedScreenVertices(), 0);
    EXPECT_EQ(Bit::List()[0].age, 0);

    VantorelleScreens::Register();
    Player1Fragment();
    UIHudHooks::Get().RenderLifeBarBits();
    const int two = DebugDraw::QueuedScreenVertices();
    EXPECT_GT(two, 0);
    EXPECT_EQ(two % 2, 0) << "one quad per fragment";
    UIHudHooks::Get().UpdateLifeBarBits();
    EXPECT_EQ(Bit::List()[0].age, 1);
    VantorelleScreens::Unregister();
    DebugDraw::StaticDeInit();
    Bit::Clear();
}

TEST(UIHudHandler, FragmentsGoThroughTheSceneSeamAsBytesAndBack) {
    UIHudHandler::LifeBarBit::Clear();
    VantorelleScreens::Register();
    Player1Fragment();
    UIHudHandler::LifeBarBit::Update();
    std::vector<uint8_t> saved;
    UIHudHooks::Get().SaveLifeBarBits(&saved);
    const UIHudHandler::LifeBarBit before = UIHudHandler::LifeBarBit::List().front();

    UIHudHandler::LifeBarBit::Update();
    Player1Fragment();
    UIHudHooks::Get().LoadLifeBarBits(saved);
    ASSERT_EQ(UIHudHandler::LifeBarBit::List().size(), 1u);
    const UIHudHandler::LifeBarBit& after = UIHudHandler::LifeBarBit::List().front();
    EXPECT_EQ(after.centreY, before.centreY);
    EXPECT_EQ(after.velocityY, before.velocityY);
    EXPECT_EQ(after.angle, before.angle);
    EXPECT_EQ(after.age, before.age);

    // Bytes that are not whole fragments leave the list alone.
    saved.pop_back();
    EXPECT_FALSE(UIHudHandler::LifeBarBit::LoadFrom(saved));
    EXPECT_EQ(UIHudHandler::LifeBarBit::List().size(), 1u);
    VantorelleScreens::Unregister();
    UIHudHandler::LifeBarBit::Clear();
}
