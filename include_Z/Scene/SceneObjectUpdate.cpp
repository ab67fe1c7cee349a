// One fight object's frame inside the fight step: which input it reads, its motion check, its
// advance unless frozen, and the scene's rules afterwards (perfect flags, assists used, camera
// control, meter limits, super-flash edges). Whether the frame is drawn never enters here: a
// frame the pattern skips is simulated exactly like a drawn one, so the fight runs the same
// whatever is drawn.
#include <algorithm>

#include "include_Z/Character/FrameHolder.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Scene/Scene.h"
#include "system/DJB2Hash.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

constexpr int SUPERBAR = 66;
constexpr float kMaxMeter = 500.0f;
constexpr int kWantCamControl = 32768;
constexpr int kCountAssistAsUsed = 65536;
// The object's own flag that lets a camera-control frame take the camera.
constexpr int kCameraControlFlag = 1;
constexpr int kMatchStateDown = 8;

const ZInput& BlankInput() {
    static const ZInput blank(ZInput::kDirNeutral, false);
    return blank;
}

}  // namespace

void Scene::UpdateZSprite(ZSprite* object, unsigned char& endedMask, unsigned char& startedMask,
                          ZInput* inputs, bool freeze) {
    ZSprite& o = *object;
    const int playerNum = o.SlotInt(PLAYERNUM);
    // TODO: the computer player's flag (the AI-controlled bit of side 2's objects) joins with
    // the computer opponent's switch in the scene.
    if (o.mSuperFlashOwnMask != 0 && mZSpriteList.At(mSuperFlashOwner) == nullptr) {
        mSuperFlashOwner = o.mIndex;
    }
    const ZInput* input = &BlankInput();
    if (playerNum >= 1 && inputs != nullptr && o.Slot(LIFEBAR) > 0.0f &&
        (o.Slot(ISPOINT) > 0.0f || o.Slot(ASSISTREADY) > 0.0f)) {
        input = &inputs[playerNum == 1 ? 0 : 1];
    }
    const bool isOwner = mSuperFlashOwner == o.mIndex;
    // Frozen objects still buffer their command inputs.
    o.checkZMotions(input, isOwner);
    if (freeze ||
        (o.mSuperFlashFrozenMask != 0 && !o.ShouldUpdateDespiteBeingFrozenBySuperflash())) {
        return;
    }

    const uint8_t flashBefore = o.mSuperFlashOwnMask;
    const float meterBefore = o.Slot(SUPERBAR);
    const float lifeBefore = o.Slot(LIFEBAR);
    // The timers run on every simulated frame, drawn or not.
    o.Update(true, true);

    static const uint32_t kParryHitstop = DJB2Hash("ParryHitstop");
    static const uint32_t kExplosion = DJB2Hash("DetMode_Explosion");
    static const uint32_t kKeepPerfect = DJB2Hash("KeepLifebarPerfect");
    static const uint32_t kQuorith = DJB2Hash("Quorith");
    static const uint32_t kDownsMeterDrainOK = DJB2Hash("DownsMeterDrainOK");
    if (static_cast<int>(o.Slot(LIFEBAR)) < static_cast<int>(lifeBefore) && o.IsOwnLeader() &&
        !o.CurrentStateHasTag(kParryHitstop) && !o.CurrentStateHasTag(kExplosion) &&
        !o.CurrentStateHasTag(kKeepPerfect) &&
        !(o.CurrentStateHasTag(kQuorith) && !o.GetWasHitThisFrame())) {
        const int side = SideOfCharacter(&o);
        if (side >= 0) {
            mPerfect[static_cast<size_t>(side)] = false;
        }
    }

    const ZSprite* owner = o.GetLeader();
    const int interact = o.SlotInt(INTERACT);
    if ((interact & kCountAssistAsUsed) != 0 && owner != nullptr) {
        const int i = std::min(std::max(owner->SlotInt(PLAYERNUM) - 1, 0), 2);
        mAssistUsedInCombo[static_cast<size_t>(i)] = true;
    }

    const FrameHolder* frame = o.getCurrentFrameHolder();
    if (owner != nullptr && owner == mZSpriteList.At(mSuperFlashOwner) &&
        (interact & kWantCamControl) != 0 && frame != nullptr &&
        frame->HasFlag(FrameHolder::kCameraFlag2) &&
        o.mSlots.GetCurrentValueOfFlag(kCameraControlFlag)) {
        mCameraControlSprite = o.mIndex;
    }

    // A downed side keeps its meter unless its state lets it drain.
    if (mMatchState == kMatchStateDown && o.Slot(SUPERBAR) < meterBefore &&
        !o.CurrentStateHasTag(kDownsMeterDrainOK)) {
        o.SetSlot(SUPERBAR, meterBefore);
    }
    o.SetSlot(SUPERBAR, std::min(std::max(o.Slot(SUPERBAR), 0.0f), kMaxMeter));

    const uint8_t flashAfter = o.mSuperFlashOwnMask;
    if (flashAfter != flashBefore) {
        const uint8_t edge = std::max(flashBefore, flashAfter);
        if (flashAfter != 0) {
            startedMask = static_cast<unsigned char>(startedMask | edge);
        } else {
            endedMask = static_cast<unsigned char>(endedMask | edge);
        }
    }
}
