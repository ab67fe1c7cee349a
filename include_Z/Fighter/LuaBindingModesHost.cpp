/*
 * Supplies the fallback behind LuaBindingModesHost: Get hands Seam a static object whose inherited
 * methods report failure or do nothing, so callers have a usable reference even when no scene has
 * installed its own.
 */
#include "include_Z/Fighter/LuaBindingModesHost.h"

#include "morvane/poison_clock.h"

namespace {

class NoModes final : public LuaBindingModesHost {};

NoModes gNoModes;

}  // namespace

// Leaves the caller's block untouched, so it stays null.
bool LuaBindingModesHost::CreateSaveState(SaveStateBlock* /*out*/) {
    return false;
}

bool LuaBindingModesHost::LoadSaveState(const SaveStateBlock& /*state*/) {
    return false;
}

void LuaBindingModesHost::FreeSaveState(const SaveStateBlock& /*state*/) {}

bool LuaBindingModesHost::ReadReplayInputsFromFile(const std::string& /*path*/, int /*mode*/) {
    return false;
}

void LuaBindingModesHost::InitInputPrompts(const std::string& /*name*/) {}

void LuaBindingModesHost::AddInputPrompt(const std::string& /*motion*/, int /*frame*/,
                                         const std::string& /*input*/,
                                         const std::string& /*details*/) {}

LuaBindingModesHost& LuaBindingModesHost::Get() {
    return Seam<LuaBindingModesHost>::Get(gNoModes);
}
