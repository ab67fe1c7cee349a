/*
 * Forwards game calls to the back end while `is_enabled` holds and answers 0 otherwise. `gOwned`
 * holds the shared object and `gOwners` counts its users: the first CreateInstance builds it and
 * the matching last DestroyInstance frees it. Calls must therefore come in pairs.
 */
#include "include_Z/Modes/TrophyManager.h"

#include "include_Z/Modes/TrophySystem_STEAM.h"

#include "morvane/poison_clock.h"

TrophyManager* TrophyManager::instance = nullptr;
bool TrophyManager::is_enabled = true;

namespace {

std::unique_ptr<TrophyManager> gOwned;
// Tests keep several scenes alive at once; the facade goes with the last of them.
int gOwners = 0;

}  // namespace

TrophyManager::TrophyManager() : mBackend(std::make_unique<TrophySystem_STEAM>()) {
    instance = this;
}

TrophyManager::~TrophyManager() {
    // Only the object still published clears the pointer, so a newer one stays reachable.
    if (instance == this) {
        instance = nullptr;
    }
}

void TrophyManager::CreateInstance() {
    if (gOwners++ == 0) {
        gOwned = std::make_unique<TrophyManager>();
    }
}

void TrophyManager::DestroyInstance() {
    // The zero test keeps a surplus call from making the count negative.
    if (gOwners > 0 && --gOwners == 0) {
        gOwned.reset();
    }
}

int TrophyManager::Setup() {
    return is_enabled ? mBackend->Setup() : 0;
}

int TrophyManager::Update() {
    return is_enabled ? mBackend->Update() : 0;
}

void TrophyManager::UnlockTrophy(int id) {
    if (is_enabled) {
        mBackend->UnlockTrophy(id);
    }
}

void TrophyManager::UpdateTrophy(int id, int current, int goal, bool force) {
    if (is_enabled) {
        mBackend->UpdateTrophy(id, current, goal, force);
    }
}

int TrophyManager::IncrementStat(const char* name) {
    return is_enabled ? mBackend->IncrementStat(name) : 0;
}
