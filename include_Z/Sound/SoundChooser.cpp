/*
 * Loads weighted groups of sound indices and picks one group per request. A chooser first tests
 * its optional condition, then draws from one generator shared by all choosers, with the last pick
 * remembered when there are three or more groups. Selections can nest, and copies are deep.
 * Destructors report to SoundEffect, because channel states refer to choosers and selections.
 */
#include "include_Z/Sound/SoundChooser.h"

#include <utility>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "include_Z/Sound/OneSound.h"
#include "include_Z/Sound/SoundEffect.h"
#include "system/ChunkReader.h"
#include "system/ZRNG.h"

#include "morvane/poison_clock.h"

namespace {

// Built on first use. Each draw advances the state for all choosers, so adding or removing a draw
// changes every later pick.
ZRNG& SoundRNG() {
    static ZRNG rng;
    return rng;
}

}  // namespace

SoundChooser::Selection::Selection() = default;

SoundChooser::Selection::~Selection() {
    SoundEffect::OnSelectionDeleted(this);
}

SoundChooser::Selection::Selection(const Selection& other) {
    *this = other;
}

SoundChooser::Selection& SoundChooser::Selection::operator=(const Selection& other) {
    if (this != &other) {
        soundIndices = other.soundIndices;
        // Copying the extras copies their sub-selections through this same operator, so the whole
        // tree is duplicated and nothing is shared.
        extras = other.extras ? std::make_unique<SelectionExtras>(*other.extras) : nullptr;
        weight = other.weight;
        kind = other.kind;
        soundSlotByte = other.soundSlotByte;
        isGlobal = other.isGlobal;
        volumePercent = other.volumePercent;
    }
    return *this;
}

// The declared destructor suppresses implicit moves, so they are requested here. Being noexcept,
// they let a growing vector move its selections and not copy their trees.
SoundChooser::Selection::Selection(Selection&& other) noexcept = default;
SoundChooser::Selection& SoundChooser::Selection::operator=(Selection&& other) noexcept = default;

// Fields are read in stream order. A false return leaves the selection partly filled, so the
// caller must give up on it.
bool SoundChooser::Selection::ReadFromFile(ChunkReader& reader, int depth) {
    extras.reset();
    std::array<HashAppend, 5> appends{};
    for (HashAppend& append : appends) {
        if (!append.ReadFromFile(reader)) {
            return false;
        }
    }
    uint8_t flags = 0;
    uint8_t kindByte = 0;
    if (reader.Read(&weight, 4) != 4 || reader.Read(&flags, 1) != 1) {
        return false;
    }
    isGlobal = (flags & 0x01) != 0;
    soundSlotByte = 0;
    volumePercent = 100;
    // The slot and volume bytes are in the stream only when their flag is set. Flags 0x05 mean
    // global, no slot byte and one volume byte. Reading an absent byte would shift everything
    // after it.
    if ((flags & 0x02) && reader.Read(&soundSlotByte, 1) != 1) {
        return false;
    }
    if ((flags & 0x04) && reader.Read(&volumePercent, 1) != 1) {
        return false;
    }
    uint32_t count = 0;
    if (reader.Read(&kindByte, 1) != 1 || reader.Read(&count, 4) != 4) {
        return false;
    }
    kind = kindByte;
    // Counts come from the file: entries are added as they are read, so a false count cannot
    // reserve more than the file holds.
    soundIndices.clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t index = 0;
        if (reader.Read(&index, 2) != 2) {
            return false;
        }
        soundIndices.push_back(index);
    }
    if (reader.Read(&count, 4) != 4) {
        return false;
    }
    // Nesting depth comes from the file, so this limit bounds the recursion. A selection at the
    // limit is accepted if it has no sub-selections.
    if (count != 0 && depth >= kMaxSelectionDepth) {
        return false;
    }
    std::vector<Selection> subs;
    for (uint32_t i = 0; i < count; ++i) {
        subs.emplace_back();
        if (!subs.back().ReadFromFile(reader, depth + 1)) {
            return false;
        }
    }
    bool anyHash = false;
    for (const HashAppend& append : appends) {
        anyHash = anyHash || append.hash != 0;
    }
    // Extras exist only when there is a hash or a sub-selection to hold, so users must expect a
    // null pointer.
    if (anyHash || !subs.empty()) {
        extras = std::make_unique<SelectionExtras>();
        extras->appends = appends;
        extras->subSelections = std::move(subs);
    }
    return true;
}

// The weight of 0 does not matter while this is the only selection, since a single one is returned
// without a draw. The index must fit 16 bits: 65536 would become 0.
bool SoundChooser::Selection::LoadVO(int index) {
    kind = 1;
    isGlobal = false;
    weight = 0.0f;
    extras.reset();
    soundIndices.assign(1, static_cast<uint16_t>(index));
    return true;
}

