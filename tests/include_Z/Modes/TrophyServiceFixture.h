#pragma once
// A fixture for achievement tests against the platform layer: StartGame brings up the parts of a
// game start that matter (the platform on `platform`, the save data in a temporary folder, the
// achievement facade, which asks for the user's stats), StopGame ends them as the game does, and
// TearDown leaves nothing of either behind for the next test.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Modes/TrophyManager.h"
#include "include_Z/Modes/TrophySystem_STEAM.h"
#include "platform/steam_api.h"
#include "system/SaveData.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"

class TrophyServiceFixture : public PlatformFixture {
protected:
    void TearDown() override {
        TrophyManager::DestroyInstance();
        TrophySystem_STEAM::initSuccess = false;
        AchieveTrophyManager::ResetAll();
        theSaveData.UnLoad();
        SteamAPI_Shutdown();
        SaveData::SetSaveRootOverride("");
        PlatformFixture::TearDown();
    }
    void StartGame(const std::string& platform) {
        setenv("VANTORELLE_PLATFORM", platform.c_str(), 1);
        ASSERT_TRUE(SteamAPI_Init());
        TrophySystem_STEAM::initSuccess = true;
        SaveData::SetSaveRootOverride(mSaves.path());
        theSaveData.SetSaveEnabled(true);
        theSaveData.Initialize();
        theSaveData.Load();
        AchieveTrophyManager::ResetAll();
        TrophyManager::CreateInstance();
        ASSERT_NE(TrophyManager::instance, nullptr);
        TrophyManager::instance->Setup();
        TrophyManager::instance->Update();
    }
    void StopGame() {
        TrophyManager::DestroyInstance();
        theSaveData.UnLoad();
        SteamAPI_Shutdown();
    }

    TempDir mSaves;
};
