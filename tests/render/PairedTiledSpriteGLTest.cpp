// The atlas's texture ring on a real context: which texture each frame writes, with and without
// saved frames, and frames that upload nothing.

#include <algorithm>
#include <cstdint>
#include <vector>

#include <SDL_opengl.h>

#include <gtest/gtest.h>

#include "render/PairedTiledSprite.h"
#include "render/Texture.h"
#include "tests/common/GLTestContext.h"

TEST(PairedTiledSpriteGL, TextureRingOrder) {
    GLTestContext gl;
    struct Case {
        const char* what;
        int ring;
        int saveInFrame;            // 0 = never
        std::vector<int> textures;  // texture index of frames 1, 2, 3, ...
    };
    const Case cases[] = {
        {"one texture, no saves: two alternate", 1, 0, {1, 0, 1, 0}},
        {"a ring of none acts as one", 0, 0, {1, 0, 1, 0}},
        {"a saved frame keeps its texture; the others alternate", 2, 1, {2, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        PairedTiledSprite atlas;
        ASSERT_TRUE(atlas.Init(32, 32, 4, c.ring)) << c.what;
        for (size_t frame = 1; frame <= c.textures.size(); ++frame) {
            atlas.StartNewFrame();
            EXPECT_EQ(atlas.GetCurrentTextureIndex(), c.textures[frame - 1])
                << c.what << " frame " << frame;
            if (static_cast<int>(frame) == c.saveInFrame) {
                atlas.SaveCurrentGPUTexture();
            }
        }
    }
}

TEST(PairedTiledSpriteGL, UploadsOnlyFramesThatPlacedBlocks) {
    GLTestContext gl;
    PairedTiledSprite atlas;
    ASSERT_TRUE(atlas.Init(32, 32, 4, 1));
    atlas.StartNewFrame();
    Texture* texture = atlas.GetGPUTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(atlas.CopyDirtyToGPU()) << "no block placed";
    EXPECT_EQ(atlas.GetGPUTexture(), texture) << "the stale texture is still this frame's";
    // A full upload of pattern 1, then (two frames later, the same texture) one block row of
    // pattern 2: the rows in use are exact, the others keep what they had.
    std::fill(atlas.GetLockedMemWriteOnlyNoOverwrite(),
              atlas.GetLockedMemWriteOnlyNoOverwrite() + atlas.GetBufferBytes(), uint8_t{1});
    atlas.blocksUsed = 1;
    EXPECT_TRUE(atlas.CopyDirtyToGPU());
    atlas.StartNewFrame();
    atlas.StartNewFrame();
    ASSERT_EQ(atlas.GetGPUTexture(), texture);
    std::fill(atlas.GetLockedMemWriteOnlyNoOverwrite(),
              atlas.GetLockedMemWriteOnlyNoOverwrite() + atlas.GetBufferBytes(), uint8_t{2});
    atlas.blocksUsed = 1;
    EXPECT_TRUE(atlas.CopyDirtyToGPU());
    std::vector<uint8_t> bytes(atlas.GetBufferBytes());
    glBindTexture(GL_TEXTURE_2D, texture->GetGLName());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, bytes.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    const size_t rowBytes = 32 * 4;
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[16 * rowBytes - 1], 2) << "last pixel of the block row in use";
    EXPECT_EQ(bytes[16 * rowBytes], 1) << "first pixel past it";
    EXPECT_EQ(bytes.back(), 1);
}
