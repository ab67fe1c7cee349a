/*
 * Checks how a sprite packs its settings, chooses its part of a texture, counts texture use and
 * draws under a mask. Apart from the first test, which uses a bare Sprite, the tests open the same
 * scene through TextRuntime and look at the batches its renderer recorded. They switch off the
 * controls they do not need through mEnabled, so batch indices and counts are predictable. Checks
 * on texture use compare with a count taken beforehand rather than with a fixed number.
 */
#include "ui/runtime/Sprite.h"

#include <gtest/gtest.h>

#include "tests/ui/runtime/TextFixture.h"
#include "ui/runtime/Mask.h"
#include "ui/runtime/SceneData.h"

namespace {

using Dodov::Sprite;

// The color has its alpha first, so Hidden is fully transparent while its Child keeps its default
// color. Masked refers to its sibling mask by name.
const char* kSprites = R"([
  {"kind": "sprite", "name": "S", "texture": "frame.png", "size": [100, 50],
   "position": [10, 20]},
  {"kind": "sprite", "name": "Hidden", "texture": "frame.png", "size": [100, 50],
   "color": "#00FFFFFF",
   "children": [{"kind": "sprite", "name": "Child", "texture": "frame.png", "size": [5, 5]}]},
  {"kind": "group", "name": "G", "position": [300, 0], "size": [400, 400], "children": [
    {"kind": "mask", "name": "M", "texture": "frame.png", "position": [10, 10],
     "size": [50, 50]},
    {"kind": "sprite", "name": "Masked", "texture": "frame.png", "size": [200, 200],
     "mask": "M"}]}])";

TEST(Sprite, PackingAndUVsAndFlips) {
    // The flip type fills the low two bits, the render flags start at bit 2 and the external id at
    // bit 16: 3 + 32 * 4 + 5 * 65536 = 0x50083.
    EXPECT_EQ(Sprite::PackFlipTypeMask(3, 32, 5), 0x50083u);
    EXPECT_EQ(Sprite::GetFlipTypeFromPackedData(0x50083), 3u);
    EXPECT_EQ(Sprite::GetRenderFlagsFromPackedData(0x50083), 32u);
    EXPECT_EQ(Sprite::GetExternalTextureIDFromData(0x50083), 5u);

    Sprite sprite;
    // Values outside 0 to 1 are clamped, so -1 becomes 0 and 2 becomes 1.
    sprite.SetUVs(-1, 2, 0.5f, 0.5f);
    EXPECT_EQ(std::vector<float>(sprite.GetUVs(), sprite.GetUVs() + 4),
              (std::vector<float>{0, 1, 0.5f, 0.5f}));
    sprite.SetVertFlip(true);
    // For each axis 1 turns the flip on, 0 leaves it as it is and -1 turns it off. The vertical
    // flip set just before therefore survives.
    sprite.SetFlip(1, 0);
    EXPECT_EQ(sprite.GetHorzFlip(), 1);
    EXPECT_EQ(sprite.GetVertFlip(), 1);
    sprite.SetFlip(-1, -1);
    EXPECT_EQ(sprite.GetHorzFlip(), 0);
    EXPECT_EQ(sprite.GetVertFlip(), 0);
    EXPECT_EQ(sprite.SetTexture(1u, 0, 0), 2);  // no scene
}

