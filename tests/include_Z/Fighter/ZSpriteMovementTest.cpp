/*
 * Runs sprites through single moves and whole frames to pin down where they end up against walls,
 * floors and a platform, and where named frame points lie in the world. Each test builds its
 * fixtures first, then installs a TestScene that supplies the screen limits, and only then spawns
 * and moves sprites. A requested move is settled by ApplyPositionChanges, which updates the float
 * position, the whole-number position and the barrier stood on together. The last test covers the
 * offset lookup and the tether that builds on it.
 */
#include <gtest/gtest.h>

#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "system/DJB2Hash.h"
#include "tests/include_Z/Fighter/FightFixture.h"
#include "tests/include_Z/Fighter/StageFixture.h"

using namespace FighterSlots;

namespace {

constexpr int U = 6, N = 8;

// One applied move of a Walker (body -10..10) on the small stage, screen limits 0..500.
struct MoveCase {
    const char* what;
    bool faceLeft;
    float x, y;
    uint16_t floorBarrier;  // standing on this barrier before the move
    float groundOffset;     // EXTRAGRDOFFSET
    // With 1 the body is held inside the screen limits, with -1 only at the ends of the stage,
    // with 0 by neither. The row starting at x 1985 is far past the screen limit of 500 and still
    // moves on to 1990.
    float walls;            // SOLIDWALLS
    bool held;              // held in a throw
    float dx, dy;
    float expectedX, expectedY;
    uint16_t expectedBarrier;
    // How far a screen wall pushed the body back, signed by facing. 487 + 5 = 492 puts the body's
    // edge at 502, so x returns to 490: -2 facing right, 2 facing left. Stage walls cut the move
    // too but leave this at 0.
    float wallStop;
};

// A landing shortens the whole move, not just its vertical part: falling 20 from y 60 meets the
// platform at 50 after half the way, so x gains 2 of its 4. The left edge row turns the walls off
// because the screen wall would otherwise push x from -5 back to 10. A held sprite passes through
// everything, yet its barrier is still worked out from where it ends up.
const MoveCase kMoveCases[] = {
    {"screen wall ahead", false, 487, 0, 1, 0, 1, false, 5, 0, 490, 0, 1, -2},
    {"screen wall ahead facing left", true, 487, 0, 1, 0, 1, false, 5, 0, 490, 0, 1, 2},
    {"screen wall behind", false, 12, 0, 1, 0, 1, false, -5, 0, 10, 0, 1, 3},
    {"stage wall right", false, 1985, 0, 1, 0, -1, false, 10, 0, 1990, 0, 1, 0},
    {"stage wall left", false, 15, 0, 1, 0, -1, false, -10, 0, 10, 0, 1, 0},
    {"no walls", false, 495, 0, 1, 0, 0, false, 20, 0, 515, 0, 1, 0},
    {"falling onto the floor", false, 300, 3, 0, 0, 1, false, 0, -5, 300, 0, 1, 0},
    {"landing on the platform cuts the move", false, 50, 60, 0, 0, 1, false, 4, -20, 52, 50, 2, 0},
    {"falling past the platform's side", false, 150, 60, 0, 0, 1, false, 0, -100, 150, 0, 1, 0},
    {"standing on the platform holds", false, 50, 50, 2, 0, 1, false, 3, -1, 53, 50, 2, 0},
    {"walking off the platform's right edge", false, 95, 50, 2, 0, 1, false, 10, 0, 105, 50, 0, 0},
    {"walking off the platform's left edge", true, 5, 50, 2, 0, 0, false, -10, 0, -5, 50, 0, 0},
    {"above the platform it no longer stands", false, 50, 60, 2, 0, 1, false, 0, 0, 50, 60, 0, 0},
    {"rising leaves the barrier", false, 50, 50, 2, 0, 1, false, 0, 10, 50, 60, 0, 0},
    {"ground offset stands below the line", false, 300, 3, 0, 5, 1, false, 0, -10, 300, -5, 1, 0},
    {"held: through wall and floor, barrier refreshed", false, 495, 0, 0, 0, 1, true, 20, -30, 515,
     -30, 1, 0},
    {"held in the air: no barrier under it", false, 50, 80, 2, 0, 1, true, 0, 0, 50, 80, 0, 0},
};

}  // namespace

TEST(ZSprite, WallsFloorAndBarriers) {
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.what);
        FightFixture fight;
        StageFixture stage;
        TestScene scene;
        scene.values.screenRect = {0, 720, 0, 500};
        const FighterSceneQueries::Installation installed(&scene);
        ZSprite* s = fight.Spawn(c.faceLeft, {0, 0});
        ZSprite* thrower = fight.Spawn();
        // Spawn placed the sprite at 0, 0, so the float and the whole-number position are both
        // moved to the start of the row and agree before the move.
        s->mPosF = {c.x, c.y};
        s->mPos = {static_cast<int>(c.x), static_cast<int>(c.y)};
        s->mFloorBarrier = c.floorBarrier;
        s->SetSlot(EXTRAGRDOFFSET, c.groundOffset);
        s->SetSlot(SOLIDWALLS, c.walls);
        if (c.held) {
            s->mThrower = thrower->mIndex;
        }
        s->changePosition(float_point_struct{c.dx, c.dy});
        s->ApplyPositionChanges();
        EXPECT_EQ(s->mPosF.x, c.expectedX);
        EXPECT_EQ(s->mPosF.y, c.expectedY);
        EXPECT_EQ(s->mPos.x, static_cast<int>(c.expectedX));
        EXPECT_EQ(s->mFloorBarrier, c.expectedBarrier);
        EXPECT_EQ(s->Slot(WALLSTOPDELTA), c.wallStop);
        // The pending move must be used up, or the next call would apply it a second time.
        EXPECT_EQ(s->mPendingMove.x, 0.0f);
    }
}

