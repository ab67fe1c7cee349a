// Loading a save object at start-up: the local file, the cloud copy when it is newer, and the
// fall-backs for a missing or corrupt file (cloud copy, backup generations, a new file), then the
// "BUILD" format check. Backups rotate only over a main file that loads and differs from the
// newest generation, so neither a damaged file nor a repeated copy pushes good generations out.
// Every load that is not a clean one is reported in one line (standard error and the run log)
// naming the file, the fault and what the table came from instead.

#include "system/SaveData.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <vector>

#include <sys/stat.h>

#include "platform/steam_api.h"
#include "system/AtomicFile.h"
#include "system/LogManager.h"
#include "system/SaveFileCodec.h"
#include "system/ZOutput.h"

namespace {

// The file's modification time in whole seconds; false when it cannot be read.
bool ModificationTime(std::FILE* file, int64_t* seconds) {
    struct stat status;
    if (fstat(fileno(file), &status) != 0) {
        return false;
    }
    *seconds = static_cast<int64_t>(status.st_mtime);
    return true;
}

// Whether the file may be rewritten: it is absent, or its owner may write it. A file the player
// made read-only is left as it is.
bool Writable(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return errno == ENOENT;
    }
    return (status.st_mode & S_IWUSR) != 0;
}

// The load report: paths and faults only, never the key or the table. Each save file is loaded
// once per start, so every report is written (run log too, with or without "-log").
void ReportLoad(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ReportLoad(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
    gLogManager.LogAlways(line);
}

}  // namespace

bool SaveData::FileLoads(const std::string& path, SaveTable* table) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    std::vector<uint8_t> bytes;
    if (!file || !SaveFileCodec::ReadFile(file.get(), &bytes)) {
        return false;
    }
    uint64_t userId = 0;
    SteamAPI_GetLocalUserId(&userId);
    int result = 0;
    return SaveFileCodec::Decode(bytes.data(), static_cast<int32_t>(bytes.size()),
                                 IsSaveEncryptionEnabled(), userId, table, &result);
}

std::string SaveData::RotateBackups() {
    if (!mFolderLocked) {
        return GetBackupPath(1);
    }
    SaveTable main;
    if (!FileLoads(mSaveFilePath, &main)) {
        // Generation 1 is then what generation 2 would have become: the last good main file.
        ZOutputFunc("Not rotating backups, %s does not load\n", mSaveFilePath.c_str());
        return GetBackupPath(1);
    }
    SaveTable newest;
    if (FileLoads(GetBackupPath(1), &newest) && newest == main) {
        // Another copy of the same save would only push the oldest generation out.
        ZOutputFunc("Not rotating backups, %s equals %s\n", mSaveFilePath.c_str(),
                    GetBackupPath(1).c_str());
        return GetBackupPath(2);
    }
    std::string backupName;
    for (int i = kBackupGenerations - 1; i >= 0; --i) {
        const std::string source = i == 0 ? mSaveFilePath : GetBackupPath(i);
        const std::string target = GetBackupPath(i + 1);
        if (i == 1) {
            backupName = target;
            ZOutputFunc("Keeping backup name %s\n", backupName.c_str());
        }
        ZOutputFunc("Copying %s to %s\n", source.c_str(), target.c_str());
        // A missing source leaves its target as it was.
        AtomicFile::Copy(source, target);
    }
    return backupName;
}

bool SaveData::LoadFromCloud(const uint8_t* bytes, int32_t length, bool overFreshDefaults) {
    if (!overFreshDefaults) {
        return DecryptAndProcessSaveFileBuffer(bytes, length);
    }
    SaveTable defaults;
    defaults.swap(mTable);
    if (!DecryptAndProcessSaveFileBuffer(bytes, length)) {
        mTable = std::move(defaults);
        return false;
    }
    // The player's values win; the defaults only fill keys the cloud copy lacks.
    mTable.insert(defaults.begin(), defaults.end());
    // The local file holds only the defaults and is newer than the cloud copy: unless it gets the
    // merged table now, the next start would prefer it and the cloud values would be lost.
    Save();
    return true;
}

