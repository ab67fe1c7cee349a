// Fight frames drawn by the scene on a real context: two test fighters at their positions with
// their palette colour and the training hitstun bar over the one in hitstun; and the sample
// match (the build's sample characters on the first sample stage, its cameras linked to the
// stage), whose slot textures match loading builds before anything is drawn. Frames are saved as
// PNGs in the build tree.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL_opengl.h>

#include <gtest/gtest.h>

#include "include_Z/Character/Palette.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SceneHueShift.h"
#include "include_Z/World/World.h"
#include "render/Camera.h"
#include "render/DebugDraw.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TiledSprite.h"
#include "render/TrueColorSprite.h"
#include "system/DJB2Hash.h"
#include "system/LineByLineReader.h"
#include "tests/common/ContentFolders.h"
#include "tests/common/DdsPicture.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/common/QzFiles.h"
#include "tests/include_Z/Fighter/StandingPoseSource.h"
#include "tests/include_Z/Scene/DrawnFightFixture.h"
#include "tests/include_Z/Scene/SampleContentShell.h"
#include "tests/include_Z/Scene/SampleMatchSlots.h"

namespace {

using namespace FighterSlots;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A 32 x 48 body of colour 1 (red 128, green 64, blue 32), its bottom centre on the position.
const std::string kSampleSource = StandingPoseSource(R"(NAME Sample
SLOT 56 1
SLOT 159 1
SLOT 160 1
SLOT 161 1
PALETTE
  TABLE
    COLORS 00000000 FF804020
  END
  BAND 0 0
  BAND 1 1
END
)");

// The sample match: the build's two sample characters (side 2 in its second colour) on the
// first sample stage, loaded as character select hands it over. The scene's two cameras are
// made as Init makes them, with lens values the stage is to replace.
void LoadSampleMatch(Scene* scene) {
    for (std::shared_ptr<Camera>& camera : scene->mCameras) {
        camera = std::make_shared<Camera>();
        camera->aspectRatio = static_cast<float>(kWidth) / kHeight;
        camera->fieldOfView = 1.2f;
        camera->nearPlane = 50.0f;
        camera->farPlane = 900.0f;
    }
    // Init points every render group at the main camera; the stage's group keeps it.
    for (RenderGroup& group : scene->mRenderGroups) {
        group.camera = scene->mCameras[0].get();
    }
    scene->InitWorldList();
    scene->mWorlds.SetWorldIndex(0);
    FillSampleMatchSlots(*scene);
    scene->LoadMatchFromSlots(true);
}

// A texture's texels as uploaded (blue, green, red, alpha).
std::vector<uint8_t> TextureBytes(const Texture* t) {
    if (t == nullptr) {
        return {};
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(t->GetWidth()) * t->GetHeight() * 4);
    glBindTexture(GL_TEXTURE_2D, t->GetGLName());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, bytes.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return bytes;
}

}  // namespace

TEST(SceneFightRenderGL, FightersWhereTheirPositionsSayWithTheHitstunBar) {
    DrawnFightFixture drawn(
        kSampleSource, {400, 100}, {880, 100},
        Rect<float>{0.0f, static_cast<float>(kWidth), 0.0f, static_cast<float>(kHeight)});
    ASSERT_TRUE(drawn.ready);
    drawn.p2->SetSlot(HITSTUN, 25);
    drawn.p2->SetSlot(93, 0);  // ANIMHINT
    drawn.scene->mTrainingOverlays.mTrainingOverlayOptions.hitstunBar = true;
    const CapturedPixels frameBuffer = drawn.Draw("SceneFightRenderGL");
    const auto at = [&](int x, int y) { return frameBuffer.RGB(x, kHeight - 1 - y); };

    // Bodies: 32 x 48 from their positions up, in colour 1; nothing between them.
    const struct {
        int x, y;
        uint32_t rgb;
    } probes[] = {
        {400, 124, 0x804020}, {386, 103, 0x804020}, {413, 145, 0x804020}, {880, 124, 0x804020},
        {640, 124, 0x000000}, {400, 160, 0x000000}, {430, 124, 0x000000},
    };
    for (const auto& p : probes) {
        EXPECT_TRUE(NearRgb(at(p.x, p.y), p.rgb)) << "at (" << p.x << ", " << p.y << ")";
    }
    // The hitstun bar of 25 frames under the second fighter's position, in screen pixels from
    // the top: a full cyan row of 20 segments from x 780, then 5 orange ones 11 pixels lower.
    const int sy = kHeight - 100;
    const auto screen = [&](int x, int yFromTop) { return frameBuffer.RGB(x, yFromTop); };
    EXPECT_EQ(0x00ffffu, screen(780 + 7, sy + 2));
    EXPECT_EQ(0x00ffffu, screen(780 + 15 * 19 + 7, sy + 2));
    EXPECT_EQ(0xff9600u, screen(780 + 15 * 4 + 7, sy + 13));
    EXPECT_EQ(0x000000u, screen(780 + 15 * 5 + 7, sy + 13));
}

