// The sample fight's sounds through the scene's sound hooks, on the test environment's sound
// device (SDL's dummy driver): the channel voices' output volumes are the device's record of
// each sound's left and right gains.
#include "include_Z/Scene/SceneSoundHooks.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotOpCompiler.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/SceneUISoundServices.h"
#include "include_Z/Sound/ChannelInfo.h"
#include "include_Z/Sound/HashAppend.h"
#include "include_Z/Sound/SoundEffect.h"
#include "include_Z/Sound/SoundTable.h"
#include "include_Z/Sound/impl/SoundGlobals.h"
#include "morvane/sfx/voice.h"
#include "system/DJB2Hash.h"
#include "tests/include_Z/Scene/HeadlessFight.h"
#include "ui/runtime/System.h"
#include "ui/views/manager/DodovSoundSystem.h"

namespace {

// Character definitions read their sound files, as the game sets them up at start-up.
struct SoundFiles {
    SoundFiles() { SoundTable::InstallReader(); }
};

struct SoundFight : SoundFiles, HeadlessFight {
    SoundFight() {
        while (!InFight() && frame < 600) {
            Step();
        }
    }
    ZSprite* Brasca() { return scene.GetPlayerByNum(0); }
    ZSprite* Lioth() { return scene.GetPlayerByNum(3); }
    // Brings every channel to its request, as the frame loop does once a pass.
    static void SyncChannels() {
        SoundEffect::UpdateInternals(SoundEffect::_gSoundFrameNumber,
                                     SoundEffect::_gSoundFrameNumber);
    }
};

struct Gains {
    float left = 0.0f;
    float right = 0.0f;
};

Gains GainsOf(int channel) {
    Gains g;
    const ChannelInfo* c = GetLocalSFXChannel(channel);
    if (c != nullptr && c->voice) {
        float out[2] = {};
        mv::sfx::output_volumes(*c->voice, out, 2);
        g = {out[0], out[1]};
    }
    return g;
}

}  // namespace

TEST(SceneSoundHooks, FightersSoundsPanWithTheirPlaceInTheCameraView) {
    SoundFight fight;
    ASSERT_TRUE(fight.InFight());
    ASSERT_TRUE(SoundEffect::HasDevice());
    ZSprite* brasca = fight.Brasca();
    ZSprite* lioth = fight.Lioth();
    ASSERT_NE(brasca, nullptr);
    ASSERT_NE(lioth, nullptr);
    const FightSceneValues& view = fight.scene.Values();
    ASSERT_LT(view.viewLeft, view.viewRight);
    // Brasca at the view's left edge, Lioth at its right edge.
    brasca->mPos.x = static_cast<int>(view.viewLeft);
    lioth->mPos.x = static_cast<int>(view.viewRight);
    brasca->HandleSoundEvent(DJB2Hash("BrascaSwing"));
    lioth->HandleSoundEvent(DJB2Hash("LiothSwing"));
    ASSERT_NE(brasca->mSoundChannel, lioth->mSoundChannel);
    SoundFight::SyncChannels();
    const Gains left = GainsOf(brasca->mSoundChannel);
    const Gains right = GainsOf(lioth->mSoundChannel);
    // One half width from the centre: about (0.974, 0.228) and its mirror.
    EXPECT_NEAR(left.left, 0.974f, 0.01f);
    EXPECT_NEAR(left.right, 0.228f, 0.01f);
    EXPECT_NEAR(right.left, 0.228f, 0.01f);
    EXPECT_NEAR(right.right, 0.974f, 0.01f);
    // The sound follows its fighter: Brasca walks to the centre while it plays.
    brasca->mPos.x = static_cast<int>((view.viewLeft + view.viewRight) / 2);
    SoundFight::SyncChannels();
    EXPECT_NEAR(GainsOf(brasca->mSoundChannel).left, 0.707f, 0.01f);
    EXPECT_NEAR(GainsOf(brasca->mSoundChannel).right, 0.707f, 0.01f);
}