// With only a scene installed, x goes from 495 to 515 although the screen limit is 500, so the
// limits do not act without a stage. The fall from 3 to -2 is still stopped at 0, but no barrier
// is recorded for it.
TEST(ZSprite, WithoutAStageOnlyTheFloorAtZeroHolds) {
    FightFixture fight;
    TestScene scene;
    scene.values.screenRect = {0, 720, 0, 500};
    const FighterSceneQueries::Installation installed(&scene);
    ZSprite* s = fight.Spawn(false, {495, 3});
    s->changePosition(float_point_struct{20, -5});
    s->ApplyPositionChanges();
    EXPECT_EQ(s->mPos.x, 515);
    EXPECT_EQ(s->mPos.y, 0);
    EXPECT_EQ(s->mFloorBarrier, 0);
}

TEST(ZSprite, AJumpLandsOnThePlatformAndStaysThere) {
    FightFixture fight;
    StageFixture stage;
    TestScene scene;
    // The horizontal limits are set wide apart so that no screen wall can affect the jump.
    scene.values.screenRect = {0, 720, -1000, 3000};
    const FighterSceneQueries::Installation installed(&scene);
    ZSprite* s = fight.Spawn(false, {60, 0});
    // Up: rises 10, 9, 8, ... to 55 at the top, then comes down onto the platform at 50.
    FightFixture::Frame(s, FightFixture::Input(U));
    // The rise carries the sprite from 49 to 52, through the platform's height, without stopping
    // it; only the way down lands. Thirty frames leave time to stand there after landing, which
    // shows that the platform keeps holding it.
    for (int frame = 0; frame < 30; ++frame) {
        FightFixture::Frame(s, FightFixture::Input(N));
    }
    EXPECT_EQ(s->mPos.x, 60);
    EXPECT_EQ(s->mPos.y, 50);
    EXPECT_EQ(s->mFloorBarrier, 2);
    EXPECT_EQ(s->Slot(SPRITESTATE), 2.0f);
}

namespace {

// One frame whose "Grip" point sits 31 right of and 20 below its reference point; the centre of
// set 0 is away from both, so measuring from the wrong one shows.
const char* kGripperSource = R"(NAME Gripper
SLOT 54 1
SLOT 55 1
FRAME grip
  ORIGIN 10 50
  POINT Grip 41 70
  CENTRE 0 4 6
END
STATE Hold
  NEXT Hold
  RECORD grip 1
END
START Hold
)";

}  // namespace

// Frame coordinates grow downward and world ones upward, so 20 below becomes -20. Facing left
// mirrors x only. Scaled offsets lose their fraction toward zero: 31 * 1.5 = 46.5 gives 46, and
// -46 when mirrored.
TEST(ZSprite, FramePointsAreMeasuredFromTheReferencePointInWorldOrientation) {
    struct Case {
        bool faceLeft;
        float xScale, yScale;
        float x, y;
    } cases[] = {
        {false, 1.0f, 1.0f, 31.0f, -20.0f},
        {true, 1.0f, 1.0f, -31.0f, -20.0f},
        {false, 1.5f, 1.0f, 46.0f, -20.0f},
        {true, 1.5f, 1.3f, -46.0f, -26.0f},
    };
    const uint32_t grip = DJB2Hash("Grip", 5381u);
    for (const Case& c : cases) {
        FightFixture fight(kGripperSource);
        ZSprite* o = fight.Spawn(c.faceLeft, {100, 200});
        o->SetSlot(XSCALE, c.xScale);
        o->SetSlot(YSCALE, c.yScale);
        const SlotPointF p = o->GetThrowPtOffset(grip);
        EXPECT_EQ(p.x, c.x) << c.faceLeft << " " << c.xScale;
        EXPECT_EQ(p.y, c.y) << c.faceLeft << " " << c.xScale;
        // A tethered object in mode 7 is held at that point of its leader.
        ZSprite* t = fight.Spawn(false, {0, 0});
        t->mLeader = o->mIndex;
        t->SetSlot(TETHEREDTO, 7.0f);
        // Slot 45 names the leader's point by the same hash that GetThrowPtOffset was given above.
        t->mSlots.SetAsHashCurrentValueOf(45, grip);
        t->updateTetheredPosition();
        // The follower stands at 0, 0, so the move it needs equals the world position of the
        // point: 100 + 31 = 131 and 200 - 20 = 180 in the first case. The move is only left
        // pending here, not applied.
        EXPECT_EQ(t->mPendingMove.x, 100.0f + c.x);
        EXPECT_EQ(t->mPendingMove.y, 200.0f + c.y);
    }
}
