/*
 * Supplies what sound tests share: in-memory sounds, selections and record bytes, and a fixture
 * around them. FakeScene stands in for the game behind SoundHooks: it resolves references to its
 * own fighters, records the events handed to it and lists the tables to save. SoundLayer opens the
 * device once, installs the scene, and then brings voices, callbacks and counters back to a known
 * state in that order, since a voice still draining could report into the next test. Derived
 * fixtures must call its SetUp first.
 */
#pragma once
// Helpers for the sound layer's tests: WAV-backed sounds, selection and sound-file records in the
// file's byte layout, fake fighters behind the sound hooks, and a fixture that gives the process
// one sound device on SDL's dummy driver with every channel and counter reset.

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotValueHolder.h"
#include "include_Z/Sound/ChannelInfo.h"
#include "include_Z/Sound/OneSound.h"
#include "include_Z/Sound/SoundEffect.h"
#include "include_Z/Sound/SoundHooks.h"
#include "include_Z/Sound/impl/SoundGlobals.h"
#include "morvane/sfx/device.h"
#include "morvane/sfx/sound.h"
#include "morvane/sfx/voice.h"
#include "morvane/sfx/wave.h"
#include "tests/morvane/impl/riff/WavBuilder.h"
#include "tests/morvane/sfx/SfxTestSupport.h"

namespace soundtest {

inline OneSound MakeSound(uint32_t channels, uint32_t frames, unsigned seed = 1,
                          uint32_t rate = 22050) {
    // 16-bit samples take 2 bytes each: 200 mono frames make 400 bytes, about 9 ms at the default
    // rate.
    const std::string wav =
        wavtest::PcmWav(channels, rate, 16, wavtest::Pattern(size_t(frames) * channels * 2, seed));
    OneSound one;
    one.sound = mv::sfx::create_sound(mv::sfx::create_wave_wav(wav.data(), wav.size()));
    return one;
}

// Appends the value's raw memory, so T must be trivially copyable and the byte order is the
// host's.
template <class T>
void Put(std::string* bytes, T value) {
    bytes->append(reinterpret_cast<const char*>(&value), sizeof value);
}

struct SelectionRecord {
    std::array<uint32_t, 5> hashes{};
    float weight = 0.0f;
    uint8_t kind = 0;
    std::vector<uint16_t> indices;
    std::vector<SelectionRecord> subs;
};

// Writes the fields without padding, with each list behind its 32-bit count, and calls itself for
// the sub-selections. A record with empty lists is 54 bytes: 40 for the hashes with their zero
// words, 4 for the weight, 2 single bytes and 8 for the two counts.
inline std::string Bytes(const SelectionRecord& r) {
    std::string b;
    for (uint32_t h : r.hashes) {
        Put<uint32_t>(&b, h);
        Put<int32_t>(&b, 0);
    }
    Put<float>(&b, r.weight);
    Put<uint8_t>(&b, 0);
    Put<uint8_t>(&b, r.kind);
    Put<uint32_t>(&b, static_cast<uint32_t>(r.indices.size()));
    for (uint16_t i : r.indices) {
        Put<uint16_t>(&b, i);
    }
    Put<uint32_t>(&b, static_cast<uint32_t>(r.subs.size()));
    for (const SelectionRecord& s : r.subs) {
        b += Bytes(s);
    }
    return b;
}

inline SoundChooser::Selection MakeSelection(std::vector<uint16_t> indices, uint32_t kind = 0,
                                             float weight = 0.0f) {
    SoundChooser::Selection s;
    s.soundIndices = std::move(indices);
    s.kind = kind;
    s.weight = weight;
    return s;
}

// Fighters are plain records here: a reference resolves by index while its id matches.
struct FakeFighter {
    uint32_t guid = 0;
    int32_t x = 0;
    SlotValueHolder slots{true};
};

class FakeScene final : public SoundHooks {
public:
    // The result is only a handle: no ZSprite exists behind it, so it has to come back through
    // AsFake before anything is read.
    static ZSprite* AsSprite(FakeFighter* f) { return reinterpret_cast<ZSprite*>(f); }
    static FakeFighter& AsFake(const ZSprite& s) {
        return *reinterpret_cast<FakeFighter*>(const_cast<ZSprite*>(&s));
    }

