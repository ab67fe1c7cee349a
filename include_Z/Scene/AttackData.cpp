/*
 * Works out both sides' training numbers from one frame's sources, then turns the changed ones
 * into label and text pairs. ComputeAttackData measures damage against the last shown records, and
 * AttackDataChanges brings such a record up to date as it reports each group. Both lean on records
 * that live on between calls: the current ones carry the combo's starting life and meter, the old
 * ones the life before the latest hit. Replacing either with fresh records each frame would lose
 * the running combo.
 */
#include "include_Z/Scene/AttackData.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "morvane/poison_clock.h"

namespace {

constexpr float kMaxMeter = 500.0f;

// The attribute makes the compiler check arguments against the format. It sits on a separate
// declaration because GCC refuses it after the declarator of a definition.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...) {
    char text[128];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 127 characters and still ends in a null.
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

std::string Label(const char* format, int player) {
    return Format(format, player);
}

// Stage 2, stun -30 and maximum 100 give "2 -- +30+/100"; an ending stun of 45 adds "  (45)",
// while zero or less leaves that part out.
std::string StunText(const AttackData& d) {
    const int k = d.comboStage;
    const int s = d.opponentStun;
    const int m = d.opponentMaxStun;
    const int e = d.lastComboEndingStun;
    // Stun below zero is marked with plus signs around its size.
    if (e <= 0) {
        return s < 0 ? Format("%d -- +%d+/%d", k, -s, m) : Format("%d -- %d/%d", k, s, m);
    }
    return s < 0 ? Format("%d -- +%d+/%d  (%d)", k, -s, m, e)
                 : Format("%d -- %d/%d  (%d)", k, s, m, e);
}

}  // namespace

void ComputeAttackData(const std::array<AttackDataSource, 2>& sources, const AttackDataSides& old,
                       AttackDataSides* current) {
    AttackDataSides& cur = *current;
    // Both sides are filled before any damage is worked out, since the next loop reads the life of
    // either side. Fields not assigned here keep their values from the previous call.
    for (int side = 0; side < 2; ++side) {
        const AttackDataSource& in = sources[side];
        AttackData& d = cur[side];
        d.life = in.life;
        d.meter = std::min(in.meter, kMaxMeter);
        d.maxLife = in.maxLife;
        d.redLife = in.redLife;
        d.damageMult = in.damageMult;
        d.comboStage = in.comboStage;
        d.opponentStun = static_cast<int>(in.opponentStun);
        d.opponentMaxStun = static_cast<int>(in.opponentMaxStun);
        d.lastHitDamageScaling = in.lastHitDamageScaling;
        d.lastComboEndingStun = in.lastComboEndingStun;
    }
    for (int victim = 0; victim < 2; ++victim) {
        const int attacker = 1 - victim;
        AttackData& v = cur[victim];
        AttackData& a = cur[attacker];
        const bool comboed = sources[victim].comboCounter > 0;
        if (old[victim].NeverShown()) {
            a.lastHitDamage = 0.0f;
            a.comboDamage = 0.0f;
            a.bestComboDamage = 0.0f;
            cur[0].comboStartLife = cur[0].life;
            cur[1].comboStartLife = cur[1].life;
            continue;
        }
        if (!comboed) {
            // Follows life while no combo runs, so when one begins this still holds the life from
            // before its first hit.
            v.comboStartLife = v.life;
        } else {
            // From a start of 1000, a life of 850 gives 150. The figure stays after the combo
            // ends, until the next one overwrites it.
            a.comboDamage = v.comboStartLife - v.life;
            a.bestComboDamage = std::max(a.bestComboDamage, a.comboDamage);
        }
        // Life lost while neither reeling nor in a combo does not count as a hit.
        if (v.life < old[victim].life && (sources[victim].reeling || comboed)) {
            a.lastHitDamage = old[victim].life - v.life;
        }
    }
    const bool anyCombo = sources[0].comboCounter > 0 || sources[1].comboCounter > 0;
    for (AttackData& d : cur) {
        if (old[0].NeverShown() || !anyCombo) {
            // Follows the meter of both sides until either is in a combo; then a start of 120 and
            // a meter of 145.5 give a gain of 25.5, which stays once the combo is over.
            d.comboStartMeter = d.meter;
        } else {
            d.meterGained = d.meter - d.comboStartMeter;
        }
    }
}

std::vector<std::pair<std::string, std::string>> AttackDataChanges(int player, AttackData* old,
                                                                   const AttackData& cur,
                                                                   bool japaneseLocale) {
    std::vector<std::pair<std::string, std::string>> out;
    if (player != 1 && player != 2) {
        return out;
    }
    AttackData& o = *old;
    if (o.life != cur.life || o.maxLife != cur.maxLife || o.redLife != cur.redLife) {
        out.emplace_back(Label("P%dI_1_1", player),
                         Format(japaneseLocale ? "%.0f/%.0f(%.0f)" : "%.0f / %.0f (%.0f)", cur.life,
                                cur.maxLife, cur.redLife));
        o.life = cur.life;
        // Copying the maximum life is what ends NeverShown for this record.
        o.maxLife = cur.maxLife;
        o.redLife = cur.redLife;
    }
    // One group feeds two labels, so a change in either value sends both texts.
    if (o.meter != cur.meter || o.meterGained != cur.meterGained) {
        out.emplace_back(Label("P%dS_1_2", player),
                         Format(japaneseLocale ? "D.T:%.2f" : "D.T: %.2f", cur.meter));
        out.emplace_back(Label("P%dI_1_2", player), Format("   (%.2f)", cur.meterGained));
        o.meter = cur.meter;
        o.meterGained = cur.meterGained;
    }
    if (o.damageMult != cur.damageMult || o.lastHitDamageScaling != cur.lastHitDamageScaling) {
        // Negative scaling is shown as zero, and exactly 1 is left out: a multiplier of 1.2 with
        // scaling 0.85 reads "1.20 (x0.850)".
        const float scaling = std::max(cur.lastHitDamageScaling, 0.0f);
        out.emplace_back(Label("P%dI_2_1", player),
                         cur.lastHitDamageScaling != 1.0f
                             ? Format("%.2f (x%.3f)", cur.damageMult, scaling)
                             : Format("%.2f", cur.damageMult));
        o.damageMult = cur.damageMult;
        o.lastHitDamageScaling = cur.lastHitDamageScaling;
    }
    if (o.lastHitDamage != cur.lastHitDamage) {
        out.emplace_back(Label("P%dI_3_1", player), Format("%.0f", cur.lastHitDamage));
        o.lastHitDamage = cur.lastHitDamage;
    }
    if (o.comboDamage != cur.comboDamage) {
        out.emplace_back(Label("P%dI_3_2", player), Format("%.0f", cur.comboDamage));
        o.comboDamage = cur.comboDamage;
    }
    if (o.bestComboDamage != cur.bestComboDamage) {
        out.emplace_back(Label("P%dI_3_3", player), Format("%.0f", cur.bestComboDamage));
        o.bestComboDamage = cur.bestComboDamage;
    }
    if (o.comboStage != cur.comboStage || o.opponentStun != cur.opponentStun ||
        o.opponentMaxStun != cur.opponentMaxStun ||
        o.lastComboEndingStun != cur.lastComboEndingStun) {
        out.emplace_back(Label("P%dI_4_1", player), StunText(cur));
        o.comboStage = cur.comboStage;
        o.opponentStun = cur.opponentStun;
        o.opponentMaxStun = cur.opponentMaxStun;
        o.lastComboEndingStun = cur.lastComboEndingStun;
    }
    return out;
}
