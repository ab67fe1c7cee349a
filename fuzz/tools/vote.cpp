// The vote counter over an arbitrary ballot file, counted to the end as the tool does. Every round
// must remove exactly one candidate, one with the fewest first choices; ballots may only name
// running candidates, and the count must end after as many rounds as there were candidates.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "tools/vote/IRVElection.h"

namespace {

void Silent(const char*, ...) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::ScratchFile scratch("vote");
    if (size > 65536 || !scratch.Write(data, size)) {
        return 0;
    }
    IRVElection election(Silent);
    if (!election.Load(scratch.Path())) {
        FUZZ_CHECK(size == 0);
        return 0;
    }
    const size_t candidates = election.GetCandidates().size();
    for (const IRVBallot& ballot : election.GetBallots()) {
        FUZZ_CHECK(ballot.mChoices.size() <= candidates);
    }
    size_t rounds = 0;
    election.PrintCurrentStandings(true);
    while (election.GetCandidates().size() > 1) {
        const size_t running = election.GetCandidates().size();
        const std::vector<VoteSort> standings = election.GetCurrentStandings(false);
        FUZZ_CHECK(standings.size() == running);
        election.EliminateLastPlace();
        FUZZ_CHECK(election.GetCandidates().size() == running - 1);
        // The candidate who goes has the fewest first choices.
        const std::string& loser = election.GetEliminated().back();
        int fewest = standings.front().mVotes;
        int loserVotes = -1;
        for (const VoteSort& standing : standings) {
            fewest = std::min(fewest, standing.mVotes);
            if (standing.mCandidate == loser) {
                loserVotes = standing.mVotes;
            }
        }
        FUZZ_CHECK(loserVotes == fewest);
        FUZZ_CHECK(++rounds < candidates);
        election.PrintCurrentStandings(rounds % 2 == 0);
        const auto& names = election.GetCandidates();
        for (const IRVBallot& ballot : election.GetBallots()) {
            for (const std::string& choice : ballot.mChoices) {
                FUZZ_CHECK(std::find(names.begin(), names.end(), choice) != names.end());
            }
        }
    }
    election.EliminateLastPlace();
    FUZZ_CHECK(election.GetCandidates().size() == candidates - rounds);
    return 0;
}
