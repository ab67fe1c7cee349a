/*
 * Feeds made-up frames of two players through ComputeAttackData and AttackDataChanges and checks
 * the label and text pairs that come out. The first works out the new records from the sources and
 * the old records; the second returns the groups that differ. The old records are brought up to
 * date within a frame, so repeating a frame sends nothing. Damage is shown on the side that dealt
 * it, although it is measured as life lost by the other.
 */
#include "include_Z/Scene/AttackData.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// The values a test does not choose are neutral: full life is 1000, red life equals life and the
// damage multiplier is 1.
AttackDataSource Side(float life, float meter, int comboCounter = 0, bool reeling = false) {
    AttackDataSource s;
    s.life = life;
    s.meter = meter;
    s.maxLife = 1000.0f;
    s.redLife = life;
    s.damageMult = 1.0f;
    s.comboCounter = comboCounter;
    s.reeling = reeling;
    s.opponentMaxStun = 100.0f;
    return s;
}

// One drawn frame with attack data shown: computed, then both sides' changes sent.
Texts Frame(const AttackDataSource& p1, const AttackDataSource& p2, AttackDataSides* old,
            AttackDataSides* cur) {
    // Both records are computed before either is sent, because one side's damage comes from the
    // other side's life.
    ComputeAttackData({{p1, p2}}, *old, cur);
    Texts texts = AttackDataChanges(1, &(*old)[0], (*cur)[0], false);
    const Texts second = AttackDataChanges(2, &(*old)[1], (*cur)[1], false);
    texts.insert(texts.end(), second.begin(), second.end());
    return texts;
}

// Returns a marker instead of an empty text, so a group that was not sent can't be taken for one
// sent empty.
std::string TextOf(const Texts& texts, const std::string& label) {
    for (const auto& t : texts) {
        if (t.first == label) {
            return t.second;
        }
    }
    return "(not sent)";
}

}  // namespace

TEST(AttackData, FirstFrameShowsEveryGroupThenOnlyChanges) {
    AttackDataSides old;
    AttackDataSides cur;
    const Texts first = Frame(Side(1000, 620), Side(900, 10), &old, &cur);
    // The meter of 620 comes out as 500.00 and the other side's 10 as 10.00, which fits a cap at
    // 500. Side 1's eight pairs come first because Frame puts its texts in front.
    EXPECT_EQ((Texts{{"P1I_1_1", "1000 / 1000 (1000)"},
                     {"P1S_1_2", "D.T: 500.00"},
                     {"P1I_1_2", "   (0.00)"},
                     {"P1I_2_1", "1.00"},
                     {"P1I_3_1", "0"},
                     {"P1I_3_2", "0"},
                     {"P1I_3_3", "0"},
                     {"P1I_4_1", "0 -- 0/100"}}),
              Texts(first.begin(), first.begin() + 8));
    EXPECT_EQ("900 / 1000 (900)", TextOf(first, "P2I_1_1"));
    EXPECT_EQ("D.T: 10.00", TextOf(first, "P2S_1_2"));
    EXPECT_TRUE(Frame(Side(1000, 620), Side(900, 10), &old, &cur).empty());
    // Another player number sends nothing.
    cur[0].life = 5;
    // The records now differ in life, so an empty result is due to the player number and not to a
    // lack of changes.
    EXPECT_TRUE(AttackDataChanges(3, &old[0], cur[0], false).empty());
    EXPECT_TRUE(AttackDataChanges(0, &old[0], cur[0], false).empty());
}

