/*
 * Defines the video settings save object, whose defaults come through the shell hooks.
 */
#include "system/VideoSettingsSaveData.h"

#include "system/ShellSystemHooks.h"

VideoSettingsSaveData theVideoSettingsSaveData;

bool VideoSettingsSaveData::InitializeSaveData() {
    return ShellSystemHooks::Get().InitializeVideoSettings();
}
