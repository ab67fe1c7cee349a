#pragma once
// The factor a hit's or a throw's damage is multiplied by: the attacking side's DAMAGEMULT (its
// leader's), an assist victim's ASSISTDMGMOD, then the game mode's factors (typing mode,
// challenge, survival), in single precision and in that order. Main thread only.

class ZSprite;

class FightDamageMultiplier final {
public:
    static float For(const ZSprite& attacker, const ZSprite& victim);
};
