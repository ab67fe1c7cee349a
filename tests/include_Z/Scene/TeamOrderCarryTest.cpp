#include "include_Z/Scene/TeamOrderCarry.h"

#include <array>

#include <gtest/gtest.h>

namespace {

// Each slot's record marked by its character index: 10 x team + member.
void Mark(CharSelect* select) {
    CharSelect::Team teams[CharSelect::kNumSides] = {};
    for (int side = 0; side < CharSelect::kNumSides; ++side) {
        for (int member = 0; member < CharSelect::kSlotsPerSide; ++member) {
            teams[side][member].mCharacterIndex = 10 * side + member;
        }
    }
    select->SetInfo(teams);
}

std::array<int, 6> Marks(const CharSelect& select) {
    std::array<int, 6> marks{};
    for (int s = 0; s < 6; ++s) {
        marks[static_cast<size_t>(s)] = select.GetInfo(s / 3, s % 3)->mCharacterIndex;
    }
    return marks;
}

TEST(TeamOrderCarryTest, ChoicesTakeTheOrderOfTheLastRoundStart) {
    struct Case {
        TeamOrderCarry::Order order;
        std::array<int, 6> marks;
    };
    const Case cases[] = {
        {{{0, 1, 2, 3, 4, 5}}, {{0, 1, 2, 10, 11, 12}}},
        // Player 1 put the third character on point.
        {{{2, 0, 1, 3, 4, 5}}, {{2, 0, 1, 10, 11, 12}}},
        // Across the teams, from the records as they were before the call.
        {{{3, 1, 2, 0, 4, 5}}, {{10, 1, 2, 0, 11, 12}}},
        // A slot out of range keeps its record.
        {{{-1, 1, 9, 3, 4, 5}}, {{0, 1, 2, 10, 11, 12}}},
    };
    for (const Case& c : cases) {
        CharSelect select;
        Mark(&select);
        TeamOrderCarry::ReorderChoices(c.order, &select);
        EXPECT_EQ(Marks(select), c.marks);
        EXPECT_EQ(select.GetInfo(3, 2)->mCharacterIndex, 32) << "other sides untouched";
    }
}

TEST(TeamOrderCarryTest, TheSavedArcadeTeamFollowsPlayerOnesOrder) {
    std::array<CharSelect::InfoStruct, 3> team{};
    for (int i = 0; i < 3; ++i) {
        team[static_cast<size_t>(i)].mCharacterIndex = i;
    }
    TeamOrderCarry::ReorderSavedTeam({{2, 0, 1, 5, 4, 3}}, &team);
    EXPECT_EQ(team[0].mCharacterIndex, 2);
    EXPECT_EQ(team[1].mCharacterIndex, 0);
    EXPECT_EQ(team[2].mCharacterIndex, 1);
    // Player 1's part naming player 2's slots is not taken.
    TeamOrderCarry::ReorderSavedTeam({{4, 1, 2, 3, 4, 5}}, &team);
    EXPECT_EQ(team[0].mCharacterIndex, 2);
}

}  // namespace
