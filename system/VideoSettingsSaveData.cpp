#include "system/VideoSettingsSaveData.h"

#include "system/ShellHooks.h"

VideoSettingsSaveData theVideoSettingsSaveData;

bool VideoSettingsSaveData::InitializeSaveData() {
    return ShellHooks::Get().InitializeVideoSettings();
}
