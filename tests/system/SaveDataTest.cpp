/*
 * Runs SaveData through whole process starts on real files in a temp folder, then decodes those
 * files and compares them with what the object holds in memory. A start may rotate the main file
 * into numbered backups, and when that file is missing or does not decode it falls back to a
 * backup, the cloud copy or fresh defaults. Helpers build the state a start will find, so order
 * matters: damage and timestamps go in after the writes that would undo them and before the start
 * under test. The later tests also shrink the allowed file size and hold a folder lock, to see
 * that a save which cannot be done leaves the player's file alone.
 */
#include "system/SaveData.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "include_Z/Scene/Scene.h"
#include "system/AtomicFile.h"
#include "system/LogManager.h"
#include "system/OptionsContainer.h"
#include "tests/system/SaveDataFixture.h"
#include "tests/system/SaveTableFixture.h"
#include "tests/system/WorkingDirectory.h"

namespace {

class SaveDataTest : public SaveDataFixture {
protected:
    // A first start that writes `table` as the main file (and its cloud copy).
    void WriteMain(const SaveTable& table) {
        // No rotation here, so existing backup generations stay as they are. Save also writes the
        // cloud copy while the account switch is on, so a test that wants a different cloud copy
        // has to call WriteCloud after this.
        SaveData save;
        Start(&save, false);
        for (const auto& [key, value] : table) {
            save.Set(key, value);
        }
        ASSERT_TRUE(save.Save());
    }
    // Starts with rotation, the way the game starts theSaveData, `count` times; start i saves
    // "START" = i.
    void StartTimes(int count) {
        // The file saved by start i becomes generation 1 when start i + 1 rotates. After n starts
        // the main file holds n and generation g holds n - g: with 6 starts, generation 5 holds
        // START = 1. Counting restarts at 1 on each call.
        for (int i = 1; i <= count; ++i) {
            SaveData save;
            Start(&save, true);
            save.Set("BUILD", SaveData::kBuildTag);
            save.Set("START", std::to_string(i));
            ASSERT_TRUE(save.Save());
        }
    }
    // Flips the bits of `mask` in one byte of the main file.
    void DamageMain(size_t offset, uint8_t mask) {
        std::string bytes = Read(MainPath());
        // A failed ASSERT leaves this helper only, not the calling test. It also catches a missing
        // main file, which Read returns as an empty string.
        ASSERT_LT(offset, bytes.size());
        // XOR with a non-zero mask changes the byte whatever it held. The same call made twice
        // would put the original file back.
        bytes[offset] = static_cast<char>(bytes[offset] ^ mask);
        WriteFile(MainPath(), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    // A start with `scene` as the game's scene, which the new-file path saves options from.
    static void StartWithScene(SaveData* save, Scene* scene, bool rotate) {
        // The callers' scenes are locals of the test, so the global pointer is set for the length
        // of the start and cleared again before the scene can go out of scope.
        GameState::pScene = scene;
        Start(save, rotate);
        GameState::pScene = nullptr;
    }
    // The file's permission bits.
    static mode_t Mode(const std::string& path) {
        struct stat status;
        // The mask drops the file type bits that st_mode also carries. A file that cannot be
        // examined gives 0, which differs from the modes the tests expect.
        return stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : mode_t(0);
    }
    // Removes every save file of the user, as if the player had just started.
    void ClearSaves() {
        std::filesystem::remove_all(UserDir());
        // The folder has to exist again because WriteFile opens files in it and does not create
        // directories.
        std::filesystem::create_directories(UserDir());
    }
    static void SwitchUser(const char* id) {
        SteamAPI_Shutdown();
        // The id is changed while the platform is down, so the next SteamAPI_Init starts with it.
        // UserDir() and MainPath() ask the platform for the id on each call and so follow the
        // switch.
        setenv("VANTORELLE_USER_ID", id, 1);
        ASSERT_TRUE(SteamAPI_Init());
    }
};

// The last id does not fit in 32 bits, so a path or a key built from a shortened id would not
// match here.
TEST_F(SaveDataTest, RoundTripPerUserId) {
    for (const char* id : {"7", "4242", "76561197960265729"}) {
        SwitchUser(id);
        {
            // This object is gone before the second start, so what that start returns has to come
            // from the file.
            SaveData save;
            Start(&save, false);
            save.Set("BUILD", SaveData::kBuildTag);
            save.Set("Gallery7", id);
            ASSERT_TRUE(save.Save());
        }
        SaveData again;
        Start(&again, false);
        EXPECT_TRUE(again.mLoaded);
        EXPECT_EQ(again.GetSaveFilePath(), UserDir() + "/savedata.bin");
        EXPECT_EQ(again.Get("Gallery7"), id);
        EXPECT_EQ(Decode(Read(MainPath())), again.GetTable()) << id;
    }
}

// Get must not insert the key it looks for, as operator[] of a standard map would. An absent key
// reads as an empty string, and a second Set replaces the first, which leaves one entry.
TEST_F(SaveDataTest, GetOfAnAbsentKeyAddsNothing) {
    SaveData save;
    save.Set("A", "1");
    save.Set("A", "2");
    EXPECT_EQ(save.Get("A"), "2");
    EXPECT_EQ(save.Get("B"), "");
    EXPECT_EQ(save.GetTable().size(), 1u);
}

TEST_F(SaveDataTest, DamagedOrForeignMainFileFallsBackToTheBackup) {
    // With the cloud on, the copy that Save uploads could mend the file and hide whether the
    // backup was used.
    PlatformTest::SetCloudEnabledForAccount(false);
    const uint64_t owner = User();
    StartTimes(2);  // generation 1 now holds START = 1, the main file START = 2
    const std::string good = Read(MainPath());
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases;
    // The offsets run from the first byte to the last, so a flipped bit has to be noticed wherever
    // in the file it sits.
    for (const size_t offset : {size_t(0), size_t(20), size_t(60), good.size() - 1}) {
        std::vector<uint8_t> damaged(good.begin(), good.end());
        damaged[offset] ^= 0x01;
        cases.push_back({"flipped byte", damaged});
    }
    // This file is whole and decodes for user owner + 1. It must be refused for the running user,
    // and START = 9 would show up if it were not.
    cases.push_back(
        {"other user", Encode({{"BUILD", SaveData::kBuildTag}, {"START", "9"}}, owner + 1)});
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 40)});

