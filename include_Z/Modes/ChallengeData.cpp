/*
 * Moves aiFile aside because assigning a fresh object would empty it.
 */
#include "include_Z/Modes/ChallengeData.h"

#include <utility>

#include "morvane/poison_clock.h"

void ChallengeData::Clear() {
    std::string keptAIFile = std::move(aiFile);
    *this = ChallengeData();
    aiFile = std::move(keptAIFile);
}
