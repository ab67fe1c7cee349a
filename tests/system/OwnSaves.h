#pragma once
// The saves and the platform's cloud copies of one test, in a folder of its own, so that no other
// game test running beside it holds them and its first visits are the player's first.

#include <string>

#include "platform/PlatformTestApi.h"
#include "system/SaveData.h"

class OwnSaves final {
public:
    explicit OwnSaves(const std::string& folder) {
        SaveData::SetSaveRootOverride(folder + "/SaveData");
        PlatformTest::SetRemoteStorageRoot(folder + "/Cloud");
    }
    ~OwnSaves() {
        SaveData::SetSaveRootOverride("");
        PlatformTest::SetRemoteStorageRoot("");
    }
    OwnSaves(const OwnSaves&) = delete;
    OwnSaves& operator=(const OwnSaves&) = delete;
};