    for (const Case& c : cases) {
        WriteFile(MainPath(), c.file);
        SaveData save;
        // Rotation is on, yet the bad file must not be rotated in. Generation 1 has to keep START
        // = 1, because the next case replaces the main file again and needs the same backup.
        Start(&save, true);
        EXPECT_TRUE(save.mLoaded) << c.name;
        EXPECT_EQ(save.Get("START"), "1") << c.name;
        // The main file is mended from the backup, which stays where it was.
        EXPECT_EQ(Decode(Read(MainPath())).at("START"), "1") << c.name;
        EXPECT_EQ(Decode(Read(BackupPath(1))).at("START"), "1") << c.name;
    }
}

TEST_F(SaveDataTest, DamagedMainFileNeverRotatesOverGoodBackups) {
    PlatformTest::SetCloudEnabledForAccount(false);
    // Leaves START = 6 in the main file and 5 down to 1 in generations 1 to 5. Rotating the
    // damaged file in would push out START = 1 and put a useless file first.
    StartTimes(6);
    std::vector<std::string> backups;
    for (int generation = 1; generation <= 5; ++generation) {
        backups.push_back(Read(BackupPath(generation)));
    }
    DamageMain(30, 0x40);

    SaveData save;
    Start(&save, true);
    EXPECT_EQ(save.Get("START"), "5");
    for (int generation = 1; generation <= 5; ++generation) {
        // Compared byte for byte, so a backup that was rewritten with an equal table would fail
        // too.
        EXPECT_EQ(Read(BackupPath(generation)), backups[generation - 1]) << generation;
    }
}

TEST_F(SaveDataTest, DamagedFileWithoutBackupOrCloudStartsAfresh) {
    PlatformTest::SetCloudEnabledForAccount(false);
    WriteMain({{"BUILD", SaveData::kBuildTag}, {"START", "1"}});
    DamageMain(50, 0x01);
    // A new save is written from the options of the current scene. Without a scene the start
    // writes no file, and the decode below would find no BUILD.
    Scene scene;
    SaveData save;
    StartWithScene(&save, &scene, true);
    EXPECT_TRUE(save.mLoaded);
    EXPECT_EQ(save.Get("START"), "");
    const SaveTable written = Decode(Read(MainPath()));
    EXPECT_EQ(written.at("BUILD"), SaveData::kBuildTag);
    // The table stores a string option as its text behind the prefix S_, so this value is the
    // scene's own option and not something left from the damaged file.
    EXPECT_EQ(written.at("FirstOption"), "S_for init purposes only");
}

TEST_F(SaveDataTest, TableLimitIs32720SerialisedBytes) {
    SaveData save;
    Start(&save, false);
    // A start puts BUILD into the table. Emptying it makes the serialised size exactly that of the
    // entries set below, while the save path from the start stays usable.
    save.UnLoad();
    const SaveTable fits = TableOfSerialisedSize(32720);
    for (const auto& [key, value] : fits) {
        save.Set(key, value);
    }
    ASSERT_TRUE(save.Save());
    const std::string full = Read(MainPath());
    // At the limit the file is 48 bytes larger than the table: 32720 + 48 = 32768.
    EXPECT_EQ(full.size(), 32768u);
    EXPECT_EQ(Decode(full), fits);

    save.UnLoad();
    for (const auto& [key, value] : TableOfSerialisedSize(32721)) {
        save.Set(key, value);
    }
    // One byte more is refused before the file is touched: Save returns false and the full-size
    // file from the first half is still there.
    EXPECT_FALSE(save.Save());
    EXPECT_EQ(Read(MainPath()), full);
}

TEST_F(SaveDataTest, SixStartsLeaveFiveBackupGenerations) {
    StartTimes(6);
    for (int generation = 1; generation <= 5; ++generation) {
        ASSERT_TRUE(Exists(BackupPath(generation))) << generation;
        // Generation 1 is the newest: 6 - 1 = 5 there, and 6 - 5 = 1 in the oldest.
        EXPECT_EQ(Decode(Read(BackupPath(generation))).at("START"), std::to_string(6 - generation));
    }
    EXPECT_EQ(Decode(Read(MainPath())).at("START"), "6");
    // The seventh start drops the oldest generation.
    StartTimes(1);
    // Each file moved up one place: 6 went to generation 1, 5 to 2, 4 to 3, 3 to 4 and 2 to 5.
    // START = 1 from the very first start is gone.
    EXPECT_EQ(Decode(Read(BackupPath(5))).at("START"), "2");
}

TEST_F(SaveDataTest, FewerStartsRotateOnlyExistingGenerations) {
    // The first start has no file to rotate, the second creates generation 1 and the third
    // generation 2, so nothing may appear from generation 3 on.
    StartTimes(3);
    EXPECT_TRUE(Exists(BackupPath(2)));
    EXPECT_FALSE(Exists(BackupPath(3)));
    EXPECT_FALSE(Exists(BackupPath(5)));
}

TEST_F(SaveDataTest, CloudCopyWinsOnlyWhenNewer) {
    struct Case {
        // Cloud timestamp minus the local file's modification time. Equal times keep the local
        // file, and a single second is enough for the cloud copy to win.
        int cloudOffsetSeconds;
        const char* expected;
    };
    const Case cases[] = {{1, "cloud"}, {0, "local"}, {-1, "local"}, {100, "cloud"}};
    const int64_t localTime = 1700000000;
    for (const Case& c : cases) {
        WriteMain({{"BUILD", SaveData::kBuildTag}, {"FROM", "local"}});
        // WriteMain has just uploaded its own table, so the differing cloud copy can go in only
        // now.
        WriteCloud(Encode({{"BUILD", SaveData::kBuildTag}, {"FROM", "cloud"}}),
                   localTime + c.cloudOffsetSeconds);
        // Set last, because writing the main file gives it the current time, which would make the
        // cloud copy look old in each case.
        SetModificationTime(MainPath(), localTime);
        SaveData save;
        Start(&save, false);
        EXPECT_EQ(save.Get("FROM"), c.expected) << c.cloudOffsetSeconds;
    }
}

