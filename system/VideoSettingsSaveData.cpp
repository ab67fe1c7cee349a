#include "system/VideoSettingsSaveData.h"

#include "system/GameStateVideo.h"

VideoSettingsSaveData theVideoSettingsSaveData;

bool VideoSettingsSaveData::InitializeSaveData() {
    return GameState::InitializeVideoSettings();
}
