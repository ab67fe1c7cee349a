#pragma once
// The save object of the video settings ("videosettings.bin"): encrypted like the main file, with
// no cloud copy and no backups. One process-wide instance, theVideoSettingsSaveData.

#include <string>

#include "system/SaveData.h"

class VideoSettingsSaveData final : public SaveData {
public:
    bool IsCloudSaveEnabled() const override { return false; }
    std::string GetSaveFileName() const override { return "videosettings.bin"; }
    // Writes the default video settings (GameState::InitializeVideoSettings).
    bool InitializeSaveData() override;
};

extern VideoSettingsSaveData theVideoSettingsSaveData;
