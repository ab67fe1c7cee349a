/*
 * Builds a sound bank from a text list of events and the sound scripts it names, then loads the
 * bytes with the game's own SoundTable and compares events and waves. Build reads the scripts from
 * the bank's folder, renders them and returns the whole file as a string; on a fault it returns
 * false with a message.
 */
#include "tools/sfxsynth/SoundBankWriter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Sound/SoundTable.h"
#include "system/ChunkReader.h"
#include "system/DJB2Hash.h"
#include "tests/common/TempDir.h"
#include "tools/sfxsynth/SoundScript.h"
#include "tools/sfxsynth/WavWriter.h"

namespace {

const char kBeep[] = "RATE 8000\nLENGTH 0.01\nTONE 0 0.01 SQUARE 1000 1000 0.5\n";
const char kHiss[] = "RATE 8000\nLENGTH 0.02\nNOISE 0 0.02 0.5\n";

// Renders a script apart from the bank, as the expected wave. Comparing byte for byte also needs
// the noise in kHiss to come out the same on each rendering.
std::string Wave(const char* text) {
    SoundScript script;
    std::string error;
    EXPECT_TRUE(script.Parse("s.sfx", text, &error)) << error;
    return WavWriter::Encode(script.SamplesPerSecond(), 1, script.Render());
}

}  // namespace

TEST(SoundBankWriter, TheCharacterSoundReaderReadsTheEventsAndWaves) {
    TempDir dir;
    dir.write("s/beep.sfx", kBeep);
    dir.write("s/hiss.sfx", kHiss);
    const std::string bank =
        dir.write("s/x.bank", "# events\nEVENT Swing beep.sfx hiss.sfx\n\nEVENT Fall hiss.sfx\n");
    std::string bytes;
    std::string error;
    ASSERT_TRUE(SoundBankWriter::Build(bank, &bytes, &error)) << error;
    ChunkReader reader;
    reader.Open(dir.write("x.snd-wav", bytes));
    SoundTable table;
    ASSERT_TRUE(table.ReadFromFile(reader));
    // The table must end exactly where the file ends, with no bytes left over.
    EXPECT_EQ(reader.GetPosition(), bytes.size());

    struct Expected {
        const char* event;
        std::vector<uint16_t> sounds;
    };
    // hiss.sfx is named by both events but stored once, so Fall refers to the same index 1 as
    // Swing; the sounds are numbered in the order of their first mention.
    for (const Expected& e : {Expected{"Swing", {0, 1}}, Expected{"Fall", {1}}}) {
        // Events are looked up by the hash of their name with the start value 5381, so the writer
        // has to use the same hash and start value.
        const auto found = table.mSounds.find(DJB2Hash(e.event, 5381u));
        ASSERT_NE(found, table.mSounds.end()) << e.event;
        ASSERT_EQ(found->second.mChoosers.size(), 1u) << e.event;
        const SoundChooser& chooser = found->second.mChoosers[0];
        EXPECT_FALSE(chooser.condition);
        ASSERT_EQ(chooser.selections.size(), 1u) << e.event;
        EXPECT_EQ(chooser.selections[0].soundIndices, e.sounds) << e.event;
        EXPECT_EQ(chooser.selections[0].weight, 1.0f);
        EXPECT_EQ(chooser.selections[0].volumePercent, 100);
    }
    EXPECT_EQ(table.mSounds.size(), 2u);
    ASSERT_EQ(table.mSoundList.size(), 2u);
    const std::vector<std::string> waves = {Wave(kBeep), Wave(kHiss)};
    for (size_t i = 0; i < waves.size(); ++i) {
        const std::vector<uint8_t>& stored = table.mSoundList[i].GetWave();
        EXPECT_EQ(std::string(stored.begin(), stored.end()), waves[i]) << i;
    }
}

TEST(SoundBankWriter, FaultsNameTheLineOrTheSound) {
    struct Case {
        const char* bank;
        const char* error;
    };
    // Event names that differ only in case count as the same event. The last message comes from
    // the sound script, so it names bad.sfx and its line instead of the bank.
    const Case cases[] = {
        {"SOUND a beep.sfx\n", "x.bank:1: expected EVENT"},
        {"EVENT a\n", "x.bank:1: expected EVENT"},
        {"EVENT a beep.sfx\nEVENT A beep.sfx\n", "x.bank:2: a second event named A"},
        {"EVENT a gone.sfx\n", "x.bank:1: cannot read"},
        {"EVENT a bad.sfx\n", "bad.sfx:1: no LENGTH"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("beep.sfx", kBeep);
        dir.write("bad.sfx", "RATE 8000\n");
        std::string bytes;
        std::string error;
        EXPECT_FALSE(SoundBankWriter::Build(dir.write("x.bank", c.bank), &bytes, &error)) << c.bank;
        // The messages may begin with the temporary folder's path, so the expected text is
        // searched for anywhere in them.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.bank << " gave " << error;
    }
}
