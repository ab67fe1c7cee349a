#pragma once
// Instant-runoff vote counter over a ballot text file (a developer tool; nothing in the game calls
// it). The first line names the candidates; every further line is one voter's ranks for them, in
// the same column order (1 = most preferred). Load, then alternate PrintCurrentStandings and
// EliminateLastPlace until one candidate is left. The report goes to the developer trace (or the
// given trace).

#include <string>
#include <vector>

#include "system/ZOutput.h"
#include "tools/vote/IRVBallot.h"
#include "tools/vote/VoteSort.h"

class IRVElection final {
public:
    using TraceFunc = decltype(&ZOutputFunc);

    // The candidate who gets the fond farewell when eliminated.
    static constexpr const char* kFavouriteCandidate = "Vantorelle";

    explicit IRVElection(TraceFunc trace = ZOutputFunc);

    // False, with nothing changed, when the file is missing or empty.
    bool Load(const std::string& path);
    // First-choice counts of the running candidates, most votes first; equal counts keep the
    // candidates' file order.
    std::vector<VoteSort> GetCurrentStandings(bool verbose) const;
    void PrintCurrentStandings(bool verbose);
    // Removes the candidate with the fewest votes (the later one in file order among equals) from
    // the race and from every ballot. Does nothing with fewer than two candidates running.
    void EliminateLastPlace();

    const std::vector<std::string>& GetCandidates() const { return mCandidates; }
    const std::vector<std::string>& GetEliminated() const { return mEliminated; }
    const std::vector<IRVBallot>& GetBallots() const { return mBallots; }

private:
    IRVBallot ParseBallot(const char* line) const;
    void TraceBallot(int voter, const IRVBallot& ballot) const;

    std::vector<std::string> mCandidates;
    std::vector<std::string> mEliminated;
    std::vector<VoteSort> mLastStandings;
    std::vector<IRVBallot> mBallots;
    TraceFunc mTrace;
};
