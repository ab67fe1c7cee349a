/*
 * Plays or positions sound channels and reads back the gains of the voice behind them, so each
 * expected number is what the mixer would apply. Voice-overs go through SoundEffect::Play and get
 * their position from a 0 to 255 pan. The other tests fetch an effect channel, fill in its current
 * request by hand and call UpdatePanPositionFromWorldPosition, which sets gains and volume
 * together from a half width and a camera centre.
 */
#include "include_Z/Sound/ChannelInfo.h"

#include <gtest/gtest.h>

#include "morvane/sfx/voice.h"
#include "tests/include_Z/Sound/SoundTestSupport.h"

namespace {

class ChannelInfoPan : public soundtest::SoundLayer {
protected:
    static std::array<float, 2> Levels(const ChannelInfo& c) {
        std::array<float, 2> out{};
        mv::sfx::output_volumes(*c.voice, out.data(), 2);
        return out;
    }
};

}  // namespace

TEST_F(ChannelInfoPan, VoiceOverPanValuesGivePositionAndGains) {
    struct Case {
        int pan;
        int x;
        float left;
        float right;
    };
    // Position is (pan - 128) * 90 / 128 cut to a whole number: 255 gives 127 * 90 / 128 = 89.3,
    // hence 89. Left and right keep constant power, so their squares add up to about 1: 0.923 and
    // 0.385 give 0.852 + 0.148.
    const Case cases[] = {{0, -90, 0.923f, 0.385f},
                          {64, -45, 0.831f, 0.557f},
                          {128, 0, 0.707f, 0.707f},
                          {192, 45, 0.557f, 0.831f},
                          {255, 89, 0.389f, 0.921f}};
    const std::vector<OneSound> sounds = {soundtest::MakeSound(1, 20000)};
    const SoundEffect table;
    for (const Case& c : cases) {
        SoundEffect::PlayParams p;
        p.isVO = true;
        p.channel = 3;
        p.voIndex = 0;
        p.pan = c.pan;
        p.sounds = &sounds;
        table.Play(&p);
        ChannelInfo& channel = *GetLocalVOChannel(3);
        EXPECT_EQ(channel.positionX, c.x) << c.pan;
        EXPECT_FALSE(channel.hasPosition);
        const std::array<float, 2> levels = Levels(channel);
        EXPECT_NEAR(levels[0], c.left, 0.001f) << c.pan;
        EXPECT_NEAR(levels[1], c.right, 0.001f) << c.pan;
        EXPECT_TRUE(mv::sfx::is_started(*channel.voice));
    }
}

TEST_F(ChannelInfoPan, FightersAreHeardWhereTheCameraSeesThem) {
    struct Case {
        float x;
        float left;
        float right;
    };
    // Camera centre 100, half width 200.
    const Case cases[] = {{100, 0.70710677f, 0.70710677f},
                          {-100, 0.974f, 0.228f},
                          {300, 0.228f, 0.974f},
                          {-200, 1.0f, 0.0f},
                          {400, -4.371139e-8f, 1.0f}};
    ChannelInfo& channel = *GetLocalSFXChannel(0);
    channel.current.soundKind = SoundEffect::kSoundEffect;
    channel.current.volume = 255;
    for (const Case& c : cases) {
        channel.hasPosition = true;
        channel.positionX = static_cast<int32_t>(c.x);
        channel.UpdatePanPositionFromWorldPosition(200.0f, 100.0f);
        const std::array<float, 2> levels = Levels(channel);
        EXPECT_NEAR(levels[0], c.left, 0.001f) << c.x;
        EXPECT_NEAR(levels[1], c.right, 0.001f) << c.x;
    }
    // A live fighter's own x wins over the stored one.
    channel.current.sprite = scene.Add(300);
    // The stored 100 is the camera centre and would give 0.707 on both sides, so a right gain of
    // 0.974 can come only from the fighter's 300.
    channel.positionX = 100;
    channel.UpdatePanPositionFromWorldPosition(200.0f, 100.0f);
    EXPECT_EQ(channel.positionX, 300);
    EXPECT_NEAR(Levels(channel)[1], 0.974f, 0.001f);
}

TEST_F(ChannelInfoPan, RequestVolumeScalesTheOptionVolume) {
    struct Case {
        int32_t volume;
        int kind;
        float expected;
    };
    OptionsSetSFXVolume(0.5f);  // 0.4
    OptionsSetVOVolume(1.0f);   // 0.8
    // A request of 255 means the option volume unchanged, and 510 doubles it. The values -1 and
    // 600 fall outside the accepted range and count as 255. For a voice, 51 / 255 * 0.8 = 0.16.
    const Case cases[] = {
        {255, SoundEffect::kSoundEffect, 0.4f}, {600, SoundEffect::kSoundEffect, 0.4f},
        {-1, SoundEffect::kSoundEffect, 0.4f},  {510, SoundEffect::kSoundEffect, 0.8f},
        {0, SoundEffect::kSoundEffect, 0.0f},   {51, SoundEffect::kSoundVoice, 0.16f},
        {255, SoundEffect::kSoundVoice, 0.8f}};
    ChannelInfo& channel = *GetLocalSFXChannel(1);
    for (const Case& c : cases) {
        channel.current.volume = c.volume;
        channel.current.soundKind = c.kind;
        channel.UpdatePanPositionFromWorldPosition(128.0f, 0.0f);
        EXPECT_NEAR(mv::sfx::volume(*channel.voice), c.expected, 1e-5f) << c.volume;
    }
}
