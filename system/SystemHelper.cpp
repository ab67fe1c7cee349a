#include "system/SystemHelper.h"

#include "include_Z/Scene/Scene.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/PermissionMgr.h"
#include "system/RemoteStorageFile.h"
#include "system/VFS.h"
#include "system/ZOutput.h"

SystemHelper theSystemHelper;

void system_helper_hack_tick_sysutil() {}

namespace {

// The content directories and the data-file signature check, ready before any package mounts.
void InitContentAndSignatures() {
    RemoteStorageFile::Init();
    theVFS.Initialize();
    thePermissionMgr.InitHashes();
}

void EnumerateContentDirectories() {
    theVFS.KickoffContentEnum();
}

}  // namespace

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
    InitContentAndSignatures();
}

void SystemHelper::Tick() {
    if (mContentEnumPending) {
        ZOutputFunc("Kicking off Content Enumeration\n");
        EnumerateContentDirectories();
        mContentEnumPending = false;
    }
    if (mSaveSetupPending) {
        ZOutputFunc("Setting up SaveData\n");
        mSaveSetupPending = false;
        return;
    }
    if (mOptionsPending) {
        mOptionsPending = false;
        if (GameState::pScene != nullptr) {
            GameState::pScene->LoadGameOptions();
        }
        mOptionsLoaded = true;
    }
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
