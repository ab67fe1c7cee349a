// A sample fighter drawn on a real context: its body picture with its palette, a palette effect
// and its own point light; its floor shadow over a grey floor, cut at the floor line; and a
// super-shadow trail entry recorded earlier. Pixels are compared with what the techniques make
// of the slots, and the frame is saved as a PNG in the build tree.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL_opengl.h>

#include <gtest/gtest.h>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/Palette.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/FighterWorldHost.h"
#include "include_Z/Fighter/ZSprite.h"
#include "render/AtlasOptimizer.h"
#include "render/Camera.h"
#include "render/CompressedImage.h"
#include "render/PairedTiledSprite.h"
#include "render/RenderGroup.h"
#include "render/Renderer.h"
#include "render/StageLights.h"
#include "render/Texture.h"
#include "render/TiledSprite.h"
#include "render/TiledSpriteRenderList_struct.h"
#include "system/DJB2Hash.h"
#include "system/LineByLineReader.h"
#include "tests/common/DdsPicture.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/include_Z/Fighter/FightFixture.h"
#include "tests/include_Z/Fighter/GreyPng.h"
#include "tests/include_Z/Fighter/StandingPoseSource.h"

namespace {

using namespace FighterSlots;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A 32 x 48 body of colour 1, its bottom centre on the position; an overlay anchored there.
const std::string kSampleSource = StandingPoseSource(R"(NAME Sample
FLOORSHADOW
SLOT 56 1
SLOT 159 1
SLOT 160 1
SLOT 161 1
PALETTE
  TABLE
    COLORS 00000000 FF804020
    SHADOW FFC0E0FF FF202040
    CHOWDER glow 1 9 2 Origin 1
  END
  BAND 0 0
  BAND 1 1
END
)");

// The stage as the fighter sees it: its lights go into the lights the sprites read.
class SampleStage final : public FighterWorldHost {
public:
    explicit SampleStage(StageLights* lights) : mLights(lights) {}
    float GetFloorShadowFadeDist() const override { return 0.0f; }
    int GetFloorShadowYPos() const override { return floorLine; }
    bool AddPtLight(const PtLight& light) override {
        if (mLights->numPtLights >= StageLights::kMaxPtLights) {
            return false;
        }
        StageLights::PointLight& l = mLights->ptLights[mLights->numPtLights++];
        l.colour = Vector3{light.color[0], light.color[1], light.color[2]};
        l.position = Vector3{light.pos[0], light.pos[1], light.pos[2]};
        l.radius = light.radius;
        return true;
    }
    int floorLine = 0;

private:
    StageLights* mLights;
    const Installation mInstallation{this};
};

struct Workers {
    Workers() { AtlasOptimizer::StartImageCopyThreads(); }
    ~Workers() {
        AtlasOptimizer::WaitForProcessingFinished();
        AtlasOptimizer::StopImageCopyThreads();
    }
};

// Starts an atlas frame holding `image` (decoded and uploaded); `art` keeps its streams.
bool PlaceInAtlas(CompressedImage* image, PairedTiledSprite* atlas, std::vector<uint8_t>* art) {
    int place = 0;
    image->SetRenderMemInfo(place);
    art->clear();
    for (int i = 0; i < CompressedImage::kNumStreams; ++i) {
        art->insert(art->end(), image->GetStream(i).begin(), image->GetStream(i).end());
    }
    atlas->StartNewFrame();
    uint8_t* buffer = atlas->GetLockedMemWriteOnlyNoOverwrite();
    for (int lane = 0; lane < 3; ++lane) {
        AtlasOptimizer::SetThreadsInfo(lane, buffer + 2 - lane, atlas->GetWidthInBlocks());
    }
    const bool placed =
        image->AddToThreadQueue(atlas, 8192, image->RenderMemData(art->data(), art->size()));
    AtlasOptimizer::WaitForProcessingFinished();
    return placed && atlas->CopyDirtyToGPU();
}

// The definition's palette picture of table 0 (the super-shadow one with `superShadow`), as the
// palette builds it, uploaded into `sprite`; `picture` keeps its bytes.
void UploadPalette(const Palette& palette, bool superShadow, TiledSprite* sprite,
                   std::vector<uint8_t>* picture) {
    picture->assign(Palette::kPaletteTextureBytes, 0);
    palette.GeneratePaletteTexture(0, superShadow, picture->data());
    ASSERT_TRUE(sprite->InitAsStatic(Palette::kPaletteTexels, Palette::kRows, 4, nullptr));
    ASSERT_TRUE(sprite->mainTexture->SetAllPixels(picture->data(), 4, Palette::kPaletteTexels,
                                                  Palette::kRows, false));
}

int Channel(uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFFu);
}

