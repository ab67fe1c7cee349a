#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Sound/OneSound.h"
#include "include_Z/Sound/SoundEffect.h"
#include "tests/include_Z/Fighter/CombatFixture.h"

TEST(ZSprite, SoundEventsUseTheTableOfTheParentChainsRoot) {
    FightFixture fight(kBoxerSource);
    ZSprite* c = fight.Spawn(false, {100, 0});
    const ZSprite::Index character = c->mIndex;
    ZSprite* p = c->CreateProjectileByType(0, {0, 0}, true, nullptr, nullptr);
    ASSERT_NE(p, nullptr);
    ZSprite* g = p->CreateProjectileByType(0, {0, 0}, true, nullptr, nullptr);
    ASSERT_NE(g, nullptr);
    c = fight.list.At(character);
    EXPECT_EQ(c->SoundRoot(), c);
    EXPECT_EQ(p->SoundRoot(), c);
    EXPECT_EQ(g->SoundRoot(), c);
    // A chain that ends in a missing parent has no table.
    p->mParent = ZSprite::kNone;
    EXPECT_EQ(g->SoundRoot(), nullptr);
    EXPECT_EQ(p->SoundRoot(), nullptr);
    // A loop without a character has none either.
    p->mParent = g->mIndex;
    EXPECT_EQ(g->SoundRoot(), nullptr);
}

TEST(ZSprite, ObjectWithoutAChannelTakesOneAtItsFirstSound) {
    FightFixture fight(kBoxerSource);
    ZSprite* s = fight.Spawn(false, {100, 0});
    s->setSoundEffectChannel(-1);
    const SoundEffect effect;
    const std::vector<OneSound> sounds;
    s->playSoundEffect(&effect, sounds);
    const int first = s->mSoundChannel;
    EXPECT_GE(first, 0);
    s->playSoundEffect(&effect, sounds);
    EXPECT_EQ(s->mSoundChannel, first);
    s->setSoundEffectChannel(9);
    s->playSoundEffect(&effect, sounds);
    EXPECT_EQ(s->mSoundChannel, 9);
}