std::string SaveData::LoadFromBackups(std::string* restored) {
    for (int generation = 1; generation <= kBackupGenerations; ++generation) {
        const std::string backup = GetBackupPath(generation);
        FilePtr file(std::fopen(backup.c_str(), "rb"));
        if (!file) {
            continue;
        }
        if (LoadSaveGameFromFile(std::move(file))) {
            ZOutputFunc("Restoring savedata from backup, copying %s to %s\n", backup.c_str(),
                        mSaveFilePath.c_str());
            BUGHELPPrint(
                "Savedata appears to be corrupt, restored it from backup %s.  Tell Tam V this "
                "message if your savedata was wiped.",
                backup.c_str());
            std::string outcome;
            int error = 0;
            if (!MayWrite()) {
                outcome = "loaded " + backup + " (the file was left as it is: saving is off)";
            } else if (AtomicFile::Copy(backup, mSaveFilePath, &error)) {
                // The copy keeps the mode of the file it replaces.
                outcome = "restored it from " + backup;
            } else {
                outcome = "loaded " + backup + " but copying it over the file failed (" +
                          std::strerror(error) + ")";
            }
            if (restored != nullptr) {
                *restored = outcome;
            }
            return backup;
        }
        ZOutputFunc("Backup %s does not load either\n", backup.c_str());
    }
    mTable.clear();
    return std::string();
}

std::string SaveData::SetAsideUnreadableFile() {
    if (!MayWrite()) {
        return "left as it is";
    }
    int error = ENOSPC;
    for (int n = 1; n <= 99; ++n) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "UNREADABLE%02d_", n);
        const std::string kept = mSaveDirPath + prefix + GetSaveFileName();
        struct stat status;
        if (stat(kept.c_str(), &status) == 0) {
            continue;
        }
        if (AtomicFile::Copy(mSaveFilePath, kept, &error)) {
            return "kept it as " + kept;
        }
        break;
    }
    // Without a copy, the file must not be replaced: it may only need the right key.
    mSaveEnabled = false;
    return std::string("could not keep a copy of it (") + std::strerror(error) +
           "), so saving is off for this run";
}

void SaveData::FinishWithoutFile() {
    mLoaded = true;
    if (!mSaveEnabled) {
        ZOutputFunc("Save was disabled.  Do you have Steam running?\n");
    }
    Print();
}

SaveData::Outcome SaveData::RecoverDamagedFile(const uint8_t* cloud, int32_t cloudLength,
                                               bool useBackups, const std::string& problem) {
    const char* path = mSaveFilePath.c_str();
    if (cloud != nullptr) {
        ZOutputFunc(
            "Attempting to use cloud save as backup to local save which appears corrupt.  Tell "
            "Tam V this message if your savedata was wiped.");
        ZOutputFunc(
            "Trying to use Steam Cloud save as a backup because the local save file appears to "
            "be corrupt...\n");
        mTable.clear();
        if (DecryptAndProcessSaveFileBuffer(cloud, cloudLength)) {
            // Otherwise the damaged file would be recovered again at every start.
            if (Writable(mSaveFilePath) && MayWrite() && Save()) {
                ReportLoad("Save file %s %s; restored it from the cloud copy", path,
                           problem.c_str());
            } else {
                ReportLoad(
                    "Save file %s %s; loaded the cloud copy (the file is read-only or could not "
                    "be rewritten and was left as it is)",
                    path, problem.c_str());
            }
            return Outcome::Loaded;
        }
    }
    if (useBackups) {
        std::string restored;
        if (!LoadFromBackups(&restored).empty()) {
            ReportLoad("Save file %s %s; %s", path, problem.c_str(), restored.c_str());
            return Outcome::Loaded;
        }
    }
    ZOutputFunc("Savedata appears to be corrupt, trying to create new savedata\n");
    BUGHELPPrint(
        "Savedata appears to be corrupt, creating new savedata.  Tell Tam V this message if your "
        "savedata was wiped.");
    // Entries read from the damaged sources must not reach the new file.
    mTable.clear();
    FilePtr fresh = CreateNewSaveData(mSaveFilePath);
    if (!fresh) {
        ReportLoad("Save file %s %s and no backup or cloud copy loads; started with an empty table",
                   path, problem.c_str());
        FinishWithoutFile();
        return Outcome::Finished;
    }
    ReportLoad("Save file %s %s and no backup or cloud copy loads; started a new save", path,
               problem.c_str());
    return LoadSaveGameFromFile(std::move(fresh)) ? Outcome::Loaded : Outcome::Failed;
}

