// The scene's side of the fight camera: what the fight objects say about where to look (points,
// camera-control moves, throws, the super flash), handed to FightCamera; the render cameras, the
// fighters' screen edges, shakes and the rollback blend.
#include "include_Z/Character/FrameHolder.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/World/World.h"
#include "render/Camera.h"
#include "system/LogManager.h"
#include "system/ShellHooks.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

constexpr int kWantCamControl = 32768;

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
    ZSprite* thrower = s->GetThrower();
    return thrower != nullptr && thrower->mHeldVictim == s->mIndex ? thrower : nullptr;
}

}  // namespace

bool Scene::IsOnlineOrSyncTest() const {
    return IsOnlineFight() || ShellHooks::Get().GGPOSyncTest();
}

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
    if (stageEvent != 0 && mWorlds.mWorld != nullptr) {
        mWorlds.mWorld->PlayShakeEvent(stageEvent);
    }
}

void Scene::DoCameraShake(float duration, float frequency, float amplitude) {
    mFightCamera.DoCameraShake(duration, frequency, amplitude);
}

void Scene::GatherCameraInputs(FightCamera::Inputs* in) {
    ZSprite* targets[2] = {FindPoint(1), FindPoint(2)};
    ZSprite* control[2] = {nullptr, nullptr};
    ZSpriteListManager& list = mZSpriteList;
    for (unsigned i = 0; i < list.size(); ++i) {
        ZSprite& s = list[i];
        const ZSprite* owner = s.GetLeader();
        if (IsPlaying(s) && owner != nullptr && (s.SlotInt(INTERACT) & kWantCamControl) != 0 &&
            TakesCamera(&s)) {
            control[owner->SlotInt(PLAYERNUM) == 1 ? 0 : 1] = &s;
        }
    }
    for (int side = 0; side < 2; ++side) {
        if (control[side] != nullptr) {
            targets[side] = control[side];
        }
    }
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
        int_point_struct& tracked = mFightCamera.mTracked[side];
        const ZSprite* thrower = CarriedBy(t);
        if (thrower != nullptr) {
            if (!HoldsCamera(thrower)) {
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

    const World* world = mWorlds.mWorld.get();
    in->stageSize = world->mStageSize;
    in->floor = world->mBottom;
    in->superFlashDarken = mFight.mEffectValues[EFFECT_SUPER_FLASH_DARKEN];
    in->superFlashZoom = mFight.mEffectValues[EFFECT_SUPER_FLASH_ZOOM];
    in->cameraControlBlend = mFight.mEffectValues[EFFECT_CAMERA_CONTROL_BLEND];
    const ZSprite* owner = GetSuperFlashActiveSprite();
    in->hasSuperFlashOwner = owner != nullptr;
    if (owner != nullptr) {
        in->superFlashHold = HoldsCamera(owner);
        in->superFlashTracked = owner->GetPositionForCamera();
        const int_point_struct at =
            in->superFlashHold ? mFightCamera.mTracked[2] : in->superFlashTracked;
        in->superFlashTop = owner->getDefaultExtentRect(at).top;
        in->superFlashOwnerX = owner->getPosition().x;
    }
    const ZSprite* controlSprite = mZSpriteList.At(mFight.mCameraControlSprite);
    in->controlSpriteIsTarget =
        controlSprite != nullptr && (controlSprite == targets[0] || controlSprite == targets[1]);
}

void Scene::UpdateCamera(bool reset) {
    if (mCameras[0] == nullptr || mCameras[1] == nullptr || mWorlds.mWorld == nullptr ||
        (FindPoint(1) == nullptr && FindPoint(2) == nullptr)) {
        return;
    }
    FightCamera::Inputs in;
    GatherCameraInputs(&in);
    mFightCamera.Update(in, reset);

    const int_rect_struct& edges = mFightCamera.mScreenEdgeBox;
    mWorlds.mScreenEdgeBox = edges;
    mFightValues.screenRect = edges;
    const Rect<float>& view = mFightCamera.mMainRect;
    mFightValues.cameraLeft = view.x0;
    mFightValues.cameraRight = view.x1;
    mFightValues.cameraLower = view.y0;
    mFightValues.cameraUpper = view.y1;
    mFightValues.viewLeft = view.x0;
    mFightValues.viewRight = view.x1;
    mFightValues.viewLower = view.y0;

    if (ShellHooks::Get().GGPOIsRollback()) {
        return;
    }
    if (mRollbackCamera.GetRollbackCameraLerpFramesRemaining() >= 1) {
        Rect<float> blended = mRollbackCamera.GetRAWRollbackCameraViewRect();
        blended.y0 += mFightCamera.mShakeOffset;
        blended.y1 += mFightCamera.mShakeOffset;
        mCameras[0]->LookAtRect(blended);
    } else {
        mCameras[0]->LookAtRect(view);
    }
    mCameras[1]->LookAtRect(mFightCamera.mBackgroundRect);
}

void Scene::RunFightCamera() {
    const int shake = ZSprite::_maxCameraShakeWanted;
    ZSprite::_maxCameraShakeWanted = 0;
    DoCameraShake(shake);
    const bool rollback = ShellHooks::Get().GGPOIsRollback();
    if (mRollbackCamera.mCheckPending && !rollback) {
        CheckAndSetupRollbackCamera(mRollbackCamera.Previous());
        mRollbackCamera.mCheckPending = false;
    }
    UpdateCamera(false);
    if (rollback) {
        mRollbackCamera.mCheckPending = true;
    } else {
        mRollbackCamera.EndRealFrame(mFightCamera.mMainRectUnshaken);
    }
    if (!IsOnlineOrSyncTest() || !ShellHooks::Get().EnableRollbackCamera()) {
        mRollbackCamera.SetRollbackCameraLerpFramesRemaining(0);
    }
    // Objects tethered to the screen follow the camera that just moved.
    ZSpriteListManager& list = mZSpriteList;
    for (unsigned i = 0; i < list.size(); ++i) {
        ZSprite& s = list[i];
        const int mode = s.SlotInt(TETHEREDTO);
        if (IsPlaying(s) && ((mode >= 1 && mode <= 3) || (mode >= 7 && mode <= 9))) {
            s.updateTetheredPosition();
            s.ApplyPositionChanges();
        }
    }
}

void Scene::CheckAndSetupRollbackCamera(Rect<float> previous) {
    const float m =
        mRollbackCamera.CheckAndSetupRollbackCamera(previous, mFightCamera.mMainRectUnshaken);
    const int frames = mRollbackCamera.GetRollbackCameraLerpFramesRemaining();
    if (m >= RollbackCamera::kSnapBelow && IsOnlineOrSyncTest() && mSceneState >= 4 &&
        mSceneState <= 6) {
        // TODO: goes to the rollback session's log once the scene can reach it; the run log has
        // it until then.
        gLogManager.Log("Setting rollback camera lerp frames: %d (max edge diff %d)\n", frames,
                        static_cast<int>(m));
    }
}
