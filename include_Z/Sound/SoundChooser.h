#pragma once
// One chooser of a character's sound table: an optional slot-op condition and a weighted list
// of selections, each naming sounds of the character's sound list by index.
//
// TODO: least form: records are read and kept; choosing and playing come with the sound layer.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class ChunkReader;
class SlotOpChain;

class SoundChooser final {
public:
    // Sub-selections nest; deeper nesting in a file is refused as damaged.
    static constexpr int kMaxSelectionDepth = 8;

    struct HashAppend {
        uint32_t hash = 0;
        int32_t mode = 0;
    };

    struct Selection {
        Selection();
        ~Selection();
        Selection(Selection&&) noexcept;
        Selection& operator=(Selection&&) noexcept;

        // False when the stream ran short or selections nest too deep.
        bool ReadFromFile(ChunkReader& reader, int depth = 0);

        std::vector<uint16_t> soundIndices;
        std::array<HashAppend, 5> appends{};
        std::vector<Selection> subSelections;
        float weight = 0.0f;
        uint32_t kind = 0;
        uint8_t soundSlotByte = 0;
        bool isGlobal = false;
        uint8_t volumePercent = 100;
    };

    SoundChooser();
    ~SoundChooser();
    SoundChooser(SoundChooser&&) noexcept;
    SoundChooser& operator=(SoundChooser&&) noexcept;

    bool ReadFromFile(ChunkReader& reader);

    std::unique_ptr<SlotOpChain> condition;
    std::vector<Selection> selections;
    int32_t lastChosen = -1;
    bool noSelfInterrupt = false;
};
