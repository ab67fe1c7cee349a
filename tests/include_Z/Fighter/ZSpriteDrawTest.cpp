/*
 * Checks what a fight object shows on screen: its shake during hit pause, the corner its picture
 * is drawn from, the palette effects chosen for it and the points picked on its visible pixels.
 * The tests write slots and fields straight into spawned objects and then call one drawing query,
 * so no fight frames are run. Loaded palette effects and the installed FightGlobals are shared
 * state outside the fixture. A test that loads effects clears them at its end, and the globals
 * stay installed for as long as their Installation object lives.
 */
#include <gtest/gtest.h>

#include "include_Z/Character/Palette.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteDraw.h"
#include "system/DJB2Hash.h"
#include "system/LineByLineReader.h"
#include "tests/include_Z/Fighter/FightFixture.h"

namespace {

using namespace FighterSlots;

// Without a block the shake grows with the pause up to a limit: a pause of 1 gives 1, while 9 and
// 20 both give 4. With a block it fades as the pause runs down from mLastHitHitpause: of 12
// frames, 12 left gives 3, 9 gives 2, 8 gives 1 and 6 gives 0. A pause of 13, longer than the
// recorded 12, also gives 0. The last two rows show that both mInAttackHitpause and a pause above
// 0 are needed.
TEST(ZSpriteDraw, HitpauseShakeFollowsHitpauseAndBlockProgress) {
    FightFixture fight;
    ZSprite* s = fight.Spawn();
    ASSERT_NE(s, nullptr);
    struct Case {
        float hitpause;
        float blocktype;
        int lastHitpause;
        bool inAttackHitpause;
        int expected;  // on an odd timer tick; even ticks give the negation
    };
    const Case cases[] = {
        {9, 0, 0, true, 4},  {1, 0, 0, true, 1},  {20, 0, 0, true, 4}, {12, 1, 12, true, 3},
        {9, 1, 12, true, 2}, {8, 1, 12, true, 1}, {6, 1, 12, true, 0}, {13, 1, 12, true, 0},
        {9, 0, 0, false, 0}, {0, 0, 0, true, 0},
    };
    for (const Case& c : cases) {
        s->SetSlot(HITPAUSE, c.hitpause);
        s->SetSlot(BLOCKTYPE, c.blocktype);
        s->mLastHitHitpause = c.lastHitpause;
        s->mInAttackHitpause = c.inAttackHitpause;
        // Ticks 3 and 4 are one odd and one even value, so the two checks see the offset change
        // sign from tick to tick.
        s->mTimerTicks = 3;
        EXPECT_EQ(s->GetVisualHitpauseXVibration(), c.expected) << c.hitpause << " " << c.blocktype;
        s->mTimerTicks = 4;
        EXPECT_EQ(s->GetVisualHitpauseXVibration(), -c.expected)
            << c.hitpause << " " << c.blocktype;
    }
}

// The child has no hit pause of its own, so a result other than 0 can only come from the parent.
// Both conditions must hold, the inherit flag in INTERACT and a TETHEREDTO of 1. Taking either
// away brings the shake back to 0.
TEST(ZSpriteDraw, TetheredChildInheritsItsParentsShake) {
    FightFixture fight;
    ZSprite* parent = fight.Spawn();
    ZSprite* child = fight.Spawn();
    ASSERT_NE(child, nullptr);
    parent->SetSlot(HITPAUSE, 9);
    parent->mInAttackHitpause = true;
    parent->mTimerTicks = 1;
    // Links between objects are storage indices, not pointers.
    child->mParent = parent->mIndex;
    child->SetSlot(TETHEREDTO, 1);
    child->SetSlot(INTERACT, static_cast<float>(kInheritParentHitpause));
    EXPECT_EQ(child->GetVisualHitpauseXVibration(), 4);
    child->SetSlot(INTERACT, 0);
    EXPECT_EQ(child->GetVisualHitpauseXVibration(), 0);
    child->SetSlot(INTERACT, static_cast<float>(kInheritParentHitpause));
    // The flag is set again first, so the 0 that follows is due to the tether value alone.
    child->SetSlot(TETHEREDTO, 2);
    EXPECT_EQ(child->GetVisualHitpauseXVibration(), 0);
}

TEST(ZSpriteDraw, PictureCornerMirrorsWithFacingAndShakes) {
    FightFixture fight;
    ZSprite* s = fight.Spawn(false, {100, 20});
    ASSERT_NE(s, nullptr);
    // The test character's frames have no pictures: the centre is the origin.
    EXPECT_EQ(s->getPicUpperLeft(0).x, 100);
    EXPECT_EQ(s->getPicUpperLeft(0).y, 20);
    // A pause of 9 on an odd tick gives a shake of 4. It moves the corner backwards as the object
    // faces: 100 - 4 = 96 facing right and 100 + 4 = 104 facing left.
    s->SetSlot(HITPAUSE, 9);
    s->mInAttackHitpause = true;
    s->mTimerTicks = 1;
    EXPECT_EQ(s->getPicUpperLeft(0).x, 96);
    s->SetSlot(FACINGDIR, -1);
    EXPECT_EQ(s->getPicUpperLeft(0).x, 104);
}

}  // namespace

