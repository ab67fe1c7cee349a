// The build's sample fighters drawn by the scene on a real context after match loading and a few
// frames of the fight: each one's picture stands on the floor line, centred on its position, and
// the hurt boxes the training overlay draws cover the body drawn. Frames are saved as PNGs in the
// build tree.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/shared_ptr.hpp>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/World/World.h"
#include "morvane/input_file.h"
#include "render/Camera.h"
#include "render/DebugDraw.h"
#include "render/Renderer.h"
#include "system/ShellHooks.h"
#include "tests/common/ContentFolders.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"

namespace {

using namespace FighterSlots;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The floor shadows' group among the scene's render groups.
constexpr size_t kFloorShadowGroup = 2;

// The build's sample content in front of the test's shaders.
class SampleContentAndShaders final : public ShellHooks {
public:
    SampleContentAndShaders() : mShaders(&ShellHooks::Get()) { ShellHooks::Install(this); }
    ~SampleContentAndShaders() { ShellHooks::Install(mShaders); }
    SampleContentAndShaders(const SampleContentAndShaders&) = delete;
    SampleContentAndShaders& operator=(const SampleContentAndShaders&) = delete;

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

// Screen pixels (y from the top) marked by a test.
struct PixelSet {
    std::vector<bool> on = std::vector<bool>(static_cast<size_t>(kWidth) * kHeight, false);
    int count = 0;
    int left = kWidth, right = -1, top = kHeight, bottom = -1;

