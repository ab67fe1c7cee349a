// The object update of the fight step: which input reaches which fighter in each match state,
// the order the fight objects advance in, and the scene's rules around one object's advance
// (meter, perfect flags, assist use, super-flash owner and camera control).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "include_Z/Character/FrameHolder.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundChooser.h"
#include "system/DJB2Hash.h"
#include "system/GameOptions.h"
#include "system/ShellRollbackHooks.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

constexpr int kAssistLockNow = 149;
constexpr int kSuperbar = 66;
constexpr float kMaxSuperbar = 500.0f;
constexpr int kWantCamControl = 32768;
constexpr int kCountAssistAsUsed = 65536;
// The object's own flag that lets a camera-control frame take the camera.
constexpr int kCameraControlFlag = 1;

struct Tags {
    uint32_t introGiveMeInput = DJB2Hash("Intro_GiveMeInput");
    uint32_t parryHitstop = DJB2Hash("ParryHitstop");
    uint32_t detModeExplosion = DJB2Hash("DetMode_Explosion");
    uint32_t keepLifebarPerfect = DJB2Hash("KeepLifebarPerfect");
    uint32_t quorith = DJB2Hash("Quorith");
    uint32_t downsMeterDrainOK = DJB2Hash("DownsMeterDrainOK");
};

const Tags& T() {
    static const Tags tags;
    return tags;
}

const ZInput& BlankInput() {
    static const ZInput blank(ZInput::kDirNeutral, false);
    return blank;
}

}  // namespace

Scene::InputGate Scene::GateInputs(int sceneState, int matchState, int roundResult,
                                   bool introInputOK) {
    InputGate gate;
    if (sceneState != SCENE_FIGHT) {
        return gate;
    }
    switch (matchState) {
        case MATCH_STATE_INTRO:
            gate.give = introInputOK;
            break;
        case MATCH_STATE_READY:
        case MATCH_STATE_FIGHT_START:
            gate.give = true;
            gate.doNotActOnNewInputs = true;
            break;
        case MATCH_STATE_FIGHT:
        case MATCH_STATE_ROUND_OVER:
        case MATCH_STATE_VICTORY_POSES:
            // A time-out or a draw ends the round for both: nobody moves on.
            gate.give = roundResult < ROUND_RESULT_P1_TIMEOUT || roundResult > ROUND_RESULT_DRAW;
            break;
        default:
            if (matchState >= MATCH_STATE_DOWN && matchState <= MATCH_STATE_DOWN_RESUME) {
                gate.give = true;
                gate.disallowButtonPresses = true;
            }
            break;
    }
    return gate;
}

bool Scene::PointGoesFirst(const ZSprite* point) {
    return point != nullptr && point->mGoesFirst;
}

std::array<int, 3> Scene::TeamUpdatePositions(int side, bool goesFirst) {
    const int p = side * 3;
    if (goesFirst) {
        return {{p, p + 2, p + 1}};
    }
    return {{p + 2, p + 1, p}};
}

void Scene::BuildUpdateOrder(std::vector<ZSprite*>* order) {
    order->clear();
    size_t placed = 0;
    for (int side = 0; side < 2; ++side) {
        const ZSprite* point = GetPlayerByNum(side * 3);
        if (point == nullptr || point->mEnded) {
            continue;
        }
        for (const int position : TeamUpdatePositions(side, PointGoesFirst(point))) {
            ZSprite* s = GetPlayerByNum(position);
            if (s != nullptr && !s->mEnded) {
                s->UpdateWhetherNumComboHitsWasNonzeroForIPSChecks();
                order->push_back(s);
                ++placed;
            }
        }
    }
    // The characters take the first list elements at every round start, so the rest of the
    // list holds the objects that are not characters. They run by id, an id of 0 last; each
    // object's key is its id and element, so the sort compares plain integers rather than
    // reading every object again at each comparison, and equal ids keep element order.
    mUpdateOrderKeys.clear();
    for (unsigned i = static_cast<unsigned>(placed); i < mZSpriteList.size(); ++i) {
        const ZSprite& s = mZSpriteList[i];
        if (!s.mReleased && !s.mEnded) {
            const uint64_t id = s.mGUID != 0 ? s.mGUID : uint64_t{1} << 32;
            mUpdateOrderKeys.push_back(id << 31 | i);
        }
    }
    std::sort(mUpdateOrderKeys.begin(), mUpdateOrderKeys.end());
    for (const uint64_t key : mUpdateOrderKeys) {
        order->push_back(&mZSpriteList[static_cast<unsigned>(key & 0x7FFFFFFFu)]);
    }
}

