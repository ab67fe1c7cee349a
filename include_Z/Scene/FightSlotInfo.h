#pragma once
// One team slot's selection as a fight description fills it: character, colour, assist and voice
// choice. Plain data.
//
// TODO(lead): stands in for CharSelect::InfoStruct until the character-select data lands; then
// `using FightSlotInfo = CharSelect::InfoStruct;` replaces this struct (the fields are the same,
// in the same order) and FightCharacterRecord becomes CharSelect::SelectData.

#include <cstdint>

// A character's select record, owned by the character-select data.
struct FightCharacterRecord;

struct FightSlotInfo {
    // 8 finished; 0 not in use; 4 and above the character is fixed, 5 and above the colour.
    int state = 8;
    uint8_t unnamed1 = 1;
    // Index into the character list; -1 for a name the list does not hold.
    int characterIndex = 0;
    uint8_t unnamed2 = 0;
    // Palette number counted from 1; 0 = none.
    int colour = 0;
    // Null = no character.
    const FightCharacterRecord* character = nullptr;
    // Index into the character's assists; -1 = none.
    int assistIndex = -1;
    int assistValue = 0;
    // 0 default, 1 alternate set, 0x80 English, 0x81 Japanese, 0x82 alternate requested.
    uint8_t voiceChoice = 0;
    uint8_t unnamed3 = 0;
};
