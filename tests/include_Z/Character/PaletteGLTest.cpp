// A fighter's palette picture as the palette builds it, read by the sprite techniques on a real
// context: a picture of single-block squares (one case each) is encoded, decoded into the atlas
// and drawn one picture pixel per screen pixel over black; each square's centre is compared with
// the palette colour its index and shade choose and the light its palette entry allows.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/Palette.h"
#include "render/AtlasOptimizer.h"
#include "render/CompressedImage.h"
#include "render/CompressedImageEncoder.h"
#include "render/PairedTiledSprite.h"
#include "render/RenderGroup.h"
#include "render/Renderer.h"
#include "render/StageLights.h"
#include "render/Texture.h"
#include "render/TiledSprite.h"
#include "render/TiledSpriteRenderList_struct.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

// One 16 x 16 square of the picture.
struct Square {
    uint8_t index;
    uint8_t shade;
    uint8_t normal;  // x in the high nibble, y in the low, 8 = flat
};

struct Workers {
    Workers() { AtlasOptimizer::StartImageCopyThreads(); }
    ~Workers() {
        AtlasOptimizer::WaitForProcessingFinished();
        AtlasOptimizer::StopImageCopyThreads();
    }
};

// The stage lights the sprites see while it lives.
struct StageScope {
    explicit StageScope(const StageLights* lights) : installed(lights) {}
    const StageLights::Installation installed;
};

// Draws the squares side by side with table 0 of `palette` and `technique` (the outline
// technique with `outline`) and returns the centre pixel of each (0xRRGGBB).
std::vector<uint32_t> DrawSquares(const Palette& palette, const std::vector<Square>& squares,
                                  const StageLights& lights,
                                  const char* technique = "PaletteGradient",
                                  Vector3 outline = Vector3{}) {
    GLTestContext gl(kScreenWidth, kScreenHeight);
    gl.renderer().init_3d_renderer();

    CompressedImagePixels pixels;
    pixels.width = 16 * static_cast<int>(squares.size());
    pixels.height = 16;
    const size_t area = static_cast<size_t>(pixels.width * pixels.height);
    pixels.colour.resize(area);
    pixels.lineShade.resize(area);
    pixels.normal.resize(area);
    for (size_t i = 0; i < area; ++i) {
        const Square& s = squares[(i % static_cast<size_t>(pixels.width)) / 16];
        pixels.colour[i] = s.index;
        pixels.lineShade[i] = s.shade;
        pixels.normal[i] = s.normal;
    }
    CompressedImage image;
    EXPECT_TRUE(CompressedImageEncoder::Encode(pixels, false, false, &image));
    int place = 0;
    image.SetRenderMemInfo(place);
    std::vector<uint8_t> art;
    for (int s = 0; s < CompressedImage::kNumStreams; ++s) {
        art.insert(art.end(), image.GetStream(s).begin(), image.GetStream(s).end());
    }

    PairedTiledSprite atlas;
    EXPECT_TRUE(atlas.Init(1024, 2048, 4, 1));
    Workers workers;
    atlas.StartNewFrame();
    uint8_t* buffer = atlas.GetLockedMemWriteOnlyNoOverwrite();
    for (int lane = 0; lane < 3; ++lane) {
        AtlasOptimizer::SetThreadsInfo(lane, buffer + 2 - lane, atlas.GetWidthInBlocks());
    }
    EXPECT_TRUE(image.AddToThreadQueue(&atlas, 8192, image.RenderMemData(art.data(), art.size())));
    AtlasOptimizer::WaitForProcessingFinished();
    EXPECT_TRUE(atlas.CopyDirtyToGPU());

    std::vector<uint8_t> picture(Palette::kPaletteTextureBytes);
    palette.GeneratePaletteTexture(0, false, picture.data());
    TiledSprite paletteSprite;
    EXPECT_TRUE(paletteSprite.InitAsStatic(Palette::kPaletteTexels, Palette::kRows, 4, nullptr));
    EXPECT_TRUE(paletteSprite.mainTexture->SetAllPixels(picture.data(), 4, Palette::kPaletteTexels,
                                                        Palette::kRows, false));

    StageLights stage = lights;
    StageScope scope(&stage);
    TiledSpriteRenderList_struct list(1, nullptr);
    RenderGroup group;
    group.clearColor = true;
    CompressedImage::makeVertex_struct request;
    request.posX = -1;
    request.posY = 1;
    request.xScale = 2.0f / kScreenWidth;
    request.yScale = 2.0f / kScreenHeight;
    request.alpha = 1.0f;
    request.paletteSprite = &paletteSprite;
    request.renderList = &list;
    request.renderGroup = &group;
    request.atlasTexture = atlas.GetGPUTexture();
    request.atlas = &atlas;
    request.technique = technique;
    request.superOutline = outline;
    EXPECT_TRUE(image.MakeVertexList(request));
    gl.renderer().AddRenderGroup(&group);
    gl.renderer().SubmitDrawCommands();

    const CapturedPixels drawn =
        ReadWindowPixels(0, kScreenHeight - pixels.height, pixels.width, pixels.height);
    std::vector<uint32_t> centres;
    for (size_t k = 0; k < squares.size(); ++k) {
        centres.push_back(drawn.RGB(static_cast<int>(k) * 16 + 8, 8));
    }
    return centres;
}

