#pragma once
// Save-data tests start from a running platform layer for user 4242 whose remote storage and save
// folders live in a temp directory, with no display (diagnostic boxes fail quietly) and the
// diagnostics switch off. Helpers write and read save files with the system's own codec.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PlatformTestApi.h"
#include "platform/steam_api.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/SaveData.h"
#include "system/SaveFileCodec.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/NoDisplay.h"

class SaveDataFixture : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        SaveData::SetSaveRootOverride(mSaves.path());
        SaveData::ResetBugHelpShown();
        GameState::bSavedataBUGHELP = false;
        GameState::pScene = nullptr;
        ASSERT_TRUE(SteamAPI_Init());
    }
    void TearDown() override {
        SaveData::SetSaveRootOverride("");
        GameState::bSavedataBUGHELP = false;
        PlatformFixture::TearDown();
    }

    // One process start of a save object: enabled, initialised and loaded.
    static void Start(SaveData* save, bool rotate) {
        save->SetSaveEnabled(true);
        save->mRotateBackups = rotate;
        save->Initialize();
        save->Load();
    }

    // The running platform user's 64-bit id.
    static uint64_t User() {
        uint64_t id = 0;
        EXPECT_TRUE(SteamAPI_GetLocalUserId(&id));
        return id;
    }
    std::string UserDir() const { return mSaves.file(std::to_string(User())); }
    std::string MainPath() const { return UserDir() + "/savedata.bin"; }
    std::string BackupPath(int generation) const {
        return UserDir() + "/BACKUP0" + std::to_string(generation) + "_savedata.bin";
    }

    // The file image of `table` for `user`.
    static std::vector<uint8_t> Encode(const SaveTable& table) { return Encode(table, User()); }
    static std::vector<uint8_t> Encode(const SaveTable& table, uint64_t user) {
        std::vector<uint8_t> file;
        EXPECT_TRUE(SaveFileCodec::Encode(table, true, user, &file));
        return file;
    }
    // The table held by a file image, empty when it does not decode.
    static SaveTable Decode(const std::string& bytes) {
        const uint64_t user = User();
        SaveTable table;
        int result = 0;
        if (!SaveFileCodec::Decode(reinterpret_cast<const uint8_t*>(bytes.data()),
                                   static_cast<int32_t>(bytes.size()), true, user, &table,
                                   &result)) {
            table.clear();
        }
        return table;
    }
    static std::string Read(const std::string& path) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::string bytes;
        if (file == nullptr) {
            return bytes;
        }
        char block[4096];
        size_t count = 0;
        while ((count = std::fread(block, 1, sizeof block, file)) > 0) {
            bytes.append(block, count);
        }
        std::fclose(file);
        return bytes;
    }
    static bool Exists(const std::string& path) {
        struct stat status;
        return stat(path.c_str(), &status) == 0;
    }
    static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    static void SetModificationTime(const std::string& path, int64_t seconds) {
        struct timespec times[2];
        times[0].tv_sec = static_cast<time_t>(seconds);
        times[0].tv_nsec = 0;
        times[1] = times[0];
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
    }
    static void WriteCloud(const std::vector<uint8_t>& bytes, int64_t timestamp) {
        ASSERT_TRUE(SteamRemoteStorage()->FileWrite("savedata.bin", bytes.data(),
                                                    static_cast<int32>(bytes.size())));
        ASSERT_TRUE(PlatformTest::SetRemoteFileTimestamp("savedata.bin", timestamp));
    }

    TempDir mSaves;
    NoDisplay mNoDisplay;
};
