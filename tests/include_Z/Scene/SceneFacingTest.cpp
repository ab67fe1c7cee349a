// Fighters face each other: after the two pass each other, each turns to its opponent as soon
// as it is back on its feet and free (standing, walking, crouching, landing or getting up), and
// not before: in the air, in an attack or while thrown it keeps the way it faced. One table of
// passes on the build's sample content, each played in a local fight with keys and moved into
// place where a pass needs it.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "tests/include_Z/Scene/HeadlessFight.h"

using namespace FighterSlots;

namespace {

ZInput Press(int dir, int button = -1) {
    ZInput input(dir, false);
    if (button >= 0) {
        input.SetButton(button, ZInput::kPressed);
    }
    input.FillInPK();
    return input;
}

ZInput Neutral() {
    return Press(ZInput::kDirNeutral);
}

// The way that looks at the other one: 1 right, -1 left.
float TowardOther(const ZSprite& me, const ZSprite& other) {
    return other.getPosition().x >= me.getPosition().x ? 1.0f : -1.0f;
}

// Puts `s` at world x `x` (the walls still hold it). A placement, not a move: the collision
// snapshot is taken there, so the next push pass does not sweep it back through the other.
void MoveTo(ZSprite* s, int x) {
    s->ChangePositionImmediate(
        float_point_struct{static_cast<float>(x - s->getPosition().x), 0.0f});
    s->UpdateCollisionCheckInfo();
}

struct Pass {
    HeadlessFight* f;
    ZSprite* one;  // side 1's point
    ZSprite* two;  // side 2's point
    int t;         // frame of the pass, from 0
    ZInput in[2];
    bool happened;  // the case saw the move it is about (a throw hold, a fired orb)
};

struct FacingCase {
    const char* name;
    const char* side2;  // side 2's character file
    int frames;         // frames the pass takes before both are left alone
    // One frame of the pass: sets the inputs, moves a fighter; may check what holds meanwhile.
    std::function<void(Pass*)> frame;
};

// A fighter facing left presses its screen directions mirrored: forward is screen left.
int Screen(int dir, bool facingRight) {
    static const int kMirror[] = {4, 3, 2, 1, 0, 7, 6, 5, 8};
    return facingRight ? dir : kMirror[dir];
}

}  // namespace

TEST(SceneFacing, FightersTurnToTheirOpponentOnceFreeAfterPassingEachOther) {
    const FacingCase cases[] = {
        {"ground", "temp/Lioth.foit", 2,
         [](Pass* p) {
             // Side 1 steps through to the far side of side 2 (given room first).
             if (p->t == 0) {
                 MoveTo(p->two, p->two->getPosition().x - 200);
             } else {
                 MoveTo(p->one, p->two->getPosition().x + 90);
             }
         }},
        {"jump", "temp/Lioth.foit", 30,
         [](Pass* p) {
             if (p->t == 0) {
                 MoveTo(p->two, p->two->getPosition().x - 200);
                 p->in[0] = Press(ZInput::kDirUp);
             } else if (p->t == 8) {
                 MoveTo(p->one, p->two->getPosition().x + 90);
             } else if (p->t == 10) {
                 // Crossed over in the air: no turn until it lands.
                 ASSERT_EQ(p->one->Slot(ONGROUND), 0.0f);
                 EXPECT_EQ(p->one->Slot(FACINGDIR), 1.0f) << "turned in the air";
             }
         }},
        {"projectile", "temp/Maelis.foit", 40,
         [](Pass* p) {
             // Maelis (side 2, facing left) throws her orb: down, down-forward, forward + jab.
             const int motion[] = {ZInput::kDirDown, ZInput::kDirDownForward, ZInput::kDirForward};
             if (p->t == 0) {
                 MoveTo(p->two, p->two->getPosition().x - 200);
             } else if (p->t < 4) {
                 p->in[1] = Press(Screen(motion[p->t - 1], false), p->t == 3 ? ZInput::kJab : -1);
             } else if (p->t == 8) {
                 // The orb is on its way when side 1 jumps the gap to her back.
                 MoveTo(p->one, p->two->getPosition().x + 90);
             } else if (p->t == 10) {
                 EXPECT_EQ(p->two->Slot(FACINGDIR), -1.0f) << "turned in the middle of a move";
             }
             const ZSpriteListManager& list = p->f->scene.mZSpriteList;
             for (unsigned i = 0; i < list.size(); ++i) {
                 const ZSprite& s = list[i];
                 p->happened = p->happened || (s.GetParent() == p->two && &s != p->two &&
                                               !s.mEnded && !s.mReleased);
             }
         }},
        {"throw", "temp/Lioth.foit", 12,
         [](Pass* p) {
             // Brasca (side 1, facing right) throws Lioth from up close: forward + fierce.
             if (p->t == 0) {
                 MoveTo(p->one, p->two->getPosition().x - 40);
             }
             p->in[0] = Press(ZInput::kDirForward, p->t == 2 ? ZInput::kFierce : -1);
             p->happened = p->happened || p->two->GetThrower() == p->one;
         }},
        {"corner", "temp/Lioth.foit", 90,
         [](Pass* p) {
             // Side 2 is carried into the left corner with side 1 beside it, and is left there
             // facing the wall, as after a cross-up.
             if (p->t < 89) {
                 MoveTo(p->two, -100000);
                 MoveTo(p->one, p->two->getPosition().x + 150);
             } else {
                 p->two->SetSlot(FACINGDIR, -1.0f);
             }
         }},
    };
    for (const FacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessFight f;
        ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
        f.scene.mMatchSlots[3].fileName = c.side2;
        while (f.scene.mFight.mMatchState != Scene::MATCH_STATE_FIGHT && f.frame < 2000) {
            f.StepWith(Neutral(), Neutral());
        }
        ASSERT_EQ(f.scene.mFight.mMatchState, Scene::MATCH_STATE_FIGHT);
        Pass p{&f, f.scene.GetCharacter(0), f.scene.GetCharacter(3),
               0,  {Neutral(), Neutral()},  false};
        ASSERT_NE(p.one, nullptr);
        ASSERT_NE(p.two, nullptr);
        ASSERT_EQ(p.one->Slot(FACINGDIR), 1.0f);
        ASSERT_EQ(p.two->Slot(FACINGDIR), -1.0f);
        for (p.t = 0; p.t < c.frames; ++p.t) {
            p.in[0] = p.in[1] = Neutral();
            c.frame(&p);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            f.StepWith(p.in[0], p.in[1]);
        }
        const std::string name = c.name;
        if (name == "projectile" || name == "throw") {
            EXPECT_TRUE(p.happened) << "the move did not come out";
        }
        // They have passed: side 1 stands beyond side 2 (a throw may put the victim across).
        if (name != "throw") {
            EXPECT_GT(p.one->getPosition().x, p.two->getPosition().x);
        }
        // Left alone long enough to finish what they were doing and get back up.
        for (int i = 0; i < 150; ++i) {
            f.StepWith(Neutral(), Neutral());
        }
        ASSERT_NE(p.one->getPosition().x, p.two->getPosition().x);
        EXPECT_EQ(p.one->Slot(FACINGDIR), TowardOther(*p.one, *p.two))
            << "side 1 at " << p.one->getPosition().x << ", side 2 at " << p.two->getPosition().x;
        EXPECT_EQ(p.two->Slot(FACINGDIR), TowardOther(*p.two, *p.one))
            << "side 1 at " << p.one->getPosition().x << ", side 2 at " << p.two->getPosition().x;
    }
}
