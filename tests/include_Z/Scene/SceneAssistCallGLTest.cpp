// A partner called in for an assist is drawn on the stage beside its point: a team fight of the
// build's sample content, loaded as the game loads a match and held in the round as the stage
// tests hold theirs, the first assist button pressed, and the frame of the strike saved
// (test_output/SceneAssistCallGL_Strike.png).

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/Scene.h"
#include "render/Camera.h"
#include "render/DebugDraw.h"
#include "render/Renderer.h"
#include "system/DJB2Hash.h"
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

TEST(SceneAssistCallGL, TheCalledPartnerIsDrawnOnTheStage) {
    GLTestContext gl{kWidth, kHeight};
    gl.renderer().init_3d_renderer();
    DebugDraw::StaticInit();
    SampleContentShell content;
    ASSERT_TRUE(content.Found()) << "the build's sample content is missing";
    {
        AIController ai;
        auto scene = std::make_unique<Scene>();
        scene_gl::GiveCameras(*scene);
        scene->InitWorldList();
        ai.Init(scene.get());
        scene->mComputer.SetAIController(&ai);
        scene->mWorlds.SetWorldIndex(0);
        scene->mFightType = Scene::FIGHT_TYPE_LOCAL_VERSUS;
        const char* teams[2][2] = {{"Brasca", "Lioth"}, {"Vesk", "Teodra"}};
        for (int side = 0; side < 2; ++side) {
            for (int member = 0; member < 2; ++member) {
                Scene::MatchSlot& slot = scene->mMatchSlots[side * 3 + member];
                slot.fileName = std::string("temp/") + teams[side][member] + ".foit";
                slot.takesPart = true;
            }
        }
        scene->mTimeLimitTeam = 99;
        scene->mNumRoundsTeamsSetting = 2;
        scene->mSceneState = Scene::SCENE_LOADING_FIGHT;
        scene->LoadMatchFromSlots(true);
        scene->mStateJustEntered = true;
        const ZInput blank(ZInput::kDirNeutral, false);
        // Loaded, then held in the round; the points are asked for their entrance poses and
        // told they are done, as the round flow does, and stand.
        constexpr int kDopose = 135;
        for (int frame = 0; frame < 80; ++frame) {
            if (frame == 20) {
                scene->mFight.mMatchState = Scene::MATCH_STATE_FIGHT;
            }
            for (int position : {0, 3}) {
                if (frame == 20 || frame == 30) {
                    scene->GetPlayerByNum(position)->SetSlot(kDopose, frame == 20 ? 1.0f : 2.0f);
                }
            }
            ZInput inputs[2] = {blank, blank};
            scene->Update(true, inputs);
        }
        ZSprite* partner = scene->GetPlayerByNum(1);
        ASSERT_NE(partner, nullptr);

        // Pressed, then held until the partner is in its strike, drawn and inside the view.
        const uint32_t called = DJB2Hash("AssistCalled", 5381);
        bool striking = false;
        for (int frame = 0; frame < 30 && !striking; ++frame) {
            ZInput buttons(ZInput::kDirNeutral, false);
            for (int b : {ZInput::kShort, ZInput::kStrong}) {
                buttons.SetButton(b, frame == 0 ? ZInput::kPressed : ZInput::kHeld);
            }
            buttons.FillInPK();
            ZInput inputs[2] = {buttons, blank};
            scene->Update(true, inputs);
            const Rect<float>& view = scene->mFightCamera.mMainRect;
            const float x = static_cast<float>(partner->getPosition().x);
            striking = partner->CurrentStateHasTag(called) && partner->mStateVisible &&
                       frame >= 10 && x > view.x0 && x < view.x1;
        }
        ASSERT_TRUE(striking) << "the partner never came in";
        scene->mSceneState = Scene::SCENE_FIGHT;
        scene->mRenderSceneState = Scene::SCENE_FIGHT;
        scene->mCamera.UpdateCamera(true);
        const Rect<float> view = scene->mCameras[0]->lookAtRect;
        const CapturedPixels frame = Draw(gl, *scene);
        WritePng(TestOutputPath("SceneAssistCallGL_Strike"), frame);

        partner->SetSlot(FighterSlots::XSCALE, 0.0f);
        const CapturedPixels without = Draw(gl, *scene);
        partner->SetSlot(FighterSlots::XSCALE, 1.0f);
        const float x = static_cast<float>(partner->getPosition().x);
        const int column = static_cast<int>((x - view.x0) * kWidth / (view.x1 - view.x0));
        EXPECT_GT(Changed(frame, without, column - 150, column + 150), 500)
            << "the partner is not drawn where it strikes";
        scene.reset();
    }
    DebugDraw::StaticDeInit();
}
