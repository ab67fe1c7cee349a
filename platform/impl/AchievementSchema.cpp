#include "platform/impl/AchievementSchema.h"

#include <cstring>

namespace {

const AchievementEntry kAchievements[] = {
    {"ACHIEVEMENT_THREADS_OF_FATE", 0},
    {"ACHIEVEMENT_VANTORELLE", 0},
    {"ACHIEVEMENT_PROLIX", 50},
    {"ACHIEVEMENT_AN_ENSEMBLE_CAST", 0},
    {"ACHIEVEMENT_SWIFT_AIR_DASH", 0},
    {"ACHIEVEMENT_BIG_TOP_DAMAGE", 0},
    {"ACHIEVEMENT_THE_KITCHEN_SINK", 0},
    {"ACHIEVEMENT_SQUAD_CALLER", 0},
    {"ACHIEVEMENT_HEADLESS_WONDER", 0},
    {"ACHIEVEMENT_MY_PAIN_WILL_BE_VISITED_UPON_YOU", 0},
    {"ACHIEVEMENT_NO_REFUNDS", 0},
    {"ACHIEVEMENT_TOIL_AND_TROUBLE", 0},
    {"ACHIEVEMENT_BREAKING_THE_CYCLE", 0},
    {"ACHIEVEMENT_CALL_THE_WARDROBE", 60},
    {"ACHIEVEMENT_WWP", 0},
    {"ACHIEVEMENT_HAPPY_BIRTHDAY", 0},
    {"ACHIEVEMENT_TWO_WEEKS", 0},
    {"ACHIEVEMENT_INDEPENDENT_STUDY", 0},
    {"ACHIEVEMENT_OVERRULED", 0},
    {"ACHIEVEMENT_CONQUEROR", 0},
    {"ACHIEVEMENT_SURVIVAL_SERENITY", 0},
    {"ACHIEVEMENT_LAB_MONSTER", 0},
    {"ACHIEVEMENT_BEAUCOUP_DE_GRACE", 0},
    {"ACHIEVEMENT_PRIMA_DONNA", 0},
    {"ACHIEVEMENT_FORESHADOWING_AND_CYMBALISM", 0},
    {"ACHIEVEMENT_ME_AND_MY_SHADOWS", 0},
    {"ACHIEVEMENT_THE_BEAST_WITHIN", 0},
    {"ACHIEVEMENT_BY_THE_SCRUFFS_OF_THEIR_NECKS", 0},
    {"ACHIEVEMENT_STILL_ALIVE", 0},
    {"ACHIEVEMENT_INTERSTELLAR_PERFORMANCE", 0},
    {"ACHIEVEMENT_MUSEUM_OF_UNNATURAL_HISTORY", 0},
    {"ACHIEVEMENT_BACKED", 0},
    {"ACHIEVEMENT_A_NORMAL_LIFE", 0},
    {"ACHIEVEMENT_AND_ITS_ALL_THANKS_TO_YOU", 0},
    {"ACHIEVEMENT_PICKING_UP_WHERE_VERER_LEFT_OFF", 0},
    {"ACHIEVEMENT_TRAINING_THE_NEXT_GENERATION", 0},
    {"ACHIEVEMENT_TALLOW_MYSTERY", 0},
    {"ACHIEVEMENT_COMMAND_OVERRIDE", 0},
    {"ACHIEVEMENT_DEEPER_INTO_ENEMY_LINES", 0},
    {"ACHIEVEMENT_OTHER_CANDIDATES_WILL_BE_CONSUMED", 0},
    {"ACHIEVEMENT_UNTIL_YOU_AWAKEN", 0},
    {"ACHIEVEMENT_NOT_WHAT_IT_USED_TO_BE", 0},
    {"ACHIEVEMENT_LET_THEM_ALL_BATHE_IN_MY_GLORY", 0},
    {"ACHIEVEMENT_KIND_OF_AN_IDIOT", 0},
    {"ACHIEVEMENT_FUTURE_WHISKERS", 0},
    {"ACHIEVEMENT_APRIL_FACTS_DAY", 0},
    {"ACHIEVEMENT_SEASON_FINALE", 0},
};

}  // namespace

const AchievementEntry* AchievementSchema::Begin() {
    return kAchievements;
}

const AchievementEntry* AchievementSchema::End() {
    return kAchievements + sizeof(kAchievements) / sizeof(kAchievements[0]);
}

std::string AchievementSchema::DisplayName(const char* name) {
    static constexpr const char kPrefix[] = "ACHIEVEMENT_";
    const char* word =
        std::strncmp(name, kPrefix, sizeof kPrefix - 1) == 0 ? name + sizeof kPrefix - 1 : name;
    std::string shown;
    bool wordStart = true;
    for (; *word != '\0'; ++word) {
        const char c = *word;
        if (c == '_') {
            shown += ' ';
            wordStart = true;
            continue;
        }
        shown += wordStart || c < 'A' || c > 'Z' ? c : static_cast<char>(c - 'A' + 'a');
        wordStart = false;
    }
    return shown;
}
