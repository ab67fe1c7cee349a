/*
 * Turns the state of the fight objects into camera inputs, runs FightCamera on them and passes the
 * result to the fight values and the two render cameras. RunFightCamera drives a frame: shake
 * first, then the check left over from a rollback, then UpdateCamera, then the objects tethered to
 * the screen. UpdateCamera guards GatherCameraInputs, which relies on a world and at least one
 * point being there. Replayed rollback frames update the fight's values but do not move the render
 * cameras.
 */
#include "include_Z/Scene/SceneCamera.h"

#include <cstdio>

#include "include_Z/Character/FrameHolder.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/World/World.h"
#include "render/Camera.h"
#include "system/ShellRollbackHooks.h"
#include "system/ShellSceneHooks.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

// A bit mask tested against the INTERACT slot.
constexpr int kWantCamControl = 32768;

// A null object, or one without a current frame, counts as not having the flag, so callers need
// not test for either.
bool FrameHas(const ZSprite* s, uint8_t flag) {
    const FrameHolder* f = s != nullptr ? s->getCurrentFrameHolder() : nullptr;
    return f != nullptr && f->HasFlag(flag);
}

bool HoldsCamera(const ZSprite* s) {
    return FrameHas(s, FrameHolder::kCameraFlag1);
}

bool TakesCamera(const ZSprite* s) {
    return FrameHas(s, FrameHolder::kCameraFlag2);
}

// The thrower carrying `s` as its own victim, or null.
ZSprite* CarriedBy(const ZSprite* s) {
    // The link must hold from both ends: a thrower that now holds someone else, or nobody, does
    // not count. `s` itself must not be null.
    ZSprite* thrower = s->GetThrower();
    return thrower != nullptr && thrower->mHeldVictim == s->mIndex ? thrower : nullptr;
}

}  // namespace

bool Scene::IsOnlineOrSyncTest() const {
    return IsOnlineFight() || ShellRollbackHooks::Get().GGPOSyncTest();
}

// Returns the first playing object in list order that is its own leader, has ISPOINT set and
// belongs to the player, so helpers led by the point are not taken for it. Null when the player
// has no such fighter.
ZSprite* Scene::FindPoint(int playerNum) const {
    // The scene hands out its fight objects for change; the list itself stays as it is.
    ZSpriteListManager& list = const_cast<ZSpriteListManager&>(mZSpriteList);
    for (unsigned i = 0; i < list.size(); ++i) {
        ZSprite& s = list[i];
        if (IsPlaying(s) && s.IsOwnLeader() && s.Slot(ISPOINT) > 0.0f &&
            s.SlotInt(PLAYERNUM) == playerNum) {
            return &s;
        }
    }
    return nullptr;
}

void Scene::DoCameraShake(int strength) {
    const int stageEvent = mFightCamera.DoCameraShake(strength);
    // A result of 0 means that the shake has no stage event to play.
    if (stageEvent != 0 && mWorlds.mWorld != nullptr) {
        mWorlds.mWorld->PlayShakeEvent(stageEvent);
    }
}