void Scene::UpdateZSprite(ZSprite* object, unsigned char& endedMask, unsigned char& startedMask,
                          ZInput* inputs, bool freeze) {
    const int playerNum = object->SlotInt(PLAYERNUM);
    if (playerNum != 1 && mUsingAI) {
        if (mFightType != FIGHT_TYPE_PRACTICE || IsOnlineTraining()) {
            object->mAIInput = true;
        } else {
            const std::string level =
                GameOptions::GetAsString(mGameOptions, "OPT_STR_TRAINING_CPU_DIFFICULTY", "");
            object->mAIInput = !level.empty() && level != "Off";
        }
    }
    if (object->mSuperFlashOwnMask != 0 && mFight.mSuperFlashOwner == ZSprite::kNone) {
        mFight.mSuperFlashOwner = object->mIndex;
    }
    const ZInput* input = &BlankInput();
    if (playerNum >= 1 && inputs != nullptr && object->Slot(LIFEBAR) > 0.0f &&
        (object->Slot(ISPOINT) > 0.0f || object->Slot(ASSISTREADY) > 0.0f)) {
        input = playerNum == 1 ? &inputs[0] : &inputs[1];
    }
    const bool isOwner = mFight.mSuperFlashOwner == object->mIndex;
    object->checkZMotions(input, isOwner);
    if (freeze || !object->ShouldUpdateDespiteBeingFrozenBySuperflash()) {
        return;
    }

    const uint8_t maskBefore = object->mSuperFlashOwnMask;
    const float superbarBefore = object->Slot(kSuperbar);
    const int lifeBefore = object->SlotInt(LIFEBAR);
    // The timers run on every simulated frame, drawn or not: a frame the skip pattern leaves
    // undrawn must simulate exactly like a drawn one.
    object->Update(true, true);

    if (object->SlotInt(LIFEBAR) < lifeBefore && object->IsOwnLeader() &&
        !object->CurrentStateHasTag(T().parryHitstop) &&
        !object->CurrentStateHasTag(T().detModeExplosion) &&
        !object->CurrentStateHasTag(T().keepLifebarPerfect) &&
        !(object->CurrentStateHasTag(T().quorith) && !object->GetWasHitThisFrame())) {
        for (int slot = 0; slot < kNumSlots; ++slot) {
            if (mFight.mCharacters[static_cast<size_t>(slot)] == object->mIndex) {
                mFight.mPerfect[static_cast<size_t>(slot / 3)] = false;
            }
        }
    }
    const int interact = object->SlotInt(INTERACT);
    const ZSprite* owner = object->GetLeader();
    if ((interact & kCountAssistAsUsed) != 0 && owner != nullptr) {
        mFight.mAssistUsedInCombo[static_cast<size_t>(
            std::clamp(owner->SlotInt(PLAYERNUM) - 1, 0, 2))] = true;
    }
    const FrameHolder* frame = object->getCurrentFrameHolder();
    if (owner != nullptr && owner->mIndex == mFight.mSuperFlashOwner &&
        (interact & kWantCamControl) != 0 && frame != nullptr &&
        frame->HasFlag(FrameHolder::kCameraFlag2) &&
        object->mSlots.GetCurrentValueOfFlag(kCameraControlFlag)) {
        mFight.mCameraControlSprite = object->mIndex;
    }
    float superbar = object->Slot(kSuperbar);
    if (mFight.mMatchState == MATCH_STATE_DOWN && superbar < superbarBefore &&
        !object->CurrentStateHasTag(T().downsMeterDrainOK)) {
        superbar = superbarBefore;
    }
    object->SetSlot(kSuperbar, std::clamp(superbar, 0.0f, kMaxSuperbar));
    const uint8_t maskAfter = object->mSuperFlashOwnMask;
    if (maskAfter != maskBefore) {
        const uint8_t larger = std::max(maskBefore, maskAfter);
        if (maskAfter != 0) {
            startedMask |= larger;
        } else {
            endedMask |= larger;
        }
    }
}

