// Savestates of the running fight. A savestate holds, in this order: the fight objects (a compact
// record of the whole object storage, with its id and super-flash counters and free queue), the
// fight's globals (slot values and the slot-op random generator), the scene's fight-state block
// (one plain record of the scene values a fight frame changes), the practice record, the sound
// channels, the fight camera, the fighters' view of the scene, the HUD's flying life-bar fragments
// and the practice frame meter. The checksum is
// the Fletcher sum over the content: values only, object links as indices and pointers into loaded
// data as their state number or presence, never an address. The objects are summed from the
// running storage when they are recorded, the rest when the savestate is sealed; a savestate
// whose checksum is left for later sums them from its record (loaded into a spare storage) when
// the checksum is first read.
//
// The rollback session saves every frame it simulates and frees what it no longer needs, so
// freed savestates are kept and refilled in place: once the spares exist, saving a frame
// allocates nothing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "include_Z/Fighter/ZSpriteListManager.h"
#include "include_Z/Fighter/ZSpriteStorageRecord.h"
#include "include_Z/Modes/SaveStateHeld.h"
#include "include_Z/Modes/SoundSaveStatePart.h"
#include "include_Z/Modes/TrainingModeRecord.h"
#include "include_Z/Scene/Scene.h"
#include "morvane/assert.h"
#include "system/ZOutput.h"
#include "ui/views/manager/UIHudHooks.h"
#include "ui/views/manager/UIMessageData.h"

#include "morvane/poison_clock.h"

