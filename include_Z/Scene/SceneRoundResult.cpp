// Match control: watches life totals and the timer, decides the round's result, counts rounds,
// downs and matches, chooses the announcer cuts and victory texts, and at the end of the match
// moves the scene on. Its one output besides scene state is the freeze flag of the fight step.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Scene/Scene.h"
#include "system/DJB2Hash.h"
#include "system/GameOptions.h"
#include "system/SaveData.h"
#include "system/ShellRollbackHooks.h"
#include "system/ShellSceneHooks.h"
#include "system/ZOutput.h"
#include "ui/views/manager/UIMessageData.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

// Slot indices used as plain numbers: the first is written by setPose in
// CheckMatchControlConditions, the second is read as a name hash for the knock-out event.
constexpr int kDoPose = 135;
constexpr int kAttackerName = 51;
// The three lowest bits of INVINCIBLE; DecideRoundResult wants all of them set, so a value of 3 or
// 5 does not allow a revive.
constexpr int kInvincibleLowBits = 7;
// The round count stops rising here; a drawn round at this count that scores nothing ends the
// match instead of being fought again.
constexpr int kLastRoundNumber = 6;
// Frames of the special finish after a knock-out by a super.
constexpr float kSuperFinishFrames = 90.0f;

// Hashes of the state tags tested here, computed when the struct is built so that the per-frame
// checks compare plain numbers.
struct Tags {
    uint32_t downReviveOK = DJB2Hash("Down_Revive_OK");
    uint32_t noRoundEndAnnouncer = DJB2Hash("NoRoundEndAnnouncer");
};

// The function-local static puts the hashing off until the first call, so nothing depends on the
// order in which globals are initialised.
const Tags& T() {
    static const Tags tags;
    return tags;
}

// Life summed over the up to three characters of one side. Fraction() gives 0 when the side has no
// maximum, so a side without characters counts as down once the other side has a fighter.
struct SideLife {
    float life = 0.0f;
    float max = 0.0f;
    float Fraction() const { return max > 0.0f ? life / max : 0.0f; }
};

}  // namespace

// Places the spark in the middle of what the first camera looks at. Without that camera the point
// stays at (0, 0), and the effect is still created.
void Scene::CreateSceneSpark(uint32_t event, bool facingRight) {
    int_point_struct centre{};
    if (mCameras[0] != nullptr) {
        const Rect<float>& view = mCameras[0]->lookAtRect;
        centre = int_point_struct{static_cast<int>((view.x0 + view.x1) * 0.5f),
                                  static_cast<int>((view.y0 + view.y1) * 0.5f)};
    }
    mSparks.CreateNewHitSpark(centre, -10, facingRight, event);
}

// Although const, this refreshes a cached answer, keyed by the options' generation number. Only
// the exact text "EndGame" counts as set; a missing key or any other text reads as off.
bool Scene::EndGameOptionSet() const {
    // Read again only when the options changed: every fight frame and every savestate asks.
    if (mEndGameOptionGeneration != mGameOptions.Generation()) {
        // Built once: a key this long would otherwise allocate on every reading.
        static const std::string kKey("OPT_STR_RESTARTACTION");
        static const std::string kNone;
        mEndGameOptionValue = GameOptions::GetAsString(mGameOptions, kKey, kNone) == "EndGame";
        mEndGameOptionGeneration = mGameOptions.Generation();
    }
    return mEndGameOptionValue;
}

// Leaves the options alone when the answer would not change. The cached value is not touched here,
// so EndGameOptionSet relies on the generation number moving with the write.
void Scene::SetEndGameOption(bool on) {
    if (on == EndGameOptionSet()) {
        return;
    }
    static const std::string kKey("OPT_STR_RESTARTACTION");
    GameOptions::Set(&mGameOptions, kKey, on ? "EndGame" : "none");
}

bool Scene::IsUpdateRollback() const {
    return ShellRollbackHooks::Get().GGPOIsRollback();
}

namespace {
// The match-end code a lesson's "end mission" request leaves pending.
constexpr int32_t kMissionEndCode = 4;
}  // namespace