TEST(ZSpriteDrawGL, SampleFighterWithPaletteLightShadowAndTrail) {
    const uint32_t glow = 0xFF30C060u;
    GLTestContext gl(kWidth, kHeight,
                     {{"temp/true_color_sprites/chowder_glow.dds",
                       DdsPicture(4, 4, std::vector<uint32_t>(16, glow))}});
    gl.renderer().init_3d_renderer();

    FightFixture fight;
    fight.dir.write("body.png", GreyPng(32, 48, [](int, int) { return uint8_t{1}; }));
    fight.data = fight.Load(kSampleSource.c_str(), "Sample");
    ASSERT_NE(fight.data, nullptr);
    ZSprite* s = fight.Spawn(false, {0, 0});
    ASSERT_NE(s, nullptr);
    const AniFrame* frame = s->getCurrentAniFrame();
    ASSERT_NE(frame, nullptr);
    CompressedImage* body = frame->GetPic(1);
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->HoldsStreams());

    // The overlay's texture is read from the game files when the feature picture is first built.
    Palette* palette = fight.data->GetPalette();
    palette->mTables[0].chowders[0].mActive = true;
    TiledSprite features;
    ASSERT_TRUE(features.InitAsDynamic(2, Palette::kRows, 4, nullptr));
    ASSERT_TRUE(palette->UpdateShaderFeatureTexture(0, &features, nullptr, 0));
    Texture* overlay = palette->GetChowderTexture(0);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetWidth(), 4);

    // This frame's atlas holds the body picture.
    PairedTiledSprite atlas;
    ASSERT_TRUE(atlas.Init(1024, 2048, 4, 1));
    Workers workers;
    std::vector<uint8_t> art;
    ASSERT_TRUE(PlaceInAtlas(body, &atlas, &art));

    // The normal and the super-shadow palette pictures, as the scene builds them.
    TiledSprite paletteSprite;
    std::vector<uint8_t> normalPicture;
    UploadPalette(*palette, false, &paletteSprite, &normalPicture);
    TiledSprite superShadowSprite;
    std::vector<uint8_t> superShadowPicture;
    UploadPalette(*palette, true, &superShadowSprite, &superShadowPicture);

    // A palette effect pulls the body halfway to blue.
    auto effects = std::make_shared<line_by_line_reader>();
    effects->mText = "Tint\n0 0 0 0 0 255 128\nEND\n";
    Palette::LoadPaletteEffects(effects);
    s->mSlots.SetAsHashCurrentValueOf(79, DJB2Hash("Tint", 5381u));  // PALFXSTATUS

    StageLights lights;
    lights.ambient = Vector3{0.5f, 0.5f, 0.5f};
    SampleStage stage(&lights);
    stage.floorLine = 212;
    const StageLights::Installation lightsInstalled(&lights);
    ZSprite::NUM_SUPER_SHADOWS = 5;
    ZSprite::SUPER_SHADOW_SPACING = 8;

    // The trail entry is recorded at (1000, 200) and the floor shadow cast there over it; the
    // body stands at (300, 200) under its light, which was added before it is drawn (the scene
    // adds the lights after drawing, for the next frame).
    std::vector<ZSprite::SuperShadow> ring(5);
    int newest = 0;
    s->SetSlot(72, 1);  // SUPERSHADOWS
    s->SetSlot(ISPOINT, 1);
    s->mPos = {1000, 200};
    s->UpdateSuperShadows(atlas.GetGPUTexture(), ring, newest);
    s->SetSlot(99, 255);  // LIGHTR, LIGHTG, LIGHTB
    s->SetSlot(100, 255);
    s->SetSlot(101, 255);
    s->SetSlot(LIGHTI, 1);
    s->SetSlot(LIGHTRAD, 100);
    s->SetSlot(104, 0);   // LIGHTX
    s->SetSlot(105, 24);  // LIGHTY
    s->SetSlot(106, 30);  // LIGHTZ
    s->mPos = {300, 200};
    s->AddLightsToWorld();
    ASSERT_EQ(lights.numPtLights, 1);

    Camera camera;
    camera.aspectRatio = static_cast<float>(kWidth) / kHeight;
    camera.LookAtRect(
        Rect<float>{0.0f, static_cast<float>(kWidth), 0.0f, static_cast<float>(kHeight)});
    TiledSpriteRenderList_struct list(8, nullptr);
    RenderGroup group;
    group.camera = &camera;
    s->RenderCurrentFrame(&paletteSprite, &features, list, &atlas, &group, "PaletteGradient", false,
                          nullptr);
    ASSERT_EQ(group.renderables.size(), 1u);
    EXPECT_EQ(list.sprites[0]->chowderTexture, overlay);
    s->RenderSuperShadows(&superShadowSprite, list, &group, ring, newest, false, nullptr);
    ASSERT_EQ(group.renderables.size(), 2u);
    // Shadows sit behind what was drawn before them; a group of their own, drawn after a depth
    // clear, shows the shadow over the trail.
    RenderGroup shadowGroup;
    shadowGroup.camera = &camera;
    shadowGroup.sortKey = 1.0f;
    shadowGroup.clearDepth = true;
    s->mPos = {1000, 200};
    s->RenderFloorShadow(&paletteSprite, list, &atlas, &shadowGroup);
    ASSERT_EQ(shadowGroup.renderables.size(), 1u);

    group.clearColor = true;
    gl.renderer().AddRenderGroup(&group);
    gl.renderer().AddRenderGroup(&shadowGroup);
    gl.renderer().SubmitDrawCommands();
    const CapturedPixels frameBuffer = ReadWindowPixels(0, 0, kWidth, kHeight);
    WritePng(TestOutputPath("ZSpriteDrawGL"), frameBuffer);
    const auto at = [&](int x, int y) { return frameBuffer.RGB(x, kHeight - 1 - y); };

    ZSprite::NUM_SUPER_SHADOWS = 1;
    ZSprite::SUPER_SHADOW_SPACING = 14;
    Palette::ClearPaletteEffects();
    Palette::ClearChowderTextures();

    // Body: (128, 64, 32) mixed halfway toward blue, lit by the ambient light plus the point
    // light at (300, 224, 30) with a flat normal.
    const auto expectedBody = [](float x, float y) {
        const float amount = 128.0f / 255.0f;
        const float base[3] = {128.0f / 255.0f, 64.0f / 255.0f, 32.0f / 255.0f};
        const float tint[3] = {0.0f, 0.0f, 1.0f};
        const float dx = 300.0f - x, dy = 224.0f - y, dz = 30.0f;
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        const float fall = std::min(std::max(1.0f - length / 100.0f, 0.0f), 1.0f);
        const float light = 0.5f + fall * dz / length;
        uint32_t rgb = 0;
        for (int c = 0; c < 3; ++c) {
            const float v = (base[c] * (1.0f - amount) + tint[c] * amount) * light;
            rgb = rgb << 8 | static_cast<uint32_t>(std::min(v, 1.0f) * 255.0f + 0.5f);
        }
        return rgb;
    };
    struct Probe {
        int x, y;
    };
    const Probe bodyProbes[] = {{300, 224}, {290, 210}, {315, 246}, {285, 201}};
    for (const Probe& p : bodyProbes) {
        const uint32_t want = expectedBody(p.x + 0.5f, p.y + 0.5f);
        const uint32_t got = at(p.x, p.y);
        for (int shift = 0; shift <= 16; shift += 8) {
            EXPECT_NEAR(Channel(got, shift), Channel(want, shift), 3)
                << "body at (" << p.x << ", " << p.y << ")";
        }
    }
    EXPECT_GT(Channel(at(300, 224), 16), Channel(at(285, 201), 16)) << "brighter under the light";

    // Trail: colour 1's super-shadow colour (shade 16: gradient texel 8 of row 1) at half
    // opacity, where the pose was recorded; the floor shadow halves it again above the floor
    // line. It differs from the body's palette colour, so the right picture was read.
    const uint8_t* trailTexel = &superShadowPicture[(1 * Palette::kPaletteTexels + 8) * 4];
    const int trail[3] = {trailTexel[2], trailTexel[1], trailTexel[0]};
    ASSERT_NE(trail[0], 128);
    ASSERT_EQ(trailTexel[3], 127) << "opaque and lit";
    struct TrailProbe {
        int x, y;
        int divisor;  // 0: nothing drawn
    };
    const TrailProbe trailProbes[] = {{1000, 230, 4}, {990, 246, 4},  {1000, 205, 2},
                                      {1010, 201, 2}, {1020, 230, 0}, {1000, 260, 0}};
    for (const TrailProbe& p : trailProbes) {
        const uint32_t got = at(p.x, p.y);
        for (int c = 0; c < 3; ++c) {
            const int want = p.divisor == 0 ? 0 : trail[c] / p.divisor;
            EXPECT_NEAR(Channel(got, 16 - 8 * c), want, 3)
                << "trail at (" << p.x << ", " << p.y << ") channel " << c;
        }
    }
}

