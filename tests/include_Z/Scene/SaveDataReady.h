#pragma once
// Puts the main save data in a readiness state for the scene's install step and restores it:
// 0 not loaded yet, 1 loaded, 2 unusable (saving off).

#include "system/SaveData.h"

class SaveDataReady final {
public:
    explicit SaveDataReady(int readiness = 1)
        : mInitState(theSaveData.mInitState),
          mLoaded(theSaveData.mLoaded),
          mSaveEnabled(theSaveData.mSaveEnabled) {
        theSaveData.mInitState = readiness == 0 ? 0 : 1;
        theSaveData.mLoaded = readiness == 1;
        theSaveData.mSaveEnabled = readiness != 2;
    }
    ~SaveDataReady() {
        theSaveData.mInitState = mInitState;
        theSaveData.mLoaded = mLoaded;
        theSaveData.mSaveEnabled = mSaveEnabled;
    }
    SaveDataReady(const SaveDataReady&) = delete;
    SaveDataReady& operator=(const SaveDataReady&) = delete;

private:
    int32_t mInitState;
    bool mLoaded;
    bool mSaveEnabled;
};
