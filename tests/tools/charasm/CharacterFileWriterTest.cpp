/*
 * Assembles characters from source text, writes them and loads the bytes back with
 * SpriteData::Load, to pin down which files the loader accepts and how a loaded character, its
 * copies, its sounds and its art memory behave. The tests that damage a file first load it
 * unharmed, so a later refusal can be put down to the changed bytes. Sound tests keep a
 * FolderSoundFiles alive, which serves game paths from gSoundFolder and logs them in gAsked. Both
 * are globals, so a test sets the folder before reading sounds and clears the log before comparing
 * it.
 */
#include "tools/charasm/CharacterFileWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Sound/SoundTable.h"
#include "include_Z/Sound/SoundTableFiles.h"
#include "morvane/sfx/sound.h"
#include "morvane/sfx/wave.h"
#include "render/CompressedImage.h"
#include "system/ChunkReader.h"
#include "system/DJB2Hash.h"
#include "tests/morvane/impl/riff/WavBuilder.h"
#include "tests/tools/charasm/AssembledCharacter.h"

namespace {

// Every call overwrites the same damaged.foit in the folder, so one folder serves a whole series
// of altered files. A refused file gives null.
std::unique_ptr<SpriteData> LoadBytes(const TempDir& dir, const std::string& bytes) {
    ChunkReader reader;
    reader.Open(dir.write("damaged.foit", bytes));
    return SpriteData::Load(reader, 0, "", 0);
}

// Game paths resolve into the current test's folder; the names asked for are recorded.
std::string gSoundFolder;
std::vector<std::string> gAsked;
// Sound files read from gSoundFolder, each game path asked for recorded in gAsked.
class FolderSoundFiles final : public SoundTableFiles {
public:
    // The path is logged before the file is tried, so gAsked also shows the attempts that failed.
    // The result tells the caller whether the file was there, which is what makes it move on to a
    // fallback name.
    bool Open(const std::string& gamePath, ChunkReader* reader) override {
        gAsked.push_back(gamePath);
        reader->Open(gSoundFolder + "/" + gamePath);
        return reader->FileExists();
    }

private:
    // As a member this ends together with the object, which is why the tests hold the object in an
    // optional and reset it when they are done with sounds.
    const Installation mInstallation{this};
};

// Appends the raw bytes of the value in the machine's own order, with no padding between one field
// and the next. Callers spell out T so that the field's width does not hang on the type of a
// literal.
template <class T>
void Put(std::string* bytes, T value) {
    bytes->append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// A sound file with one table entry (no choosers) and one 4-byte sound.
std::string SoundFile(uint32_t eventHash) {
    std::string bytes;
    Put<uint32_t>(&bytes, 1);
    Put<uint32_t>(&bytes, eventHash);
    Put<uint32_t>(&bytes, 7);  // the table's value
    Put<int32_t>(&bytes, 0);
    Put<uint32_t>(&bytes, 1);
    // Mono at 16 bits takes two bytes a sample, so the 64 bytes of pattern make the 32 samples
    // that a later test counts.
    const std::string wav = wavtest::PcmWav(1, 22050, 16, wavtest::Pattern(64));
    Put<uint32_t>(&bytes, static_cast<uint32_t>(wav.size()));
    Put<uint32_t>(&bytes, 0);
    Put<uint32_t>(&bytes, 0);
    bytes += wav;
    return bytes;
}

}  // namespace

TEST(CharacterFileWriter, CutFilesAndFarOffsetsAreRefused) {
    const AssembledCharacter character;
    ASSERT_TRUE(character.Ok()) << character.Error();
    const std::string bytes = character.Bytes();
    ASSERT_NE(LoadBytes(character.Dir(), bytes), nullptr);
    // Any file cut short is refused, wherever the cut falls.
    for (size_t length = 0; length < bytes.size(); length += 1 + length / 64) {
        // The step is 1 + length / 64, so the first 64 lengths are all tried, then every second
        // one from 64 and every third from 128, which keeps the number of loads small for a large
        // file. The full length is never reached.
        EXPECT_EQ(LoadBytes(character.Dir(), bytes.substr(0, length)), nullptr) << length;
    }
    // A sprite-section offset past the file is refused too.
    std::string farOffset = bytes;
    // This value is still positive when read as a signed number, so it has to be refused for its
    // size and not for being negative.
    const uint32_t far = 0x7FFFFFF0u;
    std::memcpy(&farOffset[0], &far, 4);
    EXPECT_EQ(LoadBytes(character.Dir(), farOffset), nullptr);
}

TEST(CharacterFileWriter, StateNumbersMustNameStates) {
    TempDir dir;
    // Each state names the other as its next one, so A refers to a state that is defined further
    // down.
    const std::string source =
        "STATE A\n  NEXT B\n  RECORD - 1\nEND\nSTATE B\n  NEXT A\n  RECORD - 2\nEND\n"
        "START B\nTHROWN A\n";
    dir.write("two.chr", source);
    SourceCharacter character;
    std::string error;
    ASSERT_TRUE(CharacterSource::Parse(dir.file("two.chr"), &character, &error)) << error;
    ASSERT_TRUE(CharacterFileWriter::Write(character, dir.file("two.foit"), &error)) << error;
    const std::string bytes = dir.read("two.foit");
    ASSERT_NE(LoadBytes(dir, bytes), nullptr);
    // The file ends with: start u16, thrown u16, no assist, draw flags, layer, extent (16),
    // no children (u32), then the names "A" and "B" (2 bytes each).
    const size_t startAt = bytes.size() - 4 - 4 - 16 - 1 - 1 - 1 - 2 - 2;
    struct Case {
        const char* what;
        size_t at;
        uint16_t value;
        bool loads;
    };
    // State numbers count from 0, so with two states 1 is the last that exists and 2 is one too
    // many. The first row writes back the number B already has, as a control. The start number
    // lies 31 bytes before the end of the file and the thrown number two bytes after it.
    const Case cases[] = {
        {"start state 1 of 2", startAt, 1, true},
        {"start state 2 of 2", startAt, 2, false},
        {"thrown state 65535", startAt + 2, 0xFFFF, false},
    };
    for (const Case& c : cases) {
        // Every row starts from the unharmed bytes, so one row's damage cannot make the next one
        // fail.
        std::string changed = bytes;
        std::memcpy(&changed[c.at], &c.value, 2);
        EXPECT_EQ(LoadBytes(dir, changed) != nullptr, c.loads) << c.what;
    }
}

TEST(CharacterFileWriter, CopiesShareStatesAndKeepTheirOwnChainsAndSounds) {
    const AssembledCharacter character;
    ASSERT_TRUE(character.Ok()) << character.Error();
    ChunkReader reader;
    reader.Open(character.Path());
    std::unique_ptr<SpriteData> source = SpriteData::Load(reader, 0, "", 0);
    ASSERT_NE(source, nullptr);
    std::unique_ptr<SpriteData> copy = source->copyData();
    EXPECT_EQ(copy->GetSource(), source.get());
    // States are shared by pointer, so a change made to a state through the copy would show in the
    // source as well. The slot op chains compared below are separate objects for each.
    EXPECT_EQ(copy->GetStateByNumber(1), source->GetStateByNumber(1));
    EXPECT_EQ(copy->getNumPalettes(), 2);
    ASSERT_NE(copy->GetSlotOpsForRatio(1), nullptr);
    EXPECT_NE(copy->GetSlotOpsForRatio(1), source->GetSlotOpsForRatio(1));
    EXPECT_EQ(copy->GetIPSHashDisplayIndex(DJB2Hash("Launch", 5381u)), 2);
    EXPECT_EQ(copy->GetAssistTransition(), -1);

    // Assist transitions must exist in both the start state and the assist state.
    copy->SetAssistTransition(-1, 5);
    EXPECT_EQ(copy->GetAssistTransition(), -1);
    // Transitions count from 0, and the idle state, which is both start and assist state here, has
    // two of them. So 2 is refused and the old value stays, while 1 is taken and its second
    // argument, 5, ends up in slot 29.
    copy->SetAssistTransition(2, 5);
    EXPECT_EQ(copy->GetAssistTransition(), -1);
    copy->SetAssistTransition(1, 5);
    EXPECT_EQ(copy->GetAssistTransition(), 1);
    EXPECT_EQ(copy->mSlots.GetCurrentValueOf(29), 5.0f);

    // A copy reading its own sounds leaves the source's table alone; the copy keeps the
    // frames alive after its source is gone.
    gSoundFolder = character.Dir().path();
    std::optional<FolderSoundFiles> folderFiles(std::in_place);
    character.Dir().write("temp/Torvia.snd-wav", SoundFile(DJB2Hash("Breath", 5381u)));
    // The sound file's name is derived from the character's: temp/Torvia.foit leads to
    // temp/Torvia.snd-wav, the file written just before.
    source->ReadSoundFXFile("temp/Torvia.foit", 0);
    ASSERT_NE(source->GetSoundTable(), nullptr);
    // A fresh copy is needed here, because the earlier one was made before the source had a sound
    // table to share.
    copy = source->copyData();
    EXPECT_EQ(copy->GetSoundTable(), source->GetSoundTable());
    copy->ReadSoundFXFile("", 0);
    EXPECT_EQ(copy->GetSoundTable(), nullptr);
    // Reading the table through the source after the copy has let go of it shows that the entry
    // and its sound are still there.
    const SoundTable& table = *source->GetSoundTable();
    EXPECT_EQ(table.mSounds.size(), 1u);
    ASSERT_EQ(table.mSoundList.size(), 1u);
    ASSERT_TRUE(table.mSoundList[0].sound);
    EXPECT_EQ(mv::sfx::num_samples(*mv::sfx::source(*table.mSoundList[0].sound)), 32u);
    EXPECT_EQ(table.mSounds.at(DJB2Hash("Breath", 5381u)).mValue, 7u);
    // The pointer is taken before the source is destroyed and followed afterwards, so the size can
    // be right only if the copy holds on to the frame list.
    const AniFrameList* frames = copy->GetFrames();
    source.reset();
    EXPECT_EQ(frames->size(), 2u);
    folderFiles.reset();
}

TEST(CharacterFileWriter, SoundFilesFollowTheVoiceSet) {
    struct Case {
        int voiceSet;
        std::vector<std::string> asked;
    };
    // A positive set asks for its alternate first and then for the base file. Negative sets use
    // the _jpvoice names and are shifted by one: -1 is the base, and -3 gives alternate 3 - 1 = 2.
    // Set -11 asks for no file at all.
    const Case cases[] = {
        {0, {"temp/Torvia.snd-wav"}},
        {2, {"temp/Torvia_alt2.snd-wav", "temp/Torvia.snd-wav"}},
        {-1, {"temp/Torvia.snd-wav_jpvoice"}},
        {-3, {"temp/Torvia_alt2.snd-wav_jpvoice", "temp/Torvia.snd-wav_jpvoice"}},
        {-11, {}},
    };
    TempDir dir;
    gSoundFolder = dir.path();
    std::optional<FolderSoundFiles> folderFiles(std::in_place);
    for (const Case& c : cases) {
        gAsked.clear();
        SpriteData data;
        data.ReadSoundFXFile("temp/Torvia.foit", c.voiceSet);
        EXPECT_EQ(gAsked, c.asked) << c.voiceSet;
        // The folder is still empty, so every request failed and there is nothing to make a table
        // from.
        EXPECT_EQ(data.GetSoundTable(), nullptr);
    }
    // An alternate that exists is read instead of the base.
    dir.write("temp/Torvia_alt2.snd-wav_jpvoice", SoundFile(42));
    gAsked.clear();
    SpriteData data;
    data.ReadSoundFXFile("temp/Torvia.foit", -3);
    // A single entry in the log proves that the search stops at the first file found.
    EXPECT_EQ(gAsked, std::vector<std::string>{"temp/Torvia_alt2.snd-wav_jpvoice"});
    ASSERT_NE(data.GetSoundTable(), nullptr);
    EXPECT_EQ(data.GetSoundTable()->mSounds.count(42), 1u);
    // A damaged sound file leaves no sounds.
    dir.write("temp/Torvia_alt2.snd-wav_jpvoice", SoundFile(42).substr(0, 20));
    // The 20 bytes left are the five 4-byte fields in front of the sound's size, so the file ends
    // before the sound is described. The table loaded by the previous call must not survive the
    // failed read.
    data.ReadSoundFXFile("temp/Torvia.foit", -3);
    EXPECT_EQ(data.GetSoundTable(), nullptr);
    folderFiles.reset();
}

TEST(CharacterFileWriter, SentinelBytesAreClearedOnlyInsideTheArtBlock) {
    const AssembledCharacter character;
    ASSERT_TRUE(character.Ok()) << character.Error();
    ChunkReader reader;
    reader.Open(character.Path());
    std::unique_ptr<SpriteData> data = SpriteData::Load(reader, 0, "", 0);
    ASSERT_NE(data, nullptr);
    // No art memory has been handed over yet, and the call reports that with false.
    EXPECT_FALSE(data->UnsetAllArtSentinelBytes());
    // The "stand" frame lives in point-character art; place its picture's streams at 10.
    CompressedImage* body = (*data->GetFrames())[0]->GetPic(1);
    int place = 10;
    // Everything below uses place as it stands after this call.
    body->SetRenderMemInfo(place);
    // The block ends exactly at index place, so the sentinel is its last byte. Filling with 0xBB
    // makes a cleared byte stand out from its neighbours.
    std::vector<uint8_t> art(static_cast<size_t>(place) + 1, 0xBB);
    data->SetArtMemory(ArtMemoryType::kPointChar, art.data(), art.size());
    // This has to follow SetArtMemory, because a new point-character block forgets the last frame,
    // as the end of this test shows.
    data->SetLastPointCharAniFrame((*data->GetFrames())[0].get());
    EXPECT_TRUE(data->UnsetAllArtSentinelBytes());
    EXPECT_EQ(art[static_cast<size_t>(place)], 0);
    EXPECT_EQ(art[static_cast<size_t>(place) - 1], 0xBB);
    // A block too short for the sentinel is left untouched.
    std::vector<uint8_t> shortArt(static_cast<size_t>(place), 0xBB);
    data->SetArtMemory(ArtMemoryType::kPointChar, shortArt.data(), shortArt.size());
    EXPECT_TRUE(data->UnsetAllArtSentinelBytes());
    EXPECT_EQ(shortArt, std::vector<uint8_t>(static_cast<size_t>(place), 0xBB));
    // New point-character art forgets the last frame drawn from the old; other blocks do not.
    data->SetLastPointCharAniFrame((*data->GetFrames())[0].get());
    data->SetArtMemory(ArtMemoryType::kType1, nullptr, 0);
    EXPECT_NE(data->GetLastPointCharAniFrame(), nullptr);
    data->SetArtMemory(ArtMemoryType::kPointChar, nullptr, 0);
    EXPECT_EQ(data->GetLastPointCharAniFrame(), nullptr);
}

TEST(CharacterFileWriter, ChildrenMayNotShareASection) {
    TempDir dir;
    const char* child =
        "CHILD\n  NAME %s\n  STATE S\n    NEXT S\n    RECORD - 1\n  END\n"
        "  START S\n  THROWN S\nEND\n";
    std::string source = "STATE A\n  NEXT A\n  RECORD - 1\nEND\nSTART A\nTHROWN A\n";
    for (const char* name : {"ChildOne", "ChildTwo"}) {
        // With an eight-letter name the block is 89 characters long, so it fits; snprintf would
        // cut a block that grew beyond 159 without any warning.
        char text[160];
        std::snprintf(text, sizeof text, child, name);
        source += text;
    }
    dir.write("parent.chr", source);
    SourceCharacter character;
    std::string error;
    ASSERT_TRUE(CharacterSource::Parse(dir.file("parent.chr"), &character, &error)) << error;
    ASSERT_TRUE(CharacterFileWriter::Write(character, dir.file("parent.foit"), &error)) << error;
    const std::string bytes = dir.read("parent.foit");
    ASSERT_NE(LoadBytes(dir, bytes), nullptr);
    // Each child section starts with its name's length byte, right after its own offset field.
    const size_t one = bytes.find("ChildOne") - 1;
    // Stepping back from the name passes its length byte and then the 4 bytes of the offset field,
    // which is the field to be changed.
    const size_t twoField = bytes.find("ChildTwo") - 1 - 4;
    std::string shared = bytes;
    const uint32_t offset = static_cast<uint32_t>(one);
    // Now the second child's offset leads to the first child's section. That section is well
    // formed, so the sharing itself is what has to be refused.
    std::memcpy(&shared[twoField], &offset, 4);
    EXPECT_EQ(LoadBytes(dir, shared), nullptr);
}

TEST(CharacterFileWriter, FilesNeedingMoreThanAFighterKeepsAreRefused) {
    // Rows come in pairs around a limit: 256 transitions from one state load and 257 do not, and
    // the juggle limits are tried at their maximum and one above. The last two rows put the excess
    // into a child.
    struct Case {
        int transitions;
        int juggleLimits;
        bool inChild;
        bool loads;
    } cases[] = {
        {256, 0, false, true},
        {257, 0, false, false},
        {0, SpriteData::kMaxJuggleLimitHashes, false, true},
        {0, SpriteData::kMaxJuggleLimitHashes + 1, false, false},
        {0, SpriteData::kMaxJuggleLimitHashes + 1, true, false},
        {257, 0, true, false},
    };
    for (const Case& c : cases) {
        std::string states;
        states += "STATE A\n  NEXT A\n  RECORD - 1\n";
        // All these transitions are alike, so it is their number that counts and not how many
        // different targets they have.
        for (int i = 0; i < c.transitions; ++i) {
            states += "  TRANSITION A F\n";
        }
        states += "END\n";
        // Each state brings a limit name of its own, Limit0, Limit1 and so on, so the number of
        // different limits equals the number of states added.
        for (int i = 0; i < c.juggleLimits; ++i) {
            states += "STATE J" + std::to_string(i) + "\n  JUGGLE Limit" + std::to_string(i) +
                      "\n  NEXT A\n  RECORD - 1\nEND\n";
        }
        std::string source;
        if (c.inChild) {
            // The parent is as small as a loadable character can be here, so a refusal must come
            // from what the child holds.
            source =
                "STATE A\n  NEXT A\n  RECORD - 1\nEND\nSTART A\nTHROWN A\nCHILD\n  NAME Kid\n" +
                states + "  START A\n  THROWN A\nEND\n";
        } else {
            source = states + "START A\nTHROWN A\n";
        }
        TempDir dir;
        dir.write("limits.chr", source);
        SourceCharacter character;
        std::string error;
        // Parsing and writing have to succeed for every row, even those over a limit, because the
        // refusal under test is the loader's.
        ASSERT_TRUE(CharacterSource::Parse(dir.file("limits.chr"), &character, &error)) << error;
        ASSERT_TRUE(CharacterFileWriter::Write(character, dir.file("limits.foit"), &error))
            << error;
        EXPECT_EQ(LoadBytes(dir, dir.read("limits.foit")) != nullptr, c.loads)
            << c.transitions << " " << c.juggleLimits << " " << c.inChild;
    }
}
