/*
 * Tests how fighters' boxes are placed in the world and how the push pass moves overlapping bodies
 * apart. Pair sets up two fighters and runs a frame so that their body boxes exist; the tests then
 * adjust slots or positions, clear the pending moves and call CheckCollision. The pass answers
 * through its return value and through mPendingMove of both objects, and these are what gets
 * checked.
 */
#include <gtest/gtest.h>

#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "tests/include_Z/Fighter/CombatFixture.h"

using namespace FighterSlots;

namespace {

constexpr int N = 8;

// Two Boxers standing at xa and xb with their body boxes in place for the push pass.
struct Pair {
    explicit Pair(int xa, int xb) : fight(kBoxerSource) {
        a = fight.Spawn(false, {xa, 0});
        b = fight.Spawn(true, {xb, 0});
        // A frame has to run before the boxes can be used. The body then reaches 15 to either side
        // of the position, so the one at 100 covers 85 to 115.
        FightFixture::Frame(a, FightFixture::Input(N));
        FightFixture::Frame(b, FightFixture::Input(N));
    }
    FightFixture fight;
    ZSprite* a = nullptr;
    ZSprite* b = nullptr;
};

}  // namespace

TEST(ZSprite, BoxesArePlacedWithFacingAndScale) {
    struct Case {
        float facing, xscale, yscale;
        int left, right, top, bottom;
    } cases[] = {
        {1.0f, 1.0f, 1.0f, 210, 230, 0, -100},
        {-1.0f, 1.0f, 1.0f, 170, 190, 0, -100},
        {1.0f, 2.0f, 1.0f, 220, 260, 0, -100},
        {-1.0f, 2.0f, 0.5f, 140, 180, 0, -50},
        // Any facing but exactly 1 mirrors.
        {0.0f, 1.0f, 1.0f, 170, 190, 0, -100},
    };
    FightFixture fight(kBoxerSource);
    ZSprite* s = fight.Spawn(false, {200, 0});
    for (const Case& c : cases) {
        s->SetSlot(FACINGDIR, c.facing);
        s->SetSlot(XSCALE, c.xscale);
        s->SetSlot(YSCALE, c.yscale);
        // The box gives its vertical pair first and its horizontal pair last, and heights are
        // negated. Facing -1 with scales 2 and 0.5 turns 10..30 into 200 - 60 = 140 to 200 - 20 =
        // 180, and 100 into -50.
        const int_rect_struct r = s->PlaceBox({0, 100, 10, 30});
        EXPECT_EQ(r.left, c.left) << c.facing << " " << c.xscale;
        EXPECT_EQ(r.right, c.right) << c.facing << " " << c.xscale;
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.bottom, c.bottom);
    }
}

TEST(ZSprite, BoxListsOutsideTheThreeAreEmpty) {
    FightFixture fight(kBoxerSource);
    ZSprite* s = fight.Spawn(false, {200, 0});
    FightFixture::Frame(s, FightFixture::Input(N));
    EXPECT_EQ(s->getNumBoxes(1), 1);
    EXPECT_EQ(s->getNumBoxes(0), 0);
    EXPECT_EQ(s->getNumBoxes(7), 0);
    EXPECT_EQ(s->getNumBoxes(-1), 0);
    // Asking for a box from an empty list gives a zeroed rectangle, not a failure.
    const int_rect_struct zero = s->getNthBox(3, 0);
    EXPECT_EQ(zero.left, 0);
    EXPECT_EQ(zero.right, 0);
    const int_rect_struct body = s->getNthBox(1, 0);
    EXPECT_EQ(body.left, 185);
    EXPECT_EQ(body.right, 215);
}

TEST(ZSprite, InteractionFollowsTheAllyAndEnemyBits) {
    struct Case {
        int mine, theirs;
        bool samePlayer;
        // Objects of the same player ignore each other unless bit 1 is set on the caller or bit 2
        // on the other. Objects of different players interact unless bit 4 is set on the caller or
        // bit 8 on the other. The last row swaps 4 and 8, which blocks nothing, so the side that
        // carries a bit matters.
        bool expected;
    } cases[] = {
        {0, 0, true, false},  {1, 0, true, true},   {0, 2, true, true},   {0, 0, false, true},
        {4, 0, false, false}, {0, 8, false, false}, {4, 8, false, false}, {8, 4, false, true},
    };
    FightFixture fight(kBoxerSource);
    ZSprite* a = fight.Spawn(false, {100, 0});
    ZSprite* b = fight.Spawn(true, {200, 0});
    for (const Case& c : cases) {
        a->SetSlot(PLAYERNUM, 1.0f);
        b->SetSlot(PLAYERNUM, c.samePlayer ? 1.0f : 2.0f);
        a->SetSlot(INTERACT, static_cast<float>(c.mine));
        b->SetSlot(INTERACT, static_cast<float>(c.theirs));
        EXPECT_EQ(a->CanInteractWith(b), c.expected) << c.mine << " " << c.theirs;
    }
}

