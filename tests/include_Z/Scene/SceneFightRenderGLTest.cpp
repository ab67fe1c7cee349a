// Fight frames drawn by the scene on a real context: two test fighters at their positions with
// their palette colour and the training hitstun bar over the one in hitstun; and the sample
// match (the build's sample characters on the first sample stage). Frames are saved as PNGs in
// the build tree.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/Scene.h"
#include "render/CompressedImage.h"
#include "render/DebugDraw.h"
#include "render/Renderer.h"
#include "render/StageLights.h"
#include "render/TiledSprite.h"
#include "render/TiledSpriteRenderList_struct.h"
#include "tests/common/ContentFolders.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/include_Z/Fighter/FightFixture.h"
#include "tests/include_Z/Fighter/GreyPng.h"

namespace {

using namespace FighterSlots;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A 32 x 48 body of colour 1 (red 128, green 64, blue 32), its bottom centre on the position.
const char* kSampleSource = R"(NAME Sample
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
FRAME pose
  ORIGIN 0 0
  PICTURE 1 body.png
  CENTRE 0 -16 -48
  CENTRE 1 -16 -48
END
STATE Stand
  NEXT Stand
  RECORD pose 1
END
START Stand
)";

// The build's sample content (build/content/packages) in front of the test's shaders.
class SampleContent final : public ShellHooks {
public:
    SampleContent() : mShaders(&ShellHooks::Get()) { ShellHooks::Install(this); }
    ~SampleContent() { ShellHooks::Install(mShaders); }
    SampleContent(const SampleContent&) = delete;
    SampleContent& operator=(const SampleContent&) = delete;

    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        boost::shared_ptr<mv::input_file> file = mContent.Bind(gamePath);
        return file ? file : mShaders->BindFile(gamePath);
    }
    const VideoModeInfo& CurrentVideoModeInfo() override {
        return mShaders->CurrentVideoModeInfo();
    }
    bool Found() const { return mContent.Found(); }

private:
    ShellHooks* mShaders;
    ContentFolders mContent;
};

int Channel(uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFFu);
}

}  // namespace