TEST(Sprite, DrawsItsPartOfTheTexture) {
    uitest::TextRuntime t(kSprites);
    ASSERT_NE(t.view, nullptr);
    Sprite* s = dynamic_cast<Sprite*>(t.view->GetControl("S"));
    ASSERT_NE(s, nullptr);
    struct Case {
        float uv[4];
        bool flipH;
        float l, r;
    };
    // The second pair of UVs is a share of what remains after the start, not of the whole texture.
    // Starting at 0.5 with width 0.5 ends at 0.5 + 0.5 * (1 - 0.5) = 0.75. A horizontal flip swaps
    // the two edges.
    const Case cases[] = {
        {{0, 0, 0.5f, 1}, false, 0.0f, 0.5f},
        {{0.5f, 0, 0.5f, 1}, false, 0.5f, 0.75f},
        {{0, 0, 1, 1}, true, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        for (const char* other : {"Hidden", "G"}) {
            t.view->GetControl(other)->mEnabled = false;
        }
        s->SetUVs(c.uv[0], c.uv[1], c.uv[2], c.uv[3]);
        s->SetHorzFlip(c.flipH);
        t.Draw();
        ASSERT_EQ(t.renderer.batches.size(), 1u);
        const auto& v = t.renderer.batches[0].vertices;
        EXPECT_EQ(t.renderer.batches[0].texture, 10u);
        // Vertex 0 is the top left corner, 1 the top right and 5 the bottom right, so the bottom
        // lies at 20 + 50 = 70.
        EXPECT_FLOAT_EQ(v[0].u, c.l);
        EXPECT_FLOAT_EQ(v[1].u, c.r);
        EXPECT_EQ(v[0].x, 10.0f);
        EXPECT_EQ(v[5].y, 70.0f);
    }
}

TEST(Sprite, AlphaZeroHidesTheChildrenToo) {
    uitest::TextRuntime t(kSprites);
    ASSERT_NE(t.view, nullptr);
    t.view->GetControl("S")->mEnabled = false;
    t.view->GetControl("G")->mEnabled = false;
    t.Draw();
    // Child is opaque and enabled, so only its parent's zero alpha can keep it from being drawn.
    EXPECT_TRUE(t.renderer.batches.empty());
}

TEST(Sprite, ProgramTexturesDoNotCountSceneUse) {
    uitest::TextRuntime t(kSprites);
    ASSERT_NE(t.view, nullptr);
    Sprite* s = dynamic_cast<Sprite*>(t.view->GetControl("S"));
    const Dodov::TextureData* frame = t.scene->GetTextureData(10);
    const int32_t before = frame->refCount;
    // With 0xFFFFFFFF as the scene texture, the sprite draws external texture 7, and the scene's
    // count stays as it was.
    EXPECT_EQ(s->SetTexture(0xFFFFFFFFu, 32, 7), 1);
    EXPECT_EQ(s->GetExternalID(), 7u);
    EXPECT_EQ(frame->refCount, before);
    EXPECT_EQ(s->SetTexture("frame.png", 0, 0), 1);
    EXPECT_EQ(frame->refCount, before + 1);
    // Setting the texture the sprite already has must not count a second use.
    EXPECT_EQ(s->SetTexture("frame.png", 0, 0), 1);
    EXPECT_EQ(frame->refCount, before + 1);
    s->SetTexture(0xFFFFFFFFu, 2, 9);
    s->SetUVs(0.5f, 0, 0.5f, 1);
    t.view->GetControl("Hidden")->mEnabled = false;
    t.view->GetControl("G")->mEnabled = false;
    t.Draw();
    ASSERT_EQ(t.renderer.batches.size(), 1u);
    // The external id and the flags reach the batch unchanged, and the UVs apply as they do for
    // scene textures.
    EXPECT_EQ(t.renderer.batches[0].texture, 9u);
    EXPECT_EQ(t.renderer.batches[0].flags, 2u);
    EXPECT_FLOAT_EQ(t.renderer.batches[0].vertices[1].u, 0.75f);
}

TEST(Sprite, MaskClipsAtItsOwnPlaceInsideAMovedGroup) {
    uitest::TextRuntime t(kSprites);
    ASSERT_NE(t.view, nullptr);
    t.view->GetControl("S")->mEnabled = false;
    // Moving the group after loading shows that the mask's place is worked out at draw time.
    t.view->GetControl("G")->SetPosition({500, 100});
    t.Draw();
    ASSERT_EQ(t.renderer.batches.size(), 2u);
    const auto& shape = t.renderer.batches[0];
    EXPECT_EQ(shape.stencil, 1);
    // The shape follows the group it lies in: (500 + 10, 100 + 10) to (560, 160).
    EXPECT_EQ(shape.vertices[0].x, 510.0f);
    EXPECT_EQ(shape.vertices[0].y, 110.0f);
    EXPECT_EQ(shape.vertices[5].x, 560.0f);
    const auto& content = t.renderer.batches[1];
    EXPECT_EQ(content.stencil, 2);
    // The content keeps its full quad, starting at 500, left of the shape's 510. The cutting is
    // left to the stencil, which goes from writing the shape (1) to testing against it (2) and
    // then off (0).
    EXPECT_EQ(content.vertices[0].x, 500.0f);
    EXPECT_EQ(t.renderer.states, (std::vector<int>{1, 2, 0}));
}

TEST(Sprite, CloneTakesItsOwnTextureUse) {
    uitest::TextRuntime t(kSprites);
    ASSERT_NE(t.view, nullptr);
    Sprite* s = dynamic_cast<Sprite*>(t.view->GetControl("S"));
    const Dodov::TextureData* frame = t.scene->GetTextureData(10);
    const int32_t before = frame->refCount;
    Dodov::Control* copy = s->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(frame->refCount, before + 1);
    EXPECT_EQ(copy->GetParentControl(), t.view);
    // The clone was added beside the original, so it is detached from the view before it is
    // destroyed. Destroying it gives back its texture use.
    t.view->RemoveControl(copy);
    t.view->DestroyControl(copy);
    EXPECT_EQ(frame->refCount, before);
}

}  // namespace