// One pass of match control, in a fixed order: set poses, sum life and spot new deaths, decide the
// result, show the death effects, count the round, then end the match. Later steps use what
// earlier ones found: the effects need to know whether this frame decided a knock-out, and
// counting needs a result. `freeze` is written only during the round-over state; otherwise the
// caller's value stands.
void Scene::CheckMatchControlConditions(bool& freeze) {
    const bool endGameOption = EndGameOptionSet();
    if (mSceneState != SCENE_FIGHT && !endGameOption) {
        return;
    }
    // The end of the match is handled while the finished state's frame count is still 0 or less.
    // Beyond that nothing here runs again, not even for a requested end.
    if (mFight.mMatchState == MATCH_STATE_FINISHED && mFight.mMatchStateFrames > 0.0f) {
        return;
    }
    // Dropping the fraction lets the pose steps below compare against whole frames: 10.5 still
    // matches 10.
    const int frames = static_cast<int>(mFight.mMatchStateFrames);
    // Writes the pose slot for a side's three player numbers, 0 to 2 or 3 to 5. With pointsOnly
    // set, characters that are not currently the point are left as they are.
    const auto setPose = [this](int side, float value, bool pointsOnly) {
        for (int k = 0; k < 3; ++k) {
            ZSprite* s = GetPlayerByNum(side * 3 + k);
            if (s != nullptr && (!pointsOnly || s->Slot(ISPOINT) > 0.0f)) {
                s->SetSlot(kDoPose, value);
            }
        }
    };
    // Intro poses belong to a match in which nobody has scored. Side 1 gets its second pose value
    // at frame 10 and side 2 at frame 40, so the two follow one another.
    if (!IsTrainingFight() && mFight.mRoundsWon[0] == 0 && mFight.mRoundsWon[1] == 0) {
        if (mFight.mMatchState == MATCH_STATE_INTRO) {
            setPose(0, 1.0f, true);
            setPose(1, 1.0f, true);
        } else if (mFight.mMatchState == MATCH_STATE_INTRO_POSES && frames == 10) {
            setPose(0, 2.0f, true);
        } else if (mFight.mMatchState == MATCH_STATE_INTRO_POSES && frames == 40) {
            setPose(1, 2.0f, true);
        }
    }
    // Here the whole team is posed, not just the point: 1 for the side that won the round, -1 for
    // the other. A draw or double knock-out gives both sides -1.
    if (mFight.mMatchState == MATCH_STATE_VICTORY_POSES && frames == 60) {
        const bool side1 = mFight.mRoundResult == ROUND_RESULT_P1_TIMEOUT ||
                           mFight.mRoundResult == ROUND_RESULT_P1_KO;
        const bool side2 = mFight.mRoundResult == ROUND_RESULT_P2_TIMEOUT ||
                           mFight.mRoundResult == ROUND_RESULT_P2_KO;
        setPose(0, side1 ? 1.0f : -1.0f, false);
        setPose(1, side2 ? 1.0f : -1.0f, false);
    }

    std::array<SideLife, 2> sides{};
    bool death = false;
    bool pointDeath = false;
    int firstDead = -1;
    for (int slot = 0; slot < kNumSlots; ++slot) {
        const ZSprite* s = GetCharacter(slot);
        if (s == nullptr) {
            continue;
        }
        SideLife& side = sides[static_cast<size_t>(slot / 3)];
        // Negative life is raised to 0 before summing, so an overkill cannot eat into a teammate's
        // life: -50 and 300 add up to 300, not 250.
        side.life += std::max(0.0f, s->Slot(LIFEBAR));
        side.max += static_cast<float>(s->getMaxLife());
        // This flag turns "life is at zero" into a single event. It is set on the first frame
        // without life and cleared once life is back, so a revived character can die again and be
        // noticed again.
        bool& wasDead = mFight.mWasDead[static_cast<size_t>(slot)];
        if (s->Slot(LIFEBAR) > 0.0f) {
            wasDead = false;
        } else if (!wasDead) {
            wasDead = true;
            death = true;
            // Stays true once any of this frame's deaths qualifies. It lengthens the knock-out
            // effect from 4 to 12 and, if the round is not decided by it, adds the slow motion.
            pointDeath = pointDeath || s->Slot(ISPOINT) > 0.0f || Effect(FX_TEMBREL_COUNTER) > 0.0f;
            firstDead = firstDead < 0 ? slot : firstDead;
            CheckKnockOutAchievements(slot);
        }
    }

    // Must come before DecideRoundResult, which can leave the fight state or refill life; the
    // warnings are spoken only in the fight state and would miss this frame's values.
    AnnounceHealth();

    bool decidedKO = false;
    // Without a character on either side there is no fight to judge.
    const bool anyFighter = sides[0].max > 0.0f || sides[1].max > 0.0f;
    // Judged only while there is no result, so a result once set is kept and later deaths cannot
    // overturn it.
    if (mFight.mRoundResult == ROUND_RESULT_NONE && anyFighter) {
        DecideRoundResult(sides[0].Fraction(), sides[1].Fraction(), &decidedKO);
    }

    if (death) {
        Effect(FX_KO_EFFECT_LENGTH) = pointDeath ? 12.0f : 4.0f;
        const uint32_t deathSpark = DJB2Hash("CharacterDeath");
        World* world = mWorlds.mWorld.get();
        // A death that did not settle the round on this frame: a teammate or a side below match
        // point fell, or the result came from time or from an earlier frame. There is no announcer
        // cut, and the background hears of a knock-out, not a win.
        if (!decidedKO) {
            if (pointDeath) {
                Effect(FX_SLOW_MOTION_FRAMES) = 60.0f;
            }
            CreateSceneSpark(deathSpark, true);
            const ZSprite* dead = GetCharacter(firstDead);
            if (world != nullptr) {
                world->PlayNPCEvent(
                    World::BG_EVENT_KO,
                    dead != nullptr ? dead->mSlots.GetAsHashCurrentValueOf(kAttackerName) : 0,
                    dead != nullptr ? dead->mSlots.GetAsHashCurrentValueOf(MYNAME) : 0);
            }
        } else {
            bool announce = true;
            // One live object whose state carries the tag is enough to silence the announcer cut.
            // The death spark and the background event below still happen.
            for (unsigned i = 0; i < mZSpriteList.size(); ++i) {
                const ZSprite& s = mZSpriteList[i];
                if (!s.mReleased && !s.mEnded && s.CurrentStateHasTag(T().noRoundEndAnnouncer)) {
                    announce = false;
                }
            }
            if (announce) {
                // In a downs fight a side's perfect flag counts only while its opponent has won no
                // round, because each round the opponent won stands for a full life bar lost.
                const bool perfect =
                    (mFight.mPerfect[0] && !(mDownsFight && mFight.mRoundsWon[1] > 0)) ||
                    (mFight.mPerfect[1] && !(mDownsFight && mFight.mRoundsWon[0] > 0));
                // The sums were taken before the decision, so they show life as it was at the
                // blow: both at zero means a double knock-out.
                const char* cut = perfect                                          ? "CutPerfect"
                                  : (sides[0].life > 0.0f || sides[1].life > 0.0f) ? "CutNormal"
                                                                                   : "CutDoubleKO";
                CreateSceneSpark(DJB2Hash(cut), true);
            }
            CreateSceneSpark(deathSpark, true);
            if (world != nullptr) {
                const ZSprite* p1 = GetPlayerByNum(0);
                const ZSprite* p2 = GetPlayerByNum(3);
                const bool p1Won = mFight.mRoundResult == ROUND_RESULT_P1_KO;
                // A double knock-out has neither winner nor loser, so the background event gets 0
                // for both names.
                const ZSprite* winner =
                    mFight.mRoundResult == ROUND_RESULT_DOUBLE_KO ? nullptr : (p1Won ? p1 : p2);
                const ZSprite* loser =
                    mFight.mRoundResult == ROUND_RESULT_DOUBLE_KO ? nullptr : (p1Won ? p2 : p1);
                world->PlayNPCEvent(
                    World::BG_EVENT_WIN,
                    winner != nullptr ? winner->mSlots.GetAsHashCurrentValueOf(MYNAME) : 0,
                    loser != nullptr ? loser->mSlots.GetAsHashCurrentValueOf(MYNAME) : 0);
            }
        }
    }

    // CountRoundOver leaves the fight state, which keeps a round from being counted twice. A
    // result set together with the aborted state does not get here either, so it scores nothing.
    if (mFight.mMatchState == MATCH_STATE_FIGHT && mFight.mRoundResult != ROUND_RESULT_NONE) {
        CountRoundOver(sides[0].life, sides[0].max, sides[1].life, sides[1].max);
    }

    float& superFinish = Effect(FX_SUPER_FINISH_FRAMES);
    superFinish = std::max(0.0f, superFinish - 1.0f);
    // Frames 0 to 44 are held; after that even frames freeze and odd ones run, so 45 runs, 46
    // freezes and 47 runs. CountRoundOver has just set the count to 0, so the hold begins on the
    // deciding frame itself.
    if (mFight.mMatchState == MATCH_STATE_ROUND_OVER) {
        // The end of a round runs at half speed after a held moment.
        freeze =
            mFight.mMatchStateFrames < 45.0f || static_cast<int>(mFight.mMatchStateFrames) % 2 == 0;
    }

    // A lesson's script ends the mission once its objectives are done: side 1 has won the lesson
    // and the match ends into the training end state, which records the win.
    if (mPendingMatchEnd == kMissionEndCode && mSceneState == SCENE_FIGHT) {
        // Cleared before the fight type is checked, so a request that arrives outside a lesson, or
        // after a result, is dropped instead of firing later.
        mPendingMatchEnd = 0;
        if (mFightType == FIGHT_TYPE_TRIALS && mFight.mRoundResult == ROUND_RESULT_NONE) {
            mFight.mRoundResult = ROUND_RESULT_P1_KO;
            // EndMatch finds the winner from the round counts, not from the result, so side 1 must
            // be given the full count first.
            mFight.mRoundsWon[0] = mRoundsToWin;
            EndMatch(true);
            return;
        }
    }
    if ((mFight.mMatchState == MATCH_STATE_FINISHED && mFight.mMatchStateFrames <= 0.0f) ||
        mPauseInfo.endGameRequested || endGameOption) {
        // Remembered before the flag is cleared. It lets EndMatch leave the match even when no
        // side has reached the round count.
        const bool requested = mPauseInfo.endGameRequested || endGameOption;
        mPauseInfo.endGameRequested = false;
        EndMatch(requested);
    }
}