TEST(SceneFightRenderGL, FightersWhereTheirPositionsSayWithTheHitstunBar) {
    GLTestContext gl(kWidth, kHeight);
    gl.renderer().init_3d_renderer();
    DebugDraw::StaticInit();

    FightFixture fight;
    fight.dir.write("body.png", GreyPng(32, 48, [](int, int) { return uint8_t{1}; }));
    fight.data = fight.Load(kSampleSource, "Sample");
    ASSERT_NE(fight.data, nullptr);
    // The pictures' streams as the character's art memory, as match loading leaves them.
    std::vector<uint8_t> art;
    int place = 0;

    auto scene = std::make_unique<Scene>();
    ZSprite* p1 = scene->mZSpriteList.requestZSprite(fight.data.get());
    ZSprite* p2 = scene->mZSpriteList.requestZSprite(fight.data.get());
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    for (ZSprite* s : {p1, p2}) {
        s->initZMotionList();
    }
    p1->restart(false, {400, 100});
    p2->restart(true, {880, 100});
    const AniFrame* frame = p1->getCurrentAniFrame();
    ASSERT_NE(frame, nullptr);
    CompressedImage* body = frame->GetPic(1);
    ASSERT_NE(body, nullptr);
    body->SetRenderMemInfo(place);
    for (int i = 0; i < CompressedImage::kNumStreams; ++i) {
        art.insert(art.end(), body->GetStream(i).begin(), body->GetStream(i).end());
    }
    fight.data->SetArtMemory(static_cast<ArtMemoryType>(frame->GetArtMemoryType()), art.data(),
                             art.size());

    scene->mCharacters[0] = p1->mIndex;
    scene->mCharacters[3] = p2->mIndex;
    p1->SetSlot(PLAYERNUM, 1);
    p2->SetSlot(PLAYERNUM, 2);
    p1->SetSlot(ISPOINT, 1);
    p2->SetSlot(ISPOINT, 1);
    p2->SetSlot(HITSTUN, 25);
    p2->SetSlot(93, 0);  // ANIMHINT
    scene->mFightType = Scene::FIGHT_TYPE_PRACTICE;
    // The running fight: no intro fade over the frame.
    scene->mSceneState = Scene::SCENE_FIGHT;
    scene->mMatchState = 7;
    scene->mTrainingOverlayOptions.active = true;
    scene->mTrainingOverlayOptions.hitstunBar = true;
    scene->mSpriteRenderList = std::make_unique<TiledSpriteRenderList_struct>(240, nullptr);
    scene->mCameras[0] = std::make_shared<Camera>();
    scene->mCameras[0]->aspectRatio = static_cast<float>(kWidth) / kHeight;
    scene->mCameras[0]->LookAtRect(
        Rect<float>{0.0f, static_cast<float>(kWidth), 0.0f, static_cast<float>(kHeight)});
    StageLights lights;
    lights.ambient = Vector3{1.0f, 1.0f, 1.0f};
    TiledSprite::_theWorld = &lights;

    scene->mRenderSceneState = Scene::SCENE_FIGHT;
    scene->Render();
    gl.renderer().SubmitDrawCommands();
    const CapturedPixels frameBuffer = ReadWindowPixels(0, 0, kWidth, kHeight);
    WritePng(TestOutputPath("SceneFightRenderGL"), frameBuffer);
    TiledSprite::_theWorld = nullptr;
    scene.reset();
    DebugDraw::StaticDeInit();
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
        const uint32_t got = at(p.x, p.y);
        for (int shift = 0; shift <= 16; shift += 8) {
            EXPECT_NEAR(Channel(got, shift), Channel(p.rgb, shift), 4)
                << "at (" << p.x << ", " << p.y << ")";
        }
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
    SampleContent content;
    ASSERT_TRUE(content.Found()) << "the build's sample content is missing";

    auto scene = std::make_unique<Scene>();
    scene->mWorlds.LoadWorldNames();
    scene->mWorlds.SetWorldIndex(0);
    scene->mMatchSlots[0].fileName = "temp/Brasca.foit";
    scene->mMatchSlots[3].fileName = "temp/Lioth.foit";
    scene->mMatchSlots[0].takesPart = scene->mMatchSlots[3].takesPart = true;
    scene->mMatchSlots[3].colour = 2;
    // The fight camera frames the round start (as after Init): with the stage loaded the
    // fighters' walls are the framed screen's edges.
    scene->mCameras = {{std::make_shared<Camera>(), std::make_shared<Camera>()}};
    scene->LoadMatchFromSlots(true);
    ZSprite* p1 = scene->GetCharacter(0);
    ZSprite* p2 = scene->GetCharacter(3);
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    const int x1 = p1->getPosition().x;
    const int x2 = p2->getPosition().x;
    ASSERT_GT(std::abs(x1 - x2), 200) << x1 << " " << x2;
    ASSERT_LT(std::abs(x1 - x2), 1000) << x1 << " " << x2;
    scene->mCameras[0] = std::make_shared<Camera>();
    scene->mCameras[0]->aspectRatio = static_cast<float>(kWidth) / kHeight;
    // The view is centred between the two, 1280 units wide.
    const int left = (x1 + x2) / 2 - 640;
    scene->mCameras[0]->LookAtRect(
        Rect<float>{static_cast<float>(left), static_cast<float>(left + kWidth), -100.0f, 620.0f});
    scene->mSceneState = Scene::SCENE_FIGHT;
    scene->mRenderSceneState = Scene::SCENE_FIGHT;
    scene->mMatchState = 7;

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

    // The view spans the window, a column of pixels per world unit. A character's picture stands
    // within 80 units of its position.
    const auto changedNear = [&](int worldX) {
        int changed = 0;
        for (int x = std::max(worldX - left - 80, 0); x <= std::min(worldX - left + 80, kWidth - 1);
             x += 2) {
            for (int y = 0; y < kHeight; y += 2) {
                changed += with.RGB(x, y) != without.RGB(x, y) ? 1 : 0;
            }
        }
        return changed;
    };
    EXPECT_GT(changedNear(x1), 20) << "side 1's character is not where its position says";
    EXPECT_GT(changedNear(x2), 20) << "side 2's character is not where its position says";
    EXPECT_EQ(0, changedNear((x1 + x2) / 2)) << "something drawn between the characters";
    // The stage is drawn behind them.
    int lit = 0;
    for (int x = 0; x < kWidth; x += 16) {
        for (int y = 0; y < kHeight; y += 16) {
            lit += without.RGB(x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 100) << "no stage behind the fight";
}
