/*
 * Checks that a snapshot of the sound layer taken with SaveInfoTo and put back with LoadInfoFrom
 * brings back the pending channel requests, the counters and the random seed. The fixture fills
 * one table with two events whose choosers draw among three selections; Play files requests,
 * Desired copies them out of the channel lists and Same compares two such copies. The main test
 * saves, plays on until the state differs, loads, and then replays the same frames to see the same
 * draws.
 */
#include "include_Z/Sound/SoundEffect.h"

#include <gtest/gtest.h>

#include "include_Z/Sound/SoundTable.h"
#include "morvane/sfx/voice.h"
#include "tests/include_Z/Sound/SoundTestSupport.h"

using soundtest::MakeSelection;

namespace {

class SoundEffectSaveState : public soundtest::SoundLayer {
protected:
    void SetUp() override {
        SoundLayer::SetUp();
        // Mono sounds of 60000 frames at 22050 Hz last about 2.7 seconds, so a started one is
        // still playing when a test looks at its voice.
        sounds = {soundtest::MakeSound(1, 60000, 1), soundtest::MakeSound(1, 60000, 2)};
        // Two events; the map walks them by ascending hash whatever the insertion order.
        for (uint32_t hash : {900u, 100u}) {
            SoundEffect& effect = hitsparks.mSounds[hash];
            effect.mChoosers.resize(1);
            for (uint16_t i = 0; i < 3; ++i) {
                effect.mChoosers[0].selections.push_back(
                    MakeSelection({static_cast<uint16_t>(i % 2)}, 0, 0.4f));
            }
        }
        // Listing the table twice around a null makes saved.lastChosen hold four entries for two
        // choosers, in table order and then by hash.
        scene.tables = {&hitsparks, nullptr, &hitsparks};
    }
    void Play(uint32_t hash, int channel) {
        SoundEffect::PlayParams p;
        p.channel = channel;
        p.sounds = &sounds;
        hitsparks.mSounds[hash].Play(&p);
    }
    static std::vector<SoundEffect::ChannelState> Desired() {
        std::vector<SoundEffect::ChannelState> out;
        for (int list = 0; list < sound_globals::kNumChannelLists; ++list) {
            for (const ChannelInfo& c : *sound_globals::AllChannelLists()[list]) {
                out.push_back(c.desired);
            }
        }
        return out;
    }
    static bool Same(const std::vector<SoundEffect::ChannelState>& a,
                     const std::vector<SoundEffect::ChannelState>& b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            // positionX gets its own test, so a difference in it counts even where Matches would
            // accept the pair.
            if (!a[i].Matches(b[i]) || a[i].positionX != b[i].positionX) {
                return false;
            }
        }
        return true;
    }

    std::vector<OneSound> sounds;
    SoundTable hitsparks;
};

}  // namespace

TEST_F(SoundEffectSaveState, LoadingRestoresRequestsCountersAndChoice) {
    Play(100, 2);
    Play(900, 7);
    // SetUp zeroed the cursor, so this call hands out 7 and the saved cursor makes 8 the next one.
    SoundEffect::GetNextLocalChannel();
    SoundEffect::SaveStateInfo saved;
    SoundEffect::SaveInfoTo(&saved);
    const std::vector<SoundEffect::ChannelState> before = Desired();
    ASSERT_EQ(saved.channelStates.size(), 80u);
    // Tables 100 and 900 each once, twice over (a null slot adds nothing).
    const int32_t c100 = hitsparks.mSounds[100].mChoosers[0].lastChosen;
    const int32_t c900 = hitsparks.mSounds[900].mChoosers[0].lastChosen;
    EXPECT_EQ(saved.lastChosen, (std::vector<int32_t>{c100, c900, c100, c900}));

    // Play on: new requests, counters, draws.
    std::vector<SoundEffect::ChannelState> later;
    for (int frame = 0; frame < 5; ++frame) {
        NextFrame();
        Play(100, 2);
        Play(900, 3);
        Step();
    }
    SoundEffect::GetNextLocalChannel();
    // Without a real difference here, the comparison after the load would prove nothing.
    ASSERT_FALSE(Same(Desired(), before));
    const std::vector<int32_t> drawn = {hitsparks.mSounds[100].mChoosers[0].lastChosen,
                                        hitsparks.mSounds[900].mChoosers[0].lastChosen};

    SoundEffect::LoadInfoFrom(saved);
    EXPECT_TRUE(Same(Desired(), before));
    EXPECT_EQ(SoundEffect::_gSoundFrameNumber, saved.soundFrameNumber);
    EXPECT_EQ(SoundEffect::_gSoundPlayNumberInFrame, 2);
    EXPECT_EQ(SoundEffect::GetNextLocalChannel(), 8);
    EXPECT_EQ(hitsparks.mSounds[100].mChoosers[0].lastChosen, c100);
    EXPECT_EQ(SoundChooser::GetCurrentRandomSeed(), saved.soundRandomSeed);

    // The same frames again make the same choices.
    for (int frame = 0; frame < 5; ++frame) {
        NextFrame();
        Play(100, 2);
        Play(900, 3);
    }
    EXPECT_EQ(hitsparks.mSounds[100].mChoosers[0].lastChosen, drawn[0]);
    EXPECT_EQ(hitsparks.mSounds[900].mChoosers[0].lastChosen, drawn[1]);
}

TEST_F(SoundEffectSaveState, RecordAlwaysHoldsEightyStates) {
    SoundEffect::SaveStateInfo info;
    // An oversized record must shrink, not merely be filled from the front.
    info.channelStates.resize(200);
    SoundEffect::SaveInfoTo(&info);
    EXPECT_EQ(info.channelStates.size(), 80u);
}

TEST_F(SoundEffectSaveState, TrainingLoadStopsSoundsStartedAfterTheSave) {
    SoundEffect::_gSoundFrameNumber = 500;
    Play(100, 1);
    Step();
    SoundEffect::SaveStateInfo saved;
    SoundEffect::SaveInfoTo(&saved);
    // The second sound starts at frame 900, which is ahead of the clock once the load has set it
    // back to 500.
    SoundEffect::_gSoundFrameNumber = 900;
    Play(100, 2);
    Step();
    ChannelInfo& early = *GetLocalSFXChannel(1);
    ChannelInfo& late = *GetLocalSFXChannel(2);
    ASSERT_TRUE(mv::sfx::is_started(*late.voice));
    SoundEffect::LoadInfoFrom(saved);
    NextFrame();
    SoundEffect::UpdateInternals(Frame(), Frame());
    EXPECT_FALSE(mv::sfx::is_started(*late.voice));
    EXPECT_TRUE(mv::sfx::is_started(*early.voice));
}

TEST_F(SoundEffectSaveState, DamagedCountersCannotAddressOutsideTheLists) {
    SoundEffect::SaveStateInfo info;
    SoundEffect::SaveInfoTo(&info);
    // Counters far above and below the lists, and a record cut to three states; the play below
    // must still land in global channel 0.
    info.nextGlobalVoice = 400;
    info.nextGlobalStereoVoice = -3;
    info.channelStates.resize(3);
    SoundEffect::LoadInfoFrom(info);
    SoundChooser::Selection s = MakeSelection({0});
    s.isGlobal = true;
    SoundEffect::PlayParams p;
    p.channel = 0;
    p.sounds = &sounds;
    EXPECT_TRUE(SoundEffect::InternalPlay(&s, &p, true, nullptr));
    EXPECT_EQ(sound_globals::gGlobalChannels[0].desired.selection, &s);
}