// Sets mRoundResult when the round has been decided. An expired timer is looked at before life, so
// a knock-out on that same frame is judged as a time-out. The checks at the end override what came
// before: a forced result first, then an accepted invite. `decidedKO` is set only where life ran
// out and decided the round.
void Scene::DecideRoundResult(float f1, float f2, bool* decidedKO) {
    // Only exactly 0 is time up; a negative timer never ends the round.
    if (mFight.mRoundTimer == 0) {
        if (!mDownsFight) {
            mFight.mRoundResult = f1 > f2   ? ROUND_RESULT_P1_TIMEOUT
                                  : f2 > f1 ? ROUND_RESULT_P2_TIMEOUT
                                            : ROUND_RESULT_DRAW;
        } else {
            // In a downs fight time ends the match, so rounds won are compared first and the
            // remaining life fraction only breaks a tie.
            int winner = mFight.mRoundsWon[0] > mFight.mRoundsWon[1]
                             ? 0
                             : (mFight.mRoundsWon[1] > mFight.mRoundsWon[0] ? 1 : -1);
            if (winner < 0) {
                winner = f1 > f2 ? 0 : (f2 > f1 ? 1 : -1);
            }
            if (winner < 0) {
                mFight.mRoundResult = ROUND_RESULT_DRAW;
            } else {
                mFight.mRoundResult =
                    winner == 0 ? ROUND_RESULT_P1_TIMEOUT : ROUND_RESULT_P2_TIMEOUT;
                int32_t& rounds = mFight.mRoundsWon[static_cast<size_t>(winner)];
                // Lifts the winner to one short of the goal, and CountRoundOver adds the last
                // round. With three rounds to win and one won, the count goes 1, 2, then 3, which
                // ends the match.
                if (rounds < mRoundsToWin - 1) {
                    rounds = mRoundsToWin - 1;
                    mUI.SendMsg(MakeUIMessage<UIMSG_WIN_DISPLAY>());
                }
            }
        }
        CreateSceneSpark(DJB2Hash("CutTimeOut"), true);
    } else if (f1 <= 0.0f || f2 <= 0.0f) {
        // At least one fraction is zero here, so equal fractions can only mean that both sides are
        // down.
        if (!mDownsFight) {
            mFight.mRoundResult = f1 > f2   ? ROUND_RESULT_P1_KO
                                  : f2 > f1 ? ROUND_RESULT_P2_KO
                                            : ROUND_RESULT_DOUBLE_KO;
            *decidedKO = true;
        } else {
            // A downs fight has no round break: a fallen side gets up again with full life while
            // its opponent is credited, until the opponent is one round short of winning.
            const std::array<bool, 2> down{{f1 <= 0.0f, f2 <= 0.0f}};
            std::array<bool, 2> matchPoint{};
            for (int side = 0; side < 2; ++side) {
                const int other = 1 - side;
                if (!down[static_cast<size_t>(side)]) {
                    continue;
                }
                // The opponent needs only this round, so there is no revive. matchPoint marks the
                // side that lost, which is why matchPoint[0] leads to a win for side 2 below.
                if (mFight.mRoundsWon[static_cast<size_t>(other)] >= mRoundsToWin - 1) {
                    matchPoint[static_cast<size_t>(side)] = true;
                    continue;
                }
                // A down below match point: the round goes on once the downed side revives.
                if (mFight.mMatchState == MATCH_STATE_FIGHT) {
                    SetMatchState(MATCH_STATE_DOWN);
                }
                bool revive = true;
                for (int k = 0; k < 3; ++k) {
                    const ZSprite* s = GetPlayerByNum(side * 3 + k);
                    // All characters present on the side must be in a state that permits reviving
                    // and be fully invincible. Empty places do not hold it up, but one character
                    // not yet ready delays the whole side to a later frame.
                    revive =
                        revive && (s == nullptr || (s->CurrentStateHasTag(T().downReviveOK) &&
                                                    (s->SlotInt(INVINCIBLE) & kInvincibleLowBits) ==
                                                        kInvincibleLowBits));
                }
                if (revive && mFight.mMatchState == MATCH_STATE_DOWN) {
                    // The round is credited at the revive, not at the fall. The side stays at zero
                    // life for many frames in between, and counting there would score again on
                    // each of them.
                    ++mFight.mRoundsWon[static_cast<size_t>(other)];
                    for (int k = 0; k < 3; ++k) {
                        if (ZSprite* s = GetPlayerByNum(side * 3 + k)) {
                            s->SetSlot(LIFEBAR, s->DefaultSlot(LIFEBAR));
                            s->SetSlot(REDLIFE, s->DefaultSlot(REDLIFE));
                        }
                    }
                    Effect(side == 0 ? FX_LIFEBAR_FILL_1 : FX_LIFEBAR_FILL_2) = 0.0f;
                    ++mFight.mRoundNumber;
                    SetMatchState(MATCH_STATE_DOWN_REVIVE_START);
                    mFight.mMatchStateFrames = -1.0f;
                }
            }
            if (matchPoint[0] || matchPoint[1]) {
                mFight.mRoundResult = matchPoint[0] && matchPoint[1] ? ROUND_RESULT_DOUBLE_KO
                                      : matchPoint[0]                ? ROUND_RESULT_P2_KO
                                                                     : ROUND_RESULT_P1_KO;
                // An earlier down may have left the match in the down state. CountRoundOver is
                // called only from the fight state, so without this step the decisive fall would
                // not be counted.
                SetMatchState(MATCH_STATE_FIGHT);
                *decidedKO = true;
            }
        }
    }
    // Replaces whatever was decided above, but only while the round had no result at the start of
    // this call.
    if (mFight.mForcedRoundResult != ROUND_RESULT_NONE) {
        mFight.mRoundResult = mFight.mForcedRoundResult;
    }
    if (mAcceptingInvite) {
        mFight.mRoundResult = ROUND_RESULT_DRAW;
        SetMatchState(MATCH_STATE_ABORTED);
    }
    // A replay whose recorded inputs are used up ends its match undecided, side 1 taking it.
    if (mFight.mMatchState == MATCH_STATE_FIGHT && mFight.mRoundResult == ROUND_RESULT_NONE &&
        mReplays.IsReplayPlayback() && mReplays.mReplayPlayback.Finished()) {
        mFight.mRoundResult = ROUND_RESULT_DRAW;
        SetMatchState(MATCH_STATE_ABORTED);
        // EndMatch reads the round counts, so without this the aborted match would look undecided
        // and go on to another round.
        mFight.mRoundsWon[0] = mRoundsToWin;
    }
}