TEST_F(SaveDataTest, NewerCloudCopyThatFailsItsCheckLeavesTheLocalFile) {
    WriteMain({{"BUILD", SaveData::kBuildTag}, {"FROM", "local"}});
    std::vector<uint8_t> cloud = Encode({{"BUILD", SaveData::kBuildTag}, {"FROM", "cloud"}});
    // Damaged after encoding, so the copy no longer passes the codec's check. Its timestamp is far
    // newer than the local one, which leaves that check as the reason to refuse it.
    cloud[49] ^= 0x08;
    WriteCloud(cloud, 2000000000);
    SetModificationTime(MainPath(), 1700000000);
    SaveData save;
    Start(&save, false);
    EXPECT_TRUE(save.mLoaded);
    EXPECT_EQ(save.Get("FROM"), "local");
}

TEST_F(SaveDataTest, DamagedMainFileUsesTheCloudCopy) {
    WriteMain({{"BUILD", SaveData::kBuildTag}, {"FROM", "local"}});
    // Timestamp 1000 is far older than the file just written. By age the local file would win, so
    // the cloud copy is taken here because the local file does not decode.
    WriteCloud(Encode({{"BUILD", SaveData::kBuildTag}, {"FROM", "cloud"}}), 1000);
    WriteFile(MainPath(), std::vector<uint8_t>(100, 0x55));
    SaveData save;
    Start(&save, false);
    EXPECT_TRUE(save.mLoaded);
    EXPECT_EQ(save.Get("FROM"), "cloud");
}

TEST_F(SaveDataTest, FirstRunTakesTheCloudValuesOverFreshDefaults) {
    WriteCloud(
        Encode({{"BUILD", SaveData::kBuildTag}, {"OPT_STR_NAME", "S_player"}, {"Gallery1", "1"}}),
        1000);
    // OPT_STR_NAME exists on both sides, Gallery1 in the cloud copy alone and OPT_STR_ONLY_DEFAULT
    // in the scene alone. The merge has to prefer the cloud value for the first and keep the other
    // two.
    Scene scene;
    scene.mGameOptions.SetOptionString("OPT_STR_NAME", "default");
    scene.mGameOptions.SetOptionString("OPT_STR_ONLY_DEFAULT", "kept");
    SaveData save;
    StartWithScene(&save, &scene, false);
    EXPECT_TRUE(save.mLoaded);
    EXPECT_EQ(save.Get("OPT_STR_NAME"), "S_player");
    EXPECT_EQ(save.Get("Gallery1"), "1");
    EXPECT_EQ(save.Get("OPT_STR_ONLY_DEFAULT"), "S_kept");
    // The local file carries the merged table at once, so the next start cannot lose it.
    EXPECT_EQ(Decode(Read(MainPath())), save.GetTable());
}

TEST_F(SaveDataTest, OversizedCloudFileIsRefusedUnread) {
    // Larger than 32768 bytes, the size of the biggest file that Save produces in the limit test.
    std::vector<uint8_t> huge(40000, 0x11);
    WriteCloud(huge, 1000);
    SaveData save;
    save.SetSaveEnabled(true);
    std::vector<uint8_t> buffer(STHelpers::kSaveBufferBytes);
    // A marker value: a refused load returns 0 and must leave the length as the caller set it.
    int32_t length = -7;
    EXPECT_EQ(save.CloudLoad(buffer.data(), &length), 0);
    EXPECT_EQ(length, -7);
}

TEST_F(SaveDataTest, CloudCopyNeedsTheAccountSwitchAndARunningPlatform) {
    const std::vector<uint8_t> bytes = Encode({{"A", "1"}});
    SaveData save;
    save.SetSaveEnabled(true);
    // Succeeds without Initialize, which shows that the cloud calls do not depend on a started
    // save object. The calls after it remove one condition at a time.
    EXPECT_TRUE(save.CloudSave(bytes.data(), static_cast<int32_t>(bytes.size())));
    PlatformTest::SetCloudEnabledForAccount(false);
    EXPECT_FALSE(save.CloudSave(bytes.data(), static_cast<int32_t>(bytes.size())));
    // Switched on again before the shutdown, so the next failure can only come from the platform
    // not running.
    PlatformTest::SetCloudEnabledForAccount(true);
    SteamAPI_Shutdown();
    EXPECT_FALSE(save.CloudSave(bytes.data(), static_cast<int32_t>(bytes.size())));
    std::vector<uint8_t> buffer(STHelpers::kSaveBufferBytes);
    int32_t length = 0;
    EXPECT_EQ(save.CloudLoad(buffer.data(), &length), 0);
}

TEST_F(SaveDataTest, SaveWritesTheSameBytesToTheCloudCopy) {
    WriteMain({{"BUILD", SaveData::kBuildTag}, {"K", "v"}});
    EXPECT_EQ(Read(PlatformTest::RemoteStorageDir() + "/savedata.bin"), Read(MainPath()));
}

TEST_F(SaveDataTest, WrongBuildLoadsTheSecondGenerationBackup) {
    PlatformTest::SetCloudEnabledForAccount(false);
    StartTimes(2);  // generation 1 holds START = 1
    // The other build rewrote the main file.
    WriteFile(MainPath(), Encode({{"BUILD", "3001-BETA"}, {"START", "beta"}}));
    SaveData save;
    Start(&save, true);  // rotation: generation 1 = the beta file, generation 2 = START 1
    EXPECT_EQ(save.Get("BUILD"), SaveData::kBuildTag);
    EXPECT_EQ(save.Get("START"), "1");
    // Equal bytes, not just equal tables: the main file ends up as an exact copy of the backup
    // that passed the build check.
    EXPECT_EQ(Read(MainPath()), Read(BackupPath(2)));
}

TEST_F(SaveDataTest, WrongBuildWithoutBackupResetsAndKeepsTheRest) {
    PlatformTest::SetCloudEnabledForAccount(false);
    WriteMain({{"BUILD", "3001-BETA"}, {"Gallery3", "1"}});
    SaveData save;
    // Rotation makes the beta file generation 1 and there is no generation 2 to go back to. The
    // table is then kept, with BUILD set to the running build, so the player's other entries
    // survive.
    Start(&save, true);
    EXPECT_TRUE(save.mLoaded);
    EXPECT_EQ(save.Get("BUILD"), SaveData::kBuildTag);
    EXPECT_EQ(save.Get("Gallery3"), "1");
}

