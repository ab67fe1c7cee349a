#pragma once
// The persistent key/value store of the game: a table of text keys to text values held in memory
// and written, encrypted for the platform user, to one file in the user's save folder
// (<save root>/<user id>/<file name>). Three process-wide objects exist, one per file:
// theSaveData ("savedata.bin": progress, unlocks, counters and the game options, with five backup
// generations and a copy in the platform's remote storage), theVideoSettingsSaveData and
// theButtonConfigSaveData (their own headers).
//
// Loading happens once per process at start-up (Initialize, then Load). The store never saves on
// its own: callers Set and then Save; every Save rewrites the whole file synchronously, through a
// temporary file renamed over the old one, so an interrupted save keeps the previous file.
// Main thread only.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "system/STHelpers.h"

class ISteamRemoteStorage;
class OptionsContainer;

class SaveData {
public:
    // The format tag of this build's save data, kept under "BUILD".
    static constexpr const char* kBuildTag = "2872-RETAIL";
    static constexpr int kBackupGenerations = 5;

    // Closes its file when it goes away.
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

    SaveData() = default;
    virtual ~SaveData() = default;
    SaveData(const SaveData&) = delete;
    SaveData& operator=(const SaveData&) = delete;

    // Whether the file has a copy in the platform's remote storage.
    virtual bool IsCloudSaveEnabled() const { return true; }
    virtual std::string GetSaveFileName() const { return "savedata.bin"; }
    // Writes the starting content of the file (for the main file: "BUILD" and the scene's game
    // options); false when nothing was written (no scene yet).
    virtual bool InitializeSaveData();
    virtual bool IsSaveEncryptionEnabled() const { return true; }

    // The value stored under `key`; "" when absent (nothing is added).
    std::string Get(const std::string& key) const;
    // Stores or replaces; never writes the file.
    void Set(const std::string& key, const std::string& value);
    // Serialises, encrypts and writes the file, then the cloud copy. True also when saving is
    // disabled (nothing written). False when the table does not fit, encryption failed or the
    // file could not be written; the file on disk is then the previous one.
    bool Save();

    // Empties the table, computes the folder and file paths, creates the folder and takes the
    // save folder's lock (SaveFolderLock). When another process holds it, this one says so and
    // writes nothing to the folder for the rest of the run.
    void Initialize();
    // Fills the table from the local file, the cloud copy or a backup, or creates a new file.
    void Load();
    void UnLoad();
    // Dumps the table to the developer trace.
    void Print() const;
    // Allows or forbids saving; allowing also picks up the platform's remote storage (none while
    // the platform is not running).
    void SetSaveEnabled(bool enabled);
    void Tick() {}
    // Writes nothing.
    void Terminate() {}

    // Sends a file image to the cloud copy; false when there is no usable remote storage or the
    // write failed.
    bool CloudSave(const uint8_t* bytes, int32_t length);
    // Reads the cloud copy into `buffer` (STHelpers::kSaveBufferBytes bytes) and returns its time
    // stamp (seconds), or 0 when there is none; `*length` is set only when bytes were read. A
    // cloud file longer than the buffer is refused unread.
    int64_t CloudLoad(uint8_t* buffer, int32_t* length);