namespace {

// Effect slots hold the DJB2 hash of the effect's name, started from 5381, and the expected values
// below must use the same start. A null name stores 0, which stands for no effect.
void SetHash(ZSprite* s, int slot, const char* name) {
    s->mSlots.SetAsHashCurrentValueOf(slot, name != nullptr ? DJB2Hash(name, 5381u) : 0u);
}

// Slot 79 holds the status effect, 73 the object's own effect with its timer in 74, and 77 the hit
// effect with its timer in 78. A running effect further along this order replaces layer 0, and the
// slot returned with it tells which one won.
TEST(ZSpriteDraw, ActivePaletteEffectsFollowPriorityTimersAndLayers) {
    auto reader = std::make_shared<line_by_line_reader>();
    // Glow is the only effect with a MASK line, and that line is what sends it to layer 1 instead
    // of layer 0.
    reader->mText =
        "Flash\n1 1 1 0 0 0\nEND\nBurn\n1 0 0 0 0 0\nEND\nGlow\n1 1 1 0 0 0\nMASK 0 7 -1\nEND\n";
    Palette::LoadPaletteEffects(reader);
    FightFixture fight;
    ZSprite* s = fight.Spawn();
    ZSprite* child = fight.Spawn();
    ASSERT_NE(child, nullptr);
    child->mLeader = s->mIndex;
    struct Case {
        const char* status;
        const char* self;
        float selfTime;
        const char* hit;
        float hitTime;
        const char* layer0;
        int slot0;
        const char* layer1;
    };
    // Flash with a running Burn gives Burn from slot 73. Flash with Glow keeps Flash on layer 0
    // and adds Glow on layer 1. Glow followed by a hit effect of Flash leaves only Flash, from
    // slot 77. A name that was not loaded gives hash 0, yet the slot is still reported as 79.
    const Case cases[] = {
        {"Flash", nullptr, 0, nullptr, 0, "Flash", 79, nullptr},
        {"Flash", "Burn", 5, nullptr, 0, "Burn", 73, nullptr},
        {"Flash", "Burn", 0, nullptr, 0, "Flash", 79, nullptr},  // timer ran out
        {"Flash", "Glow", 5, nullptr, 0, "Flash", 79, "Glow"},
        {"Glow", "Burn", 5, nullptr, 0, "Burn", 73, nullptr},  // a later layer 0 clears 1
        {"Glow", nullptr, 0, "Flash", 3, "Flash", 77, nullptr},
        {"Nothing", nullptr, 0, nullptr, 0, nullptr, 79, nullptr},
    };
    for (const Case& c : cases) {
        // One object serves all rows, so the three hashes and two timers are written anew each
        // time and nothing carries over from the row before.
        SetHash(s, 79, c.status);
        SetHash(s, 73, c.self);
        s->SetSlot(74, c.selfTime);
        SetHash(s, 77, c.hit);
        s->SetSlot(78, c.hitTime);
        // Starting at 1 makes an expected 0 meaningful: the call has to write the zero itself.
        uint32_t h0 = 1;
        uint32_t h1 = 1;
        int s0 = 0;
        int s1 = 0;
        EXPECT_EQ(s->GetActivePalFXInfo(h0, s0, h1, s1), s);
        EXPECT_EQ(h0, c.layer0 ? DJB2Hash(c.layer0, 5381u) : 0u) << c.status;
        EXPECT_EQ(s0, c.slot0) << c.status;
        EXPECT_EQ(h1, c.layer1 ? DJB2Hash(c.layer1, 5381u) : 0u) << c.status;
    }
    // A child shows its leader's effects when asked to, but never the hit effect.
    SetHash(s, 79, "Flash");
    SetHash(s, 77, "Burn");
    // With 3 frames left this hit effect would win on the leader itself, as in the Flash from slot
    // 77 row. The child must still get Flash from slot 79.
    s->SetSlot(78, 3);
    child->SetSlot(INTERACT, 256);
    uint32_t h0 = 0;
    uint32_t h1 = 0;
    int s0 = 0;
    int s1 = 0;
    // The returned object is the one whose effects are used, here the leader and not the child.
    EXPECT_EQ(child->GetActivePalFXInfo(h0, s0, h1, s1), s);
    EXPECT_EQ(h0, DJB2Hash("Flash", 5381u));
    EXPECT_EQ(s0, 79);
    // The effect table outlives the fixture, so it is emptied for the tests that follow.
    Palette::ClearPaletteEffects();
}

}  // namespace

