#pragma once
// One chooser of a sound table: an optional slot-op condition and a weighted list of selections,
// each naming sounds of the character's sound list by index and saying how they play. Choosers
// own their condition and selections; selections own their extras and sub-selections. The
// channel system keeps plain pointers to choosers and selections, so their destructors tell it
// (SoundEffect::OnChooserDeleted, OnSelectionDeleted). The choice generator is process-wide and
// carried by savestates and replays. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "include_Z/Sound/HashAppend.h"

class ChunkReader;
class OneSound;
class SlotOpChain;
class SlotValueHolder;

namespace mv {
namespace sfx {
class sound;
}
}  // namespace mv

class SoundChooser final {
public:
    // Sub-selections nest; deeper nesting in a file is refused as damaged.
    static constexpr int kMaxSelectionDepth = 8;
    // Draws among three or more selections before the next other selection is taken instead,
    // so weights that let only one index be drawn cannot hang the game.
    static constexpr int kMaxRedraws = 64;

    struct SelectionExtras;

    struct Selection {
        Selection();
        ~Selection();
        Selection(const Selection& other);
        Selection& operator=(const Selection& other);
        Selection(Selection&& other) noexcept;
        Selection& operator=(Selection&& other) noexcept;

        // Replaces the selection with the record. False when the stream ran short or
        // selections nest deeper than kMaxSelectionDepth.
        bool ReadFromFile(ChunkReader& reader, int depth = 0);
        // A voice-over of sound `index`: kind 1, not global, weight 0, no extras.
        bool LoadVO(int index);
        // The extras' sub-selections, or null.
        const std::vector<Selection>* SubSelections() const;

        std::vector<uint16_t> soundIndices;
        std::unique_ptr<SelectionExtras> extras;
        float weight = 0.0f;
        uint32_t kind = 0;
        uint8_t soundSlotByte = 0;
        bool isGlobal = false;
        uint8_t volumePercent = 100;
    };

    struct SelectionExtras {
        std::vector<Selection> subSelections;
        std::array<HashAppend, 5> appends{};
    };

    SoundChooser();
    ~SoundChooser();
    SoundChooser(const SoundChooser& other);
    SoundChooser& operator=(const SoundChooser& other);
    SoundChooser(SoundChooser&& other) noexcept;
    SoundChooser& operator=(SoundChooser&& other) noexcept;

    // Replaces condition, flags and selections; lastChosen stays. False when damaged.
    bool ReadFromFile(ChunkReader& reader);
    // The selection to play, or null when the condition fails (tested only with a holder) or
    // there is nothing to choose.
    const Selection* ChooseSelection(SlotValueHolder* holder) const;
    // `s` is the sound of an entry of `sounds` that one of this chooser's own selections names.
    bool WouldBeInterruptingMyself(const boost::shared_ptr<const mv::sfx::sound>& s,
                                   const std::vector<OneSound>& sounds) const;
    // Replaces the selections with one voice-over selection of `index`.
    bool SetInfoVO(int index);

    static int GetCurrentRandomSeed();
    static void SetCurrentRandomSeed(int seed);

    std::unique_ptr<SlotOpChain> condition;
    std::vector<Selection> selections;
    // Choice state, changed by choosing (savestates carry it).
    mutable int32_t lastChosen = -1;
    bool noSelfInterrupt = false;
};
