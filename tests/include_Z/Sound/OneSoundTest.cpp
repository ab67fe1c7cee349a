/*
 * Loads sounds from the two places they can come from: records embedded in a data stream, and wav
 * files of the voice package. Record builds the embedded form byte by byte so that sizes and skips
 * can be made to lie, while VoiceFiles answers file requests from a map and logs the paths asked
 * for. The tests check both the return value and whether a playable sound was made, because the
 * two can differ.
 */
#include "include_Z/Sound/OneSound.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "morvane/sfx/sound.h"
#include "morvane/sfx/wave.h"
#include "system/ShellDataHooks.h"
#include "system/ShellSoundHooks.h"
#include "tests/include_Z/Character/RecordFile.h"
#include "tests/include_Z/Sound/SoundTestSupport.h"
#include "tests/morvane/TestPackage.h"

using soundtest::Put;

namespace {

class VoiceFiles final : public ShellDataHooks, public ShellSoundHooks {
public:
    VoiceFiles() = default;
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        asked.push_back(gamePath);
        const auto found = files.find(gamePath);
        return found != files.end() ? MemoryFile(found->second)
                                    : boost::shared_ptr<mv::input_file>();
    }
    bool HasVOPackage() override { return package; }
    std::map<std::string, std::string> files;
    std::vector<std::string> asked;
    bool package = true;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mDataInstallation{this};
    ShellSoundHooks::Installation mSoundInstallation{this};
};

// Lays out three 32-bit numbers (wave size, first skip, second skip), then the wave, then filler
// for both skips. The declared size is passed apart from the wave so that a test can make them
// disagree.
std::string Record(const std::string& wav, uint32_t declared, uint32_t skip1, uint32_t skip2) {
    std::string b;
    Put<uint32_t>(&b, declared);
    Put<uint32_t>(&b, skip1);
    Put<uint32_t>(&b, skip2);
    b += wav;
    b += std::string(skip1 + skip2, 'x');
    return b;
}

}  // namespace

TEST(OneSound, ReadsTheEmbeddedWaveAndSkipsTheRest) {
    RecordFile file;
    const std::string wav = wavtest::PcmWav(2, 11025, 16, wavtest::Pattern(400));
    // The 3 + 5 filler bytes must be stepped over exactly, or the next four bytes read would not
    // be "TAIL".
    const auto reader = file.Reader(Record(wav, wav.size(), 3, 5) + "TAIL");
    OneSound one;
    ASSERT_TRUE(one.ReadFromFile(*reader));
    ASSERT_TRUE(one.sound);
    EXPECT_EQ(mv::sfx::channels(*mv::sfx::source(*one.sound)), 2u);
    // 400 bytes / (2 channels * 2 bytes) = 100 samples per channel.
    EXPECT_EQ(mv::sfx::num_samples(*mv::sfx::source(*one.sound)), 100u);
    char tail[4];
    ASSERT_EQ(reader->Read(tail, 4), 4u);
    EXPECT_EQ(std::string(tail, 4), "TAIL");
    EXPECT_TRUE(one.IsSoundUnique());
    // Copying a OneSound shares its sound object, so the original stops being the sole owner.
    const OneSound copy = one;
    EXPECT_FALSE(one.IsSoundUnique());
}

TEST(OneSound, DamagedRecordsAreRefused) {
    RecordFile file;
    const std::string wav = wavtest::PcmWav(1, 11025, 16, wavtest::Pattern(40));
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        bool playable;
    };
    // In the 4 GB case the skips add up to 0xF0 in 32 bits, and Record appends just those 240
    // bytes. A reader that let the sum wrap would accept the record. The last case is well formed
    // but its 20 bytes are no wave, so reading succeeds and the sound stays empty.
    const Case cases[] = {
        {"zero size", Record(wav, 0, 0, 0), false, false},
        {"size past the data", Record(wav, wav.size() + 100, 0, 0), false, false},
        {"size beyond any sound", Record(wav, 0xFFFFFFF0u, 0, 0), false, false},
        {"skips past 4 GB", Record(wav, wav.size(), 0xFFFFFFF0u, 0x100), false, false},
        {"header cut", Record(wav, wav.size(), 0, 0).substr(0, 7), false, false},
        {"not a WAV", Record(std::string(20, 'z'), 20, 0, 0), true, false},
    };
    for (const Case& c : cases) {
        OneSound one;
        EXPECT_EQ(one.ReadFromFile(*file.Reader(c.bytes)), c.ok) << c.what;
        EXPECT_EQ(static_cast<bool>(one.sound), c.playable) << c.what;
    }
}

TEST(OneSound, VoiceOversComeFromTheVoicePackageByWavName) {
    VoiceFiles files;
    files.files["vo/line1.wav"] = wavtest::PcmWav(1, 11025, 16, wavtest::Pattern(40));
    struct Case {
        const char* name;
        bool package;
        bool found;
    };
    // The extension matches in either case, but the file is asked for with ".wav" in lower case.
    // "a.w" is shorter than a four-character extension, so it also checks that looking for one
    // copes with short names.
    const Case cases[] = {{"vo/line1.WAV", true, true},   {"vo/line1.wav", true, true},
                          {"vo/line1.wav", false, false}, {"a.w", true, false},
                          {"vo/line1", true, false},      {"vo/line1.ogg", true, false},
                          {"vo/line2.wav", true, false}};
    for (const Case& c : cases) {
        files.package = c.package;
        // Cleared for each case so that the comparison below proves a single lookup, under the
        // lower-case path.
        files.asked.clear();
        OneSound one;
        const int size = one.LoadFromFileVO(c.name);
        EXPECT_EQ(size > 0, c.found) << c.name;
        EXPECT_EQ(static_cast<bool>(one.sound), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(files.asked, std::vector<std::string>{"vo/line1.wav"});
            EXPECT_EQ(size, static_cast<int>(files.files["vo/line1.wav"].size()));
        }
    }
}
