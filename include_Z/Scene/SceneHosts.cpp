// The hosts the scene installs for the lower libraries: the game modes' answers to scripts
// (saveState, loadReplay). The stage's answers to the fight objects come and go with the loaded
// stage (WorldList).
#include <memory>

#include "include_Z/Fighter/LuaBindingModesHost.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SceneModesHost.h"

#include "morvane/poison_clock.h"

void Scene::InstallHosts() {
    if (mModesHost == nullptr) {
        mModesHost = std::make_unique<SceneModesHost>(this);
    }
    LuaBindingModesHost::Install(mModesHost.get());
}

void Scene::UninstallHosts() {
    if (LuaBindingModesHost::Get() == mModesHost.get()) {
        LuaBindingModesHost::Install(nullptr);
    }
}
