// The build's sample fighters drawn by the scene on a real context after match loading and a few
// frames of the fight: each one's picture stands on the floor line, centred on its position, the
// hurt boxes the training overlay draws cover the body drawn, and each attack's box holds the
// tip of the limb that strikes. Frames are saved as PNGs in the
// build tree.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/shared_ptr.hpp>

#include "include_Z/Character/SpriteData.h"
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
#include "tests/common/ContentFolders.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/include_Z/Scene/SampleContentShell.h"
#include "tests/include_Z/Scene/SampleMatchSlots.h"
#include "tests/include_Z/Scene/SceneGLFrames.h"

namespace {

using namespace FighterSlots;

using scene_gl::kHeight;
using scene_gl::kWidth;
// The floor shadows' group among the scene's render groups.
constexpr size_t kFloorShadowGroup = 2;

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

// The state names of a sample fighter's source, in order: the assembler numbers states so.
std::vector<std::string> StateNames(const std::string& fighter) {
    std::ifstream source(std::string(VT_SOURCE_DIR) + "/data/content/characters/" + fighter +
                         ".chr.in");
    std::vector<std::string> names;
    std::string line;
    while (std::getline(source, line)) {
        if (line.compare(0, 6, "STATE ") == 0) {
            names.push_back(line.substr(6));
        }
    }
    return names;
}

// Brasca (side 1) against Lioth (side 2) on the sample stage, loaded as the game loads a match
// and run for a few frames of its start, then drawn as the running practice fight draws it. The
// scene's cameras and render groups are made as Init makes them.
class SceneSampleFightersGL : public ::testing::Test {
protected:
    void SetUp() override {
        gl.renderer().init_3d_renderer();
        DebugDraw::StaticInit();
        ASSERT_TRUE(content.Found()) << "the build's sample content is missing";
        scene = std::make_unique<Scene>();
        scene_gl::GiveCameras(*scene);
        scene->InitWorldList();
        ai.Init(scene.get());
        scene->mComputer.SetAIController(&ai);
        scene->mWorlds.SetWorldIndex(0);
        scene->mFightType = Scene::FIGHT_TYPE_LOCAL_VERSUS;
        FillSampleMatchSlots(*scene);
        scene->mSceneState = Scene::SCENE_LOADING_FIGHT;
        scene->LoadMatchFromSlots(true);
        scene->mStateJustEntered = true;
        for (int frame = 0; frame < 20; ++frame) {
            ZInput inputs[2] = {ZInput(ZInput::kDirNeutral, false),
                                ZInput(ZInput::kDirNeutral, false)};
            scene->Update(true, inputs);
        }
        world = scene->mWorlds.mWorld.get();
        ASSERT_NE(world, nullptr);
        fighters[0] = scene->GetCharacter(0);
        fighters[1] = scene->GetCharacter(3);
        ASSERT_NE(fighters[0], nullptr);
        ASSERT_NE(fighters[1], nullptr);
        // The training overlay draws in practice only; the running fight has no fade over it.
        scene->mFightType = Scene::FIGHT_TYPE_PRACTICE;
        scene->mSceneState = Scene::SCENE_FIGHT;
        scene->mRenderSceneState = Scene::SCENE_FIGHT;
        scene->mFight.mMatchState = 7;
        scene->mCamera.UpdateCamera(true);
        view = scene->mCameras[0]->lookAtRect;
        ASSERT_GT(view.x1 - view.x0, 100.0f);
        ASSERT_GT(view.y1 - view.y0, 100.0f);
        xPerUnit = kWidth / (view.x1 - view.x0);
        yPerUnit = kHeight / (view.y1 - view.y0);
        slack = static_cast<int>(3.0f * std::max(xPerUnit, yPerUnit)) + 1;
    }
    void TearDown() override {
        scene.reset();
        DebugDraw::StaticDeInit();
    }

    // One frame, saved as `name`.png in the build tree. Floor shadows are left out: they lie on
    // the floor and would hide where the feet are.
    CapturedPixels Draw(const std::string& name) {
        scene->Render();
        scene->mRenderGroups[kFloorShadowGroup].renderables.clear();
        gl.renderer().SubmitDrawCommands();
        CapturedPixels pixels = ReadWindowPixels(0, 0, kWidth, kHeight);
        WritePng(TestOutputPath(name.c_str()), pixels);
        return pixels;
    }
    // The pixels fighter i covers in `frame`: where it differs from the same frame without it.
    PixelSet Body(int i, const CapturedPixels& frame, const std::string& name) {
        fighters[i]->SetSlot(XSCALE, 0.0f);
        const CapturedPixels without = Draw(name + "_without");
        fighters[i]->SetSlot(XSCALE, 1.0f);
        const int at = Column(static_cast<float>(fighters[i]->getPosition().x));
        const int reach = static_cast<int>(120.0f * xPerUnit);
        return Changed(frame, without, at - reach, at + reach);
    }
    int Column(float wx) const { return static_cast<int>((wx - view.x0) * xPerUnit); }
    int Row(float wy) const { return static_cast<int>((view.y1 - wy) * yPerUnit); }