TEST_F(SaveDataTest, BackupThatFailsDuringTheBuildCheckKeepsTheLoadedTable) {
    PlatformTest::SetCloudEnabledForAccount(false);
    StartTimes(2);
    WriteFile(BackupPath(1), std::vector<uint8_t>(64, 0x33));  // becomes generation 2
    WriteFile(MainPath(), Encode({{"BUILD", "3001-BETA"}, {"Gallery3", "1"}}));
    SaveData save;
    // After rotation the unreadable backup is the one the build check tries. Its failure must not
    // empty or replace the table already loaded from the main file.
    Start(&save, true);
    EXPECT_EQ(save.Get("Gallery3"), "1");
    EXPECT_EQ(save.Get("BUILD"), SaveData::kBuildTag);
}

TEST_F(SaveDataTest, BlankBuildIsRepairedInMemoryOnly) {
    WriteMain({{"Gallery3", "1"}});
    const std::string onDisk = Read(MainPath());
    SaveData save;
    Start(&save, false);
    EXPECT_EQ(save.Get("BUILD"), SaveData::kBuildTag);
    EXPECT_EQ(Read(MainPath()), onDisk);
    ASSERT_TRUE(save.Save());
    EXPECT_EQ(Decode(Read(MainPath())).at("BUILD"), SaveData::kBuildTag);
}

TEST_F(SaveDataTest, AHeldNewSaveLineIsKeptOnlyWhenTheSaveReallyStartsNew) {
    PlatformTest::SetCloudEnabledForAccount(false);
    ClearSaves();
    Scene scene;
    struct Case {
        const char* what;
        bool hold;
        bool expectNote;
    };
    // First start held, then a start that finds the file, then a first start not held.
    const Case cases[] = {{"first start, held", true, true},
                          {"file present, held", true, false},
                          {"first start, not held", false, false}};
    for (const Case& c : cases) {
        // A starts-with test: rfind with position 0 can match only at the beginning. It picks the
        // two cases that need an empty folder.
        if (std::string(c.what).rfind("first start", 0) == 0) {
            ClearSaves();
        }
        SaveData save;
        save.mHoldNewSaveNote = c.hold;
        // An old note that the start has to clear or overwrite, so a note found afterwards belongs
        // to this start.
        save.mNewSaveNote = "left from before";
        StartWithScene(&save, &scene, true);
        EXPECT_TRUE(save.mLoaded) << c.what;
        if (c.expectNote) {
            EXPECT_NE(save.mNewSaveNote.find(MainPath() + " is missing"), std::string::npos)
                << c.what << ": " << save.mNewSaveNote;
        } else {
            EXPECT_EQ(save.mNewSaveNote, "") << c.what;
        }
        EXPECT_TRUE(Exists(MainPath())) << c.what;
    }
}

TEST_F(SaveDataTest, FirstRunWithoutASceneWritesNothing) {
    SaveData save;
    Start(&save, true);
    EXPECT_TRUE(save.mLoaded);
    EXPECT_EQ(save.Get("BUILD"), SaveData::kBuildTag);
    // There are no options to write without a scene, so BUILD exists in memory only and no file
    // appears.
    EXPECT_FALSE(Exists(MainPath()));
}

TEST_F(SaveDataTest, WithoutAPlatformUserSavingTurnsItselfOff) {
    SteamAPI_Shutdown();
    SaveData save;
    Start(&save, false);
    // With no user id there is no per-user folder, and the path falls back to the save root
    // itself. Writing there would mix users, and the checks below want no file.
    EXPECT_EQ(save.GetSaveDirPath(), mSaves.path() + "/");
    save.Set("A", "1");
    // Returns true although nothing is written: the call switches saving off, and later calls then
    // take the disabled path, which counts as success.
    EXPECT_TRUE(save.Save());
    EXPECT_FALSE(save.mSaveEnabled);
    EXPECT_FALSE(Exists(mSaves.file("savedata.bin")));
    EXPECT_TRUE(save.Save());
}

TEST_F(SaveDataTest, DisabledSaveWritesNothingAndSucceeds) {
    SaveData save;
    Start(&save, false);
    // Turned off after the start. That start ran without a scene and wrote nothing, so a file
    // found below could only come from this Save.
    save.SetSaveEnabled(false);
    save.Set("A", "1");
    EXPECT_TRUE(save.Save());
    EXPECT_FALSE(Exists(MainPath()));
}

TEST_F(SaveDataTest, ReadOnlySaveFileIsLoadedNotReplaced) {
    WriteMain({{"BUILD", SaveData::kBuildTag}, {"K", "kept"}});
    ASSERT_EQ(chmod(MainPath().c_str(), 0400), 0);
    SaveData save;
    Start(&save, true);
    EXPECT_EQ(save.Get("K"), "kept");
    chmod(MainPath().c_str(), 0600);
}

TEST_F(SaveDataTest, SaveBeforeInitializeFails) {
    SaveData save;
    save.Set("A", "1");
    // No path is known before Initialize. This is reported as a failure, unlike switched-off
    // saving, where Save returns true.
    EXPECT_FALSE(save.Save());
}

TEST_F(SaveDataTest, UnwritableFolderFailsTheSave) {
    SaveData save;
    Start(&save, false);
    // Read and search permission without write: no new file can be created in the folder, which is
    // what a first save needs.
    ASSERT_EQ(chmod(UserDir().c_str(), 0500), 0);
    save.Set("A", "1");
    const bool saved = save.Save();
    // Put back before the checks, so the folder is usable again whatever they find.
    ASSERT_EQ(chmod(UserDir().c_str(), 0700), 0);
    if (geteuid() != 0) {  // root writes anyway
        EXPECT_FALSE(saved);
        EXPECT_FALSE(Exists(MainPath()));
    }
}

