/*
 * Keeps the save file's key/value table in memory and moves it to and from disk and Steam Cloud.
 * Initialize must come first, since it builds the paths and takes the folder lock that Save
 * depends on. Save flattens the table, encrypts it if that is on, replaces the file and then
 * offers the same bytes to the cloud; loading reads the file whole and decodes it into the table.
 * Options travel through the same table in both directions. mSaveEnabled and mFolderLocked decide
 * whether Save writes at all, and mLoadProblem keeps the reason a load failed.
 */
#include "system/SaveData.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include <SDL.h>

#include "platform/steam_api.h"
#include "platformd/log/RefusalLog.h"
#include "system/AtomicFile.h"
#include "system/Directory.h"
#include "system/Error.h"
#include "system/GamePaths.h"
#include "system/LogManager.h"
#include "system/OptionsContainer.h"
#include "system/SaveFileCodec.h"
#include "system/SaveFolderLock.h"
#include "system/ShellDataHooks.h"
#include "system/ShellSystemHooks.h"
#include "system/ZOutput.h"

SaveData theSaveData;

namespace {

std::string& SaveRootOverride() {
    // Built on the first call, so an override can be set even while other static objects are still
    // being constructed.
    static std::string root;
    return root;
}

// One diagnostic per process, whichever save object gives it.
bool gBugHelpShown = false;

}  // namespace

void SaveData::SetSaveRootOverride(const std::string& root) {
    SaveRootOverride() = root;
}

void SaveData::ResetBugHelpShown() {
    gBugHelpShown = false;
}

std::string SaveData::Get(const std::string& key) const {
    const auto found = mTable.find(key);
    return found != mTable.end() ? found->second : std::string();
}

void SaveData::Set(const std::string& key, const std::string& value) {
    mTable[key] = value;
}

void SaveData::Initialize() {
    mInitState = 1;
    mTable.clear();
    const std::string& root = SaveRootOverride();
    mSaveDirPath = (root.empty() ? GamePaths::GetSaveDirPath() : root) + "/";
    uint64_t userId = 0;
    // A user ID adds a folder of its own: root /s and ID 42 give /s/42/. Without one the files lie
    // directly in the root.
    if (SteamAPI_GetLocalUserId(&userId)) {
        mSaveDirPath += std::to_string(userId) + "/";
    }
    Directory::CreateAll(mSaveDirPath);
    mSaveFilePath = mSaveDirPath + GetSaveFileName();
    const bool wasLocked = mFolderLocked;
    mFolderLocked = SaveFolderLock::Take(mSaveDirPath);
    // Reported only when the lock was held before and is now refused, so repeated calls without it
    // stay quiet.
    if (!mFolderLocked && wasLocked) {
        const std::string line = "Save folder " + mSaveDirPath +
                                 " is in use by another Vantorelle process; this one will not "
                                 "write " +
                                 GetSaveFileName() + " or its backups";
        std::fprintf(stderr, "%s\n", line.c_str());
        gLogManager.Log("%s", line.c_str());
        ZOutputFunc("%s\n", line.c_str());
    }
}

bool SaveData::InitializeSaveData() {
    Set("BUILD", kBuildTag);
    OptionsContainer* options = ShellDataHooks::Get().SceneGameOptions();
    // BUILD is already in the table at this point, but nothing is written without options.
    if (options == nullptr) {
        return false;
    }
    return SaveOptionsContainer(*options);
}

// The paths and the lock stay as they are; a Save after this would write an empty table.
void SaveData::UnLoad() {
    mTable.clear();
    mLoaded = false;
}

void SaveData::Print() const {
    ZOutputFunc("SaveData: Dumping String Table -- \n");
    for (const auto& [key, value] : mTable) {
        ZOutputFunc("\t%s, %s\n", key.c_str(), value.c_str());
    }
}

void SaveData::SetSaveEnabled(bool enabled) {
    mSaveEnabled = enabled;
    mRemoteStorage = enabled ? SteamRemoteStorage() : nullptr;
}

ISteamRemoteStorage* SaveData::RemoteStorage() const {
    // The platform may have been shut down since SetSaveEnabled; its interface is gone then.
    if (mRemoteStorage == nullptr || SteamRemoteStorage() != mRemoteStorage) {
        return nullptr;
    }
    return mRemoteStorage;
}

