#include "system/SystemHelper.h"

#include <cstdio>
#include <cstdlib>

#include "include_Z/Modes/TrophyManager.h"
#include "include_Z/Scene/Scene.h"
#include "system/ButtonConfigSaveData.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/SaveData.h"
#include "system/StupidGameOverlaySteamCallbackClass.h"
#include "system/SysMsgBox.h"
#include "system/VideoSettingsSaveData.h"
#include "system/ZOutput.h"

SystemHelper theSystemHelper;

namespace {
// Defined here, beside theSystemHelper, so the linker keeps it.
StupidGameOverlaySteamCallbackClass sOverlayCallback;
SysMsgBox sMsgBox;
}  // namespace

void system_helper_hack_tick_sysutil() {}

// TODO: minimal until the content directories, the signature checker, the save data and the
// remote storage exist: Init/Tick then also start the content enumeration, set up achievements,
// load the three save files and seed progression. Today the options step runs at once.
void SystemHelper::Init() {
    mContentEnumPending = true;
    mSaveSetupPending = true;
    mOptionsPending = true;
    mOptionsLoaded = false;
    mFakeInvite = false;
    mHasInvite = false;
    mInviteLobby = 0;
}

void SystemHelper::Tick() {
    if (mContentEnumPending) {
        ZOutputFunc("Kicking off Content Enumeration\n");
        mContentEnumPending = false;
    }
    if (mSaveSetupPending) {
        SetUpSaveData();
        mSaveSetupPending = false;
        return;
    }
    if (mOptionsPending && (theSaveData.mLoaded || !theSaveData.mSaveEnabled)) {
        // TODO: seed progression here first (theVFS.HandleProgressInitFiles()) once the content
        // directories exist.
        mOptionsPending = false;
        if (GameState::pScene != nullptr) {
            GameState::pScene->LoadGameOptions();
        }
        mOptionsLoaded = true;
    }
}

void SystemHelper::SetUpSaveData() {
    if (TrophyManager::instance != nullptr) {
        TrophyManager::instance->Setup();
    }
    ZOutputFunc("Setting up SaveData\n");
    theSaveData.SetSaveEnabled(true);
    theSaveData.mBugHelpEnabled = true;
    theSaveData.mRotateBackups = true;
    theSaveData.Initialize();
    theSaveData.Load();
    theVideoSettingsSaveData.SetSaveEnabled(true);
    theVideoSettingsSaveData.Initialize();
    theVideoSettingsSaveData.Load();
    theButtonConfigSaveData.SetSaveEnabled(true);
    theButtonConfigSaveData.Initialize();
    theButtonConfigSaveData.Load();
}

void SystemHelper::SetInvite(uint64_t lobby) {
    mInviteLobby = lobby;
    mHasInvite = true;
}

void SystemHelper::ForgetHasInvite() {
    mHasInvite = false;
    mFakeInvite = false;
    mInviteLobby = 0;
}

bool SystemHelper::IsSysUIOpen() const {
    if (GameState::bWindowHasFocus && !GameState::bWindowIsMinimized) {
        return mOverlayActive;
    }
    return GameState::bIgnoreFocusState ? mOverlayActive : true;
}

void SystemHelper::SetOverlayActive(bool active) {
    mOverlayActive = active;
    GameState::OnSetCursorMsg();
}

void SystemHelper::QuitGame() {
    GameState::ShutdownRequest = true;
}

void SystemHelper::ShowPeerDisconnectNotif() {
    sMsgBox.SetText("peer_disconnect_text", false);
}

bool CheckSysErrorImpl(int result, const char* function, const char* file, int line, bool fatal) {
    if (result >= 0) {
        return false;
    }
    ZOutputFunc("%s() failed: %x - %s %d\n", function, static_cast<unsigned>(result), file, line);
    if (fatal) {
        std::abort();
    }
    return true;
}

void tty_vprintf(int, const char* format, va_list args) {
    std::vprintf(format, args);
}

void tty_printf(unsigned int, const char*, ...) {}
