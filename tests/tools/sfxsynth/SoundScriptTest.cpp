/*
 * Parses short sound scripts, renders them to 16-bit samples and checks the numbers, the fault
 * messages and the sfxsynth tool's WAV file. Parse reads the whole script, including the sample
 * files it names, and only then does Render mix the voices into a track of the length given by
 * LENGTH. Most tests use 8000 samples per second, which keeps the expected waves short enough to
 * write out.
 */
#include "tools/sfxsynth/SoundScript.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/tools/ToolRun.h"
#include "tools/sfxsynth/WavWriter.h"

namespace {

std::vector<int16_t> Render(const std::string& text) {
    SoundScript script;
    std::string error;
    EXPECT_TRUE(script.Parse("s.sfx", text, &error)) << error;
    return script.Render();
}

}  // namespace

TEST(SoundScript, RendersTheDescribedWaves) {
    // A square wave of 2000 Hz at 8000 samples per second: two samples up, two down.
    const std::vector<int16_t> square =
        Render("RATE 8000\nLENGTH 0.001\nTONE 0 0.001 SQUARE 2000 2000 0.5\n");
    // Half of full scale is 0.5 * 32767 = 16383.5, which is rounded away from zero to 16384 on
    // both sides.
    EXPECT_EQ(square,
              (std::vector<int16_t>{16384, 16384, -16384, -16384, 16384, 16384, -16384, -16384}));
    // A voice starting late leaves silence before it, and one past the end is cut off.
    const std::vector<int16_t> late =
        Render("RATE 8000\nLENGTH 0.001\nTONE 0.0005 1 SAW 1000 1000 1\n");
    ASSERT_EQ(late.size(), 8u);
    EXPECT_EQ(std::vector<int16_t>(late.begin(), late.begin() + 4), std::vector<int16_t>(4, 0));
    EXPECT_EQ(late[4], -32767);  // a saw starts at its low end
    // Two voices add up and clip at full scale.
    const std::vector<int16_t> loud = Render(
        "RATE 8000\nLENGTH 0.001\nTONE 0 1 SQUARE 2000 2000 0.8\nTONE 0 1 SQUARE 2000 2000 0.8\n");
    // The sum is 0.8 + 0.8 = 1.6 of full scale. It's clipped to 32767 on both sides, as a plain
    // conversion to int16_t would wrap round and turn a peak into its opposite.
    EXPECT_EQ(loud[0], 32767);
    EXPECT_EQ(loud[2], -32767);
}

TEST(SoundScript, NoiseAndNotesStayWithinTheirAmplitude) {
    const std::vector<int16_t> noise = Render("LENGTH 0.1\nNOISE 0 0.1 0.25\n");
    // Without a RATE line the track has 22050 samples per second, so 0.1 seconds give 2205.
    ASSERT_EQ(noise.size(), 2205u);
    const auto [low, high] = std::minmax_element(noise.begin(), noise.end());
    // The bound is 0.25 * 32767 = 8191.75, rounded up to 8192.
    EXPECT_GE(*low, -8192);
    EXPECT_LE(*high, 8192);
    EXPECT_LT(*low, -4000);  // white noise reaches near its bounds
    EXPECT_GT(*high, 4000);
    // A rest is silent; the note after it sounds.
    const std::vector<int16_t> notes =
        Render("RATE 8000\nLENGTH 0.2\nNOTES 0 0.1 SQUARE 0.5 - A4\n");
    // Each note takes one step of 0.1 * 8000 = 800 samples, so the rest fills the first half and
    // A4 the second.
    EXPECT_TRUE(std::all_of(notes.begin(), notes.begin() + 800, [](int16_t s) { return s == 0; }));
    EXPECT_TRUE(std::any_of(notes.begin() + 800, notes.end(), [](int16_t s) { return s > 8000; }));
}

