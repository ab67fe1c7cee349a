/*
 * Runs instant-runoff elections from small ballot files and compares standings, eliminations and
 * trace text with counts worked out by hand. Load reads a line of candidates and then one ballot
 * per line, PrintCurrentStandings counts first choices, and EliminateLastPlace removes the weakest
 * candidate so that those ballots pass to their next choice. The trace goes through CaptureTrace
 * into a store shared by the tests, and TakeTrace hands over what has gathered since the previous
 * call. A bare TakeTrace call therefore discards earlier output before the step under test.
 */
#include "tools/vote/IRVElection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/GamePaths.h"
#include "tests/common/TempDir.h"
#include "tests/tools/TraceCapture.h"

namespace {

using Choices = std::vector<std::string>;

// Gives an empty list both for no ballots and for a first ballot that ranks nobody, so a caller
// that must tell these apart checks the ballot count first.
Choices FirstBallot(const IRVElection& election) {
    return election.GetBallots().empty() ? Choices() : election.GetBallots().front().mChoices;
}

// Counts occurrences of part. The search resumes one character after each match, so overlapping
// matches would count separately.
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

TEST(IRVElection, CountsTheThreeCandidateElection) {
    const TempDir dir(GamePaths::GetBaseDirPath());
    const std::string path =
        dir.write("ballots.txt", "Alpha,Beta,Gamma\n1,2,3\n1,3,2\n2,1,3\n3,2,1\n");
    IRVElection election(CaptureTrace);
    TakeTrace();
    ASSERT_TRUE(election.Load(path));
    // Of these four ballots only the last has its order traced. Its ranks 3,2,1 belong to Alpha,
    // Beta and Gamma in turn, so reading them by rank gives Gamma, Beta, Alpha.
    EXPECT_EQ(TakeTrace(), "Loading election from " + path +
                               "\nLoading candidates:\n\"Alpha\"\n\"Beta\"\n\"Gamma\"\n"
                               "------Found 3 candidates-------\n\nLoading ballots...\n"
                               "Voter #4's order: Gamma / Beta / Alpha\n4 ballots loaded!\n");

    // The argument true adds the lines that name single voters' picks. No change in votes is shown
    // yet, as there is no earlier count to compare with.
    election.PrintCurrentStandings(true);
    EXPECT_EQ(TakeTrace(),
              "-----------\nCounting Votes\n-----------\n"
              "Voter #1 picked Alpha\nVoter #4 picked Gamma\n"
              "-----------\nCurrent Results, 3 candidates remain\n-----------\n"
              "#1  Alpha: 2 votes\n#2  Beta: 1 votes\n#3  Gamma: 1 votes\n"
              "---------\nTotal 4\n---------\n");

    // Beta and Gamma are tied at one vote, and the one listed last goes. Voter 4 then passes to
    // Beta, which makes the next count 2 to 2.
    election.EliminateLastPlace();
    EXPECT_EQ(TakeTrace(), "Last place is Gamma.  Goodbye...\n");
    election.PrintCurrentStandings(false);
    EXPECT_EQ(TakeTrace(),
              "-----------\nCurrent Results, 2 candidates remain\n-----------\n"
              "#1  Alpha: 2 votes (+0)\n#2  Beta: 2 votes (+1)\n#3  Gamma: (eliminated)\n"
              "---------\nTotal 4\n---------\n");

    // Again a tie, at two votes each, and Beta stands last. Voter 3 has Alpha next, and voter 4
    // has already lost Gamma, so both end with Alpha: 2 + 2 = 4.
    election.EliminateLastPlace();
    EXPECT_EQ(TakeTrace(), "Last place is Beta.  Goodbye...\n");
    election.PrintCurrentStandings(false);
    EXPECT_EQ(TakeTrace(),
              "-----------\nCurrent Results, YOU'RE WINNER!\n-----------\n"
              "#1  Alpha: 4 votes (+2)\n#2  Beta: (eliminated)\n#3  Gamma: (eliminated)\n"
              "---------\nTotal 4\n---------\n");

    // The last candidate cannot be eliminated, and the lists stay as they were. Eliminated names
    // are kept in the order they left.
    election.EliminateLastPlace();
    EXPECT_EQ(TakeTrace(), "Cannot eliminate anyone else...\n");
    EXPECT_EQ(election.GetCandidates(), Choices({"Alpha"}));
    EXPECT_EQ(election.GetEliminated(), Choices({"Gamma", "Beta"}));
}

TEST(IRVElection, BallotFieldsBecomePreferenceOrder) {
    struct Case {
        const char* line;
        Choices order;
    };
    // The position of a field names the candidate and its number the rank. Adjacent separators
    // merge, so 2,,1 reads as 2,1, while a dash leaves its candidate unranked. With a repeated
    // rank the earlier candidate keeps it, so 1,1,2 drops Beta. Letters after a number are
    // ignored, ranks outside 1 to 3 are dropped, and so are fields beyond the third: 4,0,1,2
    // leaves only Gamma.
    const Case cases[] = {
        {"2,,1", {"Beta", "Alpha"}},   {"2,1,-", {"Beta", "Alpha"}},
        {"1,1,2", {"Alpha", "Gamma"}}, {"2x 3 1", {"Gamma", "Alpha", "Beta"}},
        {"4,0,1,2", {"Gamma"}},        {"3,2,1,1", {"Gamma", "Beta", "Alpha"}},
        {"one,two,three", {}},         {"", {}},
    };
    const TempDir dir(GamePaths::GetBaseDirPath());
    for (const Case& c : cases) {
        IRVElection election(CaptureTrace);
        ASSERT_TRUE(election.Load(
            dir.write("ballots.txt", std::string("Alpha,Beta,Gamma\n") + c.line + "\n")));
        // Checked before the order, because FirstBallot would return the same empty list if the
        // line had not become a ballot at all.
        ASSERT_EQ(election.GetBallots().size(), 1u) << c.line;
        EXPECT_EQ(FirstBallot(election), c.order) << c.line;
    }
}

TEST(IRVElection, EmptyBallotsCountAsVotersButNotVotes) {
    const TempDir dir(GamePaths::GetBaseDirPath());
    IRVElection election(CaptureTrace);
    ASSERT_TRUE(election.Load(dir.write("ballots.txt", "A,B\n1,2\n\n-,-\n# a comment\n2,1\n")));
    // The blank line and the line of dashes are ballots without a choice, while the comment line
    // is none: 2 + 2 = 4. Only the two ranked ones reach the total.
    EXPECT_EQ(election.GetBallots().size(), 4u);
    TakeTrace();
    election.PrintCurrentStandings(false);
    const std::string trace = TakeTrace();
    EXPECT_NE(trace.find("#1  A: 1 votes\n#2  B: 1 votes\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Total 2\n"), std::string::npos) << trace;
}

TEST(IRVElection, EveryFiveHundredthBallotIsTracedOnce) {
    const TempDir dir(GamePaths::GetBaseDirPath());
    std::string text = "A,B\n";
    // Ballots 500 and 1000 have the odd indices 499 and 999, so both rank B first.
    for (int i = 0; i < 1000; ++i) {
        text += (i % 2 == 0) ? "1,2\n" : "2,1\n";
    }
    IRVElection election(CaptureTrace);
    TakeTrace();
    ASSERT_TRUE(election.Load(dir.write("ballots.txt", text)));
    const std::string trace = TakeTrace();
    EXPECT_EQ(Count(trace, "Voter #500's order: B / A\n"), 1u);
    // Ballot 1000 is a multiple of 500 and also the last one, two reasons for a trace that must
    // still give one line.
    EXPECT_EQ(Count(trace, "Voter #1000's order: B / A\n"), 1u);
    EXPECT_EQ(Count(trace, "order:"), 2u);
    EXPECT_NE(trace.find("1000 ballots loaded!\n"), std::string::npos);

    election.PrintCurrentStandings(true);
    const std::string count = TakeTrace();
    // Three lines fit the first ballot, the 500th and the 1000th, with the last again not doubled.
    EXPECT_EQ(Count(count, " picked "), 3u) << count;
    EXPECT_NE(count.find("Voter #500 picked B\n"), std::string::npos);
}

TEST(IRVElection, MissingOrEmptyFileChangesNothing) {
    const TempDir dir(GamePaths::GetBaseDirPath());
    IRVElection election(CaptureTrace);
    ASSERT_TRUE(election.Load(dir.write("ballots.txt", "A,B\n1,2\n")));
    // An empty file is treated like an absent one. Both must fail before the candidates and
    // ballots of the earlier load are touched.
    const std::string paths[] = {dir.path() + "/absent.txt", dir.write("empty.txt", "")};
    for (const std::string& path : paths) {
        TakeTrace();
        EXPECT_FALSE(election.Load(path));
        EXPECT_EQ(TakeTrace(),
                  "Loading election from " + path + "\nUnable to open file, aborting.\n");
        EXPECT_EQ(election.GetCandidates(), Choices({"A", "B"}));
        EXPECT_EQ(election.GetBallots().size(), 1u);
    }
}

TEST(IRVElection, ZeroCountsShowNoChangeAndTheFavouriteIsMissed) {
    const TempDir dir(GamePaths::GetBaseDirPath());
    IRVElection election(CaptureTrace);
    ASSERT_TRUE(election.Load(
        dir.write("ballots.txt",
                  std::string("A,B,") + IRVElection::kFavouriteCandidate + "\n1,2,3\n2,1,3\n")));
    // This first count gives the second one something to compare with, so a missing change mark is
    // due to the zero and not to a first round.
    election.PrintCurrentStandings(false);
    TakeTrace();
    election.PrintCurrentStandings(false);
    const std::string trace = TakeTrace();
    // The newline right after the votes proves that no (+0) follows, unlike for a candidate who
    // has votes and keeps them.
    EXPECT_NE(trace.find(std::string("#3  ") + IRVElection::kFavouriteCandidate + ": 0 votes\n"),
              std::string::npos)
        << trace;
    election.EliminateLastPlace();
    EXPECT_EQ(TakeTrace(), std::string("Last place is ") + IRVElection::kFavouriteCandidate +
                               ".  I LOVE YOU! I WILL NEVER FORGET YOU!\n");
}

TEST(IRVElection, EliminationPassesBallotsToTheNextChoice) {
    const TempDir dir(GamePaths::GetBaseDirPath());
    IRVElection election(CaptureTrace);
    ASSERT_TRUE(election.Load(dir.write("ballots.txt", "A,B,C\n3,2,1\n1,2,3\n1,3,2\n")));
    // No standings were printed before this, so the elimination has to count for itself: A has 2,
    // C has 1 and B has 0.
    election.EliminateLastPlace();
    EXPECT_EQ(election.GetEliminated(), Choices({"B"}));
    // The first ballot was C, B, A. Removing B closes the gap and keeps the order of the others.
    EXPECT_EQ(FirstBallot(election), Choices({"C", "A"}));
    const std::vector<VoteSort> standings = election.GetCurrentStandings(false);
    ASSERT_EQ(standings.size(), 2u);
    EXPECT_EQ(standings[0].mCandidate, "A");
    EXPECT_EQ(standings[0].mVotes, 2);
    EXPECT_EQ(standings[1].mVotes, 1);
}