// Top half colour 1, bottom half colour 3, one colour per band. Band 1 redirects onto band 2
// while the first script variable (slot 163) is set.
const std::string kBandedSource = StandingPoseSource(R"(NAME Banded
SLOT 56 1
SLOT 159 1
SLOT 160 1
SLOT 161 1
PALETTE
  TABLE
    COLORS 00000000 FF804020 FF2060A0 FF40C040
    REDIRECT 1 2 S0>0
  END
  BAND 0 0
  BAND 1 1
  BAND 2 2
  BAND 3 3
END
)");

// The feature picture redirects band 1 and confines the masked palette effect to band 3; a
// picture drawn without one afterwards, by the same pooled sprite, is neither redirected nor
// tinted: it shows the palette's own colours, as before the feature picture was read.
TEST(ZSpriteDrawGL, ShaderFeaturePictureRedirectsAndMasks) {
    GLTestContext gl(kWidth, kHeight);
    gl.renderer().init_3d_renderer();
    FightFixture fight;
    fight.dir.write("body.png", GreyPng(32, 48, [](int, int y) {
                        return static_cast<uint8_t>(y < 24 ? 1 : 3);
                    }));
    fight.data = fight.Load(kBandedSource.c_str(), "Banded");
    ASSERT_NE(fight.data, nullptr);
    ZSprite* s = fight.Spawn(false, {300, 200});
    ASSERT_NE(s, nullptr);
    CompressedImage* body = s->getCurrentAniFrame()->GetPic(1);
    ASSERT_NE(body, nullptr);
    PairedTiledSprite atlas;
    ASSERT_TRUE(atlas.Init(1024, 2048, 4, 1));
    Workers workers;
    std::vector<uint8_t> art;
    ASSERT_TRUE(PlaceInAtlas(body, &atlas, &art));
    Palette* palette = fight.data->GetPalette();
    TiledSprite paletteSprite;
    std::vector<uint8_t> picture;
    UploadPalette(*palette, false, &paletteSprite, &picture);

    // The masked effect turns its bands white.
    auto effects = std::make_shared<line_by_line_reader>();
    effects->mText = "Veil\nMASK 3\n0 0 0 255 255 255 255\nEND\n";
    Palette::LoadPaletteEffects(effects);
    const uint32_t veil = DJB2Hash("Veil", 5381u);
    s->mSlots.SetAsHashCurrentValueOf(79, veil);  // PALFXSTATUS
    s->SetSlot(163, 1);                           // S0
    TiledSprite features;
    ASSERT_TRUE(features.InitAsDynamic(2, Palette::kRows, 4, nullptr));
    ASSERT_TRUE(palette->UpdateShaderFeatureTexture(0, &features, &s->mSlots, veil));

    Camera camera;
    camera.aspectRatio = static_cast<float>(kWidth) / kHeight;
    camera.LookAtRect(
        Rect<float>{0.0f, static_cast<float>(kWidth), 0.0f, static_cast<float>(kHeight)});
    TiledSpriteRenderList_struct list(1, nullptr);
    struct Case {
        const char* name;
        bool withFeatures;
        bool veiled;
        uint32_t top, bottom;  // colours 1 and 3 as drawn
    };
    const Case cases[] = {
        {"features", true, true, 0x2060A0u, 0xFFFFFFu},
        {"none after features", false, false, 0x804020u, 0x40C040u},
        {"none, masked effect on", false, true, 0x804020u, 0x40C040u},
    };
    for (const Case& c : cases) {
        s->mSlots.SetAsHashCurrentValueOf(79, c.veiled ? veil : 0u);
        list.nextSprite = 0;
        RenderGroup group;
        group.camera = &camera;
        group.clearColor = true;
        s->RenderCurrentFrame(&paletteSprite, c.withFeatures ? &features : nullptr, list, &atlas,
                              &group, "PaletteGradient", false, nullptr);
        ASSERT_EQ(group.renderables.size(), 1u) << c.name;
        gl.renderer().AddRenderGroup(&group);
        gl.renderer().SubmitDrawCommands();
        const CapturedPixels frameBuffer = ReadWindowPixels(0, 0, kWidth, kHeight);
        const auto at = [&](int x, int y) { return frameBuffer.RGB(x, kHeight - 1 - y); };
        for (const auto& probe : {std::make_pair(240, c.top), std::make_pair(208, c.bottom)}) {
            const uint32_t got = at(300, probe.first);
            for (int shift = 0; shift <= 16; shift += 8) {
                EXPECT_NEAR(Channel(got, shift), Channel(probe.second, shift), 1)
                    << c.name << " at y " << probe.first << " channel shift " << shift;
            }
        }
    }
    Palette::ClearPaletteEffects();
}

