// The credits' render slots as the scroll advances, and the slot markers of a page's entries.
#include "ui/views/CreditsRoll.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// The kind is always AllText and the capacity is given separately, so a case can combine any
// capacity with any row of entry kinds. The entries have no text, since the slot numbers here are
// checked by kind alone.
CreditsPage Page(int capacity, const std::vector<int>& kinds) {
    CreditsPage page;
    page.mKind = CreditsPage::kAllText;
    page.mCapacity = capacity;
    for (int kind : kinds) {
        CreditData entry;
        entry.mKind = kind;
        page.mEntries.push_back(entry);
    }
    return page;
}

// Scroll returns the slots that need filling: both at first, then only slot 2, because slot 1
// takes over the page slot 2 had. The page pushed out of slot 1 is handed over once by
// TakeRetired. Slots count from 1, so asking for slot 0 gives kEmpty.
TEST(CreditsRoll, PagesMoveThroughTheSlotsAndRetire) {
    std::vector<CreditsPage> pages(3);
    CreditsRoll roll(&pages);
    EXPECT_EQ(roll.Scroll(), (std::vector<int>{1, 2}));
    EXPECT_EQ(roll.SlotPage(1), 0);
    EXPECT_EQ(roll.SlotPage(2), 1);
    EXPECT_TRUE(roll.TakeRetired().empty());
    EXPECT_EQ(roll.Scroll(), (std::vector<int>{2}));
    EXPECT_EQ(roll.SlotPage(1), 1);
    EXPECT_EQ(roll.SlotPage(2), 2);
    EXPECT_EQ(roll.TakeRetired(), std::vector<int>{0});
    EXPECT_TRUE(roll.Scroll().empty());
    EXPECT_EQ(roll.SlotPage(1), 2);
    EXPECT_EQ(roll.SlotPage(2), CreditsRoll::kEmpty);
    EXPECT_EQ(roll.TakeRetired(), std::vector<int>{1});
    EXPECT_TRUE(roll.AtEnd());
    EXPECT_EQ(roll.SlotPage(0), CreditsRoll::kEmpty);

    std::vector<CreditsPage> one(1);
    CreditsRoll single(&one);
    EXPECT_EQ(single.Scroll(), std::vector<int>{1});
    EXPECT_EQ(single.SlotPage(2), CreditsRoll::kEmpty);
    EXPECT_EQ(single.NextPage(), 1);
    EXPECT_TRUE(single.AtEnd());
}

// A header moves the count on by two and a blank by one while itself getting 0: H, C, B, C gives
// 1, 3, 0, 5. An entry without room also gets 0, as the last credit does at capacity 7. Two
// headers and sixteen credits reach slot 20 at capacity 18.
TEST(CreditsRoll, SlotNumbersCountBlanksAndHeadersTwice) {
    const int H = CreditData::kHeader, C = CreditData::kCredit, B = CreditData::kBlank;
    struct Case {
        CreditsPage page;
        std::vector<int> slots;
    };
    std::vector<int> twoHeaders = {H, H};
    std::vector<int> twoHeaderSlots = {1, 3};
    for (int i = 0; i < 16; ++i) {
        twoHeaders.push_back(C);
        twoHeaderSlots.push_back(5 + i);
    }
    const Case cases[] = {
        {Page(18, {H, C, B, C}), {1, 3, 0, 5}},
        {Page(7, {H, C, C, C, C, H, C}), {1, 3, 4, 5, 6, 7, 0}},
        {Page(18, twoHeaders), twoHeaderSlots},
        {Page(3, {C, C, C, C}), {1, 2, 3, 0}},
        {Page(0, {C}), {0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CreditsRoll::SlotNumbers(c.page), c.slots);
    }
}

}  // namespace
