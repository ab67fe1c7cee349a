// vote: counts an instant-runoff election from a ballot file and prints every round.
//   vote <ballot file>
// The first line of the file names the candidates, separated by commas; each further line is one
// voter's ranks for them in the same order (1 = first choice; anything else leaves a candidate
// unranked). '#' starts a comment. A file with nothing to count is refused before any report.

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <string>

#include "system/DirHelper.h"
#include "tools/ToolCommandLine.h"
#include "tools/vote/IRVElection.h"

namespace {

const char kUsage[] =
    "usage: vote <ballot file>\n"
    "Counts an instant-runoff election: each round gives every ballot to its most preferred\n"
    "candidate still running and eliminates the one in last place, until one is left. Every\n"
    "round's standings are printed.\n"
    "The ballot file is plain text. Its first line names the candidates, separated by commas\n"
    "(a name holds no blanks or commas). Each further line is one voter's ballot: the ranks the\n"
    "voter gives the candidates, in the order of the first line, 1 for the first choice. A\n"
    "field that is not a rank from 1 to the number of candidates leaves that candidate\n"
    "unranked. Fields are separated by commas or blanks; empty fields are skipped, so 2,,1\n"
    "ranks only the first two candidates. A line that begins with '#' is a comment, and so is\n"
    "the rest of a line after a '#'. For example:\n"
    "  Alpha,Beta,Gamma\n"
    "  1,2,3\n"
    "  2,1,3\n"
    "A file that names no candidate or holds no ballot ranking one is refused.\n"
    "  -h, --help  show this help\n";

// The report is held back until the file has proved countable, so a refused file prints only
// its one error line.
bool gHoldReport = true;
std::string gHeldReport;

void PrintReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintReport(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (gHoldReport) {
        va_list measure;
        va_copy(measure, args);
        const int length = std::vsnprintf(nullptr, 0, format, measure);
        va_end(measure);
        if (length > 0) {
            const size_t start = gHeldReport.size();
            gHeldReport.resize(start + static_cast<size_t>(length) + 1);
            std::vsnprintf(&gHeldReport[start], static_cast<size_t>(length) + 1, format, args);
            gHeldReport.pop_back();
        }
    } else {
        std::vprintf(format, args);
    }
    va_end(args);
}

bool AnyBallotRanksACandidate(const IRVElection& election) {
    for (const IRVBallot& ballot : election.GetBallots()) {
        if (!ballot.mChoices.empty()) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const ToolCommandLine command("vote", kUsage);
    if (ToolCommandLine::AsksForHelp(argc, argv)) {
        return command.Help();
    }
    if (argc != 2) {
        return command.BadArguments("expects one ballot file");
    }
    std::string problem;
    if (!ToolCommandLine::CheckReadableFile(argv[1], &problem)) {
        return command.Fail(problem);
    }
    // The game reads files relative to its emulated working directory; the tool takes paths as
    // the shell gives them.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(argv[1], error);
    if (error) {
        return command.Fail(std::string("cannot open ") + argv[1] + ": " + error.message());
    }
    DirHelper::ChangeDirectory("/", true);

    IRVElection election(PrintReport);
    if (!election.Load(path.string())) {
        return command.Fail(std::string(argv[1]) + " is empty");
    }
    if (election.GetCandidates().empty()) {
        return command.Fail(std::string(argv[1]) + " names no candidates on its first line");
    }
    if (!AnyBallotRanksACandidate(election)) {
        return command.Fail(std::string(argv[1]) +
                            " holds no ballot that ranks a candidate (see vote --help)");
    }
    gHoldReport = false;
    std::fputs(gHeldReport.c_str(), stdout);
    for (;;) {
        election.PrintCurrentStandings(true);
        if (election.GetCandidates().size() <= 1) {
            return 0;
        }
        election.EliminateLastPlace();
    }
}
