#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Fighter/FighterSlots.h"
#include "system/ShellRollbackHooks.h"
#include "system/ShellSceneHooks.h"
#include "tests/include_Z/Scene/SceneFightFixture.h"

using namespace FighterSlots;

namespace {

// A sync-test session with the rollback camera switched on; `rollback` says whether the frame
// being run is a re-simulation.
class SyncTestHooks final : public ShellSceneHooks, public ShellRollbackHooks {
public:
    SyncTestHooks() = default;
    SyncTestHooks(const SyncTestHooks&) = delete;
    SyncTestHooks& operator=(const SyncTestHooks&) = delete;
    bool GGPOSyncTest() override { return true; }
    bool GGPOIsRollback() override { return rollback; }
    bool EnableRollbackCamera() override { return true; }
    void AddGGPOLogLine(const char* line) override { log.emplace_back(line); }
    bool rollback = false;
    std::vector<std::string> log;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellSceneHooks::Installation mSceneInstallation{this};
    ShellRollbackHooks::Installation mRollbackInstallation{this};
};

struct CameraFight : SceneFight {
    CameraFight() {
        p1 = Spawn(0, 1800);
        p2 = Spawn(3, 2200);
        scene->mCamera.UpdateCamera(true);
    }
    static void MoveTo(ZSprite* s, int x) {
        s->setPosition({x, 0});
        s->ApplyPositionChanges();
    }
    ZSprite* p1 = nullptr;
    ZSprite* p2 = nullptr;
};

}  // namespace

TEST(Scene, CameraFramesThePointsAndSetsTheWalls) {
    CameraFight f;
    const Rect<float>& view = f.scene->mCameras[0]->lookAtRect;
    EXPECT_EQ(view.x0, 1360.0f);
    EXPECT_EQ(view.x1, 2640.0f);
    EXPECT_EQ(f.scene->mCameras[1]->lookAtRect.x1 - f.scene->mCameras[1]->lookAtRect.x0, 1600.0f);
    // The fighters' walls: the background view less the margin.
    const FightSceneValues& values = f.scene->Values();
    EXPECT_EQ(values.screenRect.left, 1200 + 95);
    EXPECT_EQ(values.screenRect.right, 2800 - 95);
    EXPECT_EQ(values.viewLeft, 1360.0f);

    // A point walking away pulls the view along, a step at a time.
    CameraFight::MoveTo(f.p2, 3000);
    f.scene->mCamera.UpdateCamera(false);
    EXPECT_GT(view.x0, 1360.0f);
    EXPECT_LT(view.x1 - view.x0, 1600.0f);
}

TEST(Scene, CameraFollowsAThrownPointThroughItsThrower) {
    CameraFight f;
    // Side 1's point carries side 2's point high above itself.
    f.p2->getThrownBy(f.p1);
    f.p1->mHeldVictim = f.p2->mIndex;
    f.p2->setPosition({2200, 700});
    f.p2->ApplyPositionChanges();
    f.scene->mCamera.UpdateCamera(true);
    // Tracked at its own x but its thrower's height; the 700 of spread zooms the view out past
    // the widest view of two standing points.
    EXPECT_EQ(f.scene->mFightCamera.mTracked[1].x, f.p2->GetPositionForCamera().x);
    EXPECT_EQ(f.scene->mFightCamera.mTracked[1].y, 0);
    const Rect<float>& view = f.scene->mCameras[0]->lookAtRect;
    EXPECT_GT(view.x1 - view.x0, 1600.0f);
    EXPECT_GT(view.y1 - view.y0, 900.0f);
}

TEST(Scene, CameraControlAndCameraHoldFrames) {
    struct Case {
        const char* name;
        int state;
        int interact;
        float centre;
    } cases[] = {
        // A point asking for the camera (and wanting it) becomes both sides' target.
        {"control", kBoxerTakeCamera, 32768, 1600.0f},
        {"control not wanted", kBoxerTakeCamera, 0, 1900.0f},
        // Holding the camera keeps the point's old tracked place when it moves.
        {"hold", kBoxerHoldCamera, 0, 2000.0f},
        {"no hold", kBoxerStand, 0, 1900.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraFight f;
        f.p1->mState = f.boxer->GetStateByNumber(c.state);
        f.p1->SetSlot(INTERACT, static_cast<float>(c.interact));
        // Side 1's point steps back from 1800 to 1600; side 2's stands at 2200.
        CameraFight::MoveTo(f.p1, 1600);
        f.scene->mCamera.UpdateCamera(true);
        const Rect<float>& view = f.scene->mCameras[0]->lookAtRect;
        EXPECT_FLOAT_EQ((view.x0 + view.x1) / 2.0f, c.centre);
        EXPECT_EQ(f.scene->mFightCamera.mCameraControl, c.interact != 0);
    }
}

TEST(Scene, FightersShakeTheCameraOncePerRequest) {
    CameraFight f;
    ZSprite::_maxCameraShakeWanted = 4;
    f.scene->mCamera.RunFightCamera();
    EXPECT_EQ(ZSprite::_maxCameraShakeWanted, 0);
    EXPECT_GT(f.scene->mFightCamera.mShakeOffset, 0.0f);
    EXPECT_EQ(f.scene->mCameras[0]->lookAtRect.y0,
              f.scene->mFightCamera.mMainRectUnshaken.y0 + f.scene->mFightCamera.mShakeOffset);
    for (int frame = 1; frame < 6; ++frame) {
        f.scene->mCamera.RunFightCamera();
    }
    f.scene->mCamera.RunFightCamera();
    EXPECT_EQ(f.scene->mFightCamera.mShakeOffset, 0.0f);
}

TEST(Scene, RollbackCameraBlendsALargeCorrection) {
    struct Case {
        const char* name;
        int move;
        int sceneState;
        int frames;
        const char* logged;  // the netcode log's line, "" for none
    } cases[] = {
        {"snaps", 30, 5, 0, ""},
        // Six frames of blend, the first of them shown by this frame.
        {"blends", 100, 5, 5, "Setting rollback camera lerp frames: 6 (max edge diff 100)\n"},
        // Outside the fight's states the blend runs unlogged.
        {"blends before the fight", 100, 3, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyncTestHooks hooks;
        CameraFight f;
        f.scene->mSceneState = c.sceneState;
        f.scene->mCamera.RunFightCamera();
        // A rollback re-simulates the frame with the points elsewhere: the view the player saw
        // is kept, and the next real frame compares.
        hooks.rollback = true;
        CameraFight::MoveTo(f.p1, 1800 - c.move);
        CameraFight::MoveTo(f.p2, 2200 - c.move);
        f.scene->mCamera.UpdateCamera(true);
        f.scene->mCamera.RunFightCamera();
        EXPECT_TRUE(f.scene->mRollbackCamera.mCheckPending);
        hooks.rollback = false;
        f.scene->mCamera.RunFightCamera();
        EXPECT_FALSE(f.scene->mRollbackCamera.mCheckPending);
        EXPECT_EQ(f.scene->mRollbackCamera.GetRollbackCameraLerpFramesRemaining(), c.frames);
        const std::vector<std::string> logged =
            *c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{};
        EXPECT_EQ(hooks.log, logged);
    }

    // Outside online fights and the sync test nothing blends.
    CameraFight offline;
    offline.scene->mRollbackCamera.SetRollbackCameraLerpFramesRemaining(5);
    offline.scene->mCamera.RunFightCamera();
    EXPECT_EQ(offline.scene->mRollbackCamera.GetRollbackCameraLerpFramesRemaining(), 0);
}