namespace {

// The scene values a fight frame changes, as one plain record: 32-bit values first, then the
// flag bytes, so the record has no padding and its bytes are its content.
struct SceneFightBlock {
    std::array<int32_t, Scene::kNumSlots> playerOrder;
    std::array<ZSprite::Index, Scene::kNumSlots> characters;
    int32_t frameSkipCounter;
    int32_t frameSkipIndex;
    int32_t roundTimer;
    int32_t fightFrameNumber;
    int32_t roundResult;
    int32_t forcedRoundResult;
    int32_t nextRoundEndValue;
    int32_t cameraShake;
    ZSprite::Index superFlashOwner;
    ZSprite::Index cameraControlSprite;
    float matchStateFrames;
    std::array<float, 16> effectValues;
    std::array<int32_t, 2> roundsWon;
    std::array<int32_t, 2> gamesWon;
    int32_t roundNumber;
    int32_t matchState;
    int32_t sceneState;
    int32_t renderSceneState;
    std::array<int32_t, 2> pendingPointArtFrame;
    int32_t victorySparkEvent;
    int32_t roundCallEvent;
    int32_t timerHeld;
    int32_t timerTicksRun;
    int32_t startDistance;
    std::array<bool, Scene::kNumSlots> wasDead;
    std::array<bool, 2> perfect;
    std::array<bool, 2> matchWinner;
    std::array<bool, 2> matchWinnerFlags;
    std::array<bool, 2> fightEndFlags;
    std::array<bool, 3> assistUsedInCombo;
    bool stateJustEntered;
    bool musicStarted;
    bool seedAdvancePending;
    // The survival run.
    std::array<float, 3> survivalCarriedHealth;
    int32_t survivalWins;
    int32_t survivalNode;
    bool survivalActive;
    bool survivalFirstLap;
    bool survivalRestoreDone;
    // The challenge's forbidden tags were given (they live in the fighters, which a savestate
    // carries).
    bool challengeLockedTagsApplied;
    // The match end writes its "end game" restart action into the game options and every later
    // fight step reads it, so a frame from before the match end must find it unset again.
    int32_t endGameOption;
};
static_assert(std::is_trivially_copyable<SceneFightBlock>::value, "the block is copied as bytes");
static_assert(sizeof(SceneFightBlock) == 4 * 54 + 20 + 4 * 5 + 4 + 4,
              "the block must have no padding");

// A savestate's FightGlobals as bytes (FightGlobals is copied as bytes).
struct FightGlobalsBytes {
    std::array<uint8_t, sizeof(FightGlobals)> bytes;
};

// The one field list: `v(sceneMember, blockField)` for every value of the block.
template <class S, class B, class V>
void FightBlockFields(S& scene, B& block, V&& v) {
    v(scene.mFight.mPlayerOrder, block.playerOrder);
    v(scene.mFight.mCharacters, block.characters);
    v(scene.mFight.mFrameSkipCounter, block.frameSkipCounter);
    v(scene.mFight.mFrameSkipIndex, block.frameSkipIndex);
    v(scene.mFight.mRoundTimer, block.roundTimer);
    v(scene.mFight.mFightFrameNumber, block.fightFrameNumber);
    v(scene.mFight.mRoundResult, block.roundResult);
    v(scene.mFight.mForcedRoundResult, block.forcedRoundResult);
    v(scene.mFight.mNextRoundEndValue, block.nextRoundEndValue);
    v(scene.mFight.mCameraShake, block.cameraShake);
    v(scene.mFight.mSuperFlashOwner, block.superFlashOwner);
    v(scene.mFight.mCameraControlSprite, block.cameraControlSprite);
    v(scene.mFight.mMatchStateFrames, block.matchStateFrames);
    v(scene.mFight.mEffectValues, block.effectValues);
    v(scene.mFight.mRoundsWon, block.roundsWon);
    v(scene.mFight.mGamesWon, block.gamesWon);
    v(scene.mFight.mRoundNumber, block.roundNumber);
    v(scene.mFight.mMatchState, block.matchState);
    v(scene.mSceneState, block.sceneState);
    v(scene.mRenderSceneState, block.renderSceneState);
    v(scene.mFight.mPendingPointArtFrame, block.pendingPointArtFrame);
    v(scene.mFight.mVictorySparkEvent, block.victorySparkEvent);
    v(scene.mFight.mRoundCallEvent, block.roundCallEvent);
    v(scene.mFight.mTimerHeld, block.timerHeld);
    v(scene.mFight.mTimerTicksRun, block.timerTicksRun);
    v(scene.mFight.mStartDistance, block.startDistance);
    v(scene.mFight.mWasDead, block.wasDead);
    v(scene.mFight.mPerfect, block.perfect);
    v(scene.mFight.mMatchWinner, block.matchWinner);
    v(scene.mFight.mMatchWinnerFlags, block.matchWinnerFlags);
    v(scene.mFight.mFightEndFlags, block.fightEndFlags);
    v(scene.mFight.mAssistUsedInCombo, block.assistUsedInCombo);
    v(scene.mStateJustEntered, block.stateJustEntered);
    v(scene.mFight.mMusicStarted, block.musicStarted);
    v(scene.mFight.mSeedAdvancePending, block.seedAdvancePending);
    // The survival run.
    v(scene.mSurvival.carriedHealth, block.survivalCarriedHealth);
    v(scene.mSurvival.wins, block.survivalWins);
    v(scene.mSurvival.currentNode, block.survivalNode);
    v(scene.mSurvival.active, block.survivalActive);
    v(scene.mSurvival.firstLap, block.survivalFirstLap);
    v(scene.mSurvival.restoreDone, block.survivalRestoreDone);
    v(scene.mChallenge.mLockedTagsApplied, block.challengeLockedTagsApplied);
}

// The objects' content is added while they are recorded into the savestate (through the
// savestate's running sum), so the part adds nothing more when it is sealed.
void ObjectsSummedWhenRecorded(const ZSpriteStorageRecord& /*record*/, Fletcher32* /*sum*/) {}
// The same content from the record, for a savestate whose checksum was left for later.
void ObjectsContentOfRecord(const ZSpriteStorageRecord& record, Fletcher32* sum) {
    ZSpriteListManager::AddSavestateContent(record, sum);
}

template <class T>
void AddValue(Fletcher32* sum, const T& value) {
    static_assert(std::is_trivially_copyable<T>::value, "summed as bytes");
    sum->Add(&value, sizeof value);
}

void AddFlag(Fletcher32* sum, bool flag) {
    AddValue(sum, static_cast<uint8_t>(flag ? 1 : 0));
}

// The fight camera and the fighters' view of the scene hold flags between wider members, so
// their content is summed member by member (padding bytes are not content).
void CameraContent(const FightCamera& c, Fletcher32* sum) {
    AddValue(sum, c.mMain);
    AddValue(sum, c.mBackground);
    AddValue(sum, c.mSuperFlash);
    AddValue(sum, c.mTracked);
    AddValue(sum, c.mZoom);
    AddValue(sum, c.mSideBias);
    AddValue(sum, c.mSuperFlashZoomFactor);
    AddFlag(sum, c.mSuperFlashZoomOn);
    AddFlag(sum, c.mCameraControl);
    for (const Rect<float>& r :
         {c.mMainRect, c.mMainRectUnshaken, c.mMainRectBeforeSuperFlash, c.mBackgroundRect}) {
        const float edges[4] = {r.x0, r.x1, r.y0, r.y1};
        AddValue(sum, edges);
    }
    AddValue(sum, c.mScreenEdgeBox);
    const float shake[5] = {c.mShakeTime, c.mShakeFrequency, c.mShakeAmplitude, c.mShakeRate,
                            c.mShakeOffset};
    AddValue(sum, shake);
}

void FighterViewContent(const FightSceneValues& v, Fletcher32* sum) {
    AddValue(sum, v.screenRect);
    const float edges[7] = {v.cameraRight, v.cameraLeft, v.cameraLower, v.cameraUpper,
                            v.viewLeft,    v.viewRight,  v.viewLower};
    AddValue(sum, edges);
    AddValue(sum, v.fightType);
    AddValue(sum, v.matchState);
    for (const bool flag : {v.betaMode, v.onlineFight, v.specialWall, v.hasStage,
                            v.trainingOptionsActive, v.onlineTraining, v.trainingKOsAllowed,
                            v.justEnteredState, v.challengeMode, v.survivalMode}) {
        AddFlag(sum, flag);
    }
    AddValue(sum, v.comboCounters);
    AddValue(sum, v.stageWidth);
    AddValue(sum, v.stageFloor);
    AddValue(sum, v.trainingStunFloor);
    AddValue(sum, v.trainingRefill);
    AddValue(sum, v.trainingRefillMode);
}

// The practice frame meter: its entries' colours and frame numbers.
void FrameMeterContent(const std::vector<SceneTypes::FrameAttributeRecord>& meter,
                       Fletcher32* sum) {
    AddValue(sum, static_cast<uint32_t>(meter.size()));
    for (const SceneTypes::FrameAttributeRecord& entry : meter) {
        AddValue(sum, entry.colours);
        AddValue(sum, entry.counter);
    }
}

// The HUD's flying life-bar fragments, as the HUD gives them: plain bytes.
void LifeBarBitsContent(const std::vector<uint8_t>& bytes, Fletcher32* sum) {
    AddValue(sum, static_cast<uint32_t>(bytes.size()));
    sum->Add(bytes.data(), bytes.size());
}

using HeldObjects = SaveStateHeld<ZSpriteStorageRecord>;
using HeldLifeBarBits = SaveStateHeld<std::vector<uint8_t>>;
using HeldCamera = SaveStateHeld<FightCamera>;
using HeldFighterView = SaveStateHeld<FightSceneValues>;
using HeldFrameMeter = SaveStateHeld<std::vector<SceneTypes::FrameAttributeRecord>>;

// Part order of a scene savestate.
constexpr size_t kObjectsPart = 0;
constexpr size_t kSoundPart = 1;
constexpr size_t kCameraPart = 2;
constexpr size_t kFighterViewPart = 3;
constexpr size_t kLifeBarBitsPart = 4;
constexpr size_t kFrameMeterPart = 5;
constexpr size_t kNumParts = 6;

}  // namespace

