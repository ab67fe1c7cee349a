// The fight description reader over arbitrary text, as a trusted fight file and as a replay side
// file: whatever the file says, every slot holds a listed character or none, a colour within its
// palettes, an assist the character has, a known voice choice; the conditions stay inside their
// clamps with every number finite; and a side file never asks for scripts, AI, training or a hidden
// HUD.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "include_Z/Scene/FightDescriptionFile.h"
#include "include_Z/Scene/SpecialMatchConditions.h"
#include "system/LineByLineReader.h"
#include "system/OptionsContainer.h"

namespace {

// Reads one text through FightDescriptionFile::Read once per source, with Game answering the
// reader's lookups for characters, assists, stages and random picks. Each pass gets its own line
// reader and conditions, while one Game serves both. CheckResult and CheckConditions then hold the
// outcome to the constants Game answers from, so a changed count or name here moves the answers
// and the checks together.
constexpr int kCharacters = 3;
constexpr int kAssists = 2;
constexpr int kWorlds = 4;

// Three characters with 1-3 palettes and two assists each, four stages; random picks are fixed.
class Game final : public FightDescriptionFile::Host {
public:
    // The match is exact. On a miss *record is left as the caller had it, so only the -1 tells the
    // two apart.
    int FindCharacter(const std::string& name,
                      const CharSelect::SelectData** record) const override {
        for (int i = 0; i < kCharacters; ++i) {
            if (name == kNames[i]) {
                *record = Record(i);
                return i;
            }
        }
        return -1;
    }
    // Characters 0, 1 and 2 have 1, 2 and 3 palettes. An index off the list has none, which
    // narrows CheckResult's colour range to exactly 0.
    int PaletteCount(int character) const override {
        return character >= 0 && character < kCharacters ? character + 1 : 0;
    }
    // Only "a" and "b" are assists: "b" gives index 1 and value 101. The outputs are written only
    // on success.
    bool FindAssist(int character, const std::string& name, int* index, int* value) const override {
        if (character < 0 || character >= kCharacters || name.size() != 1 || name[0] < 'a' ||
            name[0] >= 'a' + kAssists) {
            return false;
        }
        *index = name[0] - 'a';
        *value = 100 + *index;
        return true;
    }
    bool SetupAssistByTransition(CharSelect::InfoStruct* slot, int assist) const override {
        if (slot->mCharacterIndex < 0 || slot->mCharacterIndex >= kCharacters || assist < 0 ||
            assist >= kAssists) {
            return false;
        }
        // Index and value change together and only after both range checks, so a refused assist
        // leaves the slot as it was.
        slot->mAssistIndex = assist;
        slot->mAssistValue = 100 + assist;
        return true;
    }
    void MakeRandomCharacter(FightDescriptionFile::Slots* slots, int side, int fighter) override {
        CharSelect::InfoStruct& slot =
            (*slots)[static_cast<size_t>(side)][static_cast<size_t>(fighter)];
        // Index and file must be set as a pair, because CheckResult compares the file with the
        // record at that index.
        slot.mCharacterIndex = 2;
        slot.mCharacterFile = Record(2);
        slot.mState = 8;
    }
    void PickRandomCharacterColor(FightDescriptionFile::Slots* slots, int side,
                                  int fighter) override {
        // As the scene's pick: a slot without a character gets no colour.
        CharSelect::InfoStruct& slot =
            (*slots)[static_cast<size_t>(side)][static_cast<size_t>(fighter)];
        if (slot.mCharacterIndex >= 0) {
            // Colour 1 fits each character, since the smallest palette count is 1.
            slot.mColor = 1;
        }
    }
    // "3" gives 3, while "4", "12" and an empty name give -1.
    int FindWorld(const std::string& name) const override {
        return name.size() == 1 && name[0] >= '0' && name[0] < '0' + kWorlds ? name[0] - '0' : -1;
    }
    int PickRandomWorld() override { return kWorlds - 1; }
    // The midpoint, rounded down, or a when the range is empty or reversed: 2 and 9 give 5.
    int RandomRange(int a, int b) override { return b > a ? a + (b - a) / 2 : a; }
    CharSelect::InfoStruct CurrentSlot(int /*side*/, int /*fighter*/) const override {
        return CharSelect::InfoStruct();
    }
    const OptionsContainer* GameOptions() const override { return &mOptions; }

