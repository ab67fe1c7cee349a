#pragma once
// The states of a team slot (CharSelect::InfoStruct::mState) as the character-select screen
// walks it: from empty, or waiting for its turn, through fighter, colour and assist to done.
// CharSelect's rules read them too (a character is fixed from the colour choice on, the colour
// from the assist choice on), so they live below the screens.

#include <cstdint>

enum CharSelectSlotStates : int32_t {
    SLOT_EMPTY = 0,
    SLOT_TEAM_SIZE = 1,
    SLOT_WAITING = 2,
    SLOT_PICK_FIGHTER = 3,
    SLOT_PICK_COLOR = 4,
    SLOT_PICK_ASSIST = 5,
    SLOT_RECORD_ASSIST = 6,
    SLOT_ASSIST_CHOSEN = 7,
    SLOT_DONE = 8,
};
