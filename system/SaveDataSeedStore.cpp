/*
 * Forwards each seeding call straight to the borrowed save object; Save drops its success result.
 */
#include "system/SaveDataSeedStore.h"

#include "system/SaveData.h"

std::string SaveDataSeedStore::Get(const std::string& key) const {
    return mSave->Get(key);
}

void SaveDataSeedStore::Set(const std::string& key, const std::string& value) {
    mSave->Set(key, value);
}

void SaveDataSeedStore::Save() {
    mSave->Save();
}
