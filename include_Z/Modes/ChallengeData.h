#pragma once
// One challenge's fight set-up as the challenge menu reads it from its file: fixed teams and
// colours, a scripted computer opponent, a stage, a time limit, starting health and meter per
// side, health or meter that drains, regenerates or is held, state tags a side may not enter and
// the rule for which damage counts. Plain value type; the scene holds the current one.

#include <string>
#include <vector>

struct ChalCharaInfo {
    // Index into the character-select list.
    int characterIndex = 0;
    // Palette; -1 picks a random colour.
    int palette = -1;
    // An assist's display name; one the character lacks gives its default assist.
    std::string assistName;
};

struct ChallengeData {
    // Health and meter modes.
    static constexpr int kModeNone = 0;
    static constexpr int kModeRegenerate = 1;
    static constexpr int kModeDrain = 3;
    static constexpr int kModeHold = 6;

    // Back to the cleared values; the AI file is left as it was.
    void Clear();
    // A challenge can be fought: it names a script, a level of 0 or more and an enemy team.
    bool IsComplete() const { return !aiFile.empty() && aiLevel >= 0 && !enemyTeam.empty(); }

    // The damage rule of `allowed` with `comboOverHits`: 1 when the damage counts, else 0.
    // `carriesTag` tells whether the source's state (or the state that spawned it) carries a
    // tag, `superShadows` whether it shows super shadows, `comboCount` its combo count.
    template <class CarriesTag>
    static float DamageAllowed(const std::vector<std::string>& allowed, int comboOverHits,
                               int comboCount, bool superShadows, CarriesTag&& carriesTag) {
        if (!allowed.empty() && allowed.front() == "All") {
            return 1.0f;
        }
        if (allowed.size() == 1 && allowed.front().compare(0, 9, "ComboOver") == 0) {
            return comboOverHits < 2 || comboCount >= comboOverHits ? 1.0f : 0.0f;
        }
        float result = 0.0f;
        for (const std::string& entry : allowed) {
            if (carriesTag(entry) || (entry == "Super" && superShadows)) {
                result = 1.0f;
            }
        }
        if (comboOverHits > 1 && comboCount < comboOverHits) {
            result = 0.0f;
        }
        return result;
    }

    std::string name;
    // "KO", "TIME" or "SURVIVAL".
    std::string winCondition;
    std::string aiFile;
    // 1-99, -1 for none.
    int timeLimit = 0;
    int aiLevel = 0;
    int stageIndex = 0;
    int challengeIndex = -1;
    bool playerPicksTeam = false;
    // Carried for the challenge menu.
    int menuState = 2;
    float playerHealth = 0.0f;
    float playerMeter = 0.0f;
    float playerDrama = 0.0f;
    int playerMeterMode = kModeNone;
    int playerDramaMode = 0;
    int playerHealthMode = kModeNone;
    int playerComboOverHits = 0;
    std::vector<std::string> playerLockedTags;
    std::vector<std::string> playerAllowedDamage;
    float enemyHealth = 0.0f;
    float enemyMeter = 0.0f;
    float enemyDrama = 0.0f;
    int enemyMeterMode = kModeNone;
    int enemyDramaMode = 0;
    int enemyHealthMode = kModeNone;
    int enemyComboOverHits = 0;
    std::vector<std::string> enemyLockedTags;
    std::vector<std::string> enemyAllowedDamage;
    std::vector<ChalCharaInfo> playerTeam;
    std::vector<ChalCharaInfo> enemyTeam;
};
