/*
 * Checks how UI sounds are described, loaded and played. ParseDescription is tested on text alone,
 * loading reads from an in-memory file table, and playing uses a dummy audio device whose voices
 * report their volume. A sound is loaded under an id and can then be played by that id or by the
 * hash of the name it was asked for. Voices exist only after a device has been set and Init has
 * run.
 */
#include "ui/views/manager/DodovSoundSystem.h"

#include <cstring>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "morvane/sfx/device.h"
#include "morvane/sfx/voice.h"
#include "system/DJB2Hash.h"
#include "system/ShellDataHooks.h"
#include "tests/morvane/TestPackage.h"
#include "tests/morvane/sfx/SfxTestSupport.h"
#include "ui/views/manager/DodovRenderer.h"

namespace {

// Serves game files from a map. The path must match exactly, so a successful load proves which
// path was asked for, and an unlisted path gives an empty pointer, as for a missing file.
class MemoryFiles final : public ShellDataHooks {
public:
    MemoryFiles() = default;
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        const auto found = files.find(gamePath);
        return found != files.end() ? MemoryFile(found->second)
                                    : boost::shared_ptr<mv::input_file>();
    }
    std::map<std::string, std::string> files;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mDataInstallation{this};
};

class JapaneseFor final : public DodovSoundSystem::GameServices {
public:
    bool UseJapaneseVoice(const std::string& character) override { return character == "Aiko"; }
};

