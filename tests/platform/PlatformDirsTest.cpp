#include "platform/PlatformDirs.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/PlatformTestApi.h"

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

TEST(PlatformDirs, RemoteStorageLivesUnderTheUserDataDirTheShellNames) {
    PlatformTest::Reset();
    PlatformSetUserDataDir("/srv/vantorelle-user");
    EXPECT_EQ(PlatformUserDataDir(), "/srv/vantorelle-user");
    EXPECT_TRUE(StartsWith(PlatformTest::RemoteStorageDir(), "/srv/vantorelle-user/Cloud/"))
        << PlatformTest::RemoteStorageDir();

    // Without a name from the shell, a real directory still stands in.
    PlatformSetUserDataDir("");
    EXPECT_FALSE(PlatformUserDataDir().empty());
    EXPECT_FALSE(StartsWith(PlatformTest::RemoteStorageDir(), "/srv/vantorelle-user"));
    PlatformTest::Reset();
}
