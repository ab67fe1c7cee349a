// The sound layer's per-frame cost: the step over all 80 channels when nothing changed (the
// common frame), and a frame of fight requests that the step then starts.

#include <benchmark/benchmark.h>

#include "include_Z/Sound/SoundEffect.h"
#include "tests/include_Z/Sound/SoundTestSupport.h"

namespace {

// Both benchmarks build this fixture once, outside the timed loop, and every iteration then
// advances the frame number and steps the channels at that number. Requests go through the
// fixture's table and point at its sounds, while the frame number and the step are static members
// of SoundEffect that outlive a run. Effects are therefore stopped after the loop, while the
// fixture still holds the sounds.
class Layer {
public:
    Layer() {
        sfxtest::DummyAudio audio;
        SoundEffect::Init();
        sounds = {soundtest::MakeSound(1, 400000, 1), soundtest::MakeSound(1, 400000, 2)};
        table.mChoosers.resize(1);
        // The three selections are given 0, 1 and 0, which stay within the two sounds made above.
        for (uint16_t i = 0; i < 3; ++i) {
            table.mChoosers[0].selections.push_back(
                soundtest::MakeSelection({static_cast<uint16_t>(i % 2)}, 0, 0.4f));
        }
    }

    soundtest::FakeScene scene;
    // Declared after scene, so it is destroyed before the object it points at.
    const SoundHooks::Installation installed{&scene};
    std::vector<OneSound> sounds;
    SoundEffect table;
};

void BM_StepWithNothingPending(benchmark::State& state) {
    Layer layer;
    for (auto _ : state) {
        SoundEffect::AdvanceSoundFrame();
        SoundEffect::UpdateInternals(SoundEffect::_gSoundFrameNumber,
                                     SoundEffect::_gSoundFrameNumber);
    }
    SoundEffect::StopAllExceptMusic();
}
BENCHMARK(BM_StepWithNothingPending);

void BM_FrameOfSixRequests(benchmark::State& state) {
    Layer layer;
    for (auto _ : state) {
        SoundEffect::AdvanceSoundFrame();
        for (int channel = 0; channel < 6; ++channel) {
            SoundEffect::PlayParams p;
            p.channel = channel;
            p.sounds = &layer.sounds;
            layer.table.Play(&p);
        }
        SoundEffect::UpdateInternals(SoundEffect::_gSoundFrameNumber,
                                     SoundEffect::_gSoundFrameNumber);
    }
    SoundEffect::StopAllExceptMusic();
}
BENCHMARK(BM_FrameOfSixRequests);

}  // namespace
