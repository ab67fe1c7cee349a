// Match states of a round: the state switch, the round timer, the round's set-up on the first
// frame of a fight state, the progression from state to state and the round start that builds
// the characters. Everything here is fight state: it runs the same in re-simulated frames.
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Modes/TypingOfTheVants.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SpecialMatchConditions.h"
#include "include_Z/Sound/SoundEffect.h"
#include "system/ZOutput.h"
#include "ui/views/manager/UIHandler.h"
#include "ui/views/manager/UIMessageData.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

// ProgressMatchState reads this slot on the living point characters: 0 ends the first round's
// intro poses, 2 or more ends the victory poses, and 0 or below ends the victory wait.
constexpr int kDoPose = 135;
constexpr int kRoundOver = 30;
constexpr int kSuperbar = 66;
// 99 displayed seconds.
constexpr int kFullRoundTicks = 99 * Scene::kTicksPerSecond;

}  // namespace

// The frame counter restarts only on a real change, so a call that names the current state leaves
// its elapsed frames and its timed exit alone.
void Scene::SetMatchState(MatchState_Enum state) {
    if (mFight.mMatchState != state) {
        mFight.mMatchState = state;
        mFight.mMatchStateFrames = 0.0f;
    }
}

// The division drops the part second and 1 is added back: with T ticks a second, a timer of 99 * T
// - 1 gives 98 + 1 = 99, and 0 gives 0. Where no clock applies (a negative timer, or a state from
// MATCH_STATE_INTRO_POSES to 6) the result is -1 with a fraction of 1. Either pointer may be null.
int Scene::getSecondsLeftInRound(float* fraction, bool* timerHeld) const {
    if (timerHeld != nullptr) {
        *timerHeld = mFight.mTimerHeld;
    }
    if (mFight.mRoundTimer < 0 ||
        (mFight.mMatchState >= MATCH_STATE_INTRO_POSES && mFight.mMatchState <= 6)) {
        if (fraction != nullptr) {
            *fraction = 1.0f;
        }
        return -1;
    }
    if (fraction != nullptr) {
        *fraction = static_cast<float>(mFight.mRoundTimer % kTicksPerSecond) /
                    static_cast<float>(kTicksPerSecond);
    }
    return mFight.mRoundTimer > 0 ? mFight.mRoundTimer / kTicksPerSecond + 1 : 0;
}

// Part ticks are cut off toward zero. A value at least one tick below 0 makes the round untimed,
// since a negative timer is read as no clock.
void Scene::SetMatchSecondsLeft(float seconds) {
    mFight.mRoundTimer = static_cast<int32_t>(seconds * static_cast<float>(kTicksPerSecond));
}

// Sides are 1 and 2. With at most one living character a side is on its last life bar, but in a
// downs fight the opponent must also be one win short of the target: side 1 reads mRoundsWon[1]
// and side 2 reads mRoundsWon[0], so with mRoundsToWin at 3 the opponent needs two wins.
bool Scene::IsLastLifebarForTeam(int side) const {
    if (side != 1 && side != 2) {
        return false;
    }
    int living = 0;
    for (int k = 0; k < 3; ++k) {
        const ZSprite* s = GetPlayerByNum((side - 1) * 3 + k);
        living += s != nullptr && s->Slot(LIFEBAR) > 0.0f ? 1 : 0;
    }
    if (living >= 2) {
        return false;
    }
    if (!mDownsFight) {
        return true;
    }
    ZOutputFunc("%d %d %d\n", mFight.mRoundsWon[0], mFight.mRoundsWon[1], mRoundsToWin);
    return mFight.mRoundsWon[static_cast<size_t>(2 - side)] >= mRoundsToWin - 1;
}

// Returns ticks, negative for no limit. A positive special length comes first, then online
// training's lack of a limit, then 99 seconds online or the option offline. Tournament play in
// local versus replaces what the last step chose, even an option without a timer.
int Scene::RoundLengthTicks() const {
    // -1: the options decide; -2: 99 seconds unless the option asks for no timer.
    const int special = mSpecialMatchConditions != nullptr
                            ? static_cast<int>(mSpecialMatchConditions->mMatchLength)
                            : -1;
    // Any other value that is no length (0, below -2) is no special length either.
    if (special > 0) {
        return special * kTicksPerSecond;
    }
    if (IsOnlineTraining()) {
        return -1;
    }
    int ticks = 0;
    if (IsOnlineFight()) {
        ticks = kFullRoundTicks;
    } else {
        // One side with more than one member is enough for the team limit, so one against three
        // uses mTimeLimitTeam.
        const bool teams = mTeamSizes[0] > 1 || mTeamSizes[1] > 1;
        const int seconds = teams ? mTimeLimitTeam : mTimeLimitSolo;
        ticks = special == -2 && seconds >= 0 ? kFullRoundTicks : seconds * kTicksPerSecond;
    }
    if (mFightType == FIGHT_TYPE_LOCAL_VERSUS && mTournamentMode) {
        ticks = kFullRoundTicks;
    }
    return ticks;
}