TEST(SceneFightRenderGL, SampleCharactersOnTheSampleStage) {
    GLTestContext gl(kWidth, kHeight);
    gl.renderer().init_3d_renderer();
    DebugDraw::StaticInit();
    SampleContentShell content;
    ASSERT_TRUE(content.Found()) << "the build's sample content is missing";

    auto scene = std::make_unique<Scene>();
    LoadSampleMatch(scene.get());
    ASSERT_NE(scene->mWorlds.mWorld, nullptr);
    // The sample stage's lens ("CAMERA 45 3 20000") reached both cameras.
    for (const std::shared_ptr<Camera>& camera : scene->mCameras) {
        EXPECT_NEAR(camera->fieldOfView, 0.7853982f, 1e-5f);
        EXPECT_FLOAT_EQ(camera->nearPlane, 3.0f);
        EXPECT_FLOAT_EQ(camera->farPlane, 20000.0f);
    }
    ZSprite* p1 = scene->GetCharacter(0);
    ZSprite* p2 = scene->GetCharacter(3);
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    const int x1 = p1->getPosition().x;
    const int x2 = p2->getPosition().x;
    ASSERT_GT(std::abs(x1 - x2), 200) << x1 << " " << x2;
    // The fight camera frames the round start on the stage as loaded.
    scene->mCamera.UpdateCamera(true);
    const Rect<float> view = scene->mCameras[0]->lookAtRect;
    ASSERT_GT(view.x1 - view.x0, 100.0f);
    scene->mSceneState = Scene::SCENE_FIGHT;
    scene->mRenderSceneState = Scene::SCENE_FIGHT;
    scene->mFight.mMatchState = 7;

    // The same frame with and without the fighters: they change the picture only around their
    // positions.
    const auto draw = [&](float scale, const char* name) {
        p1->SetSlot(XSCALE, scale);
        p2->SetSlot(XSCALE, scale);
        scene->Render();
        gl.renderer().SubmitDrawCommands();
        const CapturedPixels pixels = ReadWindowPixels(0, 0, kWidth, kHeight);
        WritePng(TestOutputPath(name), pixels);
        return pixels;
    };
    const CapturedPixels with = draw(1.0f, "SceneFightRenderGL_sample");
    const CapturedPixels without = draw(0.0f, "SceneFightRenderGL_sample_empty");
    scene.reset();

    // The view spans the window's width. A character's picture stands within 80 units of its
    // position.
    const float pixelsPerUnit = kWidth / (view.x1 - view.x0);
    const auto changedNear = [&](int worldX) {
        const float centre = (static_cast<float>(worldX) - view.x0) * pixelsPerUnit;
        const int from = std::max(static_cast<int>(centre - 80.0f * pixelsPerUnit), 0);
        const int to = std::min(static_cast<int>(centre + 80.0f * pixelsPerUnit), kWidth - 1);
        int changed = 0;
        for (int x = from; x <= to; x += 2) {
            for (int y = 0; y < kHeight; y += 2) {
                changed += with.RGB(x, y) != without.RGB(x, y) ? 1 : 0;
            }
        }
        return changed;
    };
    EXPECT_GT(changedNear(x1), 20) << "side 1's character is not where its position says";
    EXPECT_GT(changedNear(x2), 20) << "side 2's character is not where its position says";
    EXPECT_EQ(0, changedNear((x1 + x2) / 2)) << "something drawn between the characters";
    // The stage is drawn behind them through the fight camera: the view lies within the stage,
    // so its picture fills the window.
    int lit = 0;
    int samples = 0;
    for (int x = 0; x < kWidth; x += 16) {
        for (int y = 0; y < kHeight; y += 16) {
            lit += without.RGB(x, y) != 0 ? 1 : 0;
            ++samples;
        }
    }
    EXPECT_GT(lit, samples * 9 / 10) << "the stage does not fill the view";
}

