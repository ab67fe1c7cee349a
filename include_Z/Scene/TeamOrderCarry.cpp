/*
 * Applies the last round-start order to the choices the next match will use, then resets that
 * order. CopyRoundStartPlayerOrderToCharSelect picks the target: the saved team for story and
 * arcade, the character-select table for other offline fights.
 */
#include "include_Z/Scene/TeamOrderCarry.h"

#include "include_Z/Scene/Scene.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

bool ValidSlot(int32_t slot, int32_t limit) {
    return slot >= 0 && slot < limit;
}

}  // namespace

void TeamOrderCarry::ReorderSavedTeam(const Order& order,
                                      std::array<CharSelect::InfoStruct, 3>* team) {
    // Reads come from a copy because members overwrite each other. With order {2, 0, 1}, member 1
    // needs the old member 0, which the first pass has already replaced.
    const std::array<CharSelect::InfoStruct, 3> before = *team;
    for (int i = 0; i < 3; ++i) {
        const int32_t from = order[static_cast<size_t>(i)];
        if (!ValidSlot(from, 3)) {
            continue;  // player 1's part names player 1's members only
        }
        ZOutputFunc("Set Arcade Fighter Team 0, Char %d <- original Char %d\n", i, from);
        (*team)[static_cast<size_t>(i)] = before[static_cast<size_t>(from)];
    }
}

void TeamOrderCarry::ReorderChoices(const Order& order, CharSelect* select) {
    std::array<CharSelect::Team, CharSelect::kNumSides> teams{};
    for (int side = 0; side < CharSelect::kNumSides; ++side) {
        for (int member = 0; member < CharSelect::kSlotsPerSide; ++member) {
            teams[static_cast<size_t>(side)][member] = *select->GetInfo(side, member);
        }
    }
    // Both teams share one numbering, so slot 4 is team 1, member 1, and may take a record from
    // either team. A slot with an entry outside 0..5 keeps its own record.
    const std::array<CharSelect::Team, CharSelect::kNumSides> before = teams;
    for (int s = 0; s < 6; ++s) {
        const int32_t from = order[static_cast<size_t>(s)];
        if (!ValidSlot(from, 6)) {
            continue;
        }
        ZOutputFunc("Copying Team %d Char %d <- Team %d, Char %d's original choice\n", s / 3, s % 3,
                    from / 3, from % 3);
        teams[static_cast<size_t>(s / 3)][s % 3] = before[static_cast<size_t>(from / 3)][from % 3];
    }
    select->SetInfo(teams.data());
}

void TeamOrderCarry::CopyRoundStartPlayerOrderToCharSelect(Scene* scene) {
    if (!scene->IsOnlineFight()) {
        ZOutputFunc("Copying re-ordered teams to CharSelect...\n");
        const Order order = scene->mRoundStartPlayerOrder;
        if (scene->mFightType == Scene::FIGHT_TYPE_STORY ||
            scene->mFightType == Scene::FIGHT_TYPE_ARCADE) {
            ReorderSavedTeam(order, &scene->mRoundStartInfos);
        } else {
            ReorderChoices(order, &scene->mCharSelect);
        }
    }
    ZOutputFunc("Resetting default character order for both players.\n");
    // Reset only after the order has been used. Left in place, it would shuffle the already
    // reordered teams again on the next call.
    scene->mRoundStartPlayerOrder = {{0, 1, 2, 3, 4, 5}};
}
