/*
 * Checks that parsing a package passes its entries to GameState while the engine host is installed
 * and no longer after Uninstall, using the process-wide largest music size as the trace.
 */
#include "system/GameStateEngineHost.h"

#include <string>

#include <gtest/gtest.h>

#include <boost/function.hpp>

#include "morvane/gfs.h"
#include "system/GameStateFiles.h"
#include "tests/morvane/TestPackage.h"

namespace {

void ParseOneEntry(int bytes) {
    TestPackage package;
    package.entries = {{"music/theme.ogg", std::string(bytes, 'm'), 1}};
    mv::gfs::parse_package(*MemoryFile(package.Build()),
                           [](const char*, unsigned long, unsigned long, int) {});
}

}  // namespace

TEST(GameStateEngineHost, PackageEntriesReachTheShellOnlyWhileInstalled) {
    GameState::ForgetMountedPackages();
    GameStateEngineHost::Install();
    ParseOneEntry(777);
    EXPECT_EQ(GameState::GetLargestMusicFileSize(), 777u);

    GameStateEngineHost::Uninstall();
    // 999 exceeds 777, so a hook still in place would raise the maximum visibly.
    ParseOneEntry(999);
    EXPECT_EQ(GameState::GetLargestMusicFileSize(), 777u);
    GameState::ForgetMountedPackages();
}