uint32_t Scene::fletcher32_checksum(const int16_t* words, size_t count) {
    return Fletcher32::fletcher32_checksum(words, count);
}

std::unique_ptr<SaveState> Scene::TakeSaveState(bool checksumNow) {
    std::unique_ptr<SaveState> state = mSaveStateBuffers.TakeSpare();
    if (state != nullptr) {
        state->Reopen();
    } else {
        state = std::make_unique<SaveState>();
        state->AddPart(std::make_unique<HeldObjects>(
            &ObjectsSummedWhenRecorded, &ObjectsContentOfRecord, mZSpriteList.capacity()));
        state->AddPart(std::make_unique<SoundSaveStatePart>());
        state->AddPart(std::make_unique<HeldCamera>(&CameraContent));
        state->AddPart(std::make_unique<HeldFighterView>(&FighterViewContent));
        state->AddPart(std::make_unique<HeldLifeBarBits>(&LifeBarBitsContent));
        state->AddPart(std::make_unique<HeldFrameMeter>(&FrameMeterContent));
    }
    HeldObjects* objects = state->PartAt<HeldObjects>(kObjectsPart);
    SoundSaveStatePart* sound = state->PartAt<SoundSaveStatePart>(kSoundPart);
    HeldCamera* camera = state->PartAt<HeldCamera>(kCameraPart);
    HeldFighterView* fighterView = state->PartAt<HeldFighterView>(kFighterViewPart);
    HeldLifeBarBits* lifeBarBits = state->PartAt<HeldLifeBarBits>(kLifeBarBitsPart);
    HeldFrameMeter* frameMeter = state->PartAt<HeldFrameMeter>(kFrameMeterPart);
    VT_ASSERT(objects != nullptr && sound != nullptr && camera != nullptr &&
                  fighterView != nullptr && lifeBarBits != nullptr && frameMeter != nullptr,
              state->PartCount());
    frameMeter->value = mTrainingOverlays.mFrameAttributeHistory;
    camera->value = mFightCamera;
    fighterView->value = mFightValues;
    if (checksumNow) {
        mZSpriteList.AddSavestateContent(state->ContentWhileFilling());
    }
    mZSpriteList.SaveTo(&objects->value);
    // The sound layer appends to this list; a reused record starts it empty.
    sound->info.lastChosen.clear();
    SoundEffect::SaveInfoTo(&sound->info);
    UIHudHooks::Get().SaveLifeBarBits(mHud, &lifeBarBits->value);
    state->PutPlain(mFightGlobals);
    SceneFightBlock block{};
    FightBlockFields(*this, block, [](const auto& member, auto& field) { field = member; });
    block.endGameOption = EndGameOptionSet() ? 1 : 0;
    state->PutPlain(block);
    state->PutPlain(mTrainingModeOptions.record);
    if (checksumNow) {
        state->Seal();
    } else {
        state->SealChecksumLater();
    }
    return state;
}