TEST_F(SaveDataTest, StaleTemporaryFileFromAnInterruptedSaveIsHarmless) {
    // Left by a process killed during a save, before this one started.
    std::filesystem::create_directories(UserDir());
    // The main file's path, six characters and .tmp. A leftover of this form must not disturb
    // loading or saving, and must be gone by the end of the test.
    const std::string stale = MainPath() + ".Ab12Cd.tmp";
    WriteFile(stale, std::vector<uint8_t>(20, 0x7f));
    WriteMain({{"BUILD", SaveData::kBuildTag}, {"K", "before"}});
    SaveData save;
    Start(&save, false);
    EXPECT_EQ(save.Get("K"), "before");
    save.Set("K", "after");
    ASSERT_TRUE(save.Save());
    EXPECT_EQ(Decode(Read(MainPath())).at("K"), "after");
    EXPECT_FALSE(Exists(stale));
}

TEST_F(SaveDataTest, ProcessKilledDuringSavesLeavesALoadableFile) {
    WriteMain({{"BUILD", SaveData::kBuildTag}, {"ROUND", "0"}});
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The child sends one byte after each save. The parent uses them to know that saves have
        // finished, without guessing at a delay.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // If the child kept this end open, its writes would block on a full pipe instead of
            // failing once the parent is gone, and the endless loop would leave a process behind.
            close(ready[0]);
            SaveData save;
            Start(&save, false);
            // Tables of different sizes, so a torn write could not pass for a whole file.
            for (int round = 1;; ++round) {
                save.Set("ROUND", std::to_string(round));
                // The padding runs through 0, 300 and so on up to 1800 characters and starts over
                // every seven rounds.
                save.Set("PAD", std::string(static_cast<size_t>(round % 7) * 300, 'p'));
                save.Save();
                const char tick = 1;
                if (write(ready[1], &tick, 1) != 1) {
                    // Leaves at once, so the child does not go on into the rest of the test
                    // program.
                    _exit(0);
                }
            }
        }
        // With the parent's copy closed, read returns 0 when the child dies early. The check in
        // the loop then fails instead of waiting forever.
        close(ready[1]);
        // Let the child finish a few saves, then kill it wherever it is.
        char ticks[8];
        size_t seen = 0;
        while (seen < sizeof ticks) {
            // A pipe may hand over fewer bytes than asked for, so the count is added up until
            // eight saves are known to be done. The bytes themselves do not matter, which is why
            // each read may start at the front of the buffer.
            const ssize_t got = read(ready[0], ticks, sizeof ticks - seen);
            ASSERT_GT(got, 0);
            seen += static_cast<size_t>(got);
        }
        kill(child, SIGKILL);
        // Waiting makes sure the child has ended and writes nothing more when the file is loaded.
        waitpid(child, nullptr, 0);
        close(ready[0]);

        SaveData save;
        Start(&save, false);
        EXPECT_TRUE(save.mLoaded);
        // The kill can land in any round, so the exact number is unknown. Some whole round has to
        // be there.
        EXPECT_NE(save.Get("ROUND"), "") << attempt;
        EXPECT_EQ(save.Get("BUILD"), SaveData::kBuildTag);
    }
}

TEST_F(SaveDataTest, OptionsTravelThroughTheSaveTable) {
    OptionsContainer options;
    options.SetOptionInt("OPT_INT_ROUNDS", 3);
    options.SetOptionString("OPT_STR_NAME", "Ruvur");
    // An option of this name stays out of the table when the container is saved, so it reads back
    // as an empty string below.
    options.SetOptionString("OPT_STR_SESSION_NO_SAVE", "x");
    SaveData save;
    Start(&save, false);
    ASSERT_TRUE(save.SaveOptionsContainer(options));
    EXPECT_EQ(save.Get("OPT_INT_ROUNDS"), "I_3");
    EXPECT_EQ(save.Get("OPT_STR_NAME"), "S_Ruvur");
    EXPECT_EQ(save.Get("OPT_STR_SESSION_NO_SAVE"), "");
    EXPECT_EQ(Decode(Read(MainPath())).at("OPT_STR_NAME"), "S_Ruvur");

    // Values are stored behind a type prefix, I_ for integers and S_ for strings. Z_ is neither,
    // and loading must skip this entry without giving up on the others.
    save.Set("OPT_STR_BROKEN", "Z_value");
    OptionsContainer loaded;
    // Not in the save table. Loading adds to the container and must not clear what it already
    // holds.
    loaded.SetOptionInt("OPT_INT_OTHER", 9);
    save.LoadOptionsContainer(&loaded);
    int32_t rounds = 0;
    std::string text;
    EXPECT_TRUE(loaded.GetOptionInt("OPT_INT_ROUNDS", &rounds));
    EXPECT_EQ(rounds, 3);
    EXPECT_TRUE(loaded.GetOptionString("OPT_STR_NAME", &text));
    EXPECT_EQ(text, "Ruvur");
    EXPECT_FALSE(loaded.GetOptionString("OPT_STR_BROKEN", &text));
    EXPECT_TRUE(loaded.GetOptionInt("OPT_INT_OTHER", &rounds));
    EXPECT_EQ(rounds, 9);
}

