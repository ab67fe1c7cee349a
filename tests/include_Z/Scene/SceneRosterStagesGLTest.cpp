// Each stage of the build's stage list with two of the roster's fighters on it, loaded as the
// game loads a match and drawn after a few frames of its start: the stage's own picture fills
// the frame behind them and each fighter is drawn where it stands. The frames are saved as PNGs
// in the build tree (test_output/SceneRosterStagesGL_<stage>.png).

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/World/World.h"
#include "render/Camera.h"
#include "render/DebugDraw.h"
#include "render/Renderer.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/include_Z/Scene/SampleContentShell.h"
#include "tests/include_Z/Scene/SceneGLFrames.h"

namespace {

using scene_gl::Changed;
using scene_gl::Draw;
using scene_gl::kHeight;
using scene_gl::kWidth;

}  // namespace

// Each stage gets a scene of its own, while one GL context and one set of sample content serve
// them all. A frame with both fighters is compared with one where a fighter is scaled away, so its
// pixels can be told from the stage's.
TEST(SceneRosterStagesGL, EveryStageIsDrawnWithTwoFightersOnIt) {
    struct Case {
        int world;
        const char* stage;
        const char* fighters[2];
    };
    const Case cases[] = {
        {0, "Yard", {"Gordak", "Teodra"}},
        {1, "Harbor", {"Vesk", "Maelis"}},
        {2, "Foundry", {"Brasca", "Lioth"}},
    };
    GLTestContext gl{kWidth, kHeight};
    gl.renderer().init_3d_renderer();
    DebugDraw::StaticInit();
    SampleContentShell content;
    ASSERT_TRUE(content.Found()) << "the build's sample content is missing";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // Declared before the scene, which is handed a pointer to it, so on an early return the
        // scene is destroyed first.
        AIController ai;
        auto scene = std::make_unique<Scene>();
        scene_gl::GiveCameras(*scene);
        scene->InitWorldList();
        ASSERT_GT(scene->mWorlds.mWorldList.size(), static_cast<size_t>(c.world));
        EXPECT_EQ(scene->mWorlds.mWorldList[static_cast<size_t>(c.world)].name, c.stage);
        ai.Init(scene.get());
        scene->mComputer.SetAIController(&ai);
        scene->mWorlds.SetWorldIndex(c.world);
        scene->mFightType = Scene::FIGHT_TYPE_LOCAL_VERSUS;
        // Each side owns three slots in a row, so the two first fighters sit at 0 and 3; the other
        // slots are left as they are.
        for (int side = 0; side < 2; ++side) {
            scene->mMatchSlots[side * 3].fileName =
                std::string("temp/") + c.fighters[side] + ".foit";
            scene->mMatchSlots[side * 3].takesPart = true;
        }
        scene->mSceneState = Scene::SCENE_LOADING_FIGHT;
        scene->LoadMatchFromSlots(true);
        scene->mStateJustEntered = true;
        for (int frame = 0; frame < 20; ++frame) {
            ZInput inputs[2] = {ZInput(ZInput::kDirNeutral, false),
                                ZInput(ZInput::kDirNeutral, false)};
            scene->Update(true, inputs);
        }
        ASSERT_NE(scene->mWorlds.mWorld, nullptr);
        scene->mSceneState = Scene::SCENE_FIGHT;
        scene->mRenderSceneState = Scene::SCENE_FIGHT;
        scene->mFight.mMatchState = 7;
        // The view must be up to date before lookAtRect is read, as the fighters' columns are
        // worked out from it.
        scene->mCamera.UpdateCamera(true);
        const Rect<float> view = scene->mCameras[0]->lookAtRect;
        // The view's width is a divisor below, so an empty rectangle has to stop the test here.
        ASSERT_GT(view.x1 - view.x0, 100.0f);

        const CapturedPixels frame = Draw(gl, *scene);
        WritePng(TestOutputPath(std::string("SceneRosterStagesGL_") + c.stage), frame);
        // The stage's picture: many colours across the frame, not a cleared screen.
        std::set<uint32_t> colours;
        // Sampling every eighth pixel each way is enough to tell a picture from a cleared screen,
        // whose samples would all share one colour.
        for (int y = 0; y < kHeight; y += 8) {
            for (int x = 0; x < kWidth; x += 8) {
                colours.insert(frame.RGB(x, y));
            }
        }
        EXPECT_GE(colours.size(), 6u);
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(c.fighters[side]);
            ZSprite* fighter = scene->GetCharacter(side * 3);
            ASSERT_NE(fighter, nullptr);
            // A zero scale leaves the fighter with no width to draw. It is set back to 1
            // afterwards, so the second fighter's comparison differs from `frame` in that fighter
            // alone.
            fighter->SetSlot(FighterSlots::XSCALE, 0.0f);
            const CapturedPixels without = Draw(gl, *scene);
            fighter->SetSlot(FighterSlots::XSCALE, 1.0f);
            const float x = static_cast<float>(fighter->getPosition().x);
            // Maps world x to a pixel column: in a view from 200 to 1000, x = 400 gives (400 -
            // 200) / 800, a quarter of kWidth.
            const int column = static_cast<int>((x - view.x0) * kWidth / (view.x1 - view.x0));
            EXPECT_GT(Changed(frame, without, column - 150, column + 150), 500)
                << "the fighter is not drawn where it stands";
        }
        scene.reset();
    }
    DebugDraw::StaticDeInit();
}