void SaveData::Load() {
    ZOutputFunc("ATTEMPTING TO LOAD SAVEDATA!\n");
    mLoaded = false;
    mNewSaveNote.clear();
    std::vector<uint8_t> cloud(STHelpers::kSaveBufferBytes);
    int32_t cloudLength = 0;
    const int64_t cloudTime = CloudLoad(cloud.data(), &cloudLength);
    const bool haveCloud = IsCloudSaveEnabled() && cloudLength != 0;
    const bool rotateAtEntry = mRotateBackups;
    std::string backupName;

    FilePtr local;
    int64_t localTime = 0;
    bool localTimeKnown = false;
    if (mSaveFilePath.empty()) {
        ZOutputFunc(
            "No base save directory for POSIX was set. Something is wrong in posix_pc_main.");
    } else {
        // Read only: a save file the player made read-only must not look absent and be
        // replaced by a new one.
        local.reset(std::fopen(mSaveFilePath.c_str(), "rb"));
        if (!local) {
            ZOutputFunc(
                "Calculated path to save file but could not open file, or file not existing yet "
                ":: %s\r\n",
                mSaveFilePath.c_str());
            mRotateBackups = false;
        } else {
            localTimeKnown = ModificationTime(local.get(), &localTime);
            if (!localTimeKnown) {
                ZOutputFunc("Could not stat the file opened in fp :: %s\r\n",
                            mSaveFilePath.c_str());
            }
            if (mRotateBackups) {
                backupName = RotateBackups();
                mRotateBackups = false;
            }
        }
    }

    const char* path = mSaveFilePath.c_str();
    const bool localIsNew = !local;
    if (localIsNew) {
        ZOutputFunc("No save file found, trying to create new savedata\n");
        // Without a cloud copy to take over, a missing main file with good backups is a lost
        // file, not a first start: a new file here would soon be rotated over the backups.
        if (!haveCloud && rotateAtEntry && !mSaveFilePath.empty()) {
            std::string restored;
            if (!LoadFromBackups(&restored).empty()) {
                ReportLoad("Save file %s is missing; %s", path, restored.c_str());
                FinishLoad(rotateAtEntry, backupName);
                return;
            }
        }
        local = CreateNewSaveData(mSaveFilePath);
        // Nothing written (no scene yet, saving off): only a cloud copy can still fill the table.
        if (!local && !haveCloud) {
            if (!mSaveFilePath.empty()) {
                ReportLoad(
                    "Save file %s is missing and nothing else loads; started with an "
                    "empty table",
                    path);
            }
            FinishWithoutFile();
            return;
        }
        localTimeKnown = local && ModificationTime(local.get(), &localTime);
    }

    if (haveCloud && (localIsNew || (localTimeKnown && localTime < cloudTime))) {
        ZOutputFunc("Trying to use cloud save as it is newer or there is no local save file...\n");
        if (LoadFromCloud(cloud.data(), cloudLength, localIsNew)) {
            BUGHELPPrint(
                "Steam Cloud save is newer, used that.  Tell Tam V this message if your savedata "
                "was wiped.");
            ReportLoad(localIsNew ? "Save file %s is missing; restored it from the cloud copy"
                                  : "Save file %s is older than its cloud copy; loaded the cloud "
                                    "copy",
                       path);
            FinishLoad(rotateAtEntry, backupName);
            return;
        }
        BUGHELPPrint(
            "Steam Cloud save is newer but we failed to decrypt it properly.  Tell Tam V "
            "this message if your savedata was wiped.");
        if (localIsNew) {
            // The local file holds only fresh defaults: a backup is worth more.
            const std::string cloudProblem = mLoadProblem;
            std::string restored;
            const std::string backup = rotateAtEntry ? LoadFromBackups(&restored) : std::string();
            if (!backup.empty()) {
                ReportLoad("Save file %s is missing and its cloud copy %s; %s", path,
                           cloudProblem.c_str(), restored.c_str());
                FinishLoad(rotateAtEntry, backupName);
                return;
            }
            ReportLoad("Save file %s is missing and its cloud copy %s; started a new save", path,
                       mLoadProblem.c_str());
        } else {
            ReportLoad("The cloud copy of %s %s; loaded the local file", path,
                       mLoadProblem.c_str());
        }
    }
    if (!local) {
        FinishWithoutFile();
        return;
    }
    if (LoadSaveGameFromFile(std::move(local))) {
        if (localIsNew && !haveCloud && mHoldNewSaveNote) {
            mNewSaveNote = std::string("Save file ") + path +
                           " is missing and nothing else loads; started a new save";
            gLogManager.Log("%s", mNewSaveNote.c_str());
        } else if (localIsNew && !haveCloud) {
            ReportLoad("Save file %s is missing and nothing else loads; started a new save", path);
        }
        FinishLoad(rotateAtEntry, backupName);
        return;
    }
    // Before anything may replace it: a file that does not load may only need another key.
    const std::string problem =
        localIsNew ? mLoadProblem : mLoadProblem + "; " + SetAsideUnreadableFile();
    ZOutputFunc(
        "Failed to decrypt HDD save data.  Tell Tam V this message if your savedata was "
        "wiped.");
    if (RecoverDamagedFile(haveCloud ? cloud.data() : nullptr, cloudLength, rotateAtEntry,
                           problem) == Outcome::Loaded) {
        FinishLoad(rotateAtEntry, backupName);
    }
}