void AddBand(Palette* palette, int first, int last, bool noLight) {
    PaletteMap::ColorBandInfo band;
    band.first = static_cast<uint8_t>(first);
    band.last = static_cast<uint8_t>(last);
    band.noLight = noLight;
    palette->mMap.mBands.push_back(band);
}

// Channel c (0 red, 1 green, 2 blue) of a packed colour, 0..255.
float ChannelOf(uint32_t colour, int c) {
    return static_cast<float>((colour >> (16 - 8 * c)) & 0xFFu);
}

void ExpectColour(uint32_t got, const float want[3], const char* what) {
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(ChannelOf(got, c), std::min(want[c], 255.0f), 3.0f)
            << what << " channel " << c << " of " << std::hex << got;
    }
}

TEST(PaletteGL, ShadePicksTheGradientTexelAndUnlitColoursIgnoreTheLights) {
    Palette palette;
    palette.mTables.emplace_back();
    std::vector<uint32_t>& colours = palette.mTables[0].colors;
    colours.assign(32, 0xFF000000u);
    colours[10] = 0xFFE04020u;  // the band's first colour: gradient texel 15
    colours[11] = 0xFF20C040u;
    colours[12] = 0xFF3050F0u;  // its last colour: texel 0
    colours[20] = 0xFF30A050u;  // unlit band
    colours[21] = 0x80F0F0F0u;  // unlit band, half see-through
    colours[22] = 0xFF6080A0u;  // in no band (straight after one): unlit
    AddBand(&palette, 10, 12, false);
    AddBand(&palette, 20, 21, true);
    std::vector<uint8_t> picture(Palette::kPaletteTextureBytes);
    palette.GeneratePaletteTexture(0, false, picture.data());
    const auto texel = [&](int row, int k) {
        const uint8_t* t = &picture[static_cast<size_t>((row * Palette::kPaletteTexels + k) * 4)];
        return static_cast<uint32_t>(t[2] << 16 | t[1] << 8 | t[0]);
    };

    // Ambient 0.5 and a grey light facing the picture: lit colours at 0.75.
    StageLights lights;
    lights.ambient = Vector3{0.5f, 0.5f, 0.5f};
    lights.dirLights[0][0] = Vector3{0.25f, 0.25f, 0.25f};
    lights.dirLights[0][1] = Vector3{0.0f, 0.0f, 1.0f};
    lights.numDirLights = 1;

    struct Case {
        Square square;
        uint32_t colour;
        float scale;  // light (lit colours) or alpha (unlit colours) over the black background
        const char* what;
    };
    const Case cases[] = {
        {{11, 31, 0x88}, colours[10] & 0xFFFFFFu, 0.75f, "shade 31: the band's first colour"},
        {{11, 30, 0x88}, colours[10] & 0xFFFFFFu, 0.75f, "shade 30 shares texel 15"},
        {{12, 0, 0x88}, colours[12] & 0xFFFFFFu, 0.75f, "shade 0: the band's last colour"},
        {{10, 15, 0x88}, texel(10, 7), 0.75f, "shade 15: texel 7"},
        {{11, 16, 0x88}, texel(11, 8), 0.75f, "shade 16: texel 8"},
        {{21, 31, 0x18}, colours[20] & 0xFFFFFFu, 1.0f, "unlit band, any normal"},
        {{20, 0, 0x88}, 0xF0F0F0u, 64.0f / 127.0f, "unlit, alpha from the low 7 bits"},
        {{22, 31, 0x88}, colours[22] & 0xFFFFFFu, 1.0f, "no band: unlit"},
    };
    std::vector<Square> squares;
    for (const Case& c : cases) {
        squares.push_back(c.square);
    }
    ASSERT_NE(texel(10, 7), colours[10] & 0xFFFFFFu) << "texel 7 lies inside the gradient";
    const std::vector<uint32_t> drawn = DrawSquares(palette, squares, lights);
    for (size_t i = 0; i < drawn.size(); ++i) {
        float want[3];
        for (int c = 0; c < 3; ++c) {
            want[c] = ChannelOf(cases[i].colour, c) * cases[i].scale;
        }
        ExpectColour(drawn[i], want, cases[i].what);
    }
}

