#pragma once
// Progression seeding's view of a save object: seed values go into its table and the file is
// written once they are in. Borrows the save object; main thread only.

#include <string>

#include "system/ProgressionSeedStore.h"

class SaveData;

class SaveDataSeedStore final : public ProgressionSeedStore {
public:
    explicit SaveDataSeedStore(SaveData* save) : mSave(save) {}

    std::string Get(const std::string& key) const override;
    void Set(const std::string& key, const std::string& value) override;
    // A failed write is traced by the save object; the seeded values stay in its table.
    void Save() override;

private:
    SaveData* mSave;
};
