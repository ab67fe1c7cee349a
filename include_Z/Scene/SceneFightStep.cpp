// One frame of a fight: the typing mode's pacing, the round's set-up on the first frame, match
// control and match states, practice refills, inputs and object updates, position upkeep and
// deleted objects, the round timer, team bookkeeping, push-box collisions, hits, achievements and
// the effect amounts, in a fixed order. Everything that changes fight state runs the same whether
// the frame is played for the first time or re-simulated by a rollback; what a re-simulation
// skips only reaches outside the fight (music, the netcode log, achievements, the stage's
// animation).
#include <array>
#include <cstdint>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Modes/TypingOfTheVants.h"
#include "include_Z/Scene/Scene.h"
#include "render/TiledSprite.h"
#include "system/DJB2Hash.h"
#include "system/Debug.h"
#include "system/ShellRollbackHooks.h"
#include "system/ZOutput.h"
#include "ui/views/manager/UIHudHooks.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

constexpr int kRoundOver = 30;
constexpr int kSuperShadows = 72;
constexpr int kMuteMusic = 8192;
constexpr int kDebug1 = 37;

}  // namespace

int Scene::GetNextSuperflashIndex() {
    return mZSpriteList.GetNextSuperflashIndex();
}

void Scene::AdvanceOnlineSeedIfDue() {
    // Both sides reach these frames at the same point of the match, so the shared seed stays
    // shared.
    const bool due =
        mSceneState == SCENE_QUICK_RESTART ||
        (mSceneState == SCENE_LOADING_REPLAY && mFight.mMatchState == MATCH_STATE_ABORTED);
    if (mFight.mSeedAdvancePending && due) {
        ZOutputFunc("Advancing online random seed!\n");
        mNetworkManager.AdvanceSeed();
        mFight.mSeedAdvancePending = false;
    }
}

void Scene::RefreshFightValues() {
    FightSceneValues& v = mFightValues;
    v.fightType = mFightType;
    v.matchState = mFight.mMatchState;
    v.onlineFight = IsOnlineFight();
    v.onlineTraining = IsOnlineTraining();
    v.justEnteredState = mStateJustEntered;
    // The practice options the fighters apply themselves (life refill, knock-outs, stun floor).
    const TrainingModeOptions& o = mTrainingModeOptions;
    v.trainingOptionsActive = o.trainingActive;
    v.trainingKOsAllowed = o.deathAllowed;
    v.trainingRefill = o.lifeLevel;
    v.trainingRefillMode = o.lifeSetting;
    v.trainingStunFloor = IsOnlineFight() ? 0.0f : o.undizzy;
    v.challengeMode = mChallenge.mActive;
    v.survivalMode = mSurvival.active;
    const World* world = mWorlds.mWorld.get();
    v.hasStage = world != nullptr;
    v.stageWidth = world != nullptr ? world->mStageSize.x : 0;
    v.stageFloor = world != nullptr ? world->mBottom : 0;
}