TEST_F(SaveDataTest, DiagnosticsNeedTheRunFlagAndShowOncePerProcess) {
    // SDL's clipboard functions need the video subsystem, and the message is read back through the
    // clipboard.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_SetClipboardText("untouched");
    SaveData save;
    EXPECT_FALSE(save.BUGHELPPrint("first %d", 1));  // object not allowed
    save.mBugHelpEnabled = true;
    // Both refused calls must leave the one showing unused, otherwise the third call would return
    // false.
    EXPECT_FALSE(save.BUGHELPPrint("first %d", 2));  // run flag off
    GameState::bSavedataBUGHELP = true;
    // The message has to reach the clipboard even with this switch off, and the switch must still
    // be off afterwards.
    GameState::bCopyImportantTextToClipboard = false;
    EXPECT_TRUE(save.BUGHELPPrint("first %d", 3));
    char* clipboard = SDL_GetClipboardText();
    EXPECT_STREQ(clipboard, "first 3");
    SDL_free(clipboard);
    EXPECT_FALSE(GameState::bCopyImportantTextToClipboard);
    // A different object with its own permission still gets nothing, because the showing is
    // counted per process. SetUp resets it for each test.
    SaveData other;
    other.mBugHelpEnabled = true;
    EXPECT_FALSE(other.BUGHELPPrint("second"));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(SaveDataTest, CorruptFileGivesTheDecryptionDiagnostic) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    PlatformTest::SetCloudEnabledForAccount(false);
    WriteMain({{"BUILD", SaveData::kBuildTag}});
    WriteFile(MainPath(), std::vector<uint8_t>(80, 0x01));
    GameState::bSavedataBUGHELP = true;
    SDL_SetClipboardText("untouched");
    SaveData save;
    // Set before the start, because the message is produced while the file is being loaded.
    save.mBugHelpEnabled = true;
    Start(&save, false);
    char* clipboard = SDL_GetClipboardText();
    EXPECT_STREQ(clipboard,
                 "Failed to properly decrypt savedata, return value was -9. Tell Ostrand Works "
                 "this message if your savedata was wiped.");
    SDL_free(clipboard);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(SaveDataTest, MissingMainFileIsRestoredFromTheNewestGoodBackup) {
    PlatformTest::SetCloudEnabledForAccount(false);
    struct Case {
        int damagedGenerations;  // generations 1 .. n are damaged
        const char* expected;
    };
    // With generations 1 to n damaged, the newest good one is n + 1, which holds START = 5 - n: n
    // = 4 leaves generation 5 and START = 1.
    const Case cases[] = {{0, "5"}, {1, "4"}, {4, "1"}};
    for (const Case& c : cases) {
        ClearSaves();
        StartTimes(6);  // generations 1-5 hold START 5-1
        ASSERT_EQ(std::remove(MainPath().c_str()), 0);
        for (int generation = 1; generation <= c.damagedGenerations; ++generation) {
            WriteFile(BackupPath(generation), std::vector<uint8_t>(90, 0x21));
        }
        Scene scene;
        SaveData save;
        StartWithScene(&save, &scene, true);
        EXPECT_TRUE(save.mLoaded) << c.damagedGenerations;
        EXPECT_EQ(save.Get("START"), c.expected) << c.damagedGenerations;
        // operator[] gives an empty string if the file did not decode, so the check fails with the
        // case number where at() would throw.
        EXPECT_EQ(Decode(Read(MainPath()))["START"], c.expected) << c.damagedGenerations;
    }
}

// A player's save folder without its main file, started again and again: every start saves at
// its end (the game saves its options at shutdown) and none may push the player's backups out.
TEST_F(SaveDataTest, StartsWithoutAMainFileKeepEveryBackup) {
    PlatformTest::SetCloudEnabledForAccount(false);
    StartTimes(6);
    ASSERT_EQ(std::remove(MainPath().c_str()), 0);
    for (int start = 0; start < 6; ++start) {
        Scene scene;
        SaveData save;
        StartWithScene(&save, &scene, true);
        // The first pass restores START = 5 from generation 1. Later passes find a main file with
        // that same content, and rotating it in each time would fill all the generations with 5.
        EXPECT_EQ(save.Get("START"), "5") << start;
        ASSERT_TRUE(save.Save());
    }
    for (int generation = 1; generation <= 5; ++generation) {
        EXPECT_EQ(Decode(Read(BackupPath(generation)))["START"], std::to_string(6 - generation))
            << generation;
    }
    // A changed save rotates as before: the first of these starts saves START = 1, the second
    // rotates it in.
    StartTimes(2);
    // On entry the main file and generation 1 both hold 5, so the first start rotates nothing and
    // saves 1. The second moves 1 into generation 1, 5 into 2, 4 into 3, 3 into 4 and 2 into 5.
    EXPECT_EQ(Decode(Read(BackupPath(1)))["START"], "1");
    EXPECT_EQ(Decode(Read(BackupPath(2)))["START"], "5");
    EXPECT_EQ(Decode(Read(BackupPath(5)))["START"], "2");
}

TEST_F(SaveDataTest, DamagedFileRestoredFromABackupKeepsItsMode) {
    PlatformTest::SetCloudEnabledForAccount(false);
    // Mending from a backup also replaces a read-only file and carries the mode over. Recovery
    // from the cloud copy differs: there a read-only file is left alone.
    for (const mode_t mode : {mode_t(0600), mode_t(0400)}) {
        ClearSaves();
        StartTimes(2);
        DamageMain(30, 0x40);
        ASSERT_EQ(chmod(MainPath().c_str(), mode), 0);
        SaveData save;
        Start(&save, true);
        EXPECT_EQ(save.Get("START"), "1") << std::oct << mode;
        EXPECT_EQ(Decode(Read(MainPath()))["START"], "1") << std::oct << mode;
        EXPECT_EQ(Mode(MainPath()), mode) << std::oct << mode;
        chmod(MainPath().c_str(), 0600);
    }
}

TEST_F(SaveDataTest, DamagedFileRecoveredFromTheCloudIsWrittenBackWhenWritable) {
    for (const bool readOnly : {false, true}) {
        ClearSaves();
        WriteMain({{"BUILD", SaveData::kBuildTag}, {"FROM", "local"}});
        // Old enough to lose to the local file by time, so it counts only once the local file is
        // damaged.
        WriteCloud(Encode({{"BUILD", SaveData::kBuildTag}, {"FROM", "cloud"}}), 1000);
        DamageMain(60, 0x02);
        // Taken after the damage, since the read-only case compares the file with exactly these
        // bytes.
        const std::string damaged = Read(MainPath());
        if (readOnly) {
            ASSERT_EQ(chmod(MainPath().c_str(), 0400), 0);
        }
        SaveData save;
        Start(&save, false);
        EXPECT_EQ(save.Get("FROM"), "cloud") << readOnly;
        if (readOnly) {
            // The player protected the file: it is left exactly as it was.
            EXPECT_EQ(Read(MainPath()), damaged);
            EXPECT_EQ(Mode(MainPath()), mode_t(0400));
        } else {
            EXPECT_EQ(Decode(Read(MainPath()))["FROM"], "cloud");
        }
        chmod(MainPath().c_str(), 0600);
    }
}

// Each load that is not a clean one leaves one line, on standard error and in the run log, that
// names the file, the fault and what it was restored from, and shows nothing of the contents.
TEST_F(SaveDataTest, LoadProblemsAreReportedOnStandardErrorAndInTheRunLog) {
    TempDir logDir;
    // The test reads the run log from this directory, so the process moves there before logging is
    // enabled.
    WorkingDirectory cwd(logDir.path());
    ASSERT_TRUE(cwd.Changed());
    gLogManager.SetEnabled(true);
    const std::string secret = "zq-secret-value";
    struct Case {
        const char* name;
        // Runs after the rotating start below, so generation 1 is good unless the case itself
        // removes it.
        std::function<void()> damage;
        bool cloud;
        std::vector<std::string> expected;  // parts of the one line; none means a clean load
    };
    const std::string main = MainPath();
    const Case cases[] = {
        {"clean", [] {}, false, {}},
        {"missing, backup",
         [&] { std::remove(main.c_str()); },
         false,
         {main, "missing", BackupPath(1)}},
        {"damaged, backup", [&] { DamageMain(70, 0x10); }, false, {main, "-9", BackupPath(1)}},
        {"damaged, cloud copy", [&] { DamageMain(70, 0x10); }, true, {main, "-9", "cloud copy"}},
        {"damaged, nothing to restore",
         [&] {
             DamageMain(70, 0x10);
             std::remove(BackupPath(1).c_str());
         },
         false,
         {main, "-9", "new"}},
    };
    for (const Case& c : cases) {
        ClearSaves();
        // An earlier case may have turned the cloud on, and a copy it uploaded could otherwise
        // mend this case's file.
        PlatformTest::SetCloudEnabledForAccount(false);
        WriteMain({{"BUILD", SaveData::kBuildTag}, {"START", "2"}, {"SECRET", secret}});
        SaveData first;
        // Rotation leaves the main file in place as well, which is why the damage step can still
        // change it.
        Start(&first, true);  // generation 1 now holds the main file
        c.damage();
        if (c.cloud) {
            // Older than the local file, so only a damaged local file makes it count.
            PlatformTest::SetCloudEnabledForAccount(true);
            WriteCloud(Encode({{"BUILD", SaveData::kBuildTag}, {"SECRET", secret}}), 1000);
        }
        // The log grows through all the cases, so its size now marks where this start's text
        // begins.
        const size_t logged = logDir.read("vantorelle.log").size();

        testing::internal::CaptureStderr();
        Scene scene;
        SaveData save;
        StartWithScene(&save, &scene, true);
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string runLog = logDir.read("vantorelle.log");
        // substr throws when its start lies past the end, so a log that shrank gives an empty
        // string here instead.
        const std::string added = runLog.substr(std::min(logged, runLog.size()));

        EXPECT_EQ(errors.find(secret), std::string::npos) << c.name;
        EXPECT_EQ(added.find(secret), std::string::npos) << c.name;
        if (c.expected.empty()) {
            EXPECT_EQ(errors, "") << c.name;
            EXPECT_EQ(added, "") << c.name;
            continue;
        }
        // One line, the same in both places.
        ASSERT_FALSE(errors.empty()) << c.name;
        // The first line break is also the last character, which means exactly one complete line.
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << c.name << ": " << errors;
        EXPECT_EQ(added, errors) << c.name;
        for (const std::string& part : c.expected) {
            EXPECT_NE(errors.find(part), std::string::npos) << c.name << ": " << errors;
        }
    }
    gLogManager.SetEnabled(false);
}

}  // namespace

