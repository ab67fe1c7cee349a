/*
 * Gives names to slot numbers as compile-time constants, so code that reads or writes a slot need
 * not repeat the bare index.
 */
#pragma once
// Slot numbers that hit resolution, throws and combos write besides those of FighterSlots.

namespace CombatSlots {
constexpr int HITTYPE = 4;
constexpr int GRD = 5;
constexpr int TEAMPOS = 26;
constexpr int ROUNDOVER = 30;
constexpr int WASCH = 70;
constexpr int SUPERSHADOWS = 72;
constexpr int DAMAGE = 84;
// The list is not in numeric order, so search it for a number before adding a new name.
constexpr int LASTHITCANNOTKILL = 21;
constexpr int UNSCALEDDAMAGE = 85;
constexpr int CHIPDAMAGE = 86;
constexpr int STUNDAMAGE = 87;
constexpr int BASESTUN = 88;
constexpr int METERGAIN = 89;
constexpr int NOCOUNTERS = 90;
constexpr int AIRHINT = 91;
constexpr int BASEMETERGAIN = 92;
constexpr int ANIMHINT = 93;
constexpr int WASHITBYASSIST = 94;
constexpr int THROWX = 112;
constexpr int THROWY = 113;
constexpr int THROWPT = 114;
constexpr int THROWFATAL = 119;
constexpr int ISPROJECTILE = 144;
constexpr int FREESLOT6 = 169;
}  // namespace CombatSlots