void Scene::RoundSetUp() {
    // A rollback that runs through the round's start again does not reset the trophy markers a
    // second time.
    if (!IsUpdateRollback()) {
        AchieveTrophyManager::ResetComboMarkers();
    }
    mFight.mTimerHeld = false;
    mFight.mTimerTicksRun = 0;
    mFight.mRoundResult = ROUND_RESULT_NONE;
    // This has to precede the decrement of the frame counter below, because SetMatchState zeroes
    // the counter and would wipe it out.
    if (mFight.mMatchState != MATCH_STATE_INTRO) {
        SetMatchState(MATCH_STATE_INTRO);
    }
    if (mFight.mRoundsWon[0] == 0 && mFight.mRoundsWon[1] == 0) {
        // A new match: its frames count, and are recorded, from here.
        mFight.mFightFrameNumber = 0;
        mReplays.ClearRecordedInputs();
    }
    Effect(FX_SLOW_MOTION_FRAMES) = 0.0f;
    Effect(FX_CAMERA_CONTROL_BLEND) = 0.0f;
    // The first increment of the progression brings the counter to 0.
    mFight.mMatchStateFrames -= 1.0f;
    const int ticks = RoundLengthTicks();
    mReplays.mMatchLengthInSecondsForReplay = ticks < 0 ? -1 : ticks / kTicksPerSecond;
    // The set-up frame counts as the first tick: with T ticks a second, a 99 second round starts
    // at 99 * T - 1 with one tick run. TickRoundTimer moves both by one, which keeps their sum at
    // the round's length. A length of 0 or below leaves the timer negative, so the round is
    // untimed.
    mFight.mRoundTimer = ticks - 1;
    ++mFight.mTimerTicksRun;
    // A disconnect already decided stays decided.
    if (mFight.mForcedRoundResult != ROUND_RESULT_DISCONNECT) {
        mFight.mForcedRoundResult = ROUND_RESULT_NONE;
    }
    mSurvival.ApplySurvivalCarryOver();
    ApplySpecialStartValues();
}

// A setting of -1 means unset, so 0 is a real value for meter and life. Meter goes only to the
// first position of each side (0 and 3), life to any filled position.
void Scene::ApplySpecialStartValues() {
    SpecialMatchConditions* special = mSpecialMatchConditions.get();
    if (special == nullptr) {
        return;
    }
    for (int side = 0; side < 2; ++side) {
        const float meter = special->mStartingSuper[static_cast<size_t>(side)];
        ZSprite* first = GetPlayerByNum(side * 3);
        if (meter != -1.0f && first != nullptr) {
            first->SetSlot(kSuperbar, meter);
        }
    }
    for (int position = 0; position < kNumSlots; ++position) {
        ZSprite* s = GetPlayerByNum(position);
        if (s == nullptr) {
            continue;
        }
        float& byValue = special->mStartingHealthByVal[static_cast<size_t>(position)];
        // Held by reference, so that clearing the fraction below reaches the stored conditions.
        // The fixed value is not cleared here and applies again at the next set-up.
        float& byFraction = special->mStartingHealthByPercent[static_cast<size_t>(position)];
        float life = -1.0f;
        if (byValue != -1.0f) {
            life = byValue;
        }
        // Tested second, so the fraction wins when both are set: a value of 800 and a fraction of
        // 0.5 on a default of 1000 give 500.
        if (byFraction != -1.0f) {
            life = s->DefaultSlot(LIFEBAR) * byFraction;
            // The fraction carries a fight's end into the next fight once.
            byFraction = -1.0f;
        }
        if (life == -1.0f) {
            continue;
        }
        s->SetSlot(LIFEBAR, life);
        s->SetSlot(REDLIFE, life);
        // A life above the definition's own raises it, so the life bar holds it whole.
        SpriteData* data = s->mData;
        if (data != nullptr && life > data->mSlots.GetCurrentValueOf(LIFEBAR)) {
            data->mSlots.SetCurrentValueOf(LIFEBAR, life);
        }
    }
}