namespace {

// Limits the size of files this process writes, as a full disk would; writes past it fail with
// EFBIG instead of ending the process.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &mOld);
        // Ignored before the limit drops, because the default action of this signal would end the
        // process at the first write past it.
        mOldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mOld;
        // Only the soft limit changes. The hard limit stays, so the destructor can raise the soft
        // one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The reverse order of the constructor: the limit goes back first, so no write can hit it
        // once the old signal handler is active.
        setrlimit(RLIMIT_FSIZE, &mOld);
        signal(SIGXFSZ, mOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit mOld{};
    sighandler_t mOldHandler;
};

// Standard error of this process, taken through a pipe: a file size limit would cut a capture
// file short. Holds what fits in the pipe, which is plenty for a few report lines.
class StderrPipe final {
public:
    // Flushing first sends text already buffered to the real standard error, not into the captured
    // text. If no pipe can be made, nothing is redirected and Take returns an empty string. Nobody
    // reads before Take, so output beyond the pipe's capacity would block the writer.
    StderrPipe() {
        std::fflush(stderr);
        if (pipe(mPipe) == 0) {
            mOld = dup(STDERR_FILENO);
            dup2(mPipe[1], STDERR_FILENO);
        }
    }
    // Gives standard error back even when a test leaves the scope without calling Take.
    ~StderrPipe() { Take(); }
    StderrPipe(const StderrPipe&) = delete;
    StderrPipe& operator=(const StderrPipe&) = delete;

