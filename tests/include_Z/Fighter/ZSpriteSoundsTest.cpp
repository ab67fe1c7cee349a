#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Sound/OneSound.h"
#include "include_Z/Sound/SoundEffect.h"
#include "include_Z/Sound/SoundTable.h"
#include "include_Z/Sound/SoundTableFiles.h"
#include "system/ChunkReader.h"
#include "tests/include_Z/Fighter/CombatFixture.h"
#include "tools/sfxsynth/SoundBankWriter.h"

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

namespace {

// Holds whatever it is given as a throw victim; every frame its record sounds the victim's pain.
const char* kPainSource = R"(NAME Pain
MOTIONLENGTH 8
SLOT 56 1
SLOT 159 1
SLOT 160 1
SLOT 161 1
EXTENT 0 100 -15 15
STATE Hold
  NEXT Hold
  RECORD - 1
  SOUND EnemySuperPain
  OPS THROW = 1
END
STATE Skip
  NEXT Hold
  RECORD - 1
  SOUND EnemySuperPain
  OPS THROW = 1
  OPS SKIPPED = 1
END
START Hold
THROWN Hold
)";

}  // namespace

TEST(ZSprite, SuperPainCryOfAThrowIsPlayedInEveryPathOfTheFrame) {
    FightFixture fight(kBoxerSource);
    // The character's sound file, built with the game's sound-bank writer.
    fight.dir.write("pain.sfx", "RATE 22050\nLENGTH 0.05\nTONE 0 0.05 SAW 160 95 0.35 0.01 0.02\n");
    const std::string bank = fight.dir.write("Pain.bank", "EVENT EnemySuperPain pain.sfx\n");
    std::string bytes, error;
    ASSERT_TRUE(SoundBankWriter::Build(bank, &bytes, &error)) << error;
    fight.dir.write("Pain.snd-wav", bytes);
    // Sound files are read from the test's folder by their plain path, for this test only.
    class SoundFilesFromPaths final : public SoundTableFiles {
    public:
        bool Open(const std::string& path, ChunkReader* r) override {
            r->Open(path);
            return r->FileExists();
        }

    private:
        const Installation mInstallation{this};
    } sounds;
    fight.Load(kPainSource, "Pain");
    ChunkReader reader;
    reader.Open(fight.dir.file("Pain.foit"));
    std::unique_ptr<SpriteData> data = SpriteData::Load(reader, 0, fight.dir.file("Pain.foit"), 0);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->GetSoundTable(), nullptr);

    struct Case {
        const char* name;
        bool holding;
        int state;
    } cases[] = {{"holding", true, 0}, {"not holding", false, 0}, {"holding, skipped", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZSprite* t = fight.list.requestZSprite(data.get());
        ZSprite* v = fight.Spawn(true, {160, 0});
        ASSERT_NE(t, nullptr);
        t->initZMotionList();
        t->restart(false, {100, 0});
        t->mState = data->GetStateByNumber(c.state);
        t->RestartAnimAndFixSlots(t->mState);
        if (c.holding) {
            v->getThrownBy(t);
            t->mHeldVictim = t->mThrowVictim = v->mIndex;
        }
        t->setSoundEffectChannel(-1);
        t->MoveForCurrentFrame();
        // A played sound gives the object a channel.
        EXPECT_GE(t->mSoundChannel, 0);
    }
}

TEST(ZSprite, ChildIsDodovEventPlaysTheMenuSoundItNames) {
    FightFixture fight(kBoxerSource);
    TestScene scene;
    std::optional<FighterSceneQueries::Installation> installed(std::in_place, &scene);
    ZSprite* s = fight.Spawn(false, {100, 0});
    const uint32_t menuSound = 0x1234;
    // Deferred at the end of a queued sound, with or without the object that made it.
    ZSprite::HandleSoundEvents(nullptr, nullptr, ZSprite::DODOV_EVENT_WANTED_HASH, 0, 0, 0,
                               menuSound);
    ZSprite::HandleSoundEvents(s, s->mData, ZSprite::DODOV_EVENT_WANTED_HASH, 7, 7, 7,
                               menuSound + 1);
    const std::vector<std::pair<uint32_t, float>> expected = {{menuSound, -100.0f},
                                                              {menuSound + 1, -100.0f}};
    EXPECT_EQ(scene.dodovSounds, expected);
    // Without a scene it goes nowhere and nothing fails.
    installed.reset();
    ZSprite::HandleSoundEvents(nullptr, nullptr, ZSprite::DODOV_EVENT_WANTED_HASH, 0, 0, 0, 1);
    EXPECT_EQ(scene.dodovSounds.size(), 2u);
}
