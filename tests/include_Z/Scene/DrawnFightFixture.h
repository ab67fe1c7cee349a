#pragma once
// Two test fighters of one character (assembled with the character assembler from the source
// given, its one picture "body.png" a 32 x 48 block of colour 1) in a practice scene on a GL
// context: the picture's streams as the character's art memory, the fighters at team positions 0
// and 3, the render camera on the given view and a plain white light. Header only; GL tests only.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/Scene.h"
#include "render/Camera.h"
#include "render/CompressedImage.h"
#include "render/DebugDraw.h"
#include "render/Renderer.h"
#include "render/StageLights.h"
#include "render/TiledSprite.h"
#include "render/TiledSpriteRenderList_struct.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/include_Z/Fighter/FightFixture.h"
#include "tests/include_Z/Fighter/GreyPng.h"

class DrawnFightFixture {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    // Both fighters stand at their positions, the first facing right; `view` is the world
    // rectangle the window shows.
    DrawnFightFixture(const std::string& source, int_point_struct at1, int_point_struct at2,
                      Rect<float> view)
        : gl(kWidth, kHeight) {
        gl.renderer().init_3d_renderer();
        DebugDraw::StaticInit();
        fight.dir.write("body.png", GreyPng(32, 48, [](int, int) { return uint8_t{1}; }));
        fight.data = fight.Load(source.c_str(), "Sample");
        if (fight.data == nullptr) {
            ADD_FAILURE() << "the test character does not load";
            return;
        }
        scene = std::make_unique<Scene>();
        p1 = scene->mZSpriteList.requestZSprite(fight.data.get());
        p2 = scene->mZSpriteList.requestZSprite(fight.data.get());
        if (p1 == nullptr || p2 == nullptr) {
            ADD_FAILURE() << "no room for the fighters";
            return;
        }
        for (ZSprite* s : {p1, p2}) {
            s->initZMotionList();
        }
        p1->restart(false, at1);
        p2->restart(true, at2);
        // The picture's streams as the character's art memory, as match loading leaves them.
        const AniFrame* frame = p1->getCurrentAniFrame();
        CompressedImage* body = frame != nullptr ? frame->GetPic(1) : nullptr;
        if (body == nullptr) {
            ADD_FAILURE() << "the test character has no picture";
            return;
        }
        int place = 0;
        body->SetRenderMemInfo(place);
        for (int i = 0; i < CompressedImage::kNumStreams; ++i) {
            art.insert(art.end(), body->GetStream(i).begin(), body->GetStream(i).end());
        }
        fight.data->SetArtMemory(static_cast<ArtMemoryType>(frame->GetArtMemoryType()), art.data(),
                                 art.size());

        using namespace FighterSlots;
        scene->mFight.mCharacters[0] = p1->mIndex;
        scene->mFight.mCharacters[3] = p2->mIndex;
        p1->SetSlot(PLAYERNUM, 1);
        p2->SetSlot(PLAYERNUM, 2);
        p1->SetSlot(ISPOINT, 1);
        p2->SetSlot(ISPOINT, 1);
        scene->mFightType = Scene::FIGHT_TYPE_PRACTICE;
        // The running fight: no intro fade over the frame.
        scene->mSceneState = Scene::SCENE_FIGHT;
        scene->mRenderSceneState = Scene::SCENE_FIGHT;
        scene->mFight.mMatchState = 7;
        scene->mTrainingOverlays.mTrainingOverlayOptions.active = true;
        scene->mSpriteRenderList = std::make_unique<TiledSpriteRenderList_struct>(240, nullptr);
        scene->mCameras[0] = std::make_shared<Camera>();
        scene->mCameras[0]->aspectRatio = static_cast<float>(kWidth) / kHeight;
        scene->mCameras[0]->LookAtRect(view);
        lights.ambient = Vector3{1.0f, 1.0f, 1.0f};
        lightsInstalled.emplace(&lights);
        ready = true;
    }
    ~DrawnFightFixture() {
        lightsInstalled.reset();
        scene.reset();
        DebugDraw::StaticDeInit();
    }
    DrawnFightFixture(const DrawnFightFixture&) = delete;
    DrawnFightFixture& operator=(const DrawnFightFixture&) = delete;

    // One frame of the scene, saved as `name`.png in the build tree.
    CapturedPixels Draw(const char* name) {
        scene->Render();
        gl.renderer().SubmitDrawCommands();
        CapturedPixels pixels = ReadWindowPixels(0, 0, kWidth, kHeight);
        WritePng(TestOutputPath(name), pixels);
        return pixels;
    }

    GLTestContext gl;
    FightFixture fight;
    std::vector<uint8_t> art;
    std::unique_ptr<Scene> scene;
    ZSprite* p1 = nullptr;
    ZSprite* p2 = nullptr;
    StageLights lights;
    std::optional<StageLights::Installation> lightsInstalled;
    bool ready = false;
};

inline int PixelChannel(uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFFu);
}

// Each of red, green and blue within `tolerance` (blending rounds).
inline ::testing::AssertionResult NearRgb(uint32_t got, uint32_t want, int tolerance = 4) {
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(PixelChannel(got, shift) - PixelChannel(want, shift)) > tolerance) {
            return ::testing::AssertionFailure()
                   << std::hex << "got 0x" << got << ", want 0x" << want;
        }
    }
    return ::testing::AssertionSuccess();
}