    std::string Take() {
        // mOld is below 0 once the text has been taken, or if the redirection never happened, so a
        // second call, such as the destructor's, returns the stored text.
        if (mOld < 0) {
            return mText;
        }
        std::fflush(stderr);
        // This replaces one write end of the pipe and the close of mPipe[1] removes the other.
        // Both must be gone before the loop, or read would never see the end of the data and would
        // wait forever.
        dup2(mOld, STDERR_FILENO);
        close(mOld);
        mOld = -1;
        close(mPipe[1]);
        char buffer[4096];
        ssize_t count = 0;
        while ((count = read(mPipe[0], buffer, sizeof buffer)) > 0) {
            mText.append(buffer, static_cast<size_t>(count));
        }
        close(mPipe[0]);
        return mText;
    }

private:
    int mPipe[2] = {-1, -1};
    int mOld = -1;
    std::string mText;
};

// A file of this key or user that does not decode under the running one is kept aside before
// anything replaces it, also for the files that have no backups.
TEST_F(SaveDataTest, UnreadableFilesAreKeptAsideBeforeAnythingReplacesThem) {
    PlatformTest::SetCloudEnabledForAccount(false);
    std::filesystem::create_directories(UserDir());
    // A valid file under another user's key. It may still be of use under that key, so its exact
    // bytes must survive.
    const std::vector<uint8_t> foreign =
        Encode({{"BUILD", SaveData::kBuildTag}, {"START", "9"}}, User() + 1);
    WriteFile(MainPath(), foreign);
    Scene scene;
    {
        SaveData save;
        StartWithScene(&save, &scene, true);
        EXPECT_TRUE(save.mLoaded);
    }
    // The first free number is used for each file name, so the second foreign file becomes 02 and
    // the video settings below begin at 01 again.
    const std::string kept = UserDir() + "/UNREADABLE01_savedata.bin";
    EXPECT_EQ(Read(kept), std::string(foreign.begin(), foreign.end()));
    EXPECT_EQ(Decode(Read(MainPath())).at("BUILD"), SaveData::kBuildTag);
    // A second foreign file does not replace the first one kept.
    WriteFile(MainPath(), foreign);
    {
        SaveData save;
        StartWithScene(&save, &scene, true);
    }
    EXPECT_EQ(Read(kept), std::string(foreign.begin(), foreign.end()));
    EXPECT_EQ(Read(UserDir() + "/UNREADABLE02_savedata.bin"),
              std::string(foreign.begin(), foreign.end()));

    // A save without a cloud copy, under its own file name and started without rotation, so
    // keeping the file aside is all that protects the old content.
    class VideoSettings final : public SaveData {
    public:
        bool IsCloudSaveEnabled() const override { return false; }
        std::string GetSaveFileName() const override { return "videosettings.bin"; }
        // Called when no file could be loaded. Its Save writes over the main path, so the
        // unreadable file has to be copied away before this runs.
        bool InitializeSaveData() override {
            Set("BUILD", kBuildTag);
            Set("VIDEO", "defaults");
            return Save();
        }
    };
    const std::string video = UserDir() + "/videosettings.bin";
    WriteFile(video, foreign);
    VideoSettings settings;
    Start(&settings, false);
    EXPECT_EQ(settings.Get("VIDEO"), "defaults");
    EXPECT_EQ(Read(UserDir() + "/UNREADABLE01_videosettings.bin"),
              std::string(foreign.begin(), foreign.end()));
}

// A file that cannot be kept aside is not replaced either: saving stops for the run.
TEST_F(SaveDataTest, AnUnreadableFileThatCannotBeKeptStopsSaving) {
    PlatformTest::SetCloudEnabledForAccount(false);
    std::filesystem::create_directories(UserDir());
    const std::vector<uint8_t> foreign =
        Encode({{"BUILD", SaveData::kBuildTag}, {"START", "9"}}, User() + 1);
    WriteFile(MainPath(), foreign);
    Scene scene;
    SaveData save;
    {
        StderrPipe captured;
        {
            // Eight bytes are too few for the copy, so keeping the file aside fails. The limit
            // ends before the captured text is read and checked.
            FileSizeLimit full(8);
            StartWithScene(&save, &scene, true);
        }
        const std::string errors = captured.Take();
        EXPECT_NE(errors.find("could not keep a copy"), std::string::npos) << errors;
    }
    // Saving is off for this object, so the next Save reports success and writes nothing, and the
    // foreign file stays byte for byte.
    EXPECT_FALSE(save.mSaveEnabled);
    save.Set("K", "v");
    EXPECT_TRUE(save.Save());
    EXPECT_EQ(Read(MainPath()), std::string(foreign.begin(), foreign.end()));
}

// What the load report and a failed save say is what happened, with the file's name.
TEST_F(SaveDataTest, FailedCopiesAndSavesAreReportedAsTheyHappened) {
    PlatformTest::SetCloudEnabledForAccount(false);
    StartTimes(2);  // generation 1 holds START = 1
    const std::string good = Read(MainPath());
    // Short enough to be kept aside under the limit, while the backup's copy is not.
    WriteFile(MainPath(), std::vector<uint8_t>(good.begin(), good.begin() + 20));
    ASSERT_GT(Read(BackupPath(1)).size(), 40u);
    SaveData save;
    std::string errors;
    {
        StderrPipe captured;
        {
            // The 20-byte main file fits under 40 bytes and can be kept aside, while the backup,
            // checked above to be larger, cannot be copied. Reading has no limit, so the backup
            // still loads into memory.
            FileSizeLimit full(40);
            Start(&save, true);
        }
        errors = captured.Take();
    }
    EXPECT_EQ(save.Get("START"), "1");
    // The report must not claim a restore: the values came from the backup, but the file on disk
    // was not mended.
    EXPECT_EQ(errors.find("restored it from"), std::string::npos) << errors;
    EXPECT_NE(errors.find("loaded " + BackupPath(1) + " but copying it over the file failed"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("File too large"), std::string::npos) << errors;

    {
        StderrPipe captured;
        {
            FileSizeLimit full(8);
            // A write that was tried and failed returns false, unlike switched-off saving.
            EXPECT_FALSE(save.Save());
        }
        errors = captured.Take();
    }
    EXPECT_NE(errors.find("Could not write the save file " + MainPath() + ": File too large"),
              std::string::npos)
        << errors;
}

// A second process on the same save folder says so and writes nothing there.
TEST_F(SaveDataTest, ASecondProcessOnTheSameFolderWritesNoSaves) {
    PlatformTest::SetCloudEnabledForAccount(false);
    std::filesystem::create_directories(UserDir());
    const std::vector<uint8_t> main = Encode({{"BUILD", SaveData::kBuildTag}, {"START", "1"}});
    WriteFile(MainPath(), main);
    // The first process's lock: flock locks of separate opens conflict as between processes.
    const int first = open(UserDir().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(first, 0);
    // Taken on the user's folder itself, without waiting. SaveData opens the folder separately, so
    // its own lock attempt meets this one although both are in the same process.
    ASSERT_EQ(flock(first, LOCK_EX | LOCK_NB), 0);

    SaveData save;
    testing::internal::CaptureStderr();
    Start(&save, true);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("in use by another Vantorelle process"), std::string::npos) << errors;
    // Loading still works while another process holds the folder; writing is what stops.
    EXPECT_EQ(save.Get("START"), "1");
    save.Set("START", "2");
    EXPECT_TRUE(save.Save());
    EXPECT_EQ(Read(MainPath()), std::string(main.begin(), main.end()));
    // The start asked for rotation, which is a write too and has to be skipped along with the
    // save.
    EXPECT_FALSE(Exists(BackupPath(1)));
    close(first);
}

}  // namespace
