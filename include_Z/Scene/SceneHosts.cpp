// The hosts the scene installs for the lower libraries: the game modes' answers to scripts
// (saveState, loadReplay) and the fight's answers to the computer opponent. The stage's answers to
// the fight objects come and go with the loaded stage (WorldList). The computer opponent's host
// also answers the scripts' `ui` table; the typing hooks answer the typing mode.
#include <memory>

#include "include_Z/Fighter/AIControllerHost.h"
#include "include_Z/Fighter/LuaBindingModesHost.h"
#include "include_Z/Fighter/ScriptUIHost.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SceneAIHost.h"
#include "include_Z/Scene/SceneModesHost.h"
#include "include_Z/Scene/SceneTypingHooks.h"

#include "morvane/poison_clock.h"

void Scene::InstallHosts() {
    if (mModesHost == nullptr) {
        mModesHost = std::make_unique<SceneModesHost>(this);
    }
    LuaBindingModesHost::Install(mModesHost.get());
    if (mAIHost == nullptr) {
        mAIHost = std::make_unique<SceneAIHost>(this);
    }
    AIControllerHost::Install(mAIHost.get());
    ScriptUIHost::Install(mAIHost.get());
    if (mTypingHooks == nullptr) {
        mTypingHooks = std::make_unique<SceneTypingHooks>(this);
    }
    TypingOfTheVants::InstallFightHooks(mTypingHooks.get());
}

void Scene::UninstallHosts() {
    if (LuaBindingModesHost::Get() == mModesHost.get()) {
        LuaBindingModesHost::Install(nullptr);
    }
    if (AIControllerHost::Get() == mAIHost.get()) {
        AIControllerHost::Install(nullptr);
    }
    if (ScriptUIHost::Get() == mAIHost.get()) {
        ScriptUIHost::Install(nullptr);
    }
    TypingOfTheVants::InstallFightHooks(nullptr);
}