// A mono 16-bit PCM WAV of four silent samples.
std::string Wav() {
    // Copies the bytes as they lie in memory. WAV numbers are little-endian, so this relies on a
    // little-endian machine.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    const std::string data(8, '\0');
    // The 16 bytes of the format block: PCM, one channel, 22050 samples a second, 22050 * 2 =
    // 44100 bytes a second, 2 bytes a frame, 16 bits a sample.
    std::string fmt = u16(1) + u16(1) + u32(22050) + u32(44100) + u16(2) + u16(16);
    std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" +
                       u32(static_cast<uint32_t>(data.size())) + data;
    // The RIFF size counts what follows it: 4 for "WAVE", 8 + 16 for the format and 8 + 8 for the
    // data, 44 in all.
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

// Keeps the bits and not the number, because a quoted slot name is stored as its hash inside the
// float. memcpy does this without breaking the aliasing rules.
float Bits(uint32_t v) {
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

TEST(DodovSoundSystem, ReadsDescriptionFiles) {
    struct Case {
        const char* text;
        bool stored;
        int pan;
        float slot;
    };
    const uint32_t hi = DJB2Hash("hi", 5381u);
    // Without a named EVENT nothing is stored. A pan is limited to 0 to 255, so 300 gives 255 and
    // -5 gives 0. It is 128 when absent, 0 for "abc" and 12 for "12abc". A slot number counts only
    // after another word, so "0.5" alone leaves 0 while "x 1/4" gives 0.25. Keywords ignore case
    // and may be longer, as "panning" shows.
    const Case cases[] = {
        {"EVENT menu_move\nPAN 300\nSOUNDSLOT \"hi\"\n", true, 255, Bits(hi)},
        {"PAN 300\nSOUNDSLOT \"hi\"\n", false, 0, 0},
        {"EVENT e\nSOUNDSLOT 0.5\n", true, 128, 0.0f},
        {"EVENT e\nSOUNDSLOT x 1/4\n", true, 128, 0.25f},
        {"EVENT e\nSOUNDSLOT x 3\n", true, 128, 3.0f},
        {"EVENT e\nPAN abc\n", true, 0, 0.0f},
        {"EVENT e\nPAN -5\n", true, 0, 0.0f},
        {"EVENT e\r\nPAN 12abc\r\n", true, 12, 0.0f},
        {"event e # a comment\npanning 7\n", true, 7, 0.0f},
        {"# EVENT e\n", false, 0, 0},
        {"EVENT\n", false, 0, 0},
    };
    for (const Case& c : cases) {
        DodovSoundSystem::SoundMapEntry entry;
        ASSERT_EQ(DodovSoundSystem::ParseDescription(c.text, &entry), c.stored) << c.text;
        if (!c.stored) {
            continue;
        }
        EXPECT_TRUE(entry.eventSound);
        EXPECT_EQ(entry.pan, c.pan) << c.text;
        // Compared as bytes, because the bits of a hash may form a NaN, which is unequal even to
        // itself.
        EXPECT_EQ(std::memcmp(&entry.slotValue, &c.slot, 4), 0) << c.text << " " << entry.slotValue;
        // Parsing sees no file name, so the name's hash stays 0 here.
        EXPECT_EQ(entry.nameHash, 0u);
    }
    DodovSoundSystem::SoundMapEntry entry;
    // With two EVENT lines the last one counts.
    ASSERT_TRUE(DodovSoundSystem::ParseDescription("EVENT menu_move\nEVENT menu_back\n", &entry));
    EXPECT_EQ(entry.event, DJB2Hash("menu_back", 5381u));
}

TEST(DodovSoundSystem, LoadsWavesAndDescriptionsInsideTheUiFolder) {
    MemoryFiles game;
    game.files["temp/UI/Win/UISound/move.txt"] = "EVENT menu_move\nPAN 10\n";
    game.files["temp/UI/Win/UISound/a.wav"] = Wav();
    // Only the Japanese variant is in the table, so id 3 can load only if that path is tried.
    game.files["temp/UI/Win/UISound/JP_chars/charconfirm.Aiko.wav"] = Wav();
    // The file does exist, so the empty entry for id 4 comes from refusing the path and not from a
    // missing file.
    game.files["temp/secret.wav"] = Wav();
    JapaneseFor services;
    // Held in an optional so that the services can be withdrawn with reset once the loads are
    // done, before the entries are examined.
    std::optional<DodovSoundSystem::GameServices::Installation> installed(std::in_place, &services);
    DodovSoundSystem sound;
    sound.OnLoadSound(1, "UISound/move.txt");
    sound.OnLoadSound(2, "UISound/a.wav");
    sound.OnLoadSound(3, "UISound/charconfirm.Aiko.wav");  // the Japanese file is read
    sound.OnLoadSound(4, "../secret.wav");
    sound.OnLoadSound(5, "UISound/none.wav");
    installed.reset();

    ASSERT_NE(sound.GetEntry(1), nullptr);
    EXPECT_TRUE(sound.GetEntry(1)->eventSound);
    EXPECT_EQ(sound.GetEntry(1)->pan, 10);
    ASSERT_NE(sound.GetEntry(2), nullptr);
    EXPECT_FALSE(sound.GetEntry(2)->eventSound);
    EXPECT_TRUE(sound.GetEntry(2)->sound);
    EXPECT_EQ(sound.GetEntry(2)->pan, 128);
    ASSERT_NE(sound.GetEntry(3), nullptr);
    // Found by the name it was asked for, not the variant's.
    EXPECT_EQ(sound.GetEntry(3)->nameHash, DJB2Hash("UISound/charconfirm.Aiko.wav", 5381u));
    EXPECT_EQ(sound.GetEntry(4), nullptr);
    EXPECT_EQ(sound.GetEntry(5), nullptr);
    sound.OnUnloadSound(2);
    EXPECT_EQ(sound.GetEntry(2), nullptr);

    // The renderer's switch governs sounds too. Id 2 was unloaded just above, so an entry found
    // now could only come from this load.
    DodovRenderer::SetSKIPLoadingThings(true);
    sound.OnLoadSound(2, "UISound/a.wav");
    DodovRenderer::SetSKIPLoadingThings(false);
    EXPECT_EQ(sound.GetEntry(2), nullptr);
    // Without an audio device nothing plays and nothing breaks.
    sound.OnPlaySound(1, 1.0f);
    sound.OnPlaySound(DJB2Hash("UISound/charconfirm.Aiko.wav", 5381u), -100.0f);
    sound.StopAll();
}

TEST(DodovSoundSystem, PlaysScaleTheEffectsVolumeOnRoundRobinVoices) {
    // Declared first and so destroyed last, after the device and the sound system that depend on
    // it.
    sfxtest::DummyAudio audio;
    const boost::shared_ptr<mv::sfx::device> device = mv::sfx::create_device();
    ASSERT_TRUE(device);
    MemoryFiles game;
    game.files["temp/UI/Win/UISound/a.wav"] = Wav();
    DodovSoundSystem sound;
    // The device has to be set before Init, which makes the eight voices on it.
    sound.SetDevice(device);
    sound.Init();
    ASSERT_EQ(sound.GetMonoVoices().size(), 8u);
    sound.OnLoadSound(2, "UISound/a.wav");
    sound.SetVolume(0.6f);
    // The volume heard is the play's own volume, at most 1, times the effects volume of 0.6: 0.5
    // gives 0.3, 2.0 gives 0.6 and 0.25 gives 0.15.
    struct Case {
        float volume;
        size_t voice;
        float heard;
    };
    // The ninth play comes back to the first voice.
    const Case cases[] = {{0.5f, 0, 0.3f}, {1.0f, 1, 0.6f}, {2.0f, 2, 0.6f},
                          {1.0f, 3, 0.6f}, {1.0f, 4, 0.6f}, {1.0f, 5, 0.6f},
                          {1.0f, 6, 0.6f}, {1.0f, 7, 0.6f}, {0.25f, 0, 0.15f}};
    for (const Case& c : cases) {
        sound.OnPlaySound(2, c.volume);
        EXPECT_FLOAT_EQ(mv::sfx::volume(*sound.GetMonoVoices()[c.voice]), c.heard) << c.volume;
    }
    // By name hash: the entry loaded under that name.
    sound.OnPlaySound(DJB2Hash("UISound/a.wav", 5381u), -100.0f);
    // This is the tenth play, and the ninth used voice 0, so it lands on voice 1.
    EXPECT_FLOAT_EQ(mv::sfx::volume(*sound.GetMonoVoices()[1]), 0.6f);
    sound.StopAll();
}

}  // namespace