// Remaining life from 0 to 100. A downs fight measures it over all life bars of the match: with
// three rounds to win, one lost and 500 of 1000 life left, that is (1 * 1000 + 500) / 3000, or 50.
int Scene::LifePercentage(int side, float life, float max) const {
    if (!(max > 0.0f)) {
        return 0;
    }
    const int opponentRounds = mFight.mRoundsWon[static_cast<size_t>(1 - side)];
    int percent = 0;
    if (!mDownsFight) {
        percent = static_cast<int>(100.0f * life / max);
    } else if (life >= max && opponentRounds == 0) {
        percent = 100;
    } else {
        const float r = static_cast<float>(mRoundsToWin);
        percent = static_cast<int>(
            100.0f * ((r - static_cast<float>(opponentRounds) - 1.0f) * max + life) / (r * max));
    }
    percent = std::clamp(percent, 0, 100);
    // Without the perfect flag the value stops at 99, so CountRoundOver can take exactly 100 to
    // mean a perfect round.
    if (!mFight.mPerfect[static_cast<size_t>(side)] && percent >= 99) {
        percent = 99;
    }
    return percent;
}

// Runs once per decided round. It enters the round-over state, raises the round counts, picks the
// victory text and reports the result. It does not end the match: EndMatch later reads the counts
// left here.
void Scene::CountRoundOver(float life1, float max1, float life2, float max2) {
    SetMatchState(MATCH_STATE_ROUND_OVER);
    mFight.mMatchStateFrames = 0.0f;
    mResultMap.clear();
    const std::array<int, 2> percent{
        {LifePercentage(0, life1, max1), LifePercentage(1, life2, max2)}};
    // Scoring for a draw or double knock-out. Both sides gain a round only if neither would win by
    // it: with two to win, 0-0 becomes 1-1, but 1-0 stays 1-0.
    const auto bothScore = [this]() {
        const bool scores =
            mFight.mRoundsWon[0] < mRoundsToWin - 1 && mFight.mRoundsWon[1] < mRoundsToWin - 1;
        if (scores) {
            ++mFight.mRoundsWon[0];
            ++mFight.mRoundsWon[1];
        }
        if (IsOnlineFight() && !IsQuarters() && !IsOnlineTraining()) {
            mFight.mRoundsWon = {{mRoundsToWin, mRoundsToWin}};
        } else if (!scores && mFight.mRoundNumber >= kLastRoundNumber) {
            // Draws at match point score nothing, so two sides that keep drawing would fight the
            // same round for ever: after the last counted round the side ahead takes the match,
            // and with the rounds level the match is drawn (both reach the count; EndMatch).
            const int leader = mFight.mRoundsWon[0] > mFight.mRoundsWon[1]   ? 0
                               : mFight.mRoundsWon[1] > mFight.mRoundsWon[0] ? 1
                                                                             : -1;
            if (leader < 0) {
                mFight.mRoundsWon = {{mRoundsToWin, mRoundsToWin}};
            } else {
                mFight.mRoundsWon[static_cast<size_t>(leader)] = mRoundsToWin;
            }
        }
        // Raised after the test above, so a scoreless draw in round 5 leads to round 6, and only
        // another one there ends the match.
        if (mFight.mRoundNumber < kLastRoundNumber) {
            ++mFight.mRoundNumber;
        }
    };
    // Tested from the top down: 100 is perfect, 85 to 99 big, 0 to 10 a close call, and 11 to 84
    // gets the side's generic text.
    const auto koVictory = [](int pct, const char* generic) {
        return pct == 100  ? "VictoryPerfect"
               : pct >= 85 ? "VictoryBig"
               : pct < 11  ? "VictoryCloseCall"
                           : generic;
    };
    const char* victory = "";
    switch (mFight.mRoundResult) {
        case ROUND_RESULT_P1_TIMEOUT:
        case ROUND_RESULT_P2_TIMEOUT: {
            const size_t side = mFight.mRoundResult == ROUND_RESULT_P1_TIMEOUT ? 0 : 1;
            ++mFight.mRoundsWon[side];
            ++mFight.mRoundNumber;
            mResultMap[side == 0 ? "P1_WIN_TIMEOUT" : "P2_WIN_TIMEOUT"] = percent[side];
            victory = percent[side] == 100 ? "VictoryPerfect" : "VictoryTimeOut";
            break;
        }
        case ROUND_RESULT_DRAW:
            bothScore();
            mResultMap["DRAW_GAME"] = 0;
            victory = "VictoryDraw";
            break;
        case ROUND_RESULT_P1_KO:
        case ROUND_RESULT_P2_KO: {
            const size_t side = mFight.mRoundResult == ROUND_RESULT_P1_KO ? 0 : 1;
            ++mFight.mRoundsWon[side];
            ++mFight.mRoundNumber;
            mResultMap[side == 0 ? "P1_WIN_KO" : "P2_WIN_KO"] = percent[side];
            victory = koVictory(percent[side], side == 0 ? "VictoryP1Generic" : "VictoryP2Generic");
            break;
        }
        case ROUND_RESULT_DOUBLE_KO:
            bothScore();
            mResultMap["DOUBLE_KO"] = 0;
            victory = "VictoryDoubleKO";
            break;
        case ROUND_RESULT_DISCONNECT:
            mResultMap["ONLINE_DISCONNECTED"] = 0;
            break;
        default:
            break;
    }
    // 0 stands for no victory text, as after a disconnect.
    mFight.mVictorySparkEvent = victory[0] != '\0' ? static_cast<int32_t>(DJB2Hash(victory)) : 0;
    if (mFight.mRoundResult == ROUND_RESULT_P1_KO || mFight.mRoundResult == ROUND_RESULT_P2_KO) {
        // The finish is judged from the loser's first character: player number 3 when side 1 won,
        // otherwise 0.
        StartSuperFinish(GetPlayerByNum(mFight.mRoundResult == ROUND_RESULT_P1_KO ? 3 : 0));
    }
    if (mFightType != FIGHT_TYPE_STORY) {
        mUI.SendMsg(MakeUIMessage<UIMSG_ROUND_RESULT>(mResultMap));
    }
    if (World* world = mWorlds.mWorld.get()) {
        world->PlayWinAnim();
    }
    mPause.SendPauseNotification(0.0f);
}