    void Add(int x, int y) {
        on[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] = true;
        ++count;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // The column with half of the pixels on either side.
    int MiddleColumn() const {
        int seen = 0;
        for (int x = 0; x < kWidth; ++x) {
            for (int y = 0; y < kHeight; ++y) {
                seen += Has(x, y) ? 1 : 0;
            }
            if (seen * 2 >= count) {
                return x;
            }
        }
        return -1;
    }
    bool Has(int x, int y) const {
        return on[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
    }
};

// Pixels within [from, to] (screen columns) where two frames differ.
PixelSet Changed(const CapturedPixels& a, const CapturedPixels& b, int from, int to) {
    PixelSet set;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = std::max(from, 0); x <= std::min(to, kWidth - 1); ++x) {
            if (a.RGB(x, y) != b.RGB(x, y)) {
                set.Add(x, y);
            }
        }
    }
    return set;
}

}  // namespace

TEST(SceneSampleFightersGL, StandOnTheFloorCentredOnTheirPositionsInsideTheirHurtBoxes) {
    GLTestContext gl(kWidth, kHeight);
    gl.renderer().init_3d_renderer();
    DebugDraw::StaticInit();
    SampleContentAndShaders content;
    ASSERT_TRUE(content.Found()) << "the build's sample content is missing";

    // Brasca against Lioth on the sample stage, loaded and started as the game does.
    // Cameras and render groups as Init makes them, the stage list, and the computer opponent's
    // controller the fight step expects.
    AIController ai;
    auto scene = std::make_unique<Scene>();
    for (std::shared_ptr<Camera>& camera : scene->mCameras) {
        camera = std::make_shared<Camera>();
        camera->aspectRatio = static_cast<float>(kWidth) / kHeight;
    }
    for (RenderGroup& group : scene->mRenderGroups) {
        group.camera = scene->mCameras[0].get();
    }
    scene->InitWorldList();
    ai.Init(scene.get());
    scene->SetAIController(&ai);
    scene->mWorlds.SetWorldIndex(0);
    scene->mFightType = Scene::FIGHT_TYPE_LOCAL_VERSUS;
    scene->mMatchSlots[0].fileName = "temp/Brasca.foit";
    scene->mMatchSlots[3].fileName = "temp/Lioth.foit";
    scene->mMatchSlots[0].takesPart = scene->mMatchSlots[3].takesPart = true;
    scene->mMatchSlots[3].colour = 2;
    scene->mSceneState = Scene::SCENE_LOADING_FIGHT;
    scene->LoadMatchFromSlots(true);
    scene->mStateJustEntered = true;
    for (int frame = 0; frame < 20; ++frame) {
        ZInput inputs[2] = {ZInput(ZInput::kDirNeutral, false), ZInput(ZInput::kDirNeutral, false)};
        scene->Update(true, inputs);
    }
    const World* world = scene->mWorlds.mWorld.get();
    ASSERT_NE(world, nullptr);
    ZSprite* fighters[2] = {scene->GetCharacter(0), scene->GetCharacter(3)};
    ASSERT_NE(fighters[0], nullptr);
    ASSERT_NE(fighters[1], nullptr);
    // The frame as the running fight draws it, with the training overlay available.
    scene->mFightType = Scene::FIGHT_TYPE_PRACTICE;
    scene->mSceneState = Scene::SCENE_FIGHT;
    scene->mRenderSceneState = Scene::SCENE_FIGHT;
    scene->mMatchState = 7;
    scene->UpdateCamera(true);
    const Rect<float> view = scene->mCameras[0]->lookAtRect;
    ASSERT_GT(view.x1 - view.x0, 100.0f);
    ASSERT_GT(view.y1 - view.y0, 100.0f);

    // Floor shadows are left out: they lie on the floor and would hide where the feet are.
    const auto draw = [&](const char* name) {
        scene->Render();
        scene->mRenderGroups[kFloorShadowGroup].renderables.clear();
        gl.renderer().SubmitDrawCommands();
        CapturedPixels pixels = ReadWindowPixels(0, 0, kWidth, kHeight);
        WritePng(TestOutputPath(name), pixels);
        return pixels;
    };
    const CapturedPixels both = draw("SceneSampleFightersGL");
    fighters[0]->SetSlot(XSCALE, 0.0f);
    const CapturedPixels withoutFirst = draw("SceneSampleFightersGL_without_first");
    fighters[0]->SetSlot(XSCALE, 1.0f);
    fighters[1]->SetSlot(XSCALE, 0.0f);
    const CapturedPixels withoutSecond = draw("SceneSampleFightersGL_without_second");
    fighters[1]->SetSlot(XSCALE, 1.0f);
    scene->mTrainingOverlayOptions.active = true;
    scene->mTrainingOverlayOptions.hitBoxes = true;
    const CapturedPixels boxes = draw("SceneSampleFightersGL_boxes");

    const float xPerUnit = kWidth / (view.x1 - view.x0);
    const float yPerUnit = kHeight / (view.y1 - view.y0);
    const auto column = [&](float wx) { return static_cast<int>((wx - view.x0) * xPerUnit); };
    const auto row = [&](float wy) { return static_cast<int>((view.y1 - wy) * yPerUnit); };
    const int floorRow = row(static_cast<float>(world->mBottom));
    const int slack = static_cast<int>(3.0f * std::max(xPerUnit, yPerUnit)) + 1;
    const CapturedPixels* without[2] = {&withoutFirst, &withoutSecond};
    const char* names[2] = {"Brasca", "Lioth"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        const ZSprite& f = *fighters[i];
        EXPECT_EQ(f.getPosition().y, world->mBottom) << "the fighter is not on the floor";
        const int at = column(static_cast<float>(f.getPosition().x));
        const int reach = static_cast<int>(120.0f * xPerUnit);
        const PixelSet body = Changed(both, *without[i], at - reach, at + reach);
        ASSERT_GT(body.count, 200) << "nothing drawn near the fighter's position";
        EXPECT_NEAR(body.bottom, floorRow, slack) << "the feet are not on the floor line";
        // A raised arm or a punch reaches out to one side; the body's middle column stays on
        // the position.
        EXPECT_NEAR(body.MiddleColumn(), at, 2 * slack)
            << "the picture is not centred on the position: columns " << body.left << "-"
            << body.right << ", position " << at;
        EXPECT_LT(body.right - body.left, static_cast<int>(80.0f * xPerUnit));
        EXPECT_LT(body.top, floorRow - static_cast<int>(90.0f * yPerUnit))
            << "the body is not standing";

        // The hurt boxes tint what they cover; they stand on the floor with the body, and most of
        // the body lies inside them.
        const PixelSet tinted = Changed(both, boxes, at - reach, at + reach);
        ASSERT_GT(tinted.count, 0) << "no hurt box drawn";
        EXPECT_NEAR(tinted.bottom, floorRow, slack) << "the hurt boxes do not stand on the floor";
        int covered = 0;
        for (int y = body.top; y <= body.bottom; ++y) {
            for (int x = body.left; x <= body.right; ++x) {
                covered += body.Has(x, y) && tinted.Has(x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(covered * 4, body.count * 3)
            << covered << " of the body's " << body.count << " pixels lie inside its hurt boxes";
    }
    scene.reset();
    DebugDraw::StaticDeInit();
}