bool Scene::UpdateFightObjects(bool runFrame, ZInput* inputs, bool freeze, unsigned char* endedMask,
                               unsigned char* startedMask) {
    // The seeds the frame starts from, for the input record.
    const int32_t slotOpSeed = SlotOpChain::GetCurrentRandomSeed();
    const int32_t soundSeed = SoundChooser::GetCurrentRandomSeed();
    if (!runFrame) {
        return false;
    }
    ZInput frame[2] = {BlankInput(), BlankInput()};
    ZInput played[2] = {BlankInput(), BlankInput()};
    const bool playing = mReplays.PlaybackInputs(&played[0], &played[1], inputs);
    mFight.mSuperFlashOwner = ZSprite::kNone;
    mFight.mCameraControlSprite = ZSprite::kNone;

    const ZSprite* p1 = GetPlayerByNum(0);
    const ZSprite* p2 = GetPlayerByNum(3);
    const bool introOK = p1 != nullptr && p2 != nullptr &&
                         p1->CurrentStateHasTag(T().introGiveMeInput) &&
                         p2->CurrentStateHasTag(T().introGiveMeInput);
    const InputGate gate =
        GateInputs(mSceneState, mFight.mMatchState, mFight.mRoundResult, introOK);
    ZSprite::_bDoNotActOnNewInputs = gate.doNotActOnNewInputs;
    ZSprite::_bDisallowButtonPresses = gate.disallowButtonPresses;
    if (!mPaused) {
        mReplays.ReplayPlaybackInteractivity_Update(runFrame, inputs);
    }
    if (gate.give && inputs != nullptr) {
        frame[0] = inputs[0];
        frame[1] = inputs[1];
    }
    // The computer writes side 2's input (and may blank side 1's) on the frame's copy; never in
    // a rollback re-simulation, whose inputs come from the session.
    if (gate.give && mUsingAI && mComputer.mController != nullptr &&
        !ShellRollbackHooks::Get().GGPOIsRollback()) {
        mComputer.mController->Update(frame[0], frame[1]);
    }
    if (gate.give) {
        // The modes may rewrite the frame's inputs once the computer player has written its own.
        if (mFightType == FIGHT_TYPE_QUICK_MATCH || mFightType == FIGHT_TYPE_PRACTICE) {
            TrainingModeInteractivity_Update(runFrame, frame);
        }
        if (mChallenge.mActive && mFightType == FIGHT_TYPE_TRIALS) {
            mChallenge.ChallengeModeInteractivity_Update(runFrame, frame);
        }
        if (mSurvival.active && mFightType == FIGHT_TYPE_ARCADE) {
            mSurvival.SurvivalModeInteractivity_Update(runFrame, frame);
        }
        if (playing) {
            frame[0] = played[0];
            frame[1] = played[1];
        }
    }

    float& slowMotion = Effect(FX_SLOW_MOTION_FRAMES);
    if (slowMotion > 0.0f) {
        slowMotion -= 1.0f;
        if (slowMotion > 0.0f) {
            const int n = static_cast<int>(slowMotion);
            freeze = freeze || n > 40 || (n > 20 && n % 4 != 0) || n % 2 == 1;
        } else {
            slowMotion = 0.0f;
        }
    }

    const std::array<int, 2> counterHitTimers = mSparks.PointCounterHitTimers();
    BuildUpdateOrder(&mUpdateOrder);
    // Order position of each list element, so "earlier in the order" is one look-up.
    mOrderPosition.assign(static_cast<size_t>(mZSpriteList.capacity()), -1);
    mUpdatedThisFrame.assign(static_cast<size_t>(mZSpriteList.capacity()), 0);
    for (size_t i = 0; i < mUpdateOrder.size(); ++i) {
        mOrderPosition[static_cast<size_t>(mUpdateOrder[i]->mIndex)] = static_cast<int>(i);
    }
    std::array<float, 2> assistLock{{0.0f, 0.0f}};
    const auto update = [&](ZSprite* s) {
        uint8_t& done = mUpdatedThisFrame[static_cast<size_t>(s->mIndex)];
        if (done != 0) {
            return;
        }
        done = 1;
        const size_t side = s->SlotInt(PLAYERNUM) == 1 ? 0 : 1;
        s->SetSlot(kAssistLockNow, assistLock[side]);
        UpdateZSprite(s, *endedMask, *startedMask, frame, freeze);
        assistLock[side] = s->Slot(kAssistLockNow);
    };
    const auto position = [this](const ZSprite* s) {
        return s != nullptr && s->mIndex >= 0 ? mOrderPosition[static_cast<size_t>(s->mIndex)] : -1;
    };
    for (size_t i = 0; i < mUpdateOrder.size(); ++i) {
        ZSprite* s = mUpdateOrder[i];
        if (s->Slot(THROWN) != 0.0f) {
            const int thrower = position(s->GetThrower());
            if (i == 0 || thrower < 0 || thrower >= static_cast<int>(i)) {
                continue;
            }
        }
        update(s);
        ZSprite* victim = s->GetHeldVictim();
        if (victim != nullptr && victim != s && victim->GetThrower() == s &&
            victim->Slot(THROWN) != 0.0f) {
            const int at = position(victim);
            if (at >= 0 && at < static_cast<int>(i)) {
                update(victim);
            }
        }
    }
    for (int side = 0; side < 2; ++side) {
        if (ZSprite* point = GetPlayerByNum(side * 3)) {
            point->UpdateIPS_ComboEndOnly();
        }
    }
    mSparks.CreateCounterHitSparks(counterHitTimers);
    for (ZSprite* s : mUpdateOrder) {
        s->SetSlot(WALLSTOPDELTA, 0.0f);
    }
    ZSprite::_bDoNotActOnNewInputs = false;
    ZSprite::_bDisallowButtonPresses = false;
    // Every counted frame is recorded, freeze frames too, so the record stays one entry a frame.
    mReplays.RecordInputs(&frame[0], &frame[1], slotOpSeed, soundSeed);
    return freeze;
}