// First chooses a target for each side, then fills in the side's tracked position and extent, then
// adds stage and super flash values. Needs a world and at least one point, or the targets below
// would still be null when used.
void SceneCamera::GatherCameraInputs(FightCamera::Inputs* in) {
    ZSprite* targets[2] = {mScene->FindPoint(1), mScene->FindPoint(2)};
    ZSprite* control[2] = {nullptr, nullptr};
    ZSpriteListManager& list = mScene->mZSpriteList;
    for (unsigned i = 0; i < list.size(); ++i) {
        ZSprite& s = list[i];
        const ZSprite* owner = s.GetLeader();
        if (mScene->IsPlaying(s) && owner != nullptr &&
            (s.SlotInt(INTERACT) & kWantCamControl) != 0 && TakesCamera(&s)) {
            // Player 1 goes to side 0 and any other number to side 1. When several objects of a
            // side ask for the camera, the last in list order wins.
            control[owner->SlotInt(PLAYERNUM) == 1 ? 0 : 1] = &s;
        }
    }
    for (int side = 0; side < 2; ++side) {
        if (control[side] != nullptr) {
            targets[side] = control[side];
        }
    }
    // True when exactly one side asks for control; both targets then become that object and the
    // camera frames it alone. When both ask, each side keeps its own.
    if ((control[0] != nullptr) != (control[1] != nullptr)) {
        ZSprite* only = control[0] != nullptr ? control[0] : control[1];
        targets[0] = targets[1] = only;
    }
    // A fight short of a point (a side knocked out of the list) frames the one that stands.
    if (targets[0] == nullptr) {
        targets[0] = targets[1];
    }
    if (targets[1] == nullptr) {
        targets[1] = targets[0];
    }

    for (int side = 0; side < 2; ++side) {
        ZSprite* t = targets[side];
        FightCamera::Target& out = in->targets[side];
        // A reference into the camera's lasting state. When no branch below writes to it, the side
        // keeps the position of the earlier frame, and that is how a camera hold works.
        int_point_struct& tracked = mScene->mFightCamera.mTracked[side];
        const ZSprite* thrower = CarriedBy(t);
        if (thrower != nullptr) {
            if (!HoldsCamera(thrower)) {
                // A carried victim is framed by its own x and the thrower's y. The x also comes
                // from the thrower when its SOLIDWALLS is 1 and its leader is not the other side's
                // target.
                int x = t->GetPositionForCamera().x;
                const ZSprite* otherTarget = targets[1 - side];
                if (thrower->GetLeader() != otherTarget && thrower->SlotInt(SOLIDWALLS) == 1) {
                    x = thrower->GetPositionForCamera().x;
                }
                tracked = {x, thrower->GetPositionForCamera().y};
            }
        } else if (!HoldsCamera(t)) {
            tracked = t->GetPositionForCamera();
        }
        out.tracked = tracked;
        out.ownY = t->getPosition().y;
        out.extent = t->getDefaultExtentRect(tracked);
        out.thrown = thrower != nullptr;
        out.cameraControl = control[side] != nullptr;
    }
    // Each side's lean flag: its target takes the camera, or its thrower holds the other side.
    for (int side = 0; side < 2; ++side) {
        const ZSprite* otherThrower = CarriedBy(targets[1 - side]);
        in->targets[side].leanFlag =
            otherThrower != nullptr ? HoldsCamera(otherThrower) : TakesCamera(targets[side]);
    }

    const World* world = mScene->mWorlds.mWorld.get();
    in->stageSize = world->mStageSize;
    in->floor = world->mBottom;
    in->superFlashDarken = mScene->mFight.mEffectValues[SceneTypes::EFFECT_SUPER_FLASH_DARKEN];
    in->superFlashZoom = mScene->mFight.mEffectValues[SceneTypes::EFFECT_SUPER_FLASH_ZOOM];
    in->cameraControlBlend = mScene->mFight.mEffectValues[SceneTypes::EFFECT_CAMERA_CONTROL_BLEND];
    const ZSprite* owner = mScene->GetSuperFlashActiveSprite();
    in->hasSuperFlashOwner = owner != nullptr;
    if (owner != nullptr) {
        in->superFlashHold = HoldsCamera(owner);
        in->superFlashTracked = owner->GetPositionForCamera();
        // During a hold the extent is taken around the stored third tracked position instead of
        // the owner's current one.
        const int_point_struct at =
            in->superFlashHold ? mScene->mFightCamera.mTracked[2] : in->superFlashTracked;
        in->superFlashTop = owner->getDefaultExtentRect(at).top;
        in->superFlashOwnerX = owner->getPosition().x;
    }
    const ZSprite* controlSprite = mScene->mZSpriteList.At(mScene->mFight.mCameraControlSprite);
    in->controlSpriteIsTarget =
        controlSprite != nullptr && (controlSprite == targets[0] || controlSprite == targets[1]);
}

