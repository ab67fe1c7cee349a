// vote: counts an instant-runoff election from a ballot file and prints every round.
//   vote <ballot file>
// The first line of the file names the candidates, separated by commas; each further line is one
// voter's ranks for them in the same order (1 = first choice; anything else leaves a candidate
// unranked). '#' starts a comment.

#include <cstdio>
#include <filesystem>
#include <string>

#include "system/DirHelper.h"
#include "tools/ConsoleTrace.h"
#include "tools/vote/IRVElection.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vote <ballot file>\n");
        return 2;
    }
    // The game reads files relative to its emulated working directory; the tool takes paths as
    // the shell gives them.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(argv[1], error);
    DirHelper::ChangeDirectory("/", true);

    IRVElection election(PrintTraceToConsole);
    if (error || !election.Load(path.string())) {
        return 1;
    }
    for (;;) {
        election.PrintCurrentStandings(true);
        if (election.GetCandidates().size() <= 1) {
            return 0;
        }
        election.EliminateLastPlace();
    }
}
