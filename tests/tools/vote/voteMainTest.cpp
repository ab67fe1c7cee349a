#include <string>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/tools/ToolRun.h"

TEST(voteMain, CountsUntilOneCandidateIsLeft) {
    TempDir dir;
    const std::string path =
        dir.write("ballots.txt", "# test election\nAlpha,Beta,Gamma\n1,2,3\n1,3,2\n2,1,3\n3,2,1\n");
    const ToolResult result = RunTool("vote", {path});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string& out = result.output;
    const size_t gamma = out.find("Last place is Gamma.  Goodbye...\n");
    const size_t beta = out.find("Last place is Beta.  Goodbye...\n");
    const size_t winner = out.find("Current Results, YOU'RE WINNER!\n");
    ASSERT_NE(gamma, std::string::npos) << out;
    ASSERT_NE(beta, std::string::npos) << out;
    ASSERT_NE(winner, std::string::npos) << out;
    EXPECT_LT(gamma, beta);
    EXPECT_LT(beta, winner);
    EXPECT_NE(out.find("#1  Alpha: 4 votes (+2)\n", winner), std::string::npos) << out;
}

TEST(voteMain, MissingFileFails) {
    TempDir dir;
    const ToolResult result = RunTool("vote", {dir.file("absent.txt")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("Unable to open file, aborting.\n"), std::string::npos);
    EXPECT_EQ(RunTool("vote", {}).exitCode, 2);
}