void Scene::Fight_Update(bool runFrame, ZInput* inputs) {
    TypingOfTheVants::GetInstance()->Update(runFrame);
    RefreshFightValues();
    if (mStateJustEntered) {
        RoundSetUp();
        DumpMemStats(-1, false);
        if (!IsUpdateRollback()) {
            ShellRollbackHooks::Get().StartGGPOLog("GGPO log begins\n");
        }
    }
    // A point's art changes only once its frame can no longer be rolled back.
    const int currentFrame = ShellRollbackHooks::Get().GGPOCurrentFrame();
    const int confirmedFrame = ShellRollbackHooks::Get().GGPOLastConfirmedFrame();
    for (int side = 0; side < 2; ++side) {
        int32_t& pending = mFight.mPendingPointArtFrame[static_cast<size_t>(side)];
        if (pending != -1 && (currentFrame == -1 || pending <= confirmedFrame)) {
            pending = -1;
            LoadArtForPointCharOfTeam(side);
        }
    }

    bool freeze = false;
    if (runFrame || mPauseInfo.endGameRequested || EndGameOptionSet()) {
        CheckMatchControlConditions(freeze);
    }
    if (runFrame) {
        ++mFight.mFightFrameNumber;
    }
    // The developer key steps through the box displays.
    if (TiledSprite::GetDebugVal(1) != 0) {
        TiledSprite::ToggleShaderDebugVal(1);
        mTrainingModeOptions.CycleBoxDisplay();
    }
    ProgressMatchState(inputs, runFrame);
    AdvanceOnlineSeedIfDue();
    RefreshFightValues();
    const float debug1 = static_cast<float>(TiledSprite::GetDebugVal(8));
    for (int position = 0; position < kNumSlots; ++position) {
        if (ZSprite* s = GetPlayerByNum(position)) {
            s->SetSlot(kDebug1, debug1);
        }
    }
    TrainingRefills(inputs);
    if (!IsUpdateRollback()) {
        SetAchievementConditions();
    }

    unsigned char endedMask = 0;
    unsigned char startedMask = 0;
    const std::array<int, 2> meterLevels = mSparks.PointMeterLevels();
    if (UpdateFightObjects(runFrame, inputs, freeze, &endedMask, &startedMask)) {
        runFrame = false;
    }
    mSparks.CreateLevelUpSparks(meterLevels);

    bool anySuperFlash = false;
    bool anySuperShadows = false;
    bool holdAbove = false;
    bool holdBelow = false;
    bool anyMute = false;
    for (unsigned i = 0; i < mZSpriteList.size(); ++i) {
        ZSprite& s = mZSpriteList[i];
        if (s.mReleased || s.mEnded) {
            continue;
        }
        s.updateTetheredPosition();
        s.ApplyPositionChanges();
        s.setFrozenBySuperFlashMask(endedMask, false);
        s.setFrozenBySuperFlashMask(startedMask, true);
        anySuperFlash = anySuperFlash || s.mSuperFlashOwnMask != 0;
        anySuperShadows = anySuperShadows || s.Slot(kSuperShadows) != 0.0f;
        holdAbove = holdAbove || s.Slot(HOLDTIMER) > 0.0f;
        holdBelow = holdBelow || s.Slot(HOLDTIMER) < 0.0f;
        anyMute = anyMute || (s.SlotInt(INTERACT) & kMuteMusic) != 0;
    }
    UpdateMusicVolume(anyMute, anySuperShadows || anySuperFlash, !IsCurrentFrameSkipped());

    mZSpriteList.ReleaseEndedObjects();
    static const uint32_t kTrainingKeepMeter = DJB2Hash("TrainingKeepMeter");
    const bool holdMeter =
        mFight.mMatchState >= MATCH_STATE_DOWN && mFight.mMatchState <= MATCH_STATE_DOWN_RESUME;
    for (unsigned i = 0; i < mZSpriteList.size(); ++i) {
        ZSprite& s = mZSpriteList[i];
        if (!s.mReleased && !s.mEnded && s.CurrentStateHasTag(kTrainingKeepMeter)) {
            s.SetSlot(kRoundOver, holdMeter ? 2.0f : 0.0f);
        }
    }

    mFight.mTimerHeld = holdAbove || holdBelow;
    if (runFrame) {
        TickRoundTimer(anySuperFlash, holdBelow, holdAbove);
    }

    UpdateTeam(0);
    UpdateTeam(1);
    TembrelInputs tembrel;
    UpdateCharacterRequests(&tembrel);
    UpdateTembrelLayer(tembrel, runFrame);

    if (runFrame) {
        for (int outer = 5; outer >= 3; --outer) {
            for (int inner = 2; inner >= 0; --inner) {
                ZSprite* a = GetPlayerByNum(outer);
                ZSprite* b = GetPlayerByNum(inner);
                if (a != nullptr && b != nullptr && ZSprite::CheckCollision(a, b)) {
                    a->ApplyPositionChanges();
                    b->ApplyPositionChanges();
                }
            }
        }
        for (int position = 0; position < kNumSlots; ++position) {
            if (ZSprite* s = GetPlayerByNum(position)) {
                s->UpdateCollisionCheckInfo();
            }
        }
        UpdateSuperFlashAmounts(anySuperFlash, anySuperShadows);
        mHits.ProcessHits();
    }
    mHits.ResetAssistUsedAfterHits();
    if (!IsUpdateRollback()) {
        CheckPointAchievements();
    }
    if (runFrame) {
        mCamera.RunFightCamera();
    }

    // The stage's animation is for the eye only: a re-simulated frame leaves it alone.
    if (runFrame && !anySuperFlash && !IsCurrentFrameSkipped() && !IsUpdateRollback()) {
        if (World* world = mWorlds.mWorld.get()) {
            world->Update();
        }
    }
    if (!IsCurrentFrameSkipped() && !IsUpdateRollback()) {
        mAsyncIO.Update();
    }
    HUD_Update(runFrame);
    FillHudFacts();
    UIHudHooks::Get().UpdateLifeBarBits(&mHud);
}