    GLTestContext gl{kWidth, kHeight};
    SampleContentShell content;
    // Before the scene, which keeps a pointer to it until it is destroyed.
    AIController ai;
    std::unique_ptr<Scene> scene;
    const World* world = nullptr;
    ZSprite* fighters[2] = {nullptr, nullptr};
    Rect<float> view{};
    float xPerUnit = 1.0f;
    float yPerUnit = 1.0f;
    int slack = 4;
};

const char* const kNames[2] = {"Brasca", "Lioth"};

}  // namespace

TEST_F(SceneSampleFightersGL, StandOnTheFloorCentredOnTheirPositionsInsideTheirHurtBoxes) {
    const CapturedPixels both = Draw("SceneSampleFightersGL");
    const PixelSet bodies[2] = {Body(0, both, "SceneSampleFightersGL_first"),
                                Body(1, both, "SceneSampleFightersGL_second")};
    scene->mTrainingOverlays.mTrainingOverlayOptions.active = true;
    scene->mTrainingOverlays.mTrainingOverlayOptions.hitBoxes = true;
    const CapturedPixels boxes = Draw("SceneSampleFightersGL_boxes");

    const int floorRow = Row(static_cast<float>(world->mBottom));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kNames[i]);
        const ZSprite& f = *fighters[i];
        const PixelSet& body = bodies[i];
        EXPECT_EQ(f.getPosition().y, world->mBottom) << "the fighter is not on the floor";
        const int at = Column(static_cast<float>(f.getPosition().x));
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
        const int reach = static_cast<int>(120.0f * xPerUnit);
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
}

TEST_F(SceneSampleFightersGL, AttackBoxesHoldTheLimbThatStrikes) {
    // The limbs are found without the overlay, whose boxes would count as drawn body; the boxes
    // are where the overlay draws them (the overlay's own test holds it to them).
    for (int i = 0; i < 2; ++i) {
        const std::vector<std::string> states = StateNames(kNames[i]);
        for (const char* attack : {"Punch", "Kick", "Sweep"}) {
            SCOPED_TRACE(std::string(kNames[i]) + " " + attack);
            ZSprite* f = fighters[i];
            const auto named = std::find(states.begin(), states.end(), attack);
            ASSERT_NE(named, states.end());
            f->mState = f->mData->GetStateByNumber(static_cast<int>(named - states.begin()));
            f->RestartAnimAndFixSlots(nullptr);
            // On to the striking frame, the fighter on its own.
            const ZInput neutral(ZInput::kDirNeutral, false);
            for (int frame = 0; frame < 20 && f->getNumBoxes(0) == 0; ++frame) {
                f->checkZMotions(&neutral);
                f->Update(true, true);
                f->ApplyPositionChanges();
            }
            ASSERT_GT(f->getNumBoxes(0), 0) << "no attack box within 20 frames";
            const std::string name = std::string("SceneSampleFightersGL_") + kNames[i] + attack;
            const CapturedPixels frame = Draw(name);
            const PixelSet body = Body(i, frame, name);
            ASSERT_GT(body.count, 200) << "nothing drawn near the fighter's position";

            // The limb's tip: the lit pixel farthest ahead, in the middle of that column.
            const bool right = f->FacingRight();
            const int tipX = right ? body.right : body.left;
            int from = kHeight, to = -1;
            for (int y = 0; y < kHeight; ++y) {
                if (body.Has(tipX, y)) {
                    from = std::min(from, y);
                    to = std::max(to, y);
                }
            }
            const int tipY = (from + to) / 2;
            const int_rect_struct box = f->getNthBox(0, 0);
            const int left = Column(static_cast<float>(box.left));
            const int rightEdge = Column(static_cast<float>(box.right));
            const int top = Row(static_cast<float>(box.top));
            const int bottom = Row(static_cast<float>(box.bottom));
            EXPECT_GE(tipX, left - slack) << "box columns " << left << "-" << rightEdge;
            EXPECT_LE(tipX, rightEdge + slack) << "box columns " << left << "-" << rightEdge;
            EXPECT_GE(tipY, top - slack) << "box rows " << top << "-" << bottom;
            EXPECT_LE(tipY, bottom + slack) << "box rows " << top << "-" << bottom;
            // Nor does it strike far beyond the limb drawn.
            const int beyond = right ? rightEdge - tipX : tipX - left;
            EXPECT_LE(beyond, static_cast<int>(8.0f * xPerUnit)) << "the box reaches past the limb";
        }
    }
}