// Does nothing until both render cameras, a world and at least one point exist, which covers what
// GatherCameraInputs needs.
void SceneCamera::UpdateCamera(bool reset) {
    if (mScene->mCameras[0] == nullptr || mScene->mCameras[1] == nullptr ||
        mScene->mWorlds.mWorld == nullptr ||
        (mScene->FindPoint(1) == nullptr && mScene->FindPoint(2) == nullptr)) {
        return;
    }
    FightCamera::Inputs in;
    GatherCameraInputs(&in);
    mScene->mFightCamera.Update(in, reset);

    // The fight's own values are written before the rollback test below, so replayed frames get
    // fresh screen edges and view bounds as well.
    const int_rect_struct& edges = mScene->mFightCamera.mScreenEdgeBox;
    mScene->mWorlds.mScreenEdgeBox = edges;
    mScene->mFightValues.screenRect = edges;
    const Rect<float>& view = mScene->mFightCamera.mMainRect;
    mScene->mFightValues.cameraLeft = view.x0;
    mScene->mFightValues.cameraRight = view.x1;
    mScene->mFightValues.cameraLower = view.y0;
    mScene->mFightValues.cameraUpper = view.y1;
    mScene->mFightValues.viewLeft = view.x0;
    mScene->mFightValues.viewRight = view.x1;
    mScene->mFightValues.viewLower = view.y0;

    // A replayed frame is not shown, so the render cameras stay where they are.
    if (ShellRollbackHooks::Get().GGPOIsRollback()) {
        return;
    }
    if (mScene->mRollbackCamera.GetRollbackCameraLerpFramesRemaining() >= 1) {
        Rect<float> blended = mScene->mRollbackCamera.GetRAWRollbackCameraViewRect();
        // The blend works from unshaken rectangles, so the shake is added here. Both edges move by
        // the same amount, which leaves the height unchanged.
        blended.y0 += mScene->mFightCamera.mShakeOffset;
        blended.y1 += mScene->mFightCamera.mShakeOffset;
        mScene->mCameras[0]->LookAtRect(blended);
    } else {
        mScene->mCameras[0]->LookAtRect(view);
    }
    mScene->mCameras[1]->LookAtRect(mScene->mFightCamera.mBackgroundRect);
}

void SceneCamera::RunFightCamera() {
    // Taken and cleared in one go, so a request counts for one step. The shake is started before
    // UpdateCamera so that this frame's view can include it.
    const int shake = ZSprite::_maxCameraShakeWanted;
    ZSprite::_maxCameraShakeWanted = 0;
    mScene->DoCameraShake(shake);
    const bool rollback = ShellRollbackHooks::Get().GGPOIsRollback();
    // On the first real frame after a rollback, the view of the last real frame is compared with
    // the replayed one. This must come before UpdateCamera, which moves the camera on to the new
    // frame.
    if (mScene->mRollbackCamera.mCheckPending && !rollback) {
        CheckAndSetupRollbackCamera(mScene->mRollbackCamera.Previous());
        mScene->mRollbackCamera.mCheckPending = false;
    }
    UpdateCamera(false);
    if (rollback) {
        mScene->mRollbackCamera.mCheckPending = true;
    } else {
        // Only real frames are recorded, so the view kept for the comparison is one that was not
        // replayed.
        mScene->mRollbackCamera.EndRealFrame(mScene->mFightCamera.mMainRectUnshaken);
    }
    if (!mScene->IsOnlineOrSyncTest() || !ShellSceneHooks::Get().EnableRollbackCamera()) {
        mScene->mRollbackCamera.SetRollbackCameraLerpFramesRemaining(0);
    }
    // Objects tethered to the screen follow the camera that just moved.
    ZSpriteListManager& list = mScene->mZSpriteList;
    for (unsigned i = 0; i < list.size(); ++i) {
        ZSprite& s = list[i];
        const int mode = s.SlotInt(TETHEREDTO);
        // Modes 1 to 3 and 7 to 9 follow the screen; 4 to 6 are left out. Replayed frames run this
        // too, since it changes positions in the fight.
        if (mScene->IsPlaying(s) && ((mode >= 1 && mode <= 3) || (mode >= 7 && mode <= 9))) {
            s.updateTetheredPosition();
            s.ApplyPositionChanges();
        }
    }
}

void SceneCamera::CheckAndSetupRollbackCamera(Rect<float> previous) {
    const float m = mScene->mRollbackCamera.CheckAndSetupRollbackCamera(
        previous, mScene->mFightCamera.mMainRectUnshaken);
    const int frames = mScene->mRollbackCamera.GetRollbackCameraLerpFramesRemaining();
    // This decides only about the log line; the blend was already set up by the call above,
    // whatever the scene state.
    if (m >= RollbackCamera::kSnapBelow && mScene->IsOnlineOrSyncTest() &&
        mScene->mSceneState >= 4 && mScene->mSceneState <= 6) {
        char line[96];
        std::snprintf(line, sizeof line,
                      "Setting rollback camera lerp frames: %d (max edge diff %d)\n", frames,
                      static_cast<int>(m));
        ShellRollbackHooks::Get().AddGGPOLogLine(line);
    }
}