TEST(AttackData, GroupTexts) {
    const struct {
        // A scaling of 1 adds nothing to the text, and one below zero is shown as x0.000.
        float scaling;
        // Below zero it is shown by its size between plus signs, so -20 becomes +20+.
        int stun;
        int endingStun;
        bool japanese;
        const char* label;
        const char* text;
    } cases[] = {
        {1.0f, 0, 0, true, "P1S_1_2", "D.T:500.00"},
        {1.0f, 0, 0, true, "P1I_1_1", "1000/1000(1000)"},
        {1.0f, 0, 0, false, "P1I_2_1", "1.50"},
        {0.5f, 0, 0, false, "P1I_2_1", "1.50 (x0.500)"},
        {-0.25f, 0, 0, false, "P1I_2_1", "1.50 (x0.000)"},
        {1.0f, 20, 0, false, "P1I_4_1", "3 -- 20/100"},
        {1.0f, -20, 0, false, "P1I_4_1", "3 -- +20+/100"},
        {1.0f, 20, 40, false, "P1I_4_1", "3 -- 20/100  (40)"},
        {1.0f, -20, 40, false, "P1I_4_1", "3 -- +20+/100  (40)"},
    };
    for (const auto& c : cases) {
        // Fresh records in each row make every tested group a change, so it is sent.
        AttackData old;
        AttackData cur;
        cur.life = cur.maxLife = cur.redLife = 1000.0f;
        cur.meter = 500.0f;
        cur.damageMult = 1.5f;
        cur.lastHitDamageScaling = c.scaling;
        cur.comboStage = 3;
        cur.opponentStun = c.stun;
        cur.opponentMaxStun = 100;
        cur.lastComboEndingStun = c.endingStun;
        EXPECT_EQ(c.text, TextOf(AttackDataChanges(1, &old, cur, c.japanese), c.label)) << c.text;
    }
}

TEST(AttackData, ComboDamageLastHitAndMeterGained) {
    AttackDataSides old;
    AttackDataSides cur;
    // Gives the later frames something to compare with, since nothing counts before a first frame.
    Frame(Side(1000, 100), Side(1000, 50), &old, &cur);
    // Side 1 hits side 2 twice in one combo, gaining meter; then the combo ends.
    Texts t = Frame(Side(1000, 130), Side(920, 60, 1, true), &old, &cur);
    EXPECT_EQ("80", TextOf(t, "P1I_3_1"));
    EXPECT_EQ("80", TextOf(t, "P1I_3_2"));
    EXPECT_EQ("80", TextOf(t, "P1I_3_3"));
    EXPECT_EQ("   (30.00)", TextOf(t, "P1I_1_2"));
    EXPECT_EQ("   (10.00)", TextOf(t, "P2I_1_2"));
    t = Frame(Side(1000, 150), Side(870, 60, 2, false), &old, &cur);
    // Life went from 920 to 870, a hit of 50, and stands 130 below the 1000 at which the combo
    // began. The hit counts although the side is no longer reeling.
    EXPECT_EQ("50", TextOf(t, "P1I_3_1"));
    EXPECT_EQ("130", TextOf(t, "P1I_3_2"));
    EXPECT_EQ("130", TextOf(t, "P1I_3_3"));
    // Out of the combo: a smaller combo keeps the best; life lost outside hitstun is no hit.
    t = Frame(Side(1000, 150), Side(860, 60), &old, &cur);
    EXPECT_EQ("(not sent)", TextOf(t, "P1I_3_1"));
    t = Frame(Side(1000, 150), Side(840, 60, 1, true), &old, &cur);
    // The new combo is measured from 860, so it has 20. The best stays at 130 and, being
    // unchanged, is not sent.
    EXPECT_EQ("20", TextOf(t, "P1I_3_2"));
    EXPECT_EQ("(not sent)", TextOf(t, "P1I_3_3"));
    EXPECT_EQ(130.0f, cur[0].bestComboDamage);
}

TEST(AttackData, NothingCountsBeforeTheFirstShow) {
    AttackDataSides old;
    AttackDataSides cur;
    // The old records are blank, so the missing 300 life and the combo counter of 3 make no
    // damage. The current 700 and 50 become the combo's starting values instead.
    ComputeAttackData({{Side(1000, 100), Side(700, 50, 3, true)}}, old, &cur);
    EXPECT_EQ(0.0f, cur[0].comboDamage);
    EXPECT_EQ(0.0f, cur[0].lastHitDamage);
    EXPECT_EQ(700.0f, cur[1].comboStartLife);
    EXPECT_EQ(50.0f, cur[1].comboStartMeter);
}