void SaveData::FinishLoad(bool rotateAtEntry, const std::string& backupName) {
    mLoaded = true;
    Print();
    CheckBuild(rotateAtEntry, backupName);
}

void SaveData::CheckBuild(bool rotateAtEntry, const std::string& backupName) {
    std::string build = Get("BUILD");
    if (build != kBuildTag && rotateAtEntry) {
        ZOutputFunc("Build didn't match, trying to load backup %s\n", backupName.c_str());
        FilePtr backup(std::fopen(backupName.c_str(), "rb"));
        if (!backup) {
            ZOutputFunc("UNABLE to load backup %s, your savedata is proooobably gone...\n",
                        backupName.c_str());
        } else {
            ZOutputFunc("Loaded backup %s\n", backupName.c_str());
            SaveTable current;
            current.swap(mTable);
            if (LoadSaveGameFromFile(std::move(backup))) {
                ZOutputFunc("Replacing savedata with backup02, copying %s to %s\n",
                            backupName.c_str(), mSaveFilePath.c_str());
                int error = 0;
                if (!MayWrite()) {
                    ReportLoad(
                        "Save file %s has another build's format tag; loaded %s (the file "
                        "was left as it is: saving is off)",
                        mSaveFilePath.c_str(), backupName.c_str());
                } else if (AtomicFile::Copy(backupName, mSaveFilePath, &error)) {
                    ReportLoad("Save file %s has another build's format tag; restored it from %s",
                               mSaveFilePath.c_str(), backupName.c_str());
                } else {
                    ReportLoad(
                        "Save file %s has another build's format tag; loaded %s but "
                        "copying it over the file failed (%s)",
                        mSaveFilePath.c_str(), backupName.c_str(), std::strerror(error));
                }
            } else {
                // A backup that does not load must not cost the table just loaded.
                mTable = std::move(current);
            }
        }
        build = Get("BUILD");
    }
    if (build == kBuildTag) {
        return;
    }
    if (build.size() <= 2) {
        Set("BUILD", kBuildTag);
        const char* text =
            "Loaded savedata OK but BUILD was blank, your savedata would have been wiped right now "
            "but was not! Yay. Tell Tam V this message so he can be happy.";
        BUGHELPPrint("%s", text);
        ZOutputFunc("%s", text);
    } else {
        InitializeSaveData();
        Set("BUILD", kBuildTag);
        const char* text =
            "Loaded savedata OK but BUILD was the wrong version (beta savedata + real game or vice "
            "versa), your savedata HAS been wiped. Tell Tam V this message and cry yourself to "
            "sleep.";
        BUGHELPPrint("%s", text);
        ZOutputFunc("%s", text);
        ReportLoad(
            "Save file %s has another build's format tag and no backup of this build loads; "
            "reset its options and format tag",
            mSaveFilePath.c_str());
    }
}