// The outline character: its name switches the outline on while slot 99 is set, with 45 bands.
std::string OutlineSource() {
    std::string source =
        "NAME Rirur\nSLOT 56 1\nSLOT 159 1\nSLOT 160 1\nSLOT 161 1\nPALETTE\n  TABLE\n"
        "    COLORS 00000000 FF804020\n  END\n";
    for (int band = 0; band < 45; ++band) {
        source += "  BAND " + std::to_string(band * 2) + " " + std::to_string(band * 2 + 1) + "\n";
    }
    source +=
        "END\nFRAME pose\n  ORIGIN 0 0\n  PICTURE 0 body.png\n  CENTRE 0 -16 -48\nEND\n"
        "STATE Stand\n  NEXT Stand\n  RECORD pose 1\nEND\n"
        "STATE Spark\n  TAG InheritParentSuperOutline\n  NEXT Spark\n  RECORD pose 1\nEND\n"
        "STATE Plain\n  NEXT Plain\n  RECORD pose 1\nEND\nSTART Stand\n";
    return source;
}

TEST(ZSpriteDrawGL, SuperOutlineIsAnEnlargedSecondCopy) {
    GLTestContext gl(kWidth, kHeight);
    gl.renderer().init_3d_renderer();
    FightFixture fight;
    fight.dir.write("body.png", GreyPng(32, 48, [](int, int) { return uint8_t{1}; }));
    fight.data = fight.Load(OutlineSource().c_str(), "Rirur");
    ASSERT_NE(fight.data, nullptr);
    ZSprite* owner = fight.Spawn(false, {300, 200});
    ZSprite* child = fight.Spawn(true, {500, 200});
    ASSERT_NE(child, nullptr);
    owner->mParent = owner->mIndex;
    child->mParent = owner->mIndex;
    owner->mSlots.SetAsHashCurrentValueOf(MYNAME, DJB2Hash("Rirur", 5381u));
    owner->mOutlineBandIndex = 6;
    owner->mOutlineBandTimer = 10;
    CompressedImage* picture = owner->getCurrentAniFrame()->GetPic(0);
    ASSERT_NE(picture, nullptr);
    PairedTiledSprite atlas;
    ASSERT_TRUE(atlas.Init(1024, 2048, 4, 1));
    Workers workers;
    std::vector<uint8_t> art;
    ASSERT_TRUE(PlaceInAtlas(picture, &atlas, &art));

    struct Case {
        float switchValue;
        const char* childState;  // none: draw the owner
        size_t drawn;
    };
    const Case cases[] = {
        {1, nullptr, 2}, {0, nullptr, 1}, {1, "Spark", 2}, {1, "Plain", 1}, {0, "Spark", 1},
    };
    for (const Case& c : cases) {
        owner->SetSlot(99, c.switchValue);
        ZSprite* drawn = owner;
        if (c.childState != nullptr) {
            child->mState =
                fight.data->GetStateByNumber(std::string(c.childState) == "Spark" ? 1 : 2);
            drawn = child;
        }
        TiledSpriteRenderList_struct list(4, nullptr);
        RenderGroup group;
        drawn->RenderCurrentFrame(nullptr, nullptr, list, &atlas, &group, "PaletteGradient", false,
                                  nullptr);
        ASSERT_EQ(group.renderables.size(), c.drawn) << c.switchValue << " " << c.childState;
        if (c.drawn < 2) {
            continue;
        }
        const TiledSprite& body = *list.sprites[0];
        const TiledSprite& outline = *list.sprites[1];
        // 10 more pixels across the 32 wide, 48 high picture, moved 10 back and 5 up.
        const float mirror = drawn == child ? -1.0f : 1.0f;
        EXPECT_FLOAT_EQ(outline.scale.x, body.scale.x * 42.0f / 32.0f);
        EXPECT_FLOAT_EQ(outline.scale.y, body.scale.y * 58.0f / 48.0f);
        EXPECT_FLOAT_EQ(outline.position.x, body.position.x - 10.0f * mirror);
        EXPECT_NE(outline.GetRenderable().GetTechniqueId(), body.GetRenderable().GetTechniqueId());
    }
}

}  // namespace
