/*
 * Drives fight objects frame by frame with scripted stick input and checks positions, states and
 * slots, then single parts of the frame such as velocity, screen walls, pushback, throws and stick
 * rotation. The fixture owns the object list, and objects refer to each other by index into it, so
 * the tests link them through mIndex. Moves are queued first and reach mPos only when position
 * changes are applied. Tests that need a screen install a TestScene for their duration. Content
 * turns an object into bytes, which lets the save and replay test compare whole fights.
 */
#include "include_Z/Fighter/ZSprite.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/SpriteState.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "system/DJB2Hash.h"
#include "tests/common/AllocationCounter.h"
#include "tests/include_Z/Fighter/FightFixture.h"
#include "tests/include_Z/Fighter/StageFixture.h"

using namespace FighterSlots;

namespace {

// Directions are those of the stick on the screen, with names that fit an object facing right. For
// one facing left, B (4) is forward and F (0) is back.
constexpr int F = 0, DF = 1, D = 2, DB = 3, B = 4, U = 6, N = 8;
// The slot that definitions write as S2 in their OPS lines; the tests use it to count how often a
// record ran.
constexpr int kS2 = 165;

// Copies the raw bytes of the value, so it suits only types without padding and without owned
// memory.
template <class T>
void Append(std::string* out, const T& value) {
    out->append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Everything a fight object carries, as bytes (padding left out).
std::string Content(const ZSprite& s) {
    std::string out;
    for (int n = 0; n < SlotValueHolder::kNumSlots; ++n) {
        Append(&out, s.mSlots.GetAsHashCurrentValueOf(n));
    }
    for (int g = 0; g < SlotValueHolder::kNumFlagGroups; ++g) {
        Append(&out, s.mSlots.GetFlagGroup(g));
    }
    for (ZSprite::Index link : {s.mLeader, s.mEnemy, s.mThrowVictim, s.mAttacker, s.mParent,
                                s.mThrower, s.mHeldVictim, s.mPushbackTarget, s.mComboEnemy}) {
        Append(&out, link);
    }
    // The state goes in as its address, so contents can be compared only within one run and with
    // the same loaded definition.
    Append(&out, s.mState);
    Append(&out, s.mGUID);
    Append(&out, s.mPosF);
    Append(&out, s.mPos);
    Append(&out, s.mPendingMove);
    Append(&out, s.mTetherAnchor);
    Append(&out, s.mAnimStatus.frameIndex);
    Append(&out, s.mAnimStatus.framesLeft);
    Append(&out, s.mAnimStatus.frameDuration);
    Append(&out, s.mAnimStatus.newHit);
    out += s.mTransitionEntered.to_string();
    for (bool bit : {s.mSolid, s.mTransitionLatched, s.mEnded, s.mReleased, s.mBlockingAllowed,
                     s.mHitActive, s.mStateVisible, s.mAssistMarker}) {
        Append(&out, bit);
    }
    Append(&out, s.mStickHoldFrames);
    Append(&out, s.mStickRotation);
    Append(&out, s.mStickLastDir);
    Append(&out, s.mComboId);
    Append(&out, s.mComboHits);
    Append(&out, s.mTimerTicks);
    Append(&out, s.mFloorBarrier);
    // Only the first count items belong to the set; what lies past them is left out.
    for (int i = 0; i < s.mForbiddenTags.count; ++i) {
        Append(&out, s.mForbiddenTags.items[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < static_cast<int>(s.mInputHistory.Size()); ++i) {
        // Zeroed so that a byte Serialize doesn't write still compares equal.
        unsigned char bytes[ZInput::kSerializedSize] = {};
        unsigned char* cursor = bytes;
        s.GetNthPreviousInput(i)->Serialize(cursor);
        out.append(reinterpret_cast<const char*>(bytes), sizeof(bytes));
    }
    return out;
}

// Joins the objects in list order, so two lists match only if the same objects stand at the same
// places.
std::string AllContent(const ZSpriteListManager& list) {
    std::string out;
    for (unsigned i = 0; i < list.size(); ++i) {
        out += Content(list[i]);
    }
    return out;
}

}  // namespace

TEST(ZSprite, WalksJumpsAndChangesStateFrameByFrame) {
    FightFixture fight;
    ASSERT_NE(fight.data, nullptr);
    ZSprite* s = fight.Spawn(false, {100, 0});
    ASSERT_NE(s, nullptr);
    struct Step {
        int dir;
        bool jab;
        int x;
        int y;
        int state;  // STATENUM after the frame
        float xvel;
        float yvel;
    };
    // Each frame moves by the velocity and then takes 1 off YVEL. The jump rises 10, leaving YVEL
    // 9, then 9 more to 19, and so on to 10 + 9 + ... + 1 = 55, where it hangs for one frame at
    // velocity 0.
    const Step steps[] = {
        {F, false, 103, 0, 1, 3, 0},  {F, false, 106, 0, 1, 3, 0},   {N, false, 106, 0, 0, 0, 0},
        {U, false, 106, 10, 2, 0, 9}, {N, false, 106, 19, 3, 0, 8},  {N, false, 106, 27, 3, 0, 7},
        {N, false, 106, 34, 3, 0, 6}, {N, false, 106, 40, 3, 0, 5},  {N, false, 106, 45, 3, 0, 4},
        {N, false, 106, 49, 3, 0, 3}, {N, false, 106, 52, 3, 0, 2},  {N, false, 106, 54, 3, 0, 1},
        {N, false, 106, 55, 3, 0, 0}, {N, false, 106, 55, 3, 0, -1},
    };
    int frame = 0;
    for (const Step& step : steps) {
        FightFixture::Frame(s, FightFixture::Input(step.dir, step.jab));
        ++frame;
        EXPECT_EQ(s->mPos.x, step.x) << "frame " << frame;
        EXPECT_EQ(s->mPos.y, step.y) << "frame " << frame;
        EXPECT_EQ(s->SlotInt(STATENUM), step.state) << "frame " << frame;
        EXPECT_EQ(s->Slot(XVEL), step.xvel) << "frame " << frame;
        EXPECT_EQ(s->Slot(YVEL), step.yvel) << "frame " << frame;
    }
    // Falling back: the floor at 0 holds it, however fast it falls.
    for (int i = 0; i < 20; ++i) {
        // From 55 at velocity -1 the fall takes ten frames (1 + 2 + ... + 10 = 55), so the other
        // ten check that the object stays on the floor.
        FightFixture::Frame(s, FightFixture::Input(N));
    }
    EXPECT_EQ(s->mPos.y, 0);
    EXPECT_EQ(s->mPosF.y, 0.0f);
}

TEST(ZSprite, PunchRunsItsRecordOncePerFrameThenStands) {
    FightFixture fight;
    ZSprite* s = fight.Spawn(true, {200, 0});
    // Facing left, the stick's left is forward: the punch wins over the walk listed after it.
    FightFixture::Frame(s, FightFixture::Input(B, true));
    EXPECT_EQ(s->SlotInt(STATENUM), 4);
    // S2 is already 1: the frame that reads the input also enters the punch and runs its record.
    EXPECT_EQ(s->Slot(kS2), 1.0f);
    FightFixture::Frame(s, FightFixture::Input(N));
    FightFixture::Frame(s, FightFixture::Input(N));
    EXPECT_EQ(s->Slot(kS2), 3.0f);
    EXPECT_EQ(s->SlotInt(STATENUM), 4);
    // The punch lasts three frames, so the fourth is the first one back in the stand state.
    FightFixture::Frame(s, FightFixture::Input(N));
    EXPECT_EQ(s->SlotInt(STATENUM), 0);
    EXPECT_EQ(s->SlotInt(PREVSTATENUM), 4);
    // Walking while facing left moves left; the screen's right is back.
    FightFixture::Frame(s, FightFixture::Input(F));
    EXPECT_EQ(s->mPos.x, 200);
    FightFixture::Frame(s, FightFixture::Input(B));
    EXPECT_EQ(s->mPos.x, 197);
}

TEST(ZSprite, StunDecaysByTheBlendedRate) {
    struct Case {
        float stun;
        float expected;
    };
    // At 300 a frame takes off 2, at 50 it takes off 5.5. 170 lies where the two rates blend, here
    // half of each: 1 + 2.75 = 3.75, leaving 166.25. From 1 the result stops at 0 instead of going
    // to -4.5.
    const Case cases[] = {{300.0f, 298.0f},
                          {50.0f, 44.5f},
                          {1.0f, 0.0f},
                          {170.0f, 170.0f - (2.0f * 0.5f + 5.5f * 0.5f)},
                          {0.0f, 0.0f}};
    for (const Case& c : cases) {
        FightFixture fight;
        ZSprite* s = fight.Spawn();
        // The expected values go with a default of 200, so a changed definition fails here first.
        ASSERT_EQ(s->mSlots.GetDefaultValueOf(TOTALSTUN), 200.0f);
        s->SetSlot(TOTALSTUN, c.stun);
        FightFixture::Frame(s, FightFixture::Input(N));
        EXPECT_FLOAT_EQ(s->Slot(TOTALSTUN), c.expected) << c.stun;
    }
}

TEST(ZSprite, StunHoldsWhileTheFalloffTimerRunsOutsideHitpause) {
    FightFixture fight;
    ZSprite* s = fight.Spawn();
    s->SetSlot(TOTALSTUN, 300.0f);
    s->SetSlot(UNDIZZYFALLOFFTIMER, 2.0f);
    s->SetSlot(HITPAUSE, 3.0f);
    // In hitpause neither the timer nor the stun moves.
    s->Update(true, true);
    EXPECT_EQ(s->Slot(UNDIZZYFALLOFFTIMER), 2.0f);
    EXPECT_EQ(s->Slot(TOTALSTUN), 300.0f);
    s->SetSlot(HITPAUSE, 0.0f);
    s->Update(true, true);
    EXPECT_EQ(s->Slot(UNDIZZYFALLOFFTIMER), 1.0f);
    EXPECT_EQ(s->Slot(TOTALSTUN), 300.0f);
    // The timer stood at 1, and the update that uses it up already lowers the stun. A timer of 2
    // therefore holds the stun through one running update, not two.
    s->Update(true, true);
    EXPECT_EQ(s->Slot(TOTALSTUN), 298.0f);
}

TEST(ZSprite, SkippedStatesStopAfterTheStepLimit) {
    FightFixture fight;
    ZSprite* s = fight.Spawn();
    // SKIPPED is cleared by every step; a slot op that sets it again keeps the loop going.
    const char* source = R"(NAME Skipper
MOTIONLENGTH 2
SLOT 56 1
STATE Loop
  NEXT Loop
  RECORD - 1
  OPS SKIPPED = 1
  OPS S2 += 1
END
START Loop
)";
    std::unique_ptr<SpriteData> skipper = fight.Load(source, "Skipper");
    ASSERT_NE(skipper, nullptr);
    // Requested from the list directly because this object uses its own definition, so its motion
    // list and start state must be set up by hand before the first update.
    ZSprite* k = fight.list.requestZSprite(skipper.get());
    k->initZMotionList();
    k->restart(false, {0, 0});
    k->Update(true, false);
    // One Update ran the record's S2 += 1 501 times, which pins the step limit as well as the fact
    // that the loop ends.
    EXPECT_EQ(k->Slot(kS2), 501.0f);
    EXPECT_EQ(s->Slot(kS2), 0.0f);
}

TEST(ZSprite, SaveLoadAndReplayGiveTheSameBytes) {
    FightFixture fight;
    ZSprite* a = fight.Spawn(false, {100, 0});
    ZSprite* b = fight.Spawn(true, {300, 0});
    a->mEnemy = b->mIndex;
    b->mEnemy = a->mIndex;
    a->AddForbiddenTag(DJB2Hash("Nothing"));
    // The inputs of a frame depend only on its number, so replaying frames 5 to 10 feeds both
    // objects exactly what they got the first time. The second object runs three entries ahead to
    // keep the two from acting alike.
    const int script[] = {F, F, U, N, N, F, DF, D, DB, N, F, U, N, N, N};
    auto frame = [&](int i) {
        FightFixture::Frame(a, FightFixture::Input(script[i % 15], i % 4 == 0));
        FightFixture::Frame(b, FightFixture::Input(script[(i + 3) % 15]));
    };
    for (int i = 0; i < 5; ++i) {
        frame(i);
    }
    ZSpriteListManager snapshot(fight.list.capacity());
    fight.list.SaveTo(snapshot);
    std::vector<std::string> first;
    // Kept for every frame, so that a replay that drifts is caught at the first frame that
    // differs.
    for (int i = 5; i < 11; ++i) {
        frame(i);
        first.push_back(AllContent(fight.list));
    }
    // Scripts may change the forbidden set and blocking between save and load.
    a->ClearForbiddenTags();
    b->SetBlockingAllowed(false);
    fight.list.LoadFrom(snapshot);
    // The pointers are still good after the load: the contents go back into the same objects.
    EXPECT_TRUE(a->HasForbiddenTag(DJB2Hash("Nothing")));
    EXPECT_TRUE(b->GetBlockingAllowed());
    for (int i = 5; i < 11; ++i) {
        frame(i);
        EXPECT_EQ(AllContent(fight.list), first[static_cast<size_t>(i - 5)]) << "frame " << i;
    }
    // Guards the comparison itself, which would prove nothing if the contents never changed.
    EXPECT_NE(first.front(), first.back());
}

TEST(ZSprite, VelocityGravityAndFriction) {
    struct Case {
        int physics;
        bool faceLeft;
        float xvel;
        float yvel;
        float dx;  // pending move
        float dy;
        float xvelAfter;
        float yvelAfter;
    };
    // XVEL counts in the facing, so 5 while facing left moves by -5. Type 3 takes 1 off the size
    // of XVEL without passing zero (0.5 becomes 0, -3 becomes -2), type 2 takes 1 off YVEL, type 1
    // does both, and type 4 neither moves nor changes anything. The move uses the velocity from
    // before the change.
    const Case cases[] = {
        {0, true, 5, 0, -5, 0, 5, 0},    {3, false, 0.5f, 0, 0.5f, 0, 0, 0},
        {3, false, -3, 0, -3, 0, -2, 0}, {2, false, 0, 10, 0, 10, 0, 9},
        {1, false, 4, 10, 4, 10, 3, 9},  {4, false, 5, 10, 0, 0, 5, 10},
    };
    for (const Case& c : cases) {
        FightFixture fight;
        ZSprite* s = fight.Spawn(c.faceLeft);
        s->SetSlot(PHYSICSTYPE, static_cast<float>(c.physics));
        s->SetSlot(XVEL, c.xvel);
        s->SetSlot(YVEL, c.yvel);
        s->ApplyVelocity();
        EXPECT_EQ(s->mPendingMove.x, c.dx) << c.physics;
        EXPECT_EQ(s->mPendingMove.y, c.dy) << c.physics;
        EXPECT_EQ(s->Slot(XVEL), c.xvelAfter) << c.physics;
        EXPECT_EQ(s->Slot(YVEL), c.yvelAfter) << c.physics;
    }
}

TEST(ZSprite, ScreenWallsStopTheMoveAndCountInTheFacing) {
    struct Case {
        bool faceLeft;
        int x;
        float move;
        int expectedX;
        float wallStop;
    };
    // Body edges -10..10; the right screen limit at 500.
    const Case cases[] = {
        {false, 487, 5, 490, -2}, {true, 487, 5, 490, 2}, {false, 100, 5, 105, 0}};
    for (const Case& c : cases) {
        FightFixture fight;
        StageFixture stage;
        TestScene scene;
        scene.values.screenRect = {0, 720, 0, 500};
        // Declared after the scene, so it is removed before the scene is destroyed.
        const FighterSceneQueries::Installation installed(&scene);
        ZSprite* s = fight.Spawn(c.faceLeft, {c.x, 0});
        // This move is in screen direction, unlike XVEL: 5 goes right for both facings. From 487
        // the right edge would reach 502, so the object stops at 490 and the missing 2 is
        // recorded, negative when facing right and positive when facing left.
        s->changePosition(float_point_struct{c.move, 0});
        s->ApplyPositionChanges();
        EXPECT_EQ(s->mPos.x, c.expectedX) << c.faceLeft;
        EXPECT_EQ(s->Slot(WALLSTOPDELTA), c.wallStop) << c.faceLeft;
    }
}

TEST(ZSprite, ScreenEdgeSlotsAndPushback) {
    FightFixture fight;
    TestScene scene;
    scene.values.screenRect = {0, 720, 0, 500};
    const FighterSceneQueries::Installation installed(&scene);
    struct Case {
        bool faceLeft;
        int x;
        float lr;
    };
    // At 495 the body spans 485 to 505, across the right limit, and reads 1; at 520 it lies wholly
    // outside, 510 to 530, and reads 2. The left side is negative, and facing left flips the sign.
    const Case cases[] = {{false, 520, 2}, {true, 520, -2}, {false, 495, 1},
                          {false, 250, 0}, {false, 5, -1},  {false, -20, -2}};
    for (const Case& c : cases) {
        ZSprite* s = fight.Spawn(c.faceLeft, {c.x, 0});
        s->UpdateScreenEdgeSlots();
        EXPECT_EQ(s->Slot(TOUCHSCREENLR), c.lr) << c.x << " " << c.faceLeft;
    }
    // The pusher stands where the table above reads -1, against the left edge, and the push goes
    // to its target.
    ZSprite* pusher = fight.Spawn(false, {5, 0});
    ZSprite* target = fight.Spawn(true, {60, 0});
    pusher->mPushbackTarget = target->mIndex;
    pusher->SetSlot(PUSHBACKTIME, 3);
    pusher->SetSlot(PUSHBACK, 4);
    pusher->SetSlot(PUSHBACKDELTA, -1);
    float expected = 0.0f;
    // PUSHBACK starts at 4 and changes by -1 each time, so the queued move grows to 4, 7 and 9. It
    // adds up because nothing applies the target's move in between.
    for (float step : {4.0f, 3.0f, 2.0f}) {
        pusher->UpdateScreenEdgeSlots();
        expected += step;
        EXPECT_EQ(target->mPendingMove.x, expected);
    }
    EXPECT_EQ(pusher->Slot(PUSHBACKTIME), 0.0f);
    // With the time used up a fourth call adds nothing, though the next step would still have been
    // 1.
    pusher->UpdateScreenEdgeSlots();
    EXPECT_EQ(target->mPendingMove.x, expected);
}

TEST(ZSprite, ScreenTetherPlacesOnA1280WideScreen) {
    FightFixture fight;
    TestScene scene;
    scene.values.viewLeft = 100;
    scene.values.viewRight = 2660;
    scene.values.viewLower = 50;
    const FighterSceneQueries::Installation installed(&scene);
    ZSprite* s = fight.Spawn(false, {0, 0});
    s->SetSlot(TETHEREDTO, 3);
    // While tethered to the screen, XVEL and YVEL are read as a place on it, not as speeds. The
    // view is 2660 - 100 = 2560 wide, twice 1280, so 640 becomes 1280 and 10 becomes 20, counted
    // from the view's left and lower edges, and the scale 1.5 becomes 3.
    s->SetSlot(XVEL, 640);
    s->SetSlot(YVEL, 10);
    s->SetSlot(SCREENSCALEX, 1.5f);
    s->updateTetheredPosition();
    s->ApplyPositionChanges();
    EXPECT_EQ(s->mPos.x, 100 + 1280);
    EXPECT_EQ(s->mPos.y, 50 + 20);
    EXPECT_EQ(s->Slot(XSCALE), 3.0f);
}

TEST(ZSprite, ThrowerCarriesItsVictimsChain) {
    FightFixture fight;
    ZSprite* thrower = fight.Spawn(false, {100, 50});
    ZSprite* victim = fight.Spawn(false, {120, 50});
    ZSprite* third = fight.Spawn(false, {140, 50});
    // Each link is set in both directions, as holder and as held.
    thrower->mHeldVictim = victim->mIndex;
    victim->mThrower = thrower->mIndex;
    victim->mHeldVictim = third->mIndex;
    third->mThrower = victim->mIndex;
    thrower->changePosition(int_point_struct{7, -3});
    // Applied on the first thrower alone: the move must pass down the chain and reach each object
    // once.
    thrower->ApplyPositionChanges();
    EXPECT_EQ(thrower->mPos.x, 107);
    EXPECT_EQ(victim->mPos.x, 127);
    EXPECT_EQ(third->mPos.x, 147);
    EXPECT_EQ(third->mPos.y, 47);
}

TEST(ZSprite, StickRotationAccumulatesAndIsLost) {
    struct Case {
        std::vector<int> dirs;
        float spun;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, -3.0f},             // a quarter turn and a half, facing right
        {{0, 1, 4}, 0.0f},                 // three directions in one frame
        {{0, 1, 1, 1, 1, 1, 1}, -1.0f},    // entered, then held five more frames: kept
        {{0, 1, 1, 1, 1, 1, 1, 1}, 0.0f},  // the sixth frame of holding loses it
        {{0, 1, 0}, 0.0f},                 // reversed
    };
    for (const Case& c : cases) {
        FightFixture fight;
        ZSprite* s = fight.Spawn();
        for (int dir : c.dirs) {
            const ZInput in = FightFixture::Input(dir);
            // One call stands for one frame of stick input; no other part of the frame runs, so
            // SPUN shows what this step alone did.
            s->checkZMotions(&in);
        }
        EXPECT_EQ(s->Slot(SPUN), c.spun) << c.dirs.size();
    }
}

TEST(ZSprite, SteadyFramesAndSavestatesAllocateNothing) {
    FightFixture fight;
    ZSprite* a = fight.Spawn(false, {100, 0});
    ZSprite* b = fight.Spawn(true, {300, 0});
    a->mEnemy = b->mIndex;
    b->mEnemy = a->mIndex;
    ZSpriteListManager snapshot(fight.list.capacity());
    const int script[] = {F, F, U, N, B, F, DF, D, DB, N};
    auto frames = [&] {
        for (int i = 0; i < 10; ++i) {
            FightFixture::Frame(a, FightFixture::Input(script[i], i % 3 == 0));
            FightFixture::Frame(b, FightFixture::Input(script[9 - i]));
        }
    };
    // Warm-up: the first save sizes the snapshot's histories.
    frames();
    fight.list.SaveTo(snapshot);
    fight.list.LoadFrom(snapshot);
    // Counting starts here, after the warm-up has run the same inputs and one save and load, so
    // first-time growth isn't counted.
    const AllocationCounter counter;
    frames();
    fight.list.SaveTo(snapshot);
    frames();
    fight.list.LoadFrom(snapshot);
    EXPECT_EQ(counter.Count(), 0u) << "first allocation of " << counter.FirstSize() << " bytes";
}

TEST(ZSprite, EnemyAheadMeasuresTheScaledCollisionBoxes) {
    struct Case {
        bool faceLeft;
        float xScale, enemyXScale;
        float ahead;
    } cases[] = {
        // Bodies reach 10 to either side; the enemy stands 100 away.
        {false, 1.0f, 1.0f, 80.0f},
        {true, 1.0f, 1.0f, 80.0f},
        {false, 2.5f, 1.0f, 65.0f},
        {true, 2.5f, 2.5f, 50.0f},
    };
    // The gap runs from body edge to body edge: 100 - 10 - 10 = 80. A scale of 2.5 stretches a
    // reach of 10 to 25, giving 100 - 25 - 10 = 65, and 50 when both are scaled.
    for (const Case& c : cases) {
        FightFixture fight;
        // The places swap with the facing, so the enemy stands in front in each case and the
        // distance stays positive.
        ZSprite* s = fight.Spawn(c.faceLeft, {c.faceLeft ? 200 : 100, 0});
        ZSprite* e = fight.Spawn(!c.faceLeft, {c.faceLeft ? 100 : 200, 0});
        s->mEnemy = e->mIndex;
        s->SetSlot(XSCALE, c.xScale);
        e->SetSlot(XSCALE, c.enemyXScale);
        s->putExtraInfoInSlots();
        EXPECT_EQ(s->Slot(ENEMYAHEAD), c.ahead) << c.faceLeft << " " << c.xScale;
    }
}