TEST(SceneSoundHooks, ChooserConditionsTestTheFightersSlots) {
    SoundFight fight;
    ASSERT_TRUE(SoundEffect::HasDevice());
    ZSprite* brasca = fight.Brasca();
    ASSERT_NE(brasca, nullptr);
    const SoundTable* table = brasca->mData->GetSoundTable();
    ASSERT_NE(table, nullptr);
    ASSERT_GE(table->mSoundList.size(), 2u);
    // The first chooser plays sound 0 while SOUNDSLOT is above 0; the second plays sound 1.
    SoundEffect effect;
    effect.mChoosers.resize(2);
    effect.mChoosers[0].condition = std::make_unique<SlotOpChain>();
    ASSERT_TRUE(
        SlotOpCompiler::CompileCondition("SOUNDSLOT>0", effect.mChoosers[0].condition.get()).Ok());
    for (uint16_t i = 0; i < 2; ++i) {
        effect.mChoosers[i].selections.resize(1);
        effect.mChoosers[i].selections[0].soundIndices = {i};
        effect.mChoosers[i].selections[0].weight = 1.0f;
    }
    const struct {
        float soundSlot;
        int chooser;
    } cases[] = {{1.0f, 0}, {0.0f, 1}, {-1.0f, 1}};
    for (const auto& c : cases) {
        brasca->SetSlot(152, c.soundSlot);
        brasca->playSoundEffect(&effect, table->mSoundList);
        const ChannelInfo* channel = GetLocalSFXChannel(brasca->mSoundChannel);
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(channel->desired.chooser, &effect.mChoosers[c.chooser]) << c.soundSlot;
    }
    // A selection's sound-slot byte is written into the fighter's SOUNDSLOT.
    effect.mChoosers[1].selections[0].soundSlotByte = 0xF9;
    brasca->playSoundEffect(&effect, table->mSoundList);
    EXPECT_EQ(brasca->Slot(152), -7.0f);
    SoundEffect::StopAllLocalSFX();
}

TEST(SceneSoundHooks, AppendedEventsNameTheLinkedFightersCharacters) {
    SoundFight fight;
    ZSprite* brasca = fight.Brasca();
    ASSERT_NE(brasca, nullptr);
    ASSERT_NE(brasca->GetEnemy(), nullptr);
    const uint32_t base = DJB2Hash("Taunt");
    const struct {
        int32_t mode;
        uint32_t hash;
    } cases[] = {
        {HashAppend::kModeSelf, DJB2Hash("Brasca", base)},
        {HashAppend::kModeEnemy, DJB2Hash("Lioth", base)},
        {HashAppend::kModeEnemysEnemy, DJB2Hash("Brasca", base)},
        {0, base},
    };
    for (const auto& c : cases) {
        HashAppend append;
        append.hash = base;
        append.mode = c.mode;
        EXPECT_EQ(append.GetHash(brasca), c.hash) << c.mode;
    }
}

TEST(SceneSoundHooks, SavestatesCarryTheChoosersLastChoice) {
    SoundFight fight;
    ASSERT_TRUE(fight.InFight());
    const SoundTable* table = fight.scene.mCharacterSpriteData[0]->GetSoundTable();
    const SoundTable* sparks = fight.scene.GetHitsparkSpriteData()->GetSoundTable();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(sparks, nullptr);
    const SoundChooser& chooser = table->mSounds.begin()->second.mChoosers.at(0);
    const SoundChooser& spark = sparks->mSounds.begin()->second.mChoosers.at(0);
    chooser.lastChosen = 2;
    spark.lastChosen = 1;
    unsigned char* state = nullptr;
    int length = 0;
    int checksum = 0;
    ASSERT_TRUE(fight.scene.createSaveState(&state, &length, &checksum, fight.frame));
    chooser.lastChosen = -1;
    spark.lastChosen = -1;
    int changed = 0;
    unsigned char* other = nullptr;
    ASSERT_TRUE(fight.scene.createSaveState(&other, &length, &changed, fight.frame));
    fight.scene.freeSaveStateBuffer(other);
    // The choice is part of what a sync test compares.
    EXPECT_NE(changed, checksum);
    ASSERT_TRUE(fight.scene.loadSaveState(state, length));
    fight.scene.freeSaveStateBuffer(state);
    EXPECT_EQ(chooser.lastChosen, 2);
    EXPECT_EQ(spark.lastChosen, 1);
}

TEST(SceneSoundHooks, UISoundsHaveTheDeviceAndPlayHitSparkEvents) {
    SoundFight fight;
    ASSERT_TRUE(SoundEffect::HasDevice());
    // The UI's back end got the device at start-up: its voices exist.
    const auto* ui =
        static_cast<const DodovSoundSystem*>(fight.scene.mUI.GetSystem()->GetSoundSystem());
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetMonoVoices().size(), 8u);
    // A description file's event plays from the hit-spark tables as a screen sound at its pan.
    SceneUISoundServices services(&fight.scene);
    EXPECT_FALSE(services.PlayEvent(DJB2Hash("NoSuchEvent"), 128, 0.0f, 1.0f));
    const int channel = sound_globals::gNextLocalVoice;
    ASSERT_TRUE(services.PlayEvent(DJB2Hash("MenuSFX"), 0, 0.0f, 1.0f));
    const ChannelInfo* played = GetLocalSFXChannel((channel + 1) % 20 + 6);
    ASSERT_NE(played, nullptr);
    EXPECT_TRUE(played->desired.isScreenSound);
    EXPECT_EQ(played->desired.pan, 0);
    SoundFight::SyncChannels();
    const Gains g = GainsOf((channel + 1) % 20 + 6);
    EXPECT_NEAR(g.left, 0.923f, 0.01f);
    EXPECT_NEAR(g.right, 0.385f, 0.01f);
    SoundEffect::StopAllLocalSFX();
}
