#include "include_Z/Fighter/LuaBindingModesHost.h"

#include "morvane/poison_clock.h"

namespace {
LuaBindingModesHost* gHost = nullptr;
}

void LuaBindingModesHost::Install(LuaBindingModesHost* host) {
    gHost = host;
}

LuaBindingModesHost* LuaBindingModesHost::Get() {
    return gHost;
}
