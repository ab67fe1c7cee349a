// A compressed picture through the whole pipeline on a real context: made with the encoder,
// written as the character file stores it and read back, decoded by the image workers into the
// atlas, uploaded, and drawn as a tiled sprite's block quads. Both the atlas texture and the
// drawn pixels must equal the source picture.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <SDL_opengl.h>

#include <gtest/gtest.h>

#include "render/AtlasOptimizer.h"
#include "render/CompressedImage.h"
#include "render/CompressedImageEncoder.h"
#include "render/PairedTiledSprite.h"
#include "render/RenderGroup.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TiledSprite.h"
#include "render/TiledSpriteRenderList_struct.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/include_Z/Character/RecordFile.h"
#include "tests/render/AtlasPicture.h"
#include "tests/render/RandomPicture.h"

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

// Palette entry i as B, G, R, A bytes.
uint32_t PaletteRGB(int i) {
    const int r = (i * 50 + 5) & 0xFF;
    const int g = (200 - i * 30) & 0xFF;
    const int b = (i * 40 + 20) & 0xFF;
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

struct Workers {
    Workers() { AtlasOptimizer::StartImageCopyThreads(); }
    ~Workers() {
        AtlasOptimizer::WaitForProcessingFinished();
        AtlasOptimizer::StopImageCopyThreads();
    }
};

TEST(CompressedImageGL, APictureDrawnThroughTheAtlasEqualsItsSource) {
    GLTestContext gl(kScreenWidth, kScreenHeight);
    gl.renderer().init_3d_renderer();

    // Shade only (no line values), so the unlit technique shows the palette colours unchanged;
    // the atlas texture is compared on all three planes.
    std::mt19937 random(31);
    CompressedImagePixels source = RandomPicture(&random, 150, 90, false);
    for (uint8_t& v : source.lineShade) {
        v &= 0x1F;
    }
    CompressedImage encoded;
    ASSERT_TRUE(CompressedImageEncoder::Encode(source, false, false, &encoded));
    int place = 0;
    encoded.SetRenderMemInfo(place);
    std::vector<uint8_t> art;
    for (int s = 0; s < 3; ++s) {
        art.insert(art.end(), encoded.GetStream(s).begin(), encoded.GetStream(s).end());
    }
    art.push_back(0xBB);
    RecordFile file;
    CompressedImage image;
    ASSERT_TRUE(image.ReadFromFile(
        *file.Reader(file.Write([&](BufferedWriter& w) { encoded.WriteToFile(w, nullptr, true); })),
        nullptr));

    PairedTiledSprite atlas;
    ASSERT_TRUE(atlas.Init(1024, 2048, 4, 1));
    Workers workers;
    atlas.StartNewFrame();
    uint8_t* buffer = atlas.GetLockedMemWriteOnlyNoOverwrite();
    for (int lane = 0; lane < 3; ++lane) {
        AtlasOptimizer::SetThreadsInfo(lane, buffer + 2 - lane, atlas.GetWidthInBlocks());
    }
    // Placed after other blocks, so that the strip wraps at the atlas's right edge.
    atlas.blocksUsed = 60;
    ASSERT_TRUE(image.AddToThreadQueue(&atlas, 8192, image.RenderMemData(art.data(), art.size())));
    AtlasOptimizer::WaitForProcessingFinished();
    ASSERT_TRUE(atlas.CopyDirtyToGPU());

    // The uploaded texture holds the picture's three planes.
    AtlasPicture uploaded;
    glBindTexture(GL_TEXTURE_2D, atlas.GetGPUTexture()->GetGLName());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, uploaded.MutableBytes());
    glBindTexture(GL_TEXTURE_2D, 0);
    const CompressedImagePixels back = uploaded.Picture(image, 60, source.width, source.height);
    EXPECT_EQ(back.colour, source.colour);
    EXPECT_EQ(back.lineShade, source.lineShade);
    EXPECT_EQ(back.normal, source.normal);

    // A fighter's palette picture: row = colour index, its 16 gradient texels all the entry's
    // colour; alpha byte 255 = opaque (low 7 bits) and unlit (bit 7).
    TiledSprite palette;
    ASSERT_TRUE(palette.InitAsStatic(16, 256, 4, nullptr));
    std::vector<uint32_t> rows(16 * 256);
    for (int i = 0; i < 256; ++i) {
        std::fill_n(rows.begin() + i * 16, 16, 0xFF000000u | PaletteRGB(i));
    }
    ASSERT_TRUE(palette.mainTexture->SetAllPixels(rows.data(), 4, 16, 256, false));

    // One picture pixel per screen pixel, its upper-left corner at the screen's.
    TiledSpriteRenderList_struct list(1, nullptr);
    RenderGroup group;
    group.clearColor = true;
    CompressedImage::makeVertex_struct request;
    request.posX = -1;
    request.posY = 1;
    request.xScale = 2.0f / kScreenWidth;
    request.yScale = 2.0f / kScreenHeight;
    request.paletteSprite = &palette;
    request.renderList = &list;
    request.renderGroup = &group;
    request.atlasTexture = atlas.GetGPUTexture();
    request.atlas = &atlas;
    request.technique = "PaletteGradientNoLight";
    ASSERT_TRUE(image.MakeVertexList(request));
    ASSERT_EQ(group.renderables.size(), 1u);
    gl.renderer().AddRenderGroup(&group);
    gl.renderer().SubmitDrawCommands();

    const CapturedPixels drawn =
        ReadWindowPixels(0, kScreenHeight - source.height, source.width, source.height);
    int wrong = 0;
    for (int y = 0; y < source.height && wrong < 5; ++y) {
        for (int x = 0; x < source.width && wrong < 5; ++x) {
            const int index = source.colour[static_cast<size_t>(y * source.width + x)];
            const uint32_t expected = index == 0 ? 0u : PaletteRGB(index);
            if (drawn.RGB(x, y) != expected) {
                ++wrong;
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << drawn.RGB(x, y)
                              << " instead of " << expected;
            }
        }
    }
    if (wrong > 0) {
        WritePng(TestOutputPath("CompressedImageGL"), drawn);
    }
}

}  // namespace
