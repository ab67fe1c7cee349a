#include "include_Z/Modes/TrophyManager.h"

TrophyManager* TrophyManager::instance = nullptr;
bool TrophyManager::is_enabled = true;

int TrophyManager::Setup() {
    return 0;
}