bool Scene::RestoreSaveState(const SaveState& state) {
    if (!state.CheckGuardForLoad()) {
        return false;
    }
    SaveState::Reader reader(state);
    const HeldObjects* objects = reader.NextPart<HeldObjects>();
    const SoundSaveStatePart* sound = reader.NextPart<SoundSaveStatePart>();
    const HeldCamera* camera = reader.NextPart<HeldCamera>();
    const HeldFighterView* fighterView = reader.NextPart<HeldFighterView>();
    const HeldLifeBarBits* lifeBarBits = reader.NextPart<HeldLifeBarBits>();
    const HeldFrameMeter* frameMeter = reader.NextPart<HeldFrameMeter>();
    // The globals' bytes: a FightGlobals made here would seed its generators from the clock
    // only to be overwritten.
    FightGlobalsBytes globals{};
    SceneFightBlock block{};
    TrainingModeRecord practice;
    if (objects == nullptr || sound == nullptr || camera == nullptr || fighterView == nullptr ||
        lifeBarBits == nullptr || frameMeter == nullptr || !reader.GetPlain(&globals) ||
        !reader.GetPlain(&block) || !reader.GetPlain(&practice) || !reader.AtEnd()) {
        ZOutputFunc("loadSaveState: the savestate is not one of this scene's\n");
        return false;
    }
    if (objects->value.capacity() != mZSpriteList.capacity()) {
        ZOutputFunc("loadSaveState: object storage of %d, the fight has %d\n",
                    objects->value.capacity(), mZSpriteList.capacity());
        return false;
    }
    const int32_t outcomeBefore = mFight.mRoundResult;
    const std::array<int32_t, 2> swapFramesBefore = mFight.mPendingPointArtFrame;
    mZSpriteList.CleanupAndLoadFrom(objects->value);
    std::memcpy(&mFightGlobals, globals.bytes.data(), sizeof mFightGlobals);
    mFightCamera = camera->value;
    mFightValues = fighterView->value;
    FightBlockFields(*this, block, [](auto& member, const auto& field) { member = field; });
    // The dummy's options are the player's current choice, not the frame's.
    const TrainingModeRecord::Options options = mTrainingModeOptions.record.options;
    mTrainingModeOptions.record = practice;
    mTrainingModeOptions.record.options = options;
    mTrainingOverlays.mFrameAttributeHistory = frameMeter->value;
    SetEndGameOption(block.endGameOption != 0);
    SoundEffect::LoadInfoFrom(sound->info);
    UIHudHooks::Get().LoadLifeBarBits(lifeBarBits->value, &mHud);
    if (outcomeBefore != 0 && mFight.mRoundResult == 0) {
        // The restored frame comes before the outcome: the HUD stops its win animation.
        mUI.SendMsg(MakeUIMessage<UIMSG_STOP_POSTHUD>());
    }
    if (outcomeBefore != 0 && outcomeBefore != ROUND_RESULT_DISCONNECT &&
        mFight.mRoundResult == ROUND_RESULT_DISCONNECT) {
        // A rollback onto a frame marked as disconnected must not undo a decided match: the
        // online end of fight puts the decided outcome back.
        mKeptMatchOutcome = outcomeBefore;
        mKeptOutcomeSet = true;
    }
    for (size_t side = 0; side < swapFramesBefore.size(); ++side) {
        if (swapFramesBefore[side] != mFight.mPendingPointArtFrame[side]) {
            ZOutputFunc("load state: CurSwapFrameNum %d loadstateNum %d\n", swapFramesBefore[side],
                        mFight.mPendingPointArtFrame[side]);
        }
    }
    return true;
}