std::string SaveData::GetBackupPath(int generation) const {
    return mSaveDirPath + "BACKUP0" + std::to_string(generation) + "_" + GetSaveFileName();
}

// True means no failure, not that a file was written: it is also returned when saving is disabled,
// the folder is in use by another process or encryption has no user ID.
bool SaveData::Save() {
    if (!mSaveEnabled) {
        ZOutputFunc("Save Disabled. Early Out\n");
        return true;
    }
    if (!mFolderLocked) {
        ZOutputFunc("Not saving %s: another process uses the save folder\n", mSaveFilePath.c_str());
        return true;
    }
    const bool encrypt = IsSaveEncryptionEnabled();
    uint64_t userId = 0;
    if (encrypt && !SteamAPI_GetLocalUserId(&userId)) {
        // Later calls then leave at the first check until saving is enabled again.
        mSaveEnabled = false;
        return true;
    }
    std::vector<uint8_t> plain(STHelpers::kSaveBufferBytes);
    int32_t plainLength = 0;
    if (!STHelpers::Serialize(mTable, plain.data(), STHelpers::kSaveBufferBytes, &plainLength)) {
        ZOutputFunc(encrypt ? "Savedata serialization failed!\n"
                            : "Savedata serialization failed! (non-encrypted)\n");
        return false;
    }
    std::vector<uint8_t> encrypted;
    // Points into plain or encrypted, which both live to the end of the function, because the file
    // write and the cloud write below use it.
    const uint8_t* bytes = plain.data();
    int32_t length = plainLength;
    if (encrypt) {
        encrypted.resize(STHelpers::kSaveBufferBytes);
        if (SaveFileCodec::EncryptSave(plain.data(), encrypted.data(), plainLength,
                                       STHelpers::kSaveBufferBytes, &length, userId) != 0) {
            ZOutputFunc("Savedata encryption failed!\n");
            return false;
        }
        bytes = encrypted.data();
    }
    // Before Initialize there is no path: the temporary file would land in the working folder.
    int error = ENOENT;
    if (mSaveFilePath.empty() ||
        !AtomicFile::Write(mSaveFilePath, bytes, static_cast<size_t>(length), &error)) {
        ZOutputFunc("WTF? Can't create a save file :: %s :: %i ::.\r\n", mSaveFilePath.c_str(),
                    error);
        const std::string line =
            "Could not write the save file " +
            (mSaveFilePath.empty() ? std::string("(no save folder yet)") : mSaveFilePath) + ": " +
            std::strerror(error) + "; the file on disk is unchanged";
        std::fprintf(stderr, "%s\n", line.c_str());
        gLogManager.Log("%s", line.c_str());
        return false;
    }
    // The local file is already in place here, so a cloud failure is only logged and the result
    // stays true.
    if (IsCloudSaveEnabled() && !CloudSave(bytes, length)) {
        ZOutputFunc("Steam Cloud Save failed.\n");
    }
    return true;
}

bool SaveData::CloudSave(const uint8_t* bytes, int32_t length) {
    ISteamRemoteStorage* storage = RemoteStorage();
    if (!IsCloudSaveEnabled() || storage == nullptr || !storage->IsCloudEnabledForAccount() ||
        !storage->IsCloudEnabledForApp()) {
        return false;
    }
    return storage->FileWrite(GetSaveFileName().c_str(), bytes, length);
}

// Gives the cloud file's timestamp, or 0 when there is nothing to use. `buffer` must hold
// STHelpers::kSaveBufferBytes, the only limit the size is checked against; `*length` is set only
// after a successful read.
int64_t SaveData::CloudLoad(uint8_t* buffer, int32_t* length) {
    ISteamRemoteStorage* storage = RemoteStorage();
    if (!IsCloudSaveEnabled() || storage == nullptr || !storage->IsCloudEnabledForAccount() ||
        !storage->IsCloudEnabledForApp()) {
        return 0;
    }
    const std::string name = GetSaveFileName();
    const int32_t size = storage->GetFileSize(name.c_str());
    if (size <= 0) {
        return 0;
    }
    if (size > STHelpers::kSaveBufferBytes) {
        theRefusalLog.Note("a cloud save too long for a save file", "%s: %d bytes", name.c_str(),
                           static_cast<int>(size));
        return 0;
    }
    const int32_t read = storage->FileRead(name.c_str(), buffer, size);
    if (read <= 0) {
        return 0;
    }
    *length = read;
    return storage->GetFileTimestamp(name.c_str());
}

