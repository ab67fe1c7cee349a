/*
 * Delegates filling in default settings to the shell hooks' ResetKeys.
 */
#include "system/ButtonConfigSaveData.h"

#include "system/ShellSystemHooks.h"

ButtonConfigSaveData theButtonConfigSaveData;

bool ButtonConfigSaveData::InitializeSaveData() {
    return ShellSystemHooks::Get().ResetKeys();
}