// Starts the special finish only if the loser was being comboed and the final blow was a super,
// either by its own flag or because the one throwing it counts as hitting with a super.
void Scene::StartSuperFinish(const ZSprite* loser) {
    if (loser == nullptr || loser->mComboHits <= 0) {
        return;
    }
    const ZSprite* thrower = loser->GetThrower();
    if (!loser->mSuperKO && (thrower == nullptr || !thrower->ShouldHitAsSuper(true))) {
        return;
    }
    // An object already covering the screen with its own effect keeps the finish plain.
    static const uint32_t kScreenEffects = DJB2Hash("screen_effects");
    for (unsigned i = 0; i < mZSpriteList.size(); ++i) {
        const ZSprite& s = mZSpriteList[i];
        if (!s.mReleased && s.mSlots.GetAsHashCurrentValueOf(FX32) == kScreenEffects &&
            s.Slot(FX32FRAME) >= 0.0f && s.Slot(XSCALE) == 350.0f && s.Slot(YSCALE) == 350.0f) {
            return;
        }
    }
    // CheckMatchControlConditions counts this down after the round is counted, in the same call,
    // so the first frame already leaves 89.
    Effect(FX_SUPER_FINISH_FRAMES) = kSuperFinishFrames;
    CheckSuperFinishAchievement(loser);
}