TEST(ZSprite, PushPassSeparatesOverlappingBodies) {
    struct Case {
        int xa, xb;
        float hitpauseA, hitpauseB;
        // True means the bodies met, not that anything moved: the row with both in hit pause and
        // the row with touching edges return true with zero moves.
        bool ran;
        // Bodies at 100 and 120 cover 85 to 115 and 105 to 135, which gives the overlap of 10. The
        // whole-number moves of -3 and 2 still add up to the 5 that has to go.
        float moveA, moveB;
    } cases[] = {
        // Overlap 10: half is allowed, the other 5 are shared (-2.5 / +2.5, truncated).
        {100, 120, 0.0f, 0.0f, true, -3.0f, 2.0f},
        // Both in hit pause: the whole overlap is allowed.
        {100, 120, 5.0f, 3.0f, true, 0.0f, 0.0f},
        // One in hit pause is pushed as usual.
        {100, 120, 5.0f, 0.0f, true, -3.0f, 2.0f},
        // Apart: nothing to resolve.
        {100, 200, 0.0f, 0.0f, false, 0.0f, 0.0f},
        // Touching edges count as overlap but need no push.
        {100, 130, 0.0f, 0.0f, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Pair p(c.xa, c.xb);
        p.a->SetSlot(HITPAUSE, c.hitpauseA);
        p.b->SetSlot(HITPAUSE, c.hitpauseB);
        // Cleared so that the checks see only what the push pass adds.
        p.a->mPendingMove = {};
        p.b->mPendingMove = {};
        EXPECT_EQ(ZSprite::CheckCollision(p.a, p.b), c.ran) << c.xa << " " << c.xb;
        EXPECT_EQ(p.a->mPendingMove.x, c.moveA) << c.xa << " " << c.xb;
        EXPECT_EQ(p.b->mPendingMove.x, c.moveB) << c.xa << " " << c.xb;
        EXPECT_EQ(p.a->mPendingMove.y, 0.0f);
    }
}

TEST(ZSprite, PushPassRefusesNonSolidObjects) {
    Pair p(100, 120);
    p.b->mSolid = false;
    EXPECT_FALSE(ZSprite::CheckCollision(p.a, p.b));
    // A missing partner is refused in the same way as a non-solid one.
    EXPECT_FALSE(ZSprite::CheckCollision(p.a, nullptr));
    EXPECT_EQ(p.a->mPendingMove.x, 0.0f);
}

TEST(ZSprite, PushPassCatchesAnObjectThatPassedThrough) {
    // Left of b at the snapshot, right of it now: the sweep still finds the overlap.
    Pair p(100, 160);
    // The snapshot has to be taken before the move, since it is what remembers that a stood at
    // 100, left of b.
    p.a->UpdateCollisionCheckInfo();
    p.b->UpdateCollisionCheckInfo();
    p.a->setPosition({170, 0});
    p.a->ApplyPositionChanges();
    p.a->mPendingMove = {};
    p.b->mPendingMove = {};
    EXPECT_TRUE(ZSprite::CheckCollision(p.a, p.b));
    // a came from the left, so it stays the left object and is pushed back.
    EXPECT_LT(p.a->mPendingMove.x, 0.0f);
    EXPECT_GT(p.b->mPendingMove.x, 0.0f);
}

TEST(ZSprite, PointCharacterStandsAgainstAMarkedAssist) {
    struct Case {
        bool marked;
        // Without the mark the 5 units are shared as usual. With it the point character keeps its
        // place and the assist takes all 5.
        float moveA, moveB;
    } cases[] = {{false, -3.0f, 2.0f}, {true, 0.0f, 5.0f}};
    for (const Case& c : cases) {
        Pair p(100, 120);
        p.a->SetSlot(ISPOINT, 1.0f);
        p.b->SetSlot(ISPOINT, 0.0f);
        if (c.marked) {
            // The state is set after the frames Pair has run, and no frame follows before the
            // check, so the fighter is still in it when the pass looks.
            p.b->mState = p.fight.data->GetStateByNumber(kBoxerMarker);
        }
        p.a->mPendingMove = {};
        p.b->mPendingMove = {};
        ASSERT_TRUE(ZSprite::CheckCollision(p.a, p.b));
        EXPECT_EQ(p.a->mPendingMove.x, c.moveA) << c.marked;
        EXPECT_EQ(p.b->mPendingMove.x, c.moveB) << c.marked;
    }
}

TEST(ZSprite, CollisionSnapshotKeepsBoxRelativeToPosition) {
    Pair p(100, 300);
    p.a->UpdateCollisionCheckInfo();
    EXPECT_EQ(p.a->mCollisionPos.x, 100);
    // The body covers 85 to 115 in the world; less the position of 100, that is -15 to 15.
    EXPECT_EQ(p.a->mCollisionExtent.left, -15);
    EXPECT_EQ(p.a->mCollisionExtent.right, 15);
    EXPECT_TRUE(p.a->mCollisionPushes);
}