// Counts the frame, gathers the reasons to move on in leave, then switches and runs the exit
// actions. The local copy of the state is taken before the switch, so the tests after it still
// refer to the state being left.
void Scene::ProgressMatchState(ZInput* inputs, bool runFrame) {
    // MATCH_STATE_ROUND_OVER counts frames even while the fight itself does not run, so its timed
    // exit keeps approaching.
    if (runFrame || mFight.mMatchState == MATCH_STATE_ROUND_OVER) {
        mFight.mMatchStateFrames += 1.0f;
    }
    if (IsOnlineTraining() && mFight.mMatchState == MATCH_STATE_FIGHT &&
        mFight.mRoundResult == ROUND_RESULT_NONE && inputs != nullptr) {
        for (int side = 0; side < 2; ++side) {
            const auto down = [&](int button) {
                const int state = inputs[side].GetButton(button);
                return state == ZInput::kPressed || state == ZInput::kHeld;
            };
            // Either side can end online training by holding all three buttons: the round becomes
            // a draw and player 1's wins jump to the target. The ROUND_RESULT_NONE test above
            // keeps this from repeating while the result stands.
            if (down(ZInput::kP) && down(ZInput::kK) && down(ZInput::kStart)) {
                mFight.mRoundResult = ROUND_RESULT_DRAW;
                mFight.mRoundsWon = {{mRoundsToWin, 0}};
            }
        }
    }
    const int state = mFight.mMatchState;
    const int length = MATCH_STATE_LENGTHS[static_cast<size_t>(state)];
    // A table length below 1 means the state has no timed exit, and only the tests below can end
    // it here. A length of 60 ends the state once the counter reaches 60.
    bool leave = length >= 1 && mFight.mMatchStateFrames >= static_cast<float>(length);
    const bool firstRound = mFight.mRoundsWon[0] == 0 && mFight.mRoundsWon[1] == 0;
    // Missing, fallen and non-point characters are passed over. With no living point on either
    // side the answer is true, so a state does not wait for a pose that nobody will finish.
    const auto livingPoints = [this](const auto& test) {
        for (int side = 0; side < 2; ++side) {
            const ZSprite* p = GetPlayerByNum(side * 3);
            if (p != nullptr && p->Slot(LIFEBAR) > 0.0f && p->Slot(ISPOINT) > 0.0f && !test(p)) {
                return false;
            }
        }
        return true;
    };
    if (state == MATCH_STATE_INTRO_POSES) {
        // The first round waits for both poses unless the table's length runs out sooner. Training
        // goes straight on, and later rounds wait 30 frames at most.
        if (firstRound && !IsTrainingFight()) {
            leave = leave || livingPoints([](const ZSprite* p) { return p->Slot(kDoPose) == 0; });
        } else if (firstRound) {
            leave = true;
        } else {
            leave = leave || mFight.mMatchStateFrames >= 30.0f;
        }
    } else if (state == MATCH_STATE_VICTORY_POSES && mFight.mMatchStateFrames > 0.0f) {
        // The counter test in the condition means that the poses cannot end the state before it
        // has counted a frame.
        leave = leave || livingPoints([](const ZSprite* p) { return p->Slot(kDoPose) >= 2; });
    } else if (state == MATCH_STATE_VICTORY_WAIT) {
        leave = leave || livingPoints([](const ZSprite* p) { return !(p->Slot(kDoPose) > 0); });
        // Depends on leave, so the spark is created on the call that ends the wait and not on each
        // waiting frame.
        if (leave && mFightType != FIGHT_TYPE_STORY && mFight.mVictorySparkEvent != 0) {
            CreateSceneSpark(static_cast<uint32_t>(mFight.mVictorySparkEvent), true);
        }
    }
    if (leave) {
        // The down states lead back into the fight instead of on to the next number. The last
        // state has no successor, so it stays as it is.
        if (state == MATCH_STATE_DOWN_RESUME) {
            SetMatchState(MATCH_STATE_FIGHT);
        } else if (state + 1 < kNumMatchStates) {
            mFight.mMatchState = state + 1;
            mFight.mMatchStateFrames = 0.0f;
        }
        if (state == MATCH_STATE_INTRO && firstRound) {
            const bool keepMusic =
                mSpecialMatchConditions != nullptr && mSpecialMatchConditions->mContinueMusic;
            // A re-simulated frame must not start the track again, and music that is already
            // running or carried over is left alone. The flag is cleared below in each case, so it
            // covers one intro only.
            if (!mFight.mMusicStarted && !keepMusic && !IsUpdateRollback()) {
                SoundEffect::StartMusic(0.85f);
            }
            mFight.mMusicStarted = false;
        }
    }
    // The flag limits the message and the write to one intro frame; without it both would repeat
    // for as long as the intro lasts.
    if (mFight.mMatchState == MATCH_STATE_INTRO && !mFight.mSeedAdvancePending) {
        ZOutputFunc("Allowing online random seed advance to occur later...\n");
        mFight.mSeedAdvancePending = true;
    }
}