TEST(SceneFightRenderGL, MatchLoadingBuildsTheSlotTexturesBeforeAnyDrawing) {
    GLTestContext gl(kWidth, kHeight);
    gl.renderer().init_3d_renderer();
    SampleContentShell content;
    ASSERT_TRUE(content.Found()) << "the build's sample content is missing";
    auto scene = std::make_unique<Scene>();
    LoadSampleMatch(scene.get());

    // Nothing has been drawn: each loaded slot's palette and super-shadow textures already hold
    // its chosen palette, and its shader-feature texture exists.
    for (int slot : {0, 3}) {
        const SpriteData* data = scene->mCharacterSpriteData[static_cast<size_t>(slot)].get();
        ASSERT_NE(data, nullptr) << "slot " << slot;
        ASSERT_NE(data->GetPalette(), nullptr) << "slot " << slot;
        EXPECT_EQ(data->getPaletteNumber(), slot == 3 ? 1 : 0) << "slot " << slot;
        std::vector<uint8_t> wanted(Palette::kPaletteTextureBytes);
        data->GetPalette()->GeneratePaletteTexture(data->getPaletteNumber(), false, wanted.data());
        EXPECT_EQ(TextureBytes(scene->mDrawing.mPaletteSprites[slot].mainTexture.get()), wanted)
            << "slot " << slot;
        data->GetPalette()->GeneratePaletteTexture(data->getPaletteNumber(), true, wanted.data());
        EXPECT_EQ(TextureBytes(scene->mDrawing.mSuperShadowSprites[slot].mainTexture.get()), wanted)
            << "slot " << slot;
        EXPECT_NE(scene->mDrawing.mShaderFeatureSprites[slot].mainTexture, nullptr)
            << "slot " << slot;
        // The colour cycling starts from the same picture: hue 0 rebuilds it but for the
        // truncation of the colour conversion.
        std::vector<uint8_t> unshifted(Palette::kPaletteTextureBytes);
        data->GetPalette()->GeneratePaletteTexture(data->getPaletteNumber(), false, wanted.data());
        BuildHueShiftedPalette(data->getCurrentPaletteData(), data->getCurrentPaletteNumEntries(),
                               *data->getPaletteMap(), 0, unshifted.data());
        int largest = 0;
        for (size_t i = 0; i < wanted.size(); ++i) {
            largest = std::max(largest, std::abs(unshifted[i] - wanted[i]));
        }
        EXPECT_LE(largest, 1) << "slot " << slot;
    }
    // The second colour is not the first one's picture.
    const SpriteData* second = scene->mCharacterSpriteData[3].get();
    ASSERT_GE(second->getNumPalettes(), 2);
    std::vector<uint8_t> first(Palette::kPaletteTextureBytes);
    second->GetPalette()->GeneratePaletteTexture(0, false, first.data());
    EXPECT_NE(TextureBytes(scene->mDrawing.mPaletteSprites[3].mainTexture.get()), first);
    scene.reset();
}

