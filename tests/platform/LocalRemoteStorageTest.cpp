#include "platform/impl/LocalRemoteStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/steam_api.h"
#include "tests/platform/PlatformFixture.h"

class LocalRemoteStorageTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        ASSERT_TRUE(SteamAPI_Init());
        mStorage = SteamRemoteStorage();
        ASSERT_NE(mStorage, nullptr);
    }
    ISteamRemoteStorage* mStorage = nullptr;
};

TEST_F(LocalRemoteStorageTest, WriteReadSizeAndTimestamp) {
    const std::string content = "encrypted bytes";
    ASSERT_TRUE(
        mStorage->FileWrite("savedata.bin", content.data(), static_cast<int32>(content.size())));
    EXPECT_TRUE(mStorage->FileExists("savedata.bin"));
    EXPECT_EQ(mStorage->GetFileSize("savedata.bin"), static_cast<int32>(content.size()));
    EXPECT_GT(mStorage->GetFileTimestamp("savedata.bin"), 0);
    EXPECT_EQ(mStorage->GetFileCount(), 1);

    std::vector<char> buffer(64, '\0');
    EXPECT_EQ(mStorage->FileRead("savedata.bin", buffer.data(), 64),
              static_cast<int32>(content.size()));
    EXPECT_EQ(std::string(buffer.data(), content.size()), content);
    EXPECT_EQ(mStorage->FileRead("savedata.bin", buffer.data(), 4), 4);

    // The file is a real file in the user's storage directory.
    EXPECT_EQ(
        mDir.read(std::to_string(SteamUser()->GetSteamID().ConvertToUint64()) + "/savedata.bin"),
        content);
    EXPECT_EQ(PlatformTest::RemoteStorageDir(),
              mDir.path() + "/" + std::to_string(SteamUser()->GetSteamID().ConvertToUint64()));

    ASSERT_TRUE(PlatformTest::SetRemoteFileTimestamp("savedata.bin", 1600000000));
    EXPECT_EQ(mStorage->GetFileTimestamp("savedata.bin"), 1600000000);
}

TEST_F(LocalRemoteStorageTest, RewriteReplacesTheWholeFile) {
    ASSERT_TRUE(mStorage->FileWrite("a.bin", "long content", 12));
    ASSERT_TRUE(mStorage->FileWrite("a.bin", "ab", 2));
    EXPECT_EQ(mStorage->GetFileSize("a.bin"), 2);
    ASSERT_TRUE(mStorage->FileWrite("empty.bin", nullptr, 0));
    EXPECT_TRUE(mStorage->FileExists("empty.bin"));
    EXPECT_EQ(mStorage->GetFileCount(), 2);
}

TEST_F(LocalRemoteStorageTest, AbsentFilesReadAsNothing) {
    char buffer[8];
    EXPECT_FALSE(mStorage->FileExists("none.bin"));
    EXPECT_EQ(mStorage->GetFileSize("none.bin"), 0);
    EXPECT_EQ(mStorage->GetFileTimestamp("none.bin"), 0);
    EXPECT_EQ(mStorage->FileRead("none.bin", buffer, 8), 0);
    EXPECT_FALSE(mStorage->FileDelete("none.bin"));
    EXPECT_FALSE(PlatformTest::SetRemoteFileTimestamp("none.bin", 5));
    EXPECT_EQ(mStorage->GetFileCount(), 0);
}

TEST_F(LocalRemoteStorageTest, DeleteRemovesTheFile) {
    ASSERT_TRUE(mStorage->FileWrite("a.bin", "x", 1));
    EXPECT_TRUE(mStorage->FileDelete("a.bin"));
    EXPECT_FALSE(mStorage->FileExists("a.bin"));
}

TEST_F(LocalRemoteStorageTest, RefusesNamesOutsideTheDirectory) {
    const char* names[] = {"", ".hidden", "..", "../x", "a/b", "a\\b", "tab\there", nullptr};
    for (const char* name : names) {
        EXPECT_FALSE(LocalRemoteStorage::IsValidName(name)) << (name ? name : "(null)");
        EXPECT_FALSE(mStorage->FileWrite(name, "x", 1)) << (name ? name : "(null)");
    }
    EXPECT_FALSE(LocalRemoteStorage::IsValidName(
        std::string(LocalRemoteStorage::kMaxNameBytes + 1, 'a').c_str()));
    EXPECT_TRUE(LocalRemoteStorage::IsValidName(
        std::string(LocalRemoteStorage::kMaxNameBytes, 'a').c_str()));
    EXPECT_TRUE(
        mStorage->FileWrite(std::string(LocalRemoteStorage::kMaxNameBytes, 'a').c_str(), "x", 1));
    EXPECT_FALSE(mStorage->FileWrite("neg.bin", "x", -1));
    EXPECT_FALSE(mStorage->FileWrite("big.bin", "x", ISteamRemoteStorage::kMaxFileBytes + 1));
}

TEST_F(LocalRemoteStorageTest, CloudSwitches) {
    EXPECT_TRUE(mStorage->IsCloudEnabledForAccount());
    EXPECT_TRUE(mStorage->IsCloudEnabledForApp());
    mStorage->SetCloudEnabledForApp(false);
    EXPECT_FALSE(mStorage->IsCloudEnabledForApp());
    PlatformTest::SetCloudEnabledForAccount(false);
    EXPECT_FALSE(mStorage->IsCloudEnabledForAccount());
}

TEST_F(LocalRemoteStorageTest, EachUserHasItsOwnFiles) {
    ASSERT_TRUE(mStorage->FileWrite("savedata.bin", "one", 3));
    SteamAPI_Shutdown();
    ScopedEnv other("VANTORELLE_USER_ID", "4343");
    ASSERT_TRUE(SteamAPI_Init());
    EXPECT_FALSE(SteamRemoteStorage()->FileExists("savedata.bin"));
}
