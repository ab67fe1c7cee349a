// The atlas's texture ring on a real context: which texture each frame writes, with and without
// saved frames, and frames that upload nothing.

#include <vector>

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
    atlas.GetLockedMemWriteOnlyNoOverwrite()[0] = 0x7F;
    atlas.blocksUsed = 1;
    EXPECT_TRUE(atlas.CopyDirtyToGPU());
}
