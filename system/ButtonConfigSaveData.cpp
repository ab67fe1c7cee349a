#include "system/ButtonConfigSaveData.h"

#include "system/ShellHooks.h"

ButtonConfigSaveData theButtonConfigSaveData;

bool ButtonConfigSaveData::InitializeSaveData() {
    return ShellHooks::Get().ResetKeys();
}
