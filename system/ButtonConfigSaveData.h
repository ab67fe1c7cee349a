#pragma once
// The save object of the button configuration ("buttonsettings.bin"): encrypted like the main
// file, with no cloud copy and no backups. One process-wide instance, theButtonConfigSaveData.

#include <string>

#include "system/SaveData.h"

class ButtonConfigSaveData final : public SaveData {
public:
    bool IsCloudSaveEnabled() const override { return false; }
    std::string GetSaveFileName() const override { return "buttonsettings.bin"; }
    // Restores and saves both players' default keys and buttons (GameState::ResetKeys).
    bool InitializeSaveData() override;
};

extern ButtonConfigSaveData theButtonConfigSaveData;
