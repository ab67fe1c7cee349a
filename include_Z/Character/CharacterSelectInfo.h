#pragma once
// The character-select head of a character file: the part right after the sprite-section offset
// that the character select reads at start-up without loading the character. It says whether the
// file is a character, how it is listed, its assist entries, the art sizes the memory budgets
// need, a list of texts and the display name. Read on its own; every count and length is
// checked against the file. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BufferedWriter;
class ChunkReader;
class ZMotion;

class CharacterSelectInfo final {
public:
    // Bits of mSelectFlags.
    static constexpr uint8_t kIsCharacter = 0x01;  // files without it stay out of the list
    static constexpr uint8_t kShown = 0x02;        // listed in the select order, else hidden
    static constexpr uint8_t kBetaOnly = 0x04;     // offered only in beta mode
    static constexpr uint8_t kHasAssists = 0x08;   // assist entries and a value list follow
    static constexpr uint8_t kSelectable = 0x10;   // may be picked, even when hidden
    static constexpr uint8_t kFurtherFlag = 0x20;  // kept for the character select

    struct AssistEntry {
        AssistEntry();
        ~AssistEntry();
        AssistEntry(AssistEntry&&) noexcept;
        AssistEntry& operator=(AssistEntry&&) noexcept;

        std::string name;
        std::unique_ptr<ZMotion> motion;  // charge times set to 0
        uint8_t kind = 0;                 // 1 and 2 mark two distinguished entries
        int16_t value = 0;
        std::vector<uint16_t> values;
    };

    CharacterSelectInfo();
    ~CharacterSelectInfo();
    CharacterSelectInfo(const CharacterSelectInfo&) = delete;
    CharacterSelectInfo& operator=(const CharacterSelectInfo&) = delete;

    // The reader stands just after the entry's sprite-section offset. False, with the record
    // emptied, when the stream ran short or a part is damaged.
    bool ReadFromFile(ChunkReader& reader);
    void WriteToFile(BufferedWriter& writer) const;

    uint8_t mSelectFlags = 0;
    std::vector<AssistEntry> mAssists;
    int mKind1Entry = -1;  // position of the entry of kind 1, -1 without one
    int mKind2Entry = -1;
    std::vector<uint16_t> mValues;
    uint32_t mLargestAssistArtSize = 0;
    // Bytes: the largest frame of the previous point character, the always-loaded art, the
    // point character's art in CPU memory, the 8-bit streaming help art.
    std::array<int32_t, 4> mSizes{};
    std::vector<std::string> mTexts;  // palette picture names
    std::string mName;
    uint32_t mValue = 0;
    bool mHasShortValue = false;
    uint16_t mShortValue = 0;  // the palette count, when present
};