// The remembered fractions are static, not scene state, so restoring the scene does not rewind
// them. They also stay put on skipped frames, so a crossing missed there is noticed on the next
// frame that passes the checks.
void Scene::AnnounceHealth() {
    // Spoken life warnings for players who follow the fight by its texts; only on frames that
    // can no longer be rolled back, so each crossing is said once.
    static std::array<float, kNumSlots> lastFraction = [] {
        std::array<float, kNumSlots> full{};
        full.fill(1.0f);
        return full;
    }();
    const int currentFrame = ShellRollbackHooks::Get().GGPOCurrentFrame();
    // A current frame of -1 skips the confirmation test, leaving only the other conditions.
    if (!ShellSceneHooks::Get().CopiesImportantTextToClipboard() || mSceneState != SCENE_FIGHT ||
        mFight.mMatchState != MATCH_STATE_FIGHT ||
        (currentFrame != -1 && currentFrame > ShellRollbackHooks::Get().GGPOLastConfirmedFrame())) {
        return;
    }
    static const uint32_t kMenuSFX = DJB2Hash("MenuSFX");
    static const uint32_t kHalf = DJB2Hash("50PercentHealthLeft");
    static const uint32_t kFifth = DJB2Hash("20PercentHealthLeft");
    for (int slot = 0; slot < kNumSlots; ++slot) {
        const ZSprite* s = GetCharacter(slot);
        if (s == nullptr) {
            continue;
        }
        // The lower bound of 1 prevents a division by zero for a character whose default life is
        // 0.
        const float now = s->Slot(LIFEBAR) / std::max(s->DefaultSlot(LIFEBAR), 1.0f);
        float& last = lastFraction[static_cast<size_t>(slot)];
        const int pan = slot < 3 ? 10 : 245;
        // Both thresholds are checked separately, so one blow from 0.6 down to 0.1 speaks both
        // warnings. Life that rises above a threshold again arms its warning anew.
        if (last > 0.5f && now <= 0.5f) {
            mAnnouncer.PlayMenuAnnouncerSFX(kMenuSFX, kHalf, pan);
        }
        if (last > 0.2f && now <= 0.2f) {
            mAnnouncer.PlayMenuAnnouncerSFX(kMenuSFX, kFifth, pan);
        }
        last = now;
    }
}