// holdBelow stops the clock outright. holdAbove lets it run down to 1 and keeps it there, so time
// cannot expire: 2 becomes 1, and 1 stays. mTimerHeld is written before the early returns, so it
// is current even on frames where the clock would not run anyway.
void Scene::TickRoundTimer(bool anySuperFlash, bool holdBelow, bool holdAbove) {
    mFight.mTimerHeld = holdBelow || holdAbove;
    const TypingOfTheVants* typing = TypingOfTheVants::GetInstance();
    if (mFight.mMatchState != MATCH_STATE_FIGHT || mFight.mRoundTimer <= 0 || IsTrainingFight() ||
        IsOnlineTraining() || anySuperFlash || holdBelow ||
        (typing->IsEnabled() && typing->WantFreezeTimerThisFrame())) {
        return;
    }
    // A fallen point on either side stops the clock, so a round decided by a knockout cannot run
    // out of time as well. A missing point does not stop it.
    for (int side = 0; side < 2; ++side) {
        const ZSprite* point = GetPlayerByNum(side * 3);
        if (point != nullptr && !(point->Slot(LIFEBAR) > 0.0f)) {
            return;
        }
    }
    if (holdAbove && mFight.mRoundTimer <= 1) {
        return;
    }
    --mFight.mRoundTimer;
    ++mFight.mTimerTicksRun;
}

// The order change is allowed here but cannot happen, because it needs inputs and none are passed.
void Scene::RestartPlayers() {
    RestartPlayers(false, nullptr, true);
}

// The teams mirror each other around the line. With a start distance of 250, side 0 stands at line
// - 250, - 300 and - 350 and side 1 at the same distances to the right, so the points start 500
// apart.
void Scene::PlaceCharacters(int line, int floor) {
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < 3; ++k) {
            ZSprite* s = GetPlayerByNum(side * 3 + k);
            if (s == nullptr) {
                continue;
            }
            const int offset = mFight.mStartDistance + 50 * k;
            s->restart(side == 1,
                       int_point_struct{side == 0 ? line - offset : line + offset, floor});
            s->SetSlot(ISPOINT, k == 0 ? 1.0f : 0.0f);
            s->SetSlot(kRoundOver, -2.0f);
        }
    }
}

// Works on a copy and returns it. For a team of three ordered {3, 4, 5}, the first pair of buttons
// gives {4, 3, 5}, the second pair {5, 4, 3}, and both together {3, 5, 4}, which keeps the point
// and swaps the assists.
std::array<int32_t, 3> Scene::ReorderTeam(const std::array<int32_t, 3>& order, int members,
                                          const ZInput& held, int playerNum) {
    const auto down = [&held](int button) {
        const int state = held.GetButton(button);
        return state == ZInput::kHeld || state == ZInput::kPressed;
    };
    const bool first = down(ZInput::kStrong) && down(ZInput::kFwd);
    const bool second = down(ZInput::kFierce) && down(ZInput::kRH);
    std::array<int32_t, 3> result = order;
    if (members < 2) {
        ZOutputFunc("Solo team, not switching order of Player %d\n", playerNum);
    } else if (members == 2 && (first || second)) {
        // One swap however many of the buttons are held.
        std::swap(result[0], result[1]);
        ZOutputFunc("Swapped order of both characters for Player %d\n", playerNum);
    } else if (first && second) {
        std::swap(result[1], result[2]);
        ZOutputFunc("Swapped order of assists for Player %d\n", playerNum);
    } else if (first) {
        std::swap(result[0], result[1]);
        ZOutputFunc("Swapped point with A1 for Player %d\n", playerNum);
    } else if (second) {
        std::swap(result[0], result[2]);
        ZOutputFunc("Swapped point with A2 for Player %d\n", playerNum);
    } else {
        ZOutputFunc("Nothing held for Player %d\n", playerNum);
    }
    return result;
}

