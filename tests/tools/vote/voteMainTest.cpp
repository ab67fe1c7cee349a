/*
 * Runs the vote tool as a whole on small ballot files and checks its exit code, standard output
 * and error text. A good file is counted round by round until one candidate is left. A file that
 * cannot be opened, or that offers no candidates or no ranked ballot, must end with exit code 1
 * before anything is printed to standard output.
 */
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
    // Presence is asserted before order because npos is the largest size_t: a missing winner line
    // would otherwise pass as coming after Beta's.
    ASSERT_NE(gamma, std::string::npos) << out;
    ASSERT_NE(beta, std::string::npos) << out;
    ASSERT_NE(winner, std::string::npos) << out;
    EXPECT_LT(gamma, beta);
    EXPECT_LT(beta, winner);
    // Searching from the winner heading keeps the standings of earlier rounds from matching.
    EXPECT_NE(out.find("#1  Alpha: 4 votes (+2)\n", winner), std::string::npos) << out;
}

TEST(voteMain, MissingFileFails) {
    TempDir dir;
    const ToolResult result = RunTool("vote", {dir.file("absent.txt")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors,
              "vote: cannot open " + dir.file("absent.txt") + ": No such file or directory\n");
    EXPECT_EQ(result.output, "");
    // Running without a ballot file fails with the same code.
    EXPECT_EQ(RunTool("vote", {}).exitCode, 1);
}

TEST(voteMain, RefusesFilesWithNothingToCount) {
    struct Case {
        const char* what;
        const char* ballots;
        const char* reason;
    };
    // A file needs at least one ballot with a usable rank. With two candidates, 0 and 3 are out of
    // range, -1 and x are no ranks either, and the blank line ranks nobody, so the third file is
    // refused.
    const Case cases[] = {
        {"names where ranks belong", "Alpha Beta Gamma\nAlpha Beta Gamma\n", "no ballot"},
        {"candidates only", "Alpha,Beta\n", "no ballot"},
        {"ranks out of range", "Alpha,Beta\n0,3\n-1,x\n\n", "no ballot"},
        {"comments only", "# nothing yet\n", "no candidates"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const ToolResult result = RunTool("vote", {dir.write("ballots.txt", c.ballots)});
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_EQ(result.output, "") << c.what;
        EXPECT_NE(result.errors.find(c.reason), std::string::npos) << c.what << result.errors;
    }
}

TEST(voteMain, CountsBlankSeparatedRanksAndSkipsUnrankedBallots) {
    TempDir dir;
    // The ballots read Beta, nobody, Alpha, Beta, which gives 2 to 1 and a total of 3 from four
    // voters.
    const ToolResult result =
        RunTool("vote", {dir.write("ballots.txt", "Alpha Beta\n2 1\n0 0\n1 2\n2 1\n")});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const size_t winner = result.output.find("Current Results, YOU'RE WINNER!\n");
    ASSERT_NE(winner, std::string::npos) << result.output;
    // The ballot that ranks nobody still counts as a voter but never as a vote.
    EXPECT_NE(result.output.find("#1  Beta: 2 votes\n#2  Alpha: 1 votes\n---------\nTotal 3\n"),
              std::string::npos)
        << result.output;
    // Alpha's single ballot passes to Beta for the final round, hence 3 with a change of +1.
    EXPECT_NE(result.output.find("#1  Beta: 3 votes (+1)\n", winner), std::string::npos)
        << result.output;
}