const std::vector<SoundChooser::Selection>* SoundChooser::Selection::SubSelections() const {
    return extras ? &extras->subSelections : nullptr;
}

SoundChooser::SoundChooser() = default;

SoundChooser::~SoundChooser() {
    SoundEffect::OnChooserDeleted(this);
}

SoundChooser::SoundChooser(const SoundChooser& other) {
    *this = other;
}

SoundChooser& SoundChooser::operator=(const SoundChooser& other) {
    if (this != &other) {
        // The condition is owned by one chooser, so a copy needs its own.
        condition = other.condition ? other.condition->DeepCopy() : nullptr;
        selections = other.selections;
        lastChosen = other.lastChosen;
        noSelfInterrupt = other.noSelfInterrupt;
    }
    return *this;
}

SoundChooser::SoundChooser(SoundChooser&& other) noexcept = default;
SoundChooser& SoundChooser::operator=(SoundChooser&& other) noexcept = default;

bool SoundChooser::ReadFromFile(ChunkReader& reader) {
    condition.reset();
    uint8_t flags = 0;
    if (reader.Read(&flags, 1) != 1) {
        return false;
    }
    noSelfInterrupt = (flags & 0x02) != 0;
    if (flags & 0x01) {
        condition = std::make_unique<SlotOpChain>();
        if (!condition->ReadFromFile(reader)) {
            return false;
        }
    }
    uint8_t count = 0;
    if (reader.Read(&count, 1) != 1) {
        return false;
    }
    // A one-byte count allows at most 255 entries, so sizing the list up front is cheap, unlike
    // with the 32-bit counts inside a selection.
    selections.resize(count);
    for (Selection& selection : selections) {
        if (!selection.ReadFromFile(reader)) {
            return false;
        }
    }
    return true;
}

const SoundChooser::Selection* SoundChooser::ChooseSelection(SlotValueHolder* holder) const {
    // Without a holder the condition is skipped and the choice goes ahead. Null is returned for a
    // failed condition or an empty list.
    if (condition && holder && !holder->AndAllBooleanOps(condition.get())) {
        return nullptr;
    }
    const int count = static_cast<int>(selections.size());
    if (count == 0) {
        return nullptr;
    }
    if (count == 1) {
        return &selections[0];
    }
    // Only the first weight counts: with 0.3, a draw of 0.25 takes the first and 0.8 the second.
    // Repeats are allowed here, as lastChosen is neither read nor set.
    if (count == 2) {
        const float r = SoundRNG().FRange(0.0f, 1.0f);
        return r <= selections[0].weight ? &selections[0] : &selections[1];
    }
    // The draw is compared with running sums. Weights 0.2, 0.3 and 0.5 with a draw of 0.4 pass 0.2
    // and stop at 0.5, choosing index 1. If index 1 was also the last pick, a new draw is made.
    for (int draw = 0; draw < kMaxRedraws; ++draw) {
        const float r = SoundRNG().FRange(0.0f, 1.0f);
        float sum = 0.0f;
        for (int i = 0; i < count; ++i) {
            sum += selections[i].weight;
            if (sum >= r) {
                if (i != lastChosen) {
                    lastChosen = i;
                    return &selections[i];
                }
                break;
            }
        }
    }
    // The weights keep landing on the last pick (or never reach the draws): take the next one,
    // so the same selection still never comes twice in a row.
    lastChosen = lastChosen >= 0 && lastChosen < count ? (lastChosen + 1) % count : 0;
    // With three selections, a last pick of 2 wraps round to 0.
    return &selections[lastChosen];
}

// Compares sound pointers, so copies of a list entry count as the same sound. Only the direct
// indices are searched, not those of sub-selections, and an index outside the list is skipped.
bool SoundChooser::WouldBeInterruptingMyself(const boost::shared_ptr<const mv::sfx::sound>& s,
                                             const std::vector<OneSound>& sounds) const {
    for (auto selection = selections.rbegin(); selection != selections.rend(); ++selection) {
        for (auto index = selection->soundIndices.rbegin(); index != selection->soundIndices.rend();
             ++index) {
            if (*index < sounds.size() && sounds[*index].sound && sounds[*index].sound == s) {
                return true;
            }
        }
    }
    return false;
}

// The old selections are destroyed first, which reports each to SoundEffect. The condition is
// kept.
bool SoundChooser::SetInfoVO(int index) {
    selections.clear();
    selections.emplace_back();
    return selections.back().LoadVO(index);
}

int SoundChooser::GetCurrentRandomSeed() {
    return static_cast<int>(SoundRNG().GetSeed());
}

// Restoring a saved seed repeats the draws, but with three or more selections the pick also
// depends on lastChosen.
void SoundChooser::SetCurrentRandomSeed(int seed) {
    SoundRNG().SetSeed(static_cast<uint32_t>(seed));
}
