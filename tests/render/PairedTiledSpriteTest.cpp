/*
 * Checks the atlas's CPU side, with buffers from InitBuffers and no textures, so no OpenGL context
 * is needed. An atlas owns two buffers and the frame counter's parity picks the one being written;
 * StartNewFrame advances the counter, which turns the written buffer into the previous one, and
 * resets blocksUsed. That count also decides how many block rows ConsolidateA8Textures packs.
 */
#include "render/PairedTiledSprite.h"

#include <cstdint>

#include <gtest/gtest.h>

TEST(PairedTiledSprite, BuffersAlternateWithTheFrameCounter) {
    PairedTiledSprite atlas;
    ASSERT_TRUE(atlas.InitBuffers(64, 32, 4));
    EXPECT_EQ(atlas.GetFrameCounter(), 1);
    EXPECT_EQ(atlas.GetBufferBytes(), 64u * 32 * 4);
    uint8_t* first = atlas.GetLockedMemWriteOnlyNoOverwrite();
    // Buffers lie on 1 MB boundaries apart from each other's end.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(atlas.GetPreviousFrameLockedMemReadOnly()) % (1 << 20),
              0u);
    atlas.blocksUsed = 5;
    atlas.StartNewFrame();
    EXPECT_EQ(atlas.GetFrameCounter(), 2);
    EXPECT_EQ(atlas.blocksUsed, 0);
    EXPECT_EQ(atlas.GetPreviousFrameLockedMemReadOnly(), first);
    EXPECT_NE(atlas.GetLockedMemWriteOnlyNoOverwrite(), first);
    atlas.StartNewFrame();
    EXPECT_EQ(atlas.GetLockedMemWriteOnlyNoOverwrite(), first);
    // Without textures nothing is uploaded.
    atlas.blocksUsed = 1;
    // A used block alone is not enough for an upload, as InitBuffers creates no texture.
    EXPECT_FALSE(atlas.CopyDirtyToGPU());
    EXPECT_EQ(atlas.GetGPUTexture(), nullptr);

    // The counter wraps from the largest int, keeping the buffers alternating.
    atlas.frameCounter = 2147483647;
    // The largest int is odd, so the next counter has to be even to switch buffers; wrapping to 2
    // does that, while wrapping to 1 would write over the frame just finished.
    const uint8_t* odd = atlas.GetLockedMemWriteOnlyNoOverwrite();
    atlas.StartNewFrame();
    EXPECT_EQ(atlas.GetFrameCounter(), 2);
    EXPECT_EQ(atlas.GetPreviousFrameLockedMemReadOnly(), odd) << "the frame after 2^31-1";
    EXPECT_NE(atlas.GetLockedMemWriteOnlyNoOverwrite(), odd);
}

TEST(PairedTiledSprite, SizesAreChecked) {
    struct Case {
        int width, height, bpp;
        bool ok;
        size_t bufferBytes;
    };
    // Accepted widths here hold whole 16-pixel blocks, which 8 and 24 do not. Three bytes per
    // pixel are stored as four, so 64 x 16 at 3 takes 4096 bytes.
    const Case cases[] = {
        {16, 16, 4, true, 16 * 16 * 4}, {64, 16, 3, true, 64 * 16 * 4}, {32, 16, 1, true, 512},
        {8, 16, 4, false, 0},           {24, 16, 4, false, 0},          {16, 0, 4, false, 0},
        {16, 16, 0, false, 0},          {-16, 16, 4, false, 0},
    };
    for (const Case& c : cases) {
        PairedTiledSprite atlas;
        EXPECT_EQ(atlas.InitBuffers(c.width, c.height, c.bpp), c.ok)
            << c.width << " x " << c.height << " @ " << c.bpp;
        if (c.ok) {
            EXPECT_EQ(atlas.GetBufferBytes(), c.bufferBytes) << c.width << " @ " << c.bpp;
        }
    }
}

TEST(PairedTiledSprite, ConsolidateA8TexturesPacksThreeAtlases) {
    PairedTiledSprite r, g, b, out;
    for (PairedTiledSprite* a : {&r, &g, &b}) {
        ASSERT_TRUE(a->InitBuffers(32, 32, 1));
    }
    ASSERT_TRUE(out.InitBuffers(32, 32, 4));
    // Different factors give each atlas its own pattern, so swapped channels show up. Pixel 300
    // holds 44 in r, 132 in g and 52 in b after the cast to 8 bits, and is packed as 52, 132, 44,
    // 255.
    for (int i = 0; i < 32 * 32; ++i) {
        r.GetLockedMemWriteOnlyNoOverwrite()[i] = static_cast<uint8_t>(i);
        g.GetLockedMemWriteOnlyNoOverwrite()[i] = static_cast<uint8_t>(i * 3);
        b.GetLockedMemWriteOnlyNoOverwrite()[i] = static_cast<uint8_t>(i * 7);
    }
    // One block used: the whole first block row (2 blocks, 512 pixels) is packed, no more.
    r.blocksUsed = 1;
    out.ConsolidateA8Textures(r, g, b);
    EXPECT_EQ(out.blocksUsed, 1);
    const uint8_t* p = out.GetLockedMemWriteOnlyNoOverwrite();
    for (int i : {0, 1, 300, 511}) {
        EXPECT_EQ(p[4 * i + 0], static_cast<uint8_t>(i * 7)) << i;
        EXPECT_EQ(p[4 * i + 1], static_cast<uint8_t>(i * 3)) << i;
        EXPECT_EQ(p[4 * i + 2], static_cast<uint8_t>(i)) << i;
        EXPECT_EQ(p[4 * i + 3], 0xFF) << i;
    }
    // Packed pixels get 0xFF in their fourth byte, so a 0 here shows that packing stopped after 32
    // * 16 = 512 pixels.
    EXPECT_EQ(p[4 * 512 + 3], 0) << "past the used block row";
}