    ZSprite* Resolve(const SoundSpriteRef& ref) override {
        // The range tests come first because they guard the lookup; an id of zero is refused even
        // if the index is good.
        if (ref.mIndex < 0 || ref.mIndex >= static_cast<int>(fighters.size()) ||
            fighters[ref.mIndex]->guid != ref.mGUID || ref.mGUID == 0) {
            return nullptr;
        }
        return AsSprite(fighters[ref.mIndex].get());
    }
    int32_t PositionX(const ZSprite& f) override { return AsFake(f).x; }
    SlotValueHolder* Slots(ZSprite* f) override { return &AsFake(*f).slots; }
    void HandleSoundEvents(ZSprite* f, const SpriteData*, const uint32_t* hashes) override {
        // Copies five hashes out, so the record does not depend on the caller's array, which must
        // hold at least five.
        events.push_back({f, {hashes[0], hashes[1], hashes[2], hashes[3], hashes[4]}});
        if (eventLog) {
            eventLog->add("event");
        }
    }
    bool CameraSpan(float* left, float* right) override {
        *left = cameraLeft;
        *right = cameraRight;
        return true;
    }
    void SaveStateSoundTables(std::vector<const SoundTable*>* out) override { *out = tables; }

    SoundSpriteRef Add(int32_t x) {
        fighters.push_back(std::make_unique<FakeFighter>());
        // The id is the index plus one, so the first fighter gets 1 and none gets the refused 0.
        // Fighters sit behind unique_ptr, so earlier handles stay valid while the vector grows.
        fighters.back()->guid = static_cast<uint32_t>(fighters.size());
        fighters.back()->x = x;
        SoundSpriteRef ref;
        ref.mIndex = static_cast<int32_t>(fighters.size()) - 1;
        ref.mGUID = fighters.back()->guid;
        return ref;
    }

    struct Event {
        ZSprite* fighter;
        std::array<uint32_t, 5> hashes;
    };
    std::vector<std::unique_ptr<FakeFighter>> fighters;
    std::vector<Event> events;
    sfxtest::EventLog* eventLog = nullptr;
    std::vector<const SoundTable*> tables;
    float cameraLeft = -128.0f;
    float cameraRight = 128.0f;
};

// One device per process (the layer's statics), on the dummy driver unless a test chose another;
// every test starts with silent channels, zero counters and frame 1.
class SoundLayer : public ::testing::Test {
protected:
    void SetUp() override {
        // A device opened by an earlier test is kept; DummyAudio covers only the Init call.
        if (!SoundEffect::HasDevice()) {
            sfxtest::DummyAudio audio;
            SoundEffect::Init();
        }
        ASSERT_TRUE(SoundEffect::HasDevice());
        mHooksInstalled.emplace(&scene);
        SoundEffect::StopAllExceptMusic();
        // What earlier tests left queued leaves as the engine reports the purge.
        ASSERT_TRUE(sfxtest::WaitUntil([] {
            for (int list = 0; list < sound_globals::kNumChannelLists; ++list) {
                for (const ChannelInfo& c : *sound_globals::AllChannelLists()[list]) {
                    if (mv::sfx::num_currently_queued(*c.voice) != 0) {
                        return false;
                    }
                }
            }
            return true;
        }));
        SoundEffect::RunMainThreadCallbacks();
        SoundEffect::Mute(false);
        sound_globals::gNextLocalVoice = 0;
        sound_globals::gNextGlobalVoice = 0;
        sound_globals::gNextGlobalStereoVoice = 0;
        SoundEffect::_gSoundFrameNumber = 1;
        SoundEffect::_gSoundPlayNumberInFrame = 0;
        OptionsSetSFXVolume(1.0f / SoundEffect::VANTORELLE_VOLUME_IS_LOUD_MULTIPLIER);
        OptionsSetVOVolume(1.0f / SoundEffect::VANTORELLE_VOLUME_IS_LOUD_MULTIPLIER);
    }
    void TearDown() override {
        SoundEffect::StopAllExceptMusic();
        mHooksInstalled.reset();
    }

    // One scene update: the next sound frame.
    static void NextFrame() { SoundEffect::AdvanceSoundFrame(); }
    static int Frame() { return SoundEffect::_gSoundFrameNumber; }
    // The same frame twice means nothing was simulated again; rollback tests call UpdateInternals
    // themselves.
    static void Step() { SoundEffect::UpdateInternals(Frame(), Frame()); }

    FakeScene scene;
    // Declared after scene, so it is destroyed first and the hooks do not outlast the object they
    // point to.
    std::optional<SoundHooks::Installation> mHooksInstalled;
};

}  // namespace soundtest