TEST(PaletteGL, DirectionalLightsAreColourThenDirection) {
    Palette palette;
    palette.mTables.emplace_back();
    palette.mTables[0].colors = {0u, 0xFF808080u};
    AddBand(&palette, 1, 1, false);

    // A red light from the left, over a dim grey ambient.
    StageLights lights;
    lights.ambient = Vector3{0.25f, 0.25f, 0.25f};
    lights.dirLights[0][0] = Vector3{1.0f, 0.0f, 0.0f};
    lights.dirLights[0][1] = Vector3{-1.0f, 0.0f, 0.0f};
    lights.numDirLights = 1;

    // Normals facing left (x nibble 1: x = -1), the viewer, and right (x nibble 15: x = 1).
    const std::vector<Square> squares = {{1, 31, 0x18}, {1, 31, 0x88}, {1, 31, 0xF8}};
    const std::vector<uint32_t> drawn = DrawSquares(palette, squares, lights);
    const float grey = 128.0f;
    const float facing = 1.0f / std::sqrt(2.0f);  // normalize(-1, 0, 1) . (-1, 0, 0)
    const float left[3] = {grey * (0.25f + facing), grey * 0.25f, grey * 0.25f};
    const float dim[3] = {grey * 0.25f, grey * 0.25f, grey * 0.25f};
    ExpectColour(drawn[0], left, "left-facing normal lit red");
    ExpectColour(drawn[1], dim, "normal facing the viewer: ambient only");
    ExpectColour(drawn[2], dim, "right-facing normal: ambient only");
}

TEST(PaletteGL, OutlineMovesBetweenTheFullShadeColoursOfTwoBands) {
    Palette palette;
    palette.mTables.emplace_back();
    std::vector<uint32_t>& colours = palette.mTables[0].colors;
    colours.assign(24, 0xFF000000u);
    colours[10] = 0xFFE04020u;
    colours[12] = 0xFF3050F0u;
    colours[20] = 0xFF20C0A0u;
    colours[21] = 0xFF102030u;
    AddBand(&palette, 10, 12, false);
    AddBand(&palette, 20, 21, false);
    // The middle colour indices of the two bands over 256, a quarter of the way from the first
    // band to the second: whatever the picture's colours, the bands' first colours mix.
    const Vector3 outline{(10 + 12) * 0.5f / 256.0f, (20 + 21) * 0.5f / 256.0f, 0.25f};
    const std::vector<uint32_t> drawn = DrawSquares(palette, {{1, 0, 0x18}, {21, 31, 0x88}},
                                                    StageLights{}, "SuperOutline", outline);
    float want[3];
    for (int c = 0; c < 3; ++c) {
        want[c] = ChannelOf(colours[10], c) * 0.75f + ChannelOf(colours[20], c) * 0.25f;
    }
    ExpectColour(drawn[0], want, "outline over colour 1");
    ExpectColour(drawn[1], want, "outline over colour 21");
}

}  // namespace