// Adds one to the win count saved under the name of the winning side's first character. Only local
// versus and online matches count, and not for someone who is just spectating.
void Scene::CountMatchWin(int side) {
    if ((mFightType != FIGHT_TYPE_LOCAL_VERSUS && mFightType != FIGHT_TYPE_ONLINE) ||
        IsOnlineSpectating()) {
        return;
    }
    const ZSprite* point = GetPlayerByNum(side * 3);
    if (point == nullptr || point->mData == nullptr) {
        return;
    }
    const std::string key = point->mData->getNameString() + "Wins";
    // Text that does not begin with a number, including an empty one, reads as 0, so a first win
    // is stored as 1.
    const int wins = std::atoi(theSaveData.Get(key).c_str());
    // At the limit the number stays put, but the unlocks and the save below still run.
    if (wins < kMaxCountedWins) {
        theSaveData.Set(key, std::to_string(wins + 1));
    }
    AchieveTrophyManager::SetSaveVars();
    UnlockGameContent(2);
    // Without a save folder (no user's save data was loaded) nothing is written.
    if (!theSaveData.GetSaveDirPath().empty() && !theSaveData.Save()) {
        ZOutputFunc("Saving the match's win count failed\n");
    }
}

// Leaves the match or moves to the next round, judging by the round counts. A match is decided
// once a side has reached mRoundsToWin; an undecided one goes on to the next round unless the end
// was requested.
void Scene::EndMatch(bool requested) {
    // Checked first, so a disconnect or an accepted invite counts no game, win or replay here.
    if (mFight.mRoundResult == ROUND_RESULT_DISCONNECT || mAcceptingInvite) {
        SetSceneState(SCENE_ONLINE_FIGHT_END, true);
        return;
    }
    // -1 covers both a drawn match and one ended before a decision; `decided` tells the two apart.
    int winner = -1;
    bool decided = true;
    if (mFight.mRoundsWon[0] >= mRoundsToWin && mFight.mRoundsWon[1] >= mRoundsToWin &&
        !IsOnlineFight()) {
        // A drawn match (see CountRoundOver): nobody wins it and no game is counted.
        mFight.mMatchWinner = {{false, false}};
        ZOutputFunc("Drawn match\n");
    } else if (mFight.mRoundsWon[0] >= mRoundsToWin) {
        if (mFightType != FIGHT_TYPE_STORY && mFightType != FIGHT_TYPE_TRIALS &&
            mFightType != FIGHT_TYPE_PRACTICE) {
            ++mFight.mGamesWon[0];
        }
        mFight.mMatchWinner = {{true, false}};
        ZOutputFunc("_p1GamesWon = %d\n", mFight.mGamesWon[0]);
        winner = 0;
    } else if (mFight.mRoundsWon[1] >= mRoundsToWin) {
        // Side 2 has two more exceptions than side 1: its win is not counted in a quick match or
        // when mUsingAI is set.
        if (mFightType != FIGHT_TYPE_STORY && mFightType != FIGHT_TYPE_QUICK_MATCH &&
            mFightType != FIGHT_TYPE_TRIALS && mFightType != FIGHT_TYPE_PRACTICE && !mUsingAI) {
            ++mFight.mGamesWon[1];
        }
        mFight.mMatchWinner = {{false, true}};
        ZOutputFunc("_p2GamesWon = %d", mFight.mGamesWon[1]);
        winner = 1;
    } else {
        decided = false;
    }
    if (decided) {
        CheckMatchWonAchievements(winner);
    }
    // The round is counted: the HUD hides the players' round data.
    mUI.SendMsg(MakeUIMessage<UIMSG_HIDE_PLAYER_DATA>());
    if (!decided && !requested) {
        SetSceneState(SCENE_BETWEEN_ROUNDS, true);
        return;
    }
    if (mReplays.IsReplayPlayback()) {
        mSpecialMatchConditions.reset();
    }
    // What the match end writes outside the fight (the win count in the save data, the next
    // replay) is written once, from a played frame; see SettleMatchEndWrites.
    if (!mMatchEndWrites.done) {
        mMatchEndWrites.pending = true;
        mMatchEndWrites.winner = winner;
        if (!IsUpdateRollback()) {
            SettleMatchEndWrites();
        }
    }
    SceneState_Enum next = SCENE_QUICK_RESTART;
    if (mFightType == 3) {
        // A story chapter's own fight: its end menu is the chapter's.
        next = SCENE_STORY_FIGHT_END;
    } else if (mFightType == FIGHT_TYPE_STORY || mFightType == FIGHT_TYPE_ARCADE) {
        next = SCENE_ARCADE_FIGHT_END;
    } else if (mFightType == FIGHT_TYPE_TRIALS) {
        next = SCENE_TRAINING_FIGHT_END;
    } else if (IsOnlineFight()) {
        // Online fights return here, so the restart option, the menu reset and the HUD prompt
        // below do not apply to them.
        SetSceneState(SCENE_ONLINE_FIGHT_END, true);
        return;
    }
    SetSceneState(next, true);
    SetEndGameOption(true);
    mFightEndMenuValues = {{-1, -1}};
    mFight.mFightEndFlags = {{false, false}};
    mFight.mMusicStarted = false;
    // The HUD plays its restart prompt, except after a story or arcade fight side 1 won (its
    // next fight follows) and in survival.
    const bool storyOrArcade =
        mFightType == 3 || mFightType == FIGHT_TYPE_STORY || mFightType == FIGHT_TYPE_ARCADE;
    const bool side1WonRound =
        mFight.mRoundResult == ROUND_RESULT_P1_TIMEOUT || mFight.mRoundResult == ROUND_RESULT_P1_KO;
    // The round result is used here, not the match winner, so an early requested end without a
    // result still shows the prompt.
    if (!(storyOrArcade && side1WonRound) && !mSurvival.active) {
        const std::string command = "quickrestart";
        mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_COMMAND>(command), true);
    }
    if (mReplays.IsReplayPlayback()) {
        mTrainingModeOptions.trainingActive = false;
    }
}

// Does the writes that EndMatch left pending; with none pending it does nothing, so it can be
// called repeatedly.
void Scene::SettleMatchEndWrites() {
    if (!mMatchEndWrites.pending) {
        return;
    }
    // Both flags change before anything is written, so a second call cannot count the win or save
    // the replay twice.
    mMatchEndWrites.pending = false;
    mMatchEndWrites.done = true;
    // A drawn or undecided match has winner -1: no win is counted, but the replay save is still
    // requested.
    if (mMatchEndWrites.winner >= 0) {
        CountMatchWin(mMatchEndWrites.winner);
    }
    // The match is over: its record becomes the next replay (when replays are on and it records).
    mReplays.SaveInputRecordToNextReplay();
}