bool SaveData::BUGHELPPrint(const char* format, ...) {
    // A call refused by either of the first two tests does not use up the one message.
    if (!mBugHelpEnabled || !ShellSystemHooks::Get().DoSavedataBUGHELP() || gBugHelpShown) {
        return false;
    }
    gBugHelpShown = true;
    char text[4096];
    va_list args;
    va_start(args, format);
    SDL_vsnprintf(text, sizeof text, format, args);
    va_end(args);

    ShellSystemHooks::Get().CopyImportantTextToClipboard(text);
    ZOutputFunc("%s", text);

    // Added after the clipboard copy and the printed line, so it appears in the message box alone.
    // The text is cut to fit the buffer.
    SDL_strlcat(text,
                "\nThis message has been copied to the clipboard.  YOU WILL ONLY GET THIS EXACT "
                "MESSAGE ONCE, don't lose it!",
                sizeof text);
    if (Error::ErrorBoxesAreSeen()) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Warning", text, nullptr);
    }
    return true;
}

SaveData::FilePtr SaveData::CreateNewSaveData(const std::string& path) {
    // Save can return true after switching mSaveEnabled off, so the flag is tested as well. The
    // data went to mSaveFilePath; `path` is only opened for reading.
    if (!InitializeSaveData() || !mSaveEnabled) {
        return nullptr;
    }
    return FilePtr(std::fopen(path.c_str(), "rb"));
}

bool SaveData::LoadSaveGameFromFile(FilePtr file) {
    // Emptied before reading, so a failed read leaves no entries from earlier.
    mTable.clear();
    std::vector<uint8_t> bytes;
    const bool read = SaveFileCodec::ReadFile(file.get(), &bytes);
    file.reset();
    if (!read) {
        mLoadProblem = "is unreadable or longer than " +
                       std::to_string(STHelpers::kSaveBufferBytes) + " bytes";
        ZOutputFunc("Save file %s %s\n", mSaveFilePath.c_str(), mLoadProblem.c_str());
        return false;
    }
    return DecryptAndProcessSaveFileBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

bool SaveData::DecryptAndProcessSaveFileBuffer(const uint8_t* bytes, int32_t length) {
    const bool encrypt = IsSaveEncryptionEnabled();
    uint64_t userId = 0;
    if (encrypt && !SteamAPI_GetLocalUserId(&userId)) {
        BUGHELPPrint(
            "Unable to get Steam user ID to decrypt savedata. Tell Ostrand Works this message if "
            "your savedata was wiped.");
        userId = 0;
        // With saving off, Save leaves the file on disk alone, even though the decode below is
        // still tried with ID 0.
        mSaveEnabled = false;
    }
    int result = 0;
    const bool ok = SaveFileCodec::Decode(bytes, length, encrypt, userId, &mTable, &result);
    if (result != 0) {
        mLoadProblem =
            "failed decryption or its integrity check (code " + std::to_string(result) + ")";
        // Suppressed if the missing-ID message was already shown; mLoadProblem still carries the
        // code.
        BUGHELPPrint(
            "Failed to properly decrypt savedata, return value was %d. Tell Ostrand Works this "
            "message if your savedata was wiped.",
            result);
        return false;
    }
    if (!ok) {
        mLoadProblem = "holds a damaged table";
    }
    return ok;
}

bool SaveData::SaveOptionsContainer(const OptionsContainer& container) {
    // Overwrites matching keys and keeps the rest of the table, so one Save writes the options and
    // the other data together.
    container.ForEachSavedValue(
        [this](const std::string& key, const std::string& value) { Set(key, value); });
    return Save();
}

void SaveData::LoadOptionsContainer(OptionsContainer* container) const {
    // Every entry is offered, including ones that are not options, such as BUILD.
    for (const auto& [key, value] : mTable) {
        container->ApplySavedValue(key, value);
    }
}