namespace {

// Exact comparison is enough here, because the expected components are only 0 and 1.
bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// In a record the first three numbers are the high colour and the last three the low one, scaled
// from 255 to 1. Pulse's 255 0 0 0 0 255 therefore becomes high 1 0 0 and low 0 0 1.
TEST(ZSpriteDraw, PaletteEffectRecordsFillTheirLayerOfTheRequest) {
    auto reader = std::make_shared<line_by_line_reader>();
    reader->mText =
        "Pulse\n255 0 0 0 0 255\nNORMAL\nEND\nMasked\n0 255 0 255 0 0\nMASK 0 7 -1\nEND\n";
    Palette::LoadPaletteEffects(reader);
    FightFixture fight;
    ZSprite* s = fight.Spawn();
    ASSERT_NE(s, nullptr);
    const Vector3 white{1, 1, 1};
    struct Case {
        const char* effect;
        bool layer1;
        int frames;
        float cycle;
        bool useCycle;
        int filledLayer;  // -1: the request stays as it was
        Vector3 lo;
        Vector3 hi;
    };
    // Frame counter 0 picks Pulse's first record and 1 picks NORMAL, which leaves the request
    // alone. With useCycle set, the cycle counter of 0.5 picks the first record although the frame
    // counter stands at 1.
    const Case cases[] = {
        {"Pulse", false, 0, 0, false, 0, {0, 0, 1}, {1, 0, 0}},
        {"Pulse", false, 1, 0, false, -1, {}, {}},                 // a record of amount 0
        {"Pulse", false, 1, 0.5f, true, 0, {0, 0, 1}, {1, 0, 0}},  // the cycle counter picks
        {"Pulse", true, 0, 0, false, -1, {}, {}},  // unmasked effects are layer 0 only
        {"Masked", false, 0, 0, false, -1, {}, {}},
        {"Masked", true, 0, 0, false, 1, {1, 0, 0}, {0, 1, 0}},
        {"Unknown", false, 0, 0, false, -1, {}, {}},
    };
    for (const Case& c : cases) {
        s->mPalFXFrames = static_cast<uint16_t>(c.frames);
        s->mPalFXCycle = c.cycle;
        // A fresh request has both amounts at 0 and white colours, which is what an unfilled layer
        // is compared with.
        CompressedImage::makeVertex_struct request;
        ApplyPaletteEffectByName(request, DJB2Hash(c.effect, 5381u), c.layer1, s, nullptr,
                                 c.useCycle);
        // Both layers are looked at, so an effect that spilled into the other layer would be
        // noticed. Layer n keeps its low colour at index 2n and its high colour at 2n + 1.
        for (int layer = 0; layer < 2; ++layer) {
            const bool filled = layer == c.filledLayer;
            EXPECT_EQ(request.paletteFXAmount[layer], filled ? 1.0f : 0.0f) << c.effect;
            EXPECT_TRUE(Same(request.paletteFXColors[layer * 2], filled ? c.lo : white))
                << c.effect << " layer " << layer;
            EXPECT_TRUE(Same(request.paletteFXColors[layer * 2 + 1], filled ? c.hi : white))
                << c.effect << " layer " << layer;
        }
    }
    Palette::ClearPaletteEffects();
}

TEST(ZSpriteDraw, FramesWithoutPicturesDrawNothing) {
    FightFixture fight;
    ZSprite* s = fight.Spawn();
    ASSERT_NE(s, nullptr);
    CompressedImage::makeVertex_struct request;
    for (bool masked : {false, true}) {
        EXPECT_EQ(BuildFrameDrawRequest(*s, request, "PaletteGradient", masked, nullptr), nullptr);
    }
    // Nothing is touched for an object that draws nothing.
    EXPECT_EQ(request.technique, nullptr);
}

}  // namespace

#include "include_Z/Character/FightGlobals.h"
#include "tests/include_Z/Fighter/GreyPng.h"