bool Scene::createSaveState(unsigned char** buffer, int* length, int* checksum, int /*frame*/) {
    std::unique_ptr<SaveState> state = TakeSaveState(checksum != nullptr);
    *length = static_cast<int>(state->Length());
    if (checksum != nullptr) {
        *checksum = static_cast<int>(state->Checksum());
    }
    *buffer = mSaveStateBuffers.HandOut(std::move(state));
    return true;
}

bool Scene::loadSaveState(unsigned char* buffer, int /*length*/) {
    const SaveState* found = mSaveStateBuffers.Find(buffer);
    if (found == nullptr) {
        ZOutputFunc("loadSaveState: a savestate this scene does not hold out\n");
        return false;
    }
    return RestoreSaveState(*found);
}

void Scene::freeSaveStateBuffer(void* buffer) {
    if (buffer == nullptr) {
        return;
    }
    std::unique_ptr<SaveState> state = mSaveStateBuffers.TakeBack(buffer);
    if (state == nullptr) {
        ZOutputFunc("freeSaveStateBuffer: a savestate this scene does not hold out\n");
        return;
    }
    mSaveStateBuffers.Recycle(std::move(state), kNumParts);
}

void Scene::SetSparringSaveState(unsigned char* buffer) {
    unsigned char*& sparring = mSaveStateBuffers.mSparring;
    if (sparring != nullptr && sparring != buffer) {
        freeSaveStateBuffer(sparring);
    }
    sparring = buffer;
}

bool Scene::clearSaveStates() {
    if (mSaveStateBuffers.mSparring != nullptr) {
        ZOutputFunc("Sparring mode savestate destroyed on cleanup.\n");
        freeSaveStateBuffer(mSaveStateBuffers.mSparring);
        mSaveStateBuffers.mSparring = nullptr;
    }
    // The practice bookkeeping goes with its savestate; the recordings stay.
    mTrainingModeOptions.record.ResetSavestateBookkeeping();
    mTrainingOverlays.mFrameAttributeHistory.clear();
    return true;
}