TEST(SoundScript, FaultsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"LENGTH 1\nBEEP 1\n", "s.sfx:2: unknown keyword BEEP"},
        {"TONE 0 1 SINE 440 440 1\n", "s.sfx:1: no LENGTH"},
        {"LENGTH 0\n", "s.sfx:1: LENGTH takes"},
        {"RATE 100\nLENGTH 1\n", "s.sfx:1: RATE takes"},
        {"LENGTH 1\nTONE 0 1 HUM 440 440 1\n", "s.sfx:2: TONE start length"},
        {"LENGTH 1\nTONE 0 x SINE 440 440 1\n", "s.sfx:2: not a number: x"},
        {"LENGTH 1\n\n# c\nTONE 0 1 SINE 440 440 2\n", "s.sfx:4: a time, frequency"},
        {"LENGTH 1\nTONE 0 1 SINE 440 20000 1\n", "s.sfx:2: a time, frequency"},
        {"LENGTH 1\nNOISE 0 1 1 0 0 1.5\n", "s.sfx:2: smooth"},
        {"LENGTH 1\nNOTES 0 0.1 SINE 1 C4 H2\n", "s.sfx:2: not a note: H2"},
        {"LENGTH 1\nNOTES 0 0 SINE 1 C4\n", "s.sfx:2: the step"},
    };
    for (const Case& c : cases) {
        SoundScript script;
        std::string error;
        EXPECT_FALSE(script.Parse("s.sfx", c.text, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
    }
}

TEST(SoundScript, TheToolWritesAWavFile) {
    TempDir dir;
    const std::string source = dir.write("hit.sfx", "RATE 8000\nLENGTH 0.5\nNOISE 0 0.5 1\n");
    const ToolResult ok = RunTool("sfxsynth", {source, dir.file("hit.wav")});
    EXPECT_EQ(ok.exitCode, 0) << ok.errors;
    // A 44-byte header, then 0.5 * 8000 = 4000 samples of two bytes.
    EXPECT_EQ(dir.read("hit.wav").size(), 44u + 8000u);
    const ToolResult bad =
        RunTool("sfxsynth", {dir.write("bad.sfx", "LENGTH -1\n"), dir.file("x.wav")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.errors.find("bad.sfx:1: LENGTH"), std::string::npos) << bad.errors;
}

TEST(SoundScript, SamplesArePlayedAtTheirSpeedFromTheirFolder) {
    TempDir dir;
    // Creates the voices folder that say.wav is written into, and later serves as a file that
    // isn't a WAV.
    dir.write("voices/s.sfx", "LENGTH 1\n");
    std::string error;
    // Four samples at 4000 a second: played into an 8000-a-second track, each lasts two.
    ASSERT_TRUE(
        WavWriter::Write(dir.file("voices/say.wav"), 4000, 1, {0, 16384, -16384, 8192}, &error))
        << error;
    SoundScript beside;
    ASSERT_TRUE(beside.Parse(dir.file("voices/s.sfx"),
                             "RATE 8000\nLENGTH 0.002\nSAMPLE 0.00025 say.wav 1\n", &error))
        << error;
    // The sound starts at 0.00025 * 8000 = sample 2. Every second value lies halfway between two
    // samples, such as (16384 - 16384) / 2 = 0 and (-16384 + 8192) / 2 = -4096. The last sample
    // has no successor and is held, hence 8192 twice.
    EXPECT_EQ(beside.Render(), (std::vector<int16_t>{0, 0, 0, 8192, 16384, 0, -16384, -4096, 8192,
                                                     8192, 0, 0, 0, 0, 0, 0}));
    // From a sample folder, at twice the speed and half the amplitude.
    SoundScript folder;
    // Has to come before Parse, which already opens the sample files. Without it they are looked
    // up beside the script.
    folder.SetSampleFolder(dir.file("voices"));
    ASSERT_TRUE(folder.Parse("elsewhere/s.sfx", "RATE 8000\nLENGTH 0.001\nSAMPLE 0 say.wav 0.5 2\n",
                             &error))
        << error;
    // At twice the speed 4000 samples a second match the track's 8000, so each sample is used
    // once, at half its value.
    EXPECT_EQ(folder.Render(), (std::vector<int16_t>{0, 8192, -8192, 4096, 0, 0, 0, 0}));

    struct Case {
        const char* line;
        const char* error;
    };
    // Names that lead out of the folder, by .. or as an absolute path, are refused by their form,
    // with another message than a file that is merely absent.
    const Case cases[] = {
        {"SAMPLE 0 ../say.wav 1", "SAMPLE takes a file name below its folder: ../say.wav"},
        {"SAMPLE 0 /etc/passwd 1", "SAMPLE takes a file name below its folder"},
        {"SAMPLE 0 none.wav 1", "cannot read"},
        {"SAMPLE 0 say.wav 1 5", "the speed lies in 0.25..4"},
        {"SAMPLE 0 say.wav", "SAMPLE start file.wav amplitude"},
        {"SAMPLE 0 s.sfx 1", "s.sfx: not a RIFF WAVE file"},
    };
    for (const Case& c : cases) {
        SoundScript bad;
        // Clears the message of the case before, so that it can't satisfy the check below.
        error.clear();
        EXPECT_FALSE(
            bad.Parse(dir.file("voices/s.sfx"), std::string("LENGTH 1\n") + c.line + "\n", &error))
            << c.line;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << " gave " << error;
    }
}