namespace {

// A 32 x 32 picture (2 x 2 blocks) of which only the lower right block has pixels, its upper
// left corner 16 behind and 32 above the position.
const char* kOneBlockSource = R"(NAME OneBlock
SLOT 56 1
SLOT 159 1
SLOT 160 1
FRAME pose
  ORIGIN 0 0
  PICTURE 0 block.png
  CENTRE 0 -16 -32
END
STATE Stand
  NEXT Stand
  RECORD pose 1
END
START Stand
)";

// Only one block has pixels, so any fraction must lead to the same point. Heights grow upwards:
// the corner is at 50 + 32 = 82 and the block's centre at 82 - 24 = 58.
TEST(ZSpriteDraw, VisiblePointsLieOnThePicturesBlocks) {
    FightGlobals globals;
    globals.random.SetSeed(99);
    const FightGlobals::Installation installed(&globals);
    FightFixture fight;
    // The picture has to be in the fixture's directory before the source that names it is loaded.
    fight.dir.write("block.png", GreyPng(32, 32, [](int x, int y) {
                        return static_cast<uint8_t>(x >= 16 && y >= 16 ? 1 : 0);
                    }));
    fight.data = fight.Load(kOneBlockSource, "OneBlock");
    ZSprite* s = fight.Spawn(false, {100, 50});
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getCurrentAniFrame(), nullptr);
    struct Case {
        float facing, xScale, yScale, fraction;
        int x, y;
        bool draws;
    };
    // Upper left corner (84, 82) facing right, (116, 82) facing left; the block's centre is
    // 24 forward and 24 down from it (at twice the width: corner 68, centre 48 forward).
    const Case cases[] = {
        {1, 1, 1, 0, 108, 58, true},     {1, 1, 1, 0.25f, 108, 58, true},
        {1, 1, 1, 1, 108, 58, true},     {-1, 1, 1, 0, 92, 58, true},
        {1, 2, 1, 0, 68 + 48, 58, true}, {1, 0, 1, 0, 100, 50, false},
        {1, 1, 0, 0.5f, 100, 50, false},
    };
    for (const Case& c : cases) {
        s->SetSlot(FACINGDIR, c.facing);
        s->SetSlot(XSCALE, c.xScale);
        s->SetSlot(YSCALE, c.yScale);
        // The generator's seed changes with a draw, so comparing it before and after shows whether
        // a random number was used. A scale of 0 leaves no visible area: the object's own position
        // comes back and nothing is drawn.
        const uint32_t before = globals.random.GetSeed();
        const int_point_struct p = GetVisiblePixelPos(s, c.fraction);
        EXPECT_EQ(p.x, c.x) << c.facing << " " << c.xScale << " " << c.fraction;
        EXPECT_EQ(p.y, c.y) << c.facing << " " << c.xScale << " " << c.fraction;
        EXPECT_EQ(globals.random.GetSeed() != before, c.draws) << c.xScale << " " << c.yScale;
    }
}

// Snapping queues the move and sets TETHEREDTO back to 0, so the next update does not snap again.
TEST(ZSpriteDraw, OneShotTethersSnapToAVisiblePointOfTheirTarget) {
    FightGlobals globals;
    globals.random.SetSeed(7);
    const FightGlobals::Installation installed(&globals);
    FightFixture fight;
    fight.dir.write("block.png", GreyPng(32, 32, [](int x, int y) {
                        return static_cast<uint8_t>(x >= 16 && y >= 16 ? 1 : 0);
                    }));
    fight.data = fight.Load(kOneBlockSource, "OneBlock");
    ZSprite* target = fight.Spawn(false, {100, 50});
    ASSERT_NE(target, nullptr);
    for (int mode : {4, 5, 6}) {
        // Starting at 0, 0 makes the pending move equal to the coordinates of the point it leads
        // to.
        ZSprite* s = fight.Spawn(false, {0, 0});
        s->mLeader = s->mAttacker = target->mIndex;
        s->SetSlot(TETHEREDTO, static_cast<float>(mode));
        const uint32_t before = globals.random.GetSeed();
        s->updateTetheredPosition();
        EXPECT_EQ(s->Slot(TETHEREDTO), 0.0f) << mode;
        // The picture's only block is centred 8 in front of and 8 above the target's position.
        EXPECT_EQ(s->mPendingMove.x, 108.0f) << mode;
        EXPECT_EQ(s->mPendingMove.y, 58.0f) << mode;
        EXPECT_NE(globals.random.GetSeed(), before) << mode;
    }
}

}  // namespace
