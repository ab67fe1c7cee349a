#pragma once
// The character-select screen's two state sets: each player's screen state, and the state of
// each team slot (CharSelectSlotStates, kept beside CharSelect). A player walks team size,
// fighter, colour (quick or menu), assist (default or recorded), then waits at done; a team slot
// walks from empty or waiting to done alongside.

#include <cstdint>

#include "include_Z/Scene/CharSelectSlotStates.h"

enum CharSelectStates : int32_t {
    CS_NONE = 0,
    CS_TEAM_SIZE = 1,
    CS_PICK_FIGHTER = 2,
    CS_PICK_COLOR_QUICK = 3,
    CS_PICK_COLOR = 4,
    CS_PICK_ASSIST = 5,
    CS_RECORD_ASSIST = 6,
    CS_ASSIST_WAIT = 7,
    CS_ACCEPT_ASSIST = 8,
    CS_CONFIRM_TEAM = 9,
    CS_DONE = 10,
};
