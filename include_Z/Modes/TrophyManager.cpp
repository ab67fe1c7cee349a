#include "include_Z/Modes/TrophyManager.h"

#include "morvane/poison_clock.h"

TrophyManager* TrophyManager::instance = nullptr;
bool TrophyManager::is_enabled = true;

int TrophyManager::Setup() {
    return 0;
}
