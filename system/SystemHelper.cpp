/*
 * Runs the last start-up steps and answers platform questions for the rest of the game. Init arms
 * pending flags and prepares the content directories; Tick then clears the flags one by one, with
 * packages first, save files next and options last, because the options step reads from both.
 * Overlay state arrives through SetOverlayActive and is combined with window focus in IsSysUIOpen.
 */
#include "system/SystemHelper.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "include_Z/Modes/TrophyManager.h"
#include "include_Z/Scene/Scene.h"
#include "system/ButtonConfigSaveData.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/LogManager.h"
#include "system/PermissionMgr.h"
#include "system/RemoteStorageFile.h"
#include "system/SaveData.h"
#include "system/SaveDataSeedStore.h"
#include "system/StupidGameOverlaySteamCallbackClass.h"
#include "system/SysMsgBox.h"
#include "system/VFS.h"
#include "system/VideoSettingsSaveData.h"
#include "system/ZOutput.h"

// Defined ahead of sOverlayCallback, so within this file it is constructed before the callback
// that reports to it and destroyed after it.
SystemHelper theSystemHelper;

void system_helper_hack_tick_sysutil() {}

namespace {

// Defined here, beside theSystemHelper, so the linker keeps it.
StupidGameOverlaySteamCallbackClass sOverlayCallback;
SysMsgBox sMsgBox;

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
    // Runs in the same call as the enumeration, then returns, so the options step waits for a
    // later Tick even if the save data is loaded at once.
    if (mSaveSetupPending) {
        SetUpSaveData();
        mSaveSetupPending = false;
        return;
    }
    // Waits for the main save to load. With saving disabled no load will come, so that case goes
    // ahead instead of waiting forever.
    if (mOptionsPending && (theSaveData.mLoaded || !theSaveData.mSaveEnabled)) {
        SaveDataSeedStore seeds(&theSaveData);
        theVFS.HandleProgressInitFiles(&seeds);
        mOptionsPending = false;
        // Without a scene there is nothing to apply the options to; they still count as loaded,
        // and this block does not run again until Init re-arms it.
        if (GameState::pScene != nullptr) {
            GameState::pScene->mOptionAppliers.LoadGameOptions();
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
    SaveData* const saves[] = {&theSaveData, &theVideoSettingsSaveData, &theButtonConfigSaveData};
    // A first start finds none of the three files: one line says so, not three "missing" ones.
    bool allNew = true;
    for (SaveData* save : saves) {
        save->SetSaveEnabled(true);
        save->Initialize();
        // The note is held only around Load, so that the code below can decide between one shared
        // line and a line for each file.
        save->mHoldNewSaveNote = true;
        save->Load();
        save->mHoldNewSaveNote = false;
        // One save without a note makes this false for good. If only the video settings are new,
        // for example, the last loop prints that single note.
        allNew = allNew && !save->mNewSaveNote.empty();
    }
    if (allNew) {
        const std::string line =
            "First start: started new saves in " + theSaveData.GetSaveDirPath();
        std::fprintf(stderr, "%s\n", line.c_str());
        gLogManager.Log("%s", line.c_str());
        return;
    }
    for (const SaveData* save : saves) {
        if (!save->mNewSaveNote.empty()) {
            std::fprintf(stderr, "%s\n", save->mNewSaveNote.c_str());
        }
    }
}

void SystemHelper::SetInvite(uint64_t lobby) {
    mInviteLobby = lobby;
    mHasInvite = true;
}

// Clears both kinds of invite, since GetHasInvite is true while either flag is set.
void SystemHelper::ForgetHasInvite() {
    mHasInvite = false;
    mFakeInvite = false;
    mInviteLobby = 0;
}

// With the window focused and not minimized, only the overlay counts. Otherwise the game is
// treated as covered, unless bIgnoreFocusState is set, which leaves the overlay as the only test
// again.
bool SystemHelper::IsSysUIOpen() const {
    if (GameState::bWindowHasFocus && !GameState::bWindowIsMinimized) {
        return mOverlayActive;
    }
    return GameState::bIgnoreFocusState ? mOverlayActive : true;
}

void SystemHelper::SetOverlayActive(bool active) {
    // Stored before the cursor update, so that anything asking IsSysUIOpen from there sees the new
    // state.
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
    // The result is printed in hexadecimal as an unsigned value, so -1 appears as ffffffff.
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
