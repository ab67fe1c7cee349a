#include "platform/impl/CrashHandler.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/steam_api.h"
#include "tests/platform/PlatformFixture.h"

using CrashHandlerTest = PlatformFixture;

namespace {

// Leaves a file whose path is the context, to show the callback ran before the report.
void MarkBeforeReport(void* context) {
    const int fd = ::open(static_cast<const char*>(context), O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) {
        ::close(fd);
    }
}

}  // namespace

TEST_F(CrashHandlerTest, FatalSignalWritesAReportAndStillEndsTheProcess) {
    // The forking death test style lets the child write into this test's directory.
    ::testing::FLAGS_gtest_death_test_style = "fast";
    SteamAPI_SetBreakpadAppID(480);
    const std::string marker = mDir.file("marker");
    EXPECT_EXIT(
        {
            SteamAPI_UseBreakpadCrashHandler("24044", "Dec 22 2021", "01:00:52", false,
                                             const_cast<char*>(marker.c_str()), &MarkBeforeReport);
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_TRUE(std::filesystem::exists(marker));
    std::vector<std::string> reports;
    for (const auto& entry : std::filesystem::directory_iterator(mDir.file("crashes"))) {
        reports.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("crash_", 0), 0u);
    const std::string report = mDir.read("crashes/" + reports[0]);
    EXPECT_NE(report.find("application 480\nversion 24044\nbuilt Dec 22 2021 01:00:52\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("signal 11\n"), std::string::npos) << report;
}