TEST(SceneFightRenderGL, ShownPaletteEffectMarksItsMaskBandsInTheShaderFeatures) {
    DrawnFightFixture drawn(
        kSampleSource, {400, 100}, {880, 100},
        Rect<float>{0.0f, static_cast<float>(kWidth), 0.0f, static_cast<float>(kHeight)});
    ASSERT_TRUE(drawn.ready);
    auto effects = std::make_shared<line_by_line_reader>();
    effects->mText = "Veil\nMASK 1\n0 0 0 255 255 255 255\nEND\n";
    Palette::LoadPaletteEffects(effects);
    drawn.p1->mSlots.SetAsHashCurrentValueOf(79, DJB2Hash("Veil", 5381u));  // PALFXSTATUS
    drawn.Draw("SceneFightRenderGL_veil");
    // Rows are colour indices, two texels (blue, green, red, alpha) each: the veiled band's
    // colour 1 has texel 1 red set, colour 0 has not.
    const std::vector<uint8_t> shown =
        TextureBytes(drawn.scene->mDrawing.mShaderFeatureSprites[0].mainTexture.get());
    ASSERT_EQ(shown.size(), 2u * 4u * Palette::kRows);
    EXPECT_EQ(shown[1 * 8 + 4 + 2], 255);
    EXPECT_EQ(shown[0 * 8 + 4 + 2], 0);
    Palette::ClearPaletteEffects();
}

namespace {

// One true-colour sprite "glow" of one 2 x 2 tile of opaque green.
qz_files::SpriteFile GlowSprite() {
    qz_files::SpriteFile f;
    f.atlas = "glow";
    f.tiles = {{0, 0, 0, 0}};
    f.frames = {{0, 1, 1, 0, 0}};
    f.sprites = {{"glow", 0, 1, 0, 0}};
    return f;
}

}  // namespace

TEST(SceneFightRenderGL, TrueColourArtFromTheScenesMapTakesTheStageLight) {
    // The scene's persistent art lists one true-colour sprite file; two stages light it, one
    // with black ambient light and one with white.
    GLTestContext gl(
        kWidth, kHeight,
        {{"temp/true_color_sprites/hitsparks.txt", "# effects\nglow\n"},
         {"temp/true_color_sprites/glow.spr.msb", qz_files::Write(GlowSprite())},
         {"temp/true_color_sprites/glow.dds",
          DdsPicture(2, 2, {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00})},
         {"temp/levels/Dark.lvl", "STAGESIZE 1280 720\nBOTTOM 0\nLIGHT A 0 0 0\n"},
         {"temp/levels/Bright.lvl", "STAGESIZE 1280 720\nBOTTOM 0\nLIGHT A 255 255 255\n"}});
    // The scene makes the 3D renderer with its persistent art.
    auto scene = std::make_unique<Scene>();
    scene->AllocPersistentMemAndLoadPersistentArt();
    ASSERT_TRUE(scene->get_true_color_sprite_map());

    // A fight object asking for the sprite by id: drawn up and right of the view's centre.
    TiledSprite effect;
    effect.scale = Vector2{0.5f, 0.5f};
    effect.SetFX32(DJB2Hash("glow", 5381u), 0, 0);
    ASSERT_TRUE(effect.GetTrueColorSprite());

    const struct {
        const char* stage;
        int green;
    } cases[] = {{"Dark", 204}, {"Bright", 255}};
    for (const auto& c : cases) {
        World stage;
        stage.LoadWorld(c.stage, true);
        RenderGroup group;
        group.clearColor = true;
        effect.UpdateRenderable(&group);
        gl.renderer().AddRenderGroup(&group);
        gl.renderer().SubmitDrawCommands();
        gl.renderer().ClearRenderGroups();
        const CapturedPixels frame = ReadWindowPixels(0, 0, kWidth, kHeight);
        WritePng(TestOutputPath(std::string("true_colour_") + c.stage), frame);
        const uint32_t inside = frame.RGB(kWidth * 5 / 8, kHeight * 3 / 8);
        EXPECT_NEAR(static_cast<int>((inside >> 8) & 0xFF), c.green, 2) << c.stage;
        EXPECT_EQ(inside & 0xFF00FFu, 0u) << c.stage;
    }
    // The stage gives its light back when it goes.
    EXPECT_EQ(TrueColorSprite::StageLightColor().x, 1.0f);
    scene.reset();
    // Without the scene's art nothing is drawn from the map any more.
    TiledSprite later;
    later.SetFX32(DJB2Hash("glow", 5381u), 0, 0);
    EXPECT_FALSE(later.GetTrueColorSprite());
}