    // Shows a diagnostic box titled "Warning" (and copies the text to the clipboard) when this
    // object may, the run flag "-savedatabughelp" is on and no diagnostic was shown yet in this
    // process. True when it showed one.
    bool BUGHELPPrint(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Runs InitializeSaveData and, when it wrote the file and saving is on, opens `path` for
    // reading; null otherwise.
    FilePtr CreateNewSaveData(const std::string& path);
    // Empties the table and fills it from an open save file, which it closes. False when the file
    // is too long, unreadable, or fails decryption or its integrity check.
    bool LoadSaveGameFromFile(FilePtr file);
    // Merges a file image into the table (present keys keep their values). False when it fails
    // decryption or its integrity check.
    bool DecryptAndProcessSaveFileBuffer(const uint8_t* bytes, int32_t length);

    // Copies every savable option as "S_"/"I_" + value into the table, then Save's result.
    bool SaveOptionsContainer(const OptionsContainer& container);
    // Applies every "OPT..." entry of the table to `container`; other entries stay.
    void LoadOptionsContainer(OptionsContainer* container) const;

    const std::string& GetSaveDirPath() const { return mSaveDirPath; }
    const std::string& GetSaveFilePath() const { return mSaveFilePath; }
    // Generation 1 to 5 of this file's backups.
    std::string GetBackupPath(int generation) const;
    const SaveTable& GetTable() const { return mTable; }

    // Puts every save folder under `root` instead of the user data directory's "SaveData" (""
    // restores it). Takes effect at the next Initialize. For tests and tools; the game never
    // calls it.
    static void SetSaveRootOverride(const std::string& root);
    // Lets the next diagnostic of this process show again. For tests only.
    static void ResetBugHelpShown();

    // 0 after construction, 1 once Initialize ran.
    int32_t mInitState = 0;
    // Load finished with a usable table.
    bool mLoaded = false;
    // Saving and loading are allowed; drops to false for good when there is no platform user.
    bool mSaveEnabled = true;
    // This object may show diagnostics.
    bool mBugHelpEnabled = false;
    // The next Load rotates the backup generations.
    bool mRotateBackups = false;
    // This process holds the save folder's lock (set by Initialize).
    bool mFolderLocked = true;
    // Set by a caller that loads several saves and tells a first start once for all: Load then
    // logs its "started a new save" line and keeps it in mNewSaveNote instead of printing it.
    bool mHoldNewSaveNote = false;
    std::string mNewSaveNote;

private:
    enum class Outcome {
        Loaded,    // the table is usable; go on to the format check
        Finished,  // nothing to load and nothing written (no scene, saving off); done
        Failed,    // even a new file did not load; the table is not usable
    };

    // Cloud copy (when given), backups, then a new file, for a main file that did not load;
    // `problem` says why it did not.
    Outcome RecoverDamagedFile(const uint8_t* cloud, int32_t cloudLength, bool useBackups,
                               const std::string& problem);
    // Rotates the generations when the main file loads and differs from generation 1; returns
    // the backup to fall back on when "BUILD" does not match.
    std::string RotateBackups();
    // Whether the file at `path` loads; its table goes to `table`.
    bool FileLoads(const std::string& path, SaveTable* table);
    bool LoadFromCloud(const uint8_t* bytes, int32_t length, bool overFreshDefaults);
    // Loads the newest generation that loads and copies it over the main file; returns its
    // path, or "" (and an empty table) when none loads. `*restored` (when given) tells what
    // became of the main file: "restored it from <backup>", or that the copy failed and why.
    std::string LoadFromBackups(std::string* restored = nullptr);
    // Copies a main file that does not load to the first free "UNREADABLE<nn>_<file name>"
    // before anything may replace it; returns the words for the load report. When no copy can
    // be made, saving is turned off for this run, so the file is never overwritten.
    std::string SetAsideUnreadableFile();
    // Whether this object may write files now: saving is on and the folder's lock is held.
    bool MayWrite() const { return mSaveEnabled && mFolderLocked; }
    // A usable table: marks it loaded and runs the format check.
    void FinishLoad(bool rotateAtEntry, const std::string& backupName);
    void CheckBuild(bool rotateAtEntry, const std::string& backupName);
    void FinishWithoutFile();
    ISteamRemoteStorage* RemoteStorage() const;

    std::string mSaveDirPath;
    std::string mSaveFilePath;
    SaveTable mTable;
    ISteamRemoteStorage* mRemoteStorage = nullptr;
    // Why the last file or buffer failed to load, for the load report; never holds contents.
    std::string mLoadProblem;
};

extern SaveData theSaveData;