// Player 1 may always reorder. The new order is stored in mRoundStartPlayerOrder, so the change
// outlasts this call, and the same swap applied to it again restores the earlier order.
void Scene::ChangeOrderAtRoundStart(const ZInput* held) {
    const bool side2May =
        mFightType == FIGHT_TYPE_LOCAL_VERSUS || mFightType == FIGHT_TYPE_PRACTICE;
    ZOutputFunc("Allowed to change order:  P1 %s, P2 %s\n", "Y", side2May ? "Y" : "N");
    for (int side = 0; side < 2; ++side) {
        if (side == 1 && !side2May) {
            ZOutputFunc("Not allowed to change order for Player %d\n", side + 1);
            continue;
        }
        std::array<int32_t, 3> order{};
        for (int k = 0; k < 3; ++k) {
            order[static_cast<size_t>(k)] =
                mRoundStartPlayerOrder[static_cast<size_t>(side * 3 + k)];
        }
        order = ReorderTeam(order, mTeamSizes[static_cast<size_t>(side)], held[side], side + 1);
        for (int k = 0; k < 3; ++k) {
            mRoundStartPlayerOrder[static_cast<size_t>(side * 3 + k)] =
                order[static_cast<size_t>(k)];
        }
    }
}

// The steps build on each other: choose the line and the team order, create the characters, link
// and place them, let them settle, then reset the round's effects. Sound stays muted until the
// settling is over, so the hidden steps are not heard.
void Scene::RestartPlayers(bool keepPointArt, ZInput* inputs, bool allowOrderChange) {
    ZOutputFunc("Restartplayers\n");
    SoundEffect::Mute(true);
    TypingOfTheVants::GetInstance()->Restart();
    int line = 0;
    int floor = 0;
    if (const World* world = mWorlds.mWorld.get()) {
        line = world->mStageSize.x / 2;
        floor = world->mBottom;
    }
    mFight.mStartDistance = 250;
    ZOutputFunc("FightType is %d\n", mFightType);
    // A trial may start its fighters near a wall.
    const int corner =
        mSpecialMatchConditions != nullptr ? mSpecialMatchConditions->mStartInCorner : 0;
    if (mFightType == FIGHT_TYPE_TRIALS && corner != 0 && mWorlds.mWorld != nullptr) {
        line = corner > 0 ? mWorlds.mWorld->mStageSize.x - 175 : 175;
        mFight.mStartDistance = 125;
    }
    // The frame's inputs stand for the devices held at the round's start.
    const bool orderFight = mFightType == FIGHT_TYPE_LOCAL_VERSUS ||
                            mFightType == FIGHT_TYPE_ARCADE || mFightType == FIGHT_TYPE_PRACTICE;
    if (allowOrderChange && orderFight && inputs != nullptr) {
        if (mFightType == FIGHT_TYPE_PRACTICE && mWorlds.mWorld != nullptr) {
            // Only player 1's direction picks the corner. Neutral, or straight up or down, leaves
            // the line and distance as they were.
            const int dir = inputs[0].GetDir();
            const bool back =
                dir == ZInput::kDirDownBack || dir == ZInput::kDirBack || dir == ZInput::kDirUpBack;
            const bool forward = dir == ZInput::kDirForward || dir == ZInput::kDirDownForward ||
                                 dir == ZInput::kDirUpForward;
            if (back || forward) {
                line = back ? 175 : mWorlds.mWorld->mStageSize.x - 175;
                mFight.mStartDistance = 125;
            }
        }
        ChangeOrderAtRoundStart(inputs);
    }

    // Copied after any reordering, since the characters below are created and looked up through
    // this order.
    mFight.mPlayerOrder = mRoundStartPlayerOrder;
    mFight.mWasDead.fill(false);
    mAchievementPreviousStates = {};
    // Ids restart with each round, so the same order of creation can yield the same ids.
    // BuildUpdateOrder sorts the other objects by them.
    mZSpriteList.mNextGUID = 1;
    // Built from the last position down, so the characters take the first list elements.
    mFight.mCharacters.fill(ZSprite::kNone);
    for (int position = kNumSlots - 1; position >= 0; --position) {
        // The order maps a position to a slot, while mCharacters is indexed by slot and holds the
        // list index. A slot without sprite data, or whose request fails, stays at kNone.
        const int slot = mFight.mPlayerOrder[static_cast<size_t>(position)];
        SpriteData* data = mCharacterSpriteData[static_cast<size_t>(slot)].get();
        if (data == nullptr) {
            continue;
        }
        if (ZSprite* s = mZSpriteList.requestZSprite(data)) {
            mFight.mCharacters[static_cast<size_t>(slot)] = s->mIndex;
        }
    }
    // A separate pass, because the enemy link needs the other side's point to exist already:
    // position 1 links to the character at 3, position 4 to the one at 0.
    for (int position = 0; position < kNumSlots; ++position) {
        ZSprite* s = GetPlayerByNum(position);
        if (s == nullptr) {
            continue;
        }
        const int side = position / 3;
        ZOutputFunc("Player %d is GUID %u\n", position, s->mGUID);
        s->SetSlot(PLAYERNUM, static_cast<float>(side + 1));
        s->mLeader = s->mIndex;
        const ZSprite* enemy = GetPlayerByNum((1 - side) * 3);
        s->mEnemy = enemy != nullptr ? enemy->mIndex : ZSprite::kNone;
        s->setSoundEffectChannel(SoundEffect::GetPointCharChannel(position));
        s->initZMotionList();
    }
    PlaceCharacters(line, floor);
    for (int position = 0; position < kNumSlots; ++position) {
        if (ZSprite* s = GetPlayerByNum(position)) {
            s->SyncHolderLinks();
        }
    }

    mFightCamera.mSuperFlashZoomFactor = 0.75f;
    for (int_point_struct& tracked : mFightCamera.mTracked) {
        tracked = int_point_struct{};
    }
    mCamera.UpdateCamera(true);

    // The characters settle into their start states before the round shows them; what they
    // spark on the way is not shown.
    bDisallowNewHitsparks = true;
    for (int position = 0; position < kNumSlots; ++position) {
        if (ZSprite* s = GetPlayerByNum(position)) {
            // Each character runs its 120 steps in one go before the next one starts; they do not
            // advance side by side.
            for (int frame = 0; frame < 120; ++frame) {
                StepAtOnce(s);
            }
        }
    }
    bDisallowNewHitsparks = false;
    mFight.mAssistUsedInCombo.fill(false);
    // Every file of the match is resident, so each character's point art is bound again
    // whether or not the round keeps it.
    (void)keepPointArt;
    for (int slot = 0; slot < kNumSlots; ++slot) {
        BindPointArt(slot);
    }
    SoundEffect::Mute(false);

    StartFrameSkipPattern();

    for (int side = 0; side < 2; ++side) {
        if (ZSprite* point = GetPlayerByNum(side * 3)) {
            // Set after the settling steps, so those cannot change the starting meter.
            point->SetSlot(kSuperbar, 100.0f);
        }
        // In a downs fight a win for the other side rules out a perfect: with wins of {1, 0}, side
        // 0 starts with its flag true and side 1 with false.
        mFight.mPerfect[static_cast<size_t>(side)] =
            !(mDownsFight && mFight.mRoundsWon[static_cast<size_t>(1 - side)] > 0);
    }
    mFight.mPendingPointArtFrame = {{-1, -1}};
    mFight.mSuperFlashOwner = ZSprite::kNone;
    mFight.mCameraControlSprite = ZSprite::kNone;
    Effect(FX_LIFEBAR_FILL_1) = 1.0f;
    Effect(FX_LIFEBAR_FILL_2) = 1.0f;
    Effect(FX_MUSIC_VOLUME) = 1.0f;
    Effect(FX_TEMBREL_COUNTER) = 0.0f;
    Effect(FX_TEMBREL_FADE) = 0.0f;
    Effect(FX_FX_CLOCK) = 0.0f;
    Effect(FX_SUPER_FINISH_FRAMES) = 0.0f;
    // Ends a blend still in progress and takes over the fight camera's rectangle, so the view does
    // not slide in from the previous round.
    mRollbackCamera.SetRollbackCameraLerpFramesRemaining(0);
    mRollbackCamera.SetRollbackCameraViewRect(mFightCamera.mMainRect);
    mRollbackCamera.mCheckPending = false;
    // The HUD starts the round from its resting state.
    const std::string reset = "reset";
    mUI.SendMsg(MakeUIMessage<UIMSG_COMMAND>(reset));
}
