/*
 * Opens and closes real output devices instead of using the shared sound fixture. The first test
 * plays a voice-over into a file through SDL's disk driver and compares the written samples with
 * the source. The second starts without a usable driver and calls the layer's entry points, which
 * must return quietly. Both close the device first, because the driver choice is taken from the
 * environment when Init opens one.
 */
#include "include_Z/Sound/SoundEffect.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/include_Z/Sound/SoundTestSupport.h"

TEST(SoundEffectDevice, PlayedVoiceOverReachesTheOutput) {
    // A device of its own on SDL's disk driver; later tests make theirs again.
    SoundEffect::DeInit();
    TempDir dir;
    const std::string capture = dir.file("out.raw");
    std::vector<int16_t> samples;
    {
        sfxtest::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        sfxtest::ScopedEnv file("SDL_DISKAUDIOFILE", capture);
        SoundEffect::Init();
        ASSERT_TRUE(SoundEffect::HasDevice());
        soundtest::FakeScene scene;
        // Held in an optional so that the hooks can be removed before the device is closed, while
        // the scene they point to is still alive.
        std::optional<SoundHooks::Installation> installed(std::in_place, &scene);
        // Cancels the fixed multiplier applied to the option volume, leaving a gain of 1 so that
        // only the pan gains change the samples.
        OptionsSetVOVolume(1.0f / SoundEffect::VANTORELLE_VOLUME_IS_LOUD_MULTIPLIER);
        const uint32_t rate = mv::sfx::master_samples_per_second(*sound_globals::gDevice);
        ASSERT_EQ(mv::sfx::master_channels(*sound_globals::gDevice), 2u);
        // A tenth of a second of mono at the output's rate, so nothing is resampled.
        samples.resize(rate / 10);
        // Values run from -10000 to 9999 and zero is replaced by 1. No sample is silent, so zeros
        // at the start of the capture can only be output from before the sound began.
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<int16_t>(int((i * 37 + 11) % 20000) - 10000);
            if (samples[i] == 0) {
                samples[i] = 1;
            }
        }
        std::string bytes(samples.size() * 2, '\0');
        std::memcpy(&bytes[0], samples.data(), bytes.size());
        const std::string wav = wavtest::PcmWav(1, rate, 16, bytes);
        std::vector<OneSound> sounds(1);
        sounds[0].sound = mv::sfx::create_sound(mv::sfx::create_wave_wav(wav.data(), wav.size()));

        const SoundEffect table;
        SoundEffect::PlayParams p;
        p.isVO = true;
        p.channel = 0;
        p.voIndex = 0;
        p.pan = 128;
        p.sounds = &sounds;
        table.Play(&p);
        // The voice-over's end is reported through its queue-end callback.
        ASSERT_TRUE(sfxtest::WaitUntil([] { return SoundEffect::IsVOEnded(0.0f); }));
        installed.reset();
        // Closing the device finishes the capture file.
        SoundEffect::DeInit();
    }
    std::ifstream in(capture, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 32-bit float frames, left and right, at the centre's equal gains.
    std::vector<float> out(raw.size() / sizeof(float));
    std::memcpy(out.data(), raw.data(), out.size() * sizeof(float));
    size_t first = 0;
    while (first < out.size() && out[first] == 0.0f) {
        ++first;
    }
    // Each mono sample becomes one left and one right float, so at least twice as many values must
    // follow the leading silence.
    ASSERT_GE(out.size() - first, samples.size() * 2);
    // An even index means the sound starts on a left value, at the beginning of a frame.
    EXPECT_EQ(first % 2, 0u);
    size_t mismatches = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        // The first sample, -9989, becomes -0.3048 at full scale and about -0.2156 on each side.
        const float expected = samples[i] / 32768.0f * 0.70710677f;
        for (int side = 0; side < 2; ++side) {
            if (std::abs(out[first + 2 * i + side] - expected) > 1e-5f) {
                ++mismatches;
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST(SoundEffectDevice, WithoutOutputTheLayerRunsSilent) {
    SoundEffect::DeInit();
    {
        sfxtest::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        SoundEffect::Init();
    }
    ASSERT_FALSE(SoundEffect::HasDevice());
    soundtest::FakeScene scene;
    const SoundHooks::Installation installed(&scene);
    std::vector<OneSound> sounds = {soundtest::MakeSound(1, 100)};
    SoundEffect table;
    // The chooser has a valid selection and sound, so nothing but the absent device keeps it from
    // playing.
    table.mChoosers.resize(1);
    table.mChoosers[0].selections.push_back(soundtest::MakeSelection({0}));
    SoundEffect::PlayParams p;
    p.channel = 0;
    p.sounds = &sounds;
    // An unchanged counter shows that Play returned before counting a sound for this frame.
    const int playNumber = SoundEffect::_gSoundPlayNumberInFrame;
    table.Play(&p);
    EXPECT_EQ(SoundEffect::_gSoundPlayNumberInFrame, playNumber);
    EXPECT_FALSE(SoundEffect::InternalPlay(&table.mChoosers[0].selections[0], &p, true, nullptr));
    EXPECT_EQ(GetLocalSFXChannel(0), nullptr);
    EXPECT_EQ(SoundEffect::GetNextLocalChannel(), 0);
    // These calls have no result to check; the test passes if they return without a device to work
    // on.
    SoundEffect::UpdateInternals(5, 5);
    SoundEffect::StartMusic(1.0f);
    SoundEffect::StopAllExceptMusic();
}