    // The address points into this Game, so it is good only while the Game lives.
    const CharSelect::SelectData* Record(int i) const { return &mRecords[static_cast<size_t>(i)]; }

private:
    static constexpr const char* kNames[kCharacters] = {"Brasca", "Lioth", "Torvia"};
    OptionsContainer mOptions;
    std::array<CharSelect::SelectData, kCharacters> mRecords;
};

void CheckResult(const Game& game, const FightDescriptionFile::Result& r) {
    FUZZ_CHECK(r.found);
    for (const auto& side : r.slots) {
        for (const CharSelect::InfoStruct& slot : side) {
            // A slot may have no character; only its colour, assist and voice are checked then.
            if (slot.mCharacterFile != nullptr) {
                FUZZ_CHECK(slot.mCharacterIndex >= 0 && slot.mCharacterIndex < kCharacters);
                FUZZ_CHECK(slot.mCharacterFile == game.Record(slot.mCharacterIndex));
            }
            FUZZ_CHECK(slot.mColor >= 0 && slot.mColor <= game.PaletteCount(slot.mCharacterIndex));
            FUZZ_CHECK(slot.mAssistIndex >= -1 && slot.mAssistIndex < kAssists);
            // The choice is 0 or 1, with or without the 0x80 bit.
            FUZZ_CHECK(slot.mVoiceChoice == 0 || slot.mVoiceChoice == 1 ||
                       slot.mVoiceChoice == 0x80 || slot.mVoiceChoice == 0x81);
        }
    }
    // No -1 is let through, so text with a missing or unknown stage must still end on a listed
    // one.
    FUZZ_CHECK(r.worldIndex >= 0 && r.worldIndex < kWorlds);
    FUZZ_CHECK(r.displayType == 0 || r.displayType == 2 || r.displayType == 3);
}

void CheckConditions(const SpecialMatchConditions& c) {
    // 0 rounds is refused although it lies between the two accepted cases, -1 and 1 to 10.
    FUZZ_CHECK(c.mNumRounds == -1 || (c.mNumRounds >= 1 && c.mNumRounds <= 10));
    FUZZ_CHECK(c.mAIDifficulty >= -1 && c.mAIDifficulty <= 5);
    FUZZ_CHECK(c.mForceReplace >= -1 && c.mForceReplace <= 1000);
    FUZZ_CHECK(c.mOverrideForceReplace >= -1 && c.mOverrideForceReplace <= 1000);
    FUZZ_CHECK(c.mStartInCorner >= -1 && c.mStartInCorner <= 1);
    FUZZ_CHECK(std::isfinite(c.mMatchLength));
    for (const float v : c.mStartingSuper) {
        FUZZ_CHECK(std::isfinite(v));
    }
    // One index walks both arrays, so the percent array must be at least as long as the value
    // array.
    for (size_t i = 0; i < c.mStartingHealthByVal.size(); ++i) {
        FUZZ_CHECK(std::isfinite(c.mStartingHealthByVal[i]));
        FUZZ_CHECK(std::isfinite(c.mStartingHealthByPercent[i]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built with the size, so zero bytes inside the input stay in the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    Game game;
    for (const auto source :
         {FightDescriptionFile::Source::FightFile, FightDescriptionFile::Source::ReplaySideFile}) {
        auto lines = std::make_shared<line_by_line_reader>();
        lines->mText = text;
        std::shared_ptr<SpecialMatchConditions> conditions;
        const FightDescriptionFile::Result r =
            FightDescriptionFile::Read(lines, source, &game, &conditions);
        CheckResult(game, r);
        // The reader may leave the conditions null.
        if (conditions) {
            CheckConditions(*conditions);
        }
        if (source == FightDescriptionFile::Source::ReplaySideFile) {
            // Display type 0 is stricter here than in CheckResult, which also takes 2 and 3.
            FUZZ_CHECK(r.useAI == -1 && r.scripts.empty() && !r.trainingMode && r.displayType == 0);
        }
    }
    return 0;
}
