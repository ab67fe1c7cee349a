#pragma once
// The training display's numbers of one side for the current exchange, and how they are worked
// out from the two point characters each drawn frame and turned into the HUD screen's label
// texts. Plain values; the scene keeps the current and the last shown record of each side.

#include <array>
#include <string>
#include <utility>
#include <vector>

struct AttackData {
    float life = -1.0f;
    // Capped at 500.
    float meter = 0.0f;
    float maxLife = -1.0f;
    float redLife = -1.0f;
    float damageMult = -1.0f;
    float lastHitDamageScaling = 1.0f;
    // Damage this side's last hit did.
    float lastHitDamage = -1.0f;
    // Damage of the combo this side is doing, and the best such.
    float comboDamage = -1.0f;
    float bestComboDamage = -1.0f;
    float meterGained = 0.0f;
    int comboStage = -1;
    int opponentStun = 0;
    int opponentMaxStun = 0;
    int lastComboEndingStun = 0;
    // This side's life and meter when the current combo against it began.
    float comboStartLife = -1.0f;
    float comboStartMeter = 0.0f;

    // A record never shown still holds the start maximum life.
    bool NeverShown() const { return maxLife < 0.0f; }
};

// What one side's point character and its opponent show this frame.
struct AttackDataSource {
    float life = 0.0f;
    float meter = 0.0f;
    float maxLife = 0.0f;
    float redLife = 0.0f;
    float damageMult = 0.0f;
    int comboStage = 0;
    // The opponent's TOTALSTUN and its default.
    float opponentStun = 0.0f;
    float opponentMaxStun = 0.0f;
    // Hits of a combo against this side; above 0 while one is in progress.
    int comboCounter = 0;
    // In hit pause or hitstun.
    bool reeling = false;
    float lastHitDamageScaling = 1.0f;
    int lastComboEndingStun = 0;
};

using AttackDataSides = std::array<AttackData, 2>;

// Fills both current records (index 0 side 1) from the sources: the values of the point
// characters, then damage and meter of the exchange measured against the last shown records.
void ComputeAttackData(const std::array<AttackDataSource, 2>& sources, const AttackDataSides& old,
                       AttackDataSides* current);

// The (label, text) pairs of player 1 or 2 whose group of fields changed since `old`, in label
// order; each changed group is copied into `old`. Nothing for another player number.
std::vector<std::pair<std::string, std::string>> AttackDataChanges(int player, AttackData* old,
                                                                   const AttackData& current,
                                                                   bool japaneseLocale);
