#pragma once
// Carries the team order in force at the last round start into the next match's choices, so a
// rematch or the next story or arcade fight starts with the characters where the players last put
// them; then the round-start order returns to 0..5. Main thread only.

#include <array>
#include <cstdint>

#include "include_Z/Scene/CharSelect.h"

class Scene;

class TeamOrderCarry final {
public:
    // Entry s: the slot (team x 3 + member) whose choice stood at slot s when the round started.
    using Order = std::array<int32_t, 6>;

    // Story and arcade: player 1's saved team, member i becoming the former member order[i].
    static void ReorderSavedTeam(const Order& order, std::array<CharSelect::InfoStruct, 3>* team);
    // Other fights: every slot of both teams takes the record `order` names, as the table held it
    // before the call.
    static void ReorderChoices(const Order& order, CharSelect* select);
    // The whole step for the scene's fight type (online fights only reset the order).
    static void CopyRoundStartPlayerOrderToCharSelect(Scene* scene);
};
