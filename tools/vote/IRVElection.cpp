/*
 * Counts an instant-runoff election round by round. Load fills the candidates and ballots, and
 * each count starts afresh from the ballots' first names. Eliminating a candidate strikes the name
 * from the ballots, which moves each affected voter's next choice to the front for the following
 * count. The standings last printed are kept so that the next printout can show gains.
 */
#include "tools/vote/IRVElection.h"

#include <algorithm>
#include <cstdio>

#include "system/BufferedReader.h"
#include "system/StringTokenizer.h"

namespace {

constexpr int kVoterTraceInterval = 500;

}  // namespace

IRVElection::IRVElection(TraceFunc trace) : mTrace(trace) {}

bool IRVElection::Load(const std::string& path) {
    mTrace("Loading election from %s\n", path.c_str());
    BufferedReader reader(path);
    // Tested before anything is cleared, so a failed load leaves the previous election intact.
    if (!reader.FileExists()) {
        mTrace("Unable to open file, aborting.\n");
        return false;
    }

    mTrace("Loading candidates:\n");
    mCandidates.clear();
    // The candidates have to be read before any ballot, because ParseBallot matches columns
    // against them.
    if (const char* line = reader.ReadLine()) {
        StringTokenizer names(line, ",");
        while (names.HasMoreTokens()) {
            mCandidates.emplace_back(names.NextToken());
            mTrace("\"%s\"\n", mCandidates.back().c_str());
        }
    }
    mTrace("------Found %d candidates-------\n", static_cast<int>(mCandidates.size()));
    mTrace("\nLoading ballots...\n");

    mBallots.clear();
    while (const char* line = reader.ReadLine()) {
        // A ballot without a valid rank is stored too, so voter numbers follow the order of the
        // ballot lines.
        mBallots.push_back(ParseBallot(line));
        const int voters = static_cast<int>(mBallots.size());
        if (voters % kVoterTraceInterval == 0) {
            TraceBallot(voters, mBallots.back());
        }
    }
    const int voters = static_cast<int>(mBallots.size());
    // Traces the last ballot unless the loop already did: 1200 voters show 500, 1000 and 1200,
    // while 1000 voters show 500 and 1000.
    if (voters != 0 && voters % kVoterTraceInterval != 0) {
        TraceBallot(voters, mBallots.back());
    }
    mTrace("%d ballots loaded!\n", voters);

    // Left in place, these would list an earlier election's losers and show gains against its
    // votes.
    mEliminated.clear();
    mLastStandings.clear();
    return true;
}

// Works in two passes: columns to ranks, then ranks to names. With candidates A, B, C the line
// "2,3,1" becomes C, A, B.
IRVBallot IRVElection::ParseBallot(const char* line) const {
    const int candidates = static_cast<int>(mCandidates.size());
    // ranks[j] is the rank given to candidate j; 0 leaves it unranked.
    std::vector<int> ranks(mCandidates.size(), 0);
    StringTokenizer fields(line, ",");
    for (int column = 0; fields.HasMoreTokens(); ++column) {
        const char* field = fields.NextToken();
        int rank = 0;
        // Surplus columns, non-numbers and ranks out of range are ignored, leaving the candidate
        // at 0, which the search below never looks for.
        if (column < candidates && std::sscanf(field, "%d", &rank) == 1 && rank >= 1 &&
            rank <= candidates) {
            ranks[static_cast<size_t>(column)] = rank;
        }
    }
    IRVBallot ballot;
    // Missing ranks are skipped without ending the ballot. If a rank is given twice, the first
    // column wins and the other is dropped: "1,1,2" yields A, C.
    for (int rank = 1; rank <= candidates; ++rank) {
        const auto column = std::find(ranks.begin(), ranks.end(), rank);
        if (column != ranks.end()) {
            ballot.mChoices.push_back(mCandidates[static_cast<size_t>(column - ranks.begin())]);
        }
    }
    return ballot;
}

void IRVElection::TraceBallot(int voter, const IRVBallot& ballot) const {
    char heading[64];
    std::snprintf(heading, sizeof heading, "Voter #%d's order:", voter);
    std::string text = heading;
    for (size_t i = 0; i < ballot.mChoices.size(); ++i) {
        text += (i == 0 ? " " : " / ") + ballot.mChoices[i];
    }
    mTrace("%s\n", text.c_str());
}

// Every candidate starts at 0, so one without votes is still listed and can come last.
std::vector<VoteSort> IRVElection::GetCurrentStandings(bool verbose) const {
    std::vector<VoteSort> standings;
    for (const std::string& candidate : mCandidates) {
        standings.push_back(VoteSort{candidate, 0});
    }
    const int voters = static_cast<int>(mBallots.size());
    for (int voter = 1; voter <= voters; ++voter) {
        const IRVBallot& ballot = mBallots[static_cast<size_t>(voter - 1)];
        // All of this voter's choices are gone, so the ballot counts for nobody.
        if (ballot.mChoices.empty()) {
            continue;
        }
        const std::string& choice = ballot.mChoices.front();
        // Finds the first entry of that name, so a repeated name gathers its votes there.
        const auto standing =
            std::find_if(standings.begin(), standings.end(),
                         [&choice](const VoteSort& s) { return s.mCandidate == choice; });
        if (standing == standings.end()) {
            continue;
        }
        ++standing->mVotes;
        if (verbose && (voter == 1 || voter % kVoterTraceInterval == 0 || voter == voters)) {
            mTrace("Voter #%d picked %s\n", voter, choice.c_str());
        }
    }
    // Stable, so equal counts keep the candidates' file order.
    std::stable_sort(standings.begin(), standings.end(), VoteSort::SortFunc);
    return standings;
}

void IRVElection::PrintCurrentStandings(bool verbose) {
    if (verbose) {
        mTrace("-----------\nCounting Votes\n-----------\n");
    }
    const std::vector<VoteSort> standings = GetCurrentStandings(verbose);
    if (mCandidates.size() <= 1) {
        mTrace("-----------\nCurrent Results, YOU'RE WINNER!\n-----------\n");
    } else {
        mTrace("-----------\nCurrent Results, %d candidates remain\n-----------\n",
               static_cast<int>(mCandidates.size()));
    }
    int place = 1;
    int total = 0;
    for (const VoteSort& standing : standings) {
        // A candidate without votes in the last printout matches nothing here and is shown without
        // a gain. Going from 40 to 55 votes prints "(+15)".
        const auto last = std::find_if(
            mLastStandings.begin(), mLastStandings.end(), [&standing](const VoteSort& s) {
                return s.mCandidate == standing.mCandidate && s.mVotes >= 1;
            });
        if (last != mLastStandings.end()) {
            mTrace("#%d  %s: %d votes (+%d)\n", place, standing.mCandidate.c_str(), standing.mVotes,
                   standing.mVotes - last->mVotes);
        } else {
            mTrace("#%d  %s: %d votes\n", place, standing.mCandidate.c_str(), standing.mVotes);
        }
        // Exhausted ballots are not in the total, so it can shrink from round to round.
        total += standing.mVotes;
        ++place;
    }
    // Latest loser first, with places running on: if three remain after D and then E went out, E
    // is #4 and D is #5.
    for (auto eliminated = mEliminated.rbegin(); eliminated != mEliminated.rend(); ++eliminated) {
        mTrace("#%d  %s: (eliminated)\n", place++, eliminated->c_str());
    }
    mTrace("---------\nTotal %d\n---------\n", total);
    // Replaced only after the loop has compared against the old values.
    mLastStandings = standings;
}

void IRVElection::EliminateLastPlace() {
    // Keeps the last candidate in the race and ensures that back() below has an element.
    if (mCandidates.size() < 2) {
        mTrace("Cannot eliminate anyone else...\n");
        return;
    }
    // Recounts quietly, so the result does not depend on a printout. The name is copied because
    // the standings are a temporary.
    const std::string loser = GetCurrentStandings(false).back().mCandidate;
    if (loser == kFavouriteCandidate) {
        mTrace("Last place is %s.  I LOVE YOU! I WILL NEVER FORGET YOU!\n", loser.c_str());
    } else {
        mTrace("Last place is %s.  Goodbye...\n", loser.c_str());
    }
    mEliminated.push_back(loser);
    // A name listed twice runs twice; the copy that lost is the later one (it never gets votes).
    mCandidates.erase(std::find(mCandidates.rbegin(), mCandidates.rend(), loser).base() - 1);
    // Another copy of the name is still running, so the ballots must keep it.
    if (std::find(mCandidates.begin(), mCandidates.end(), loser) != mCandidates.end()) {
        return;
    }
    for (IRVBallot& ballot : mBallots) {
        auto& choices = ballot.mChoices;
        choices.erase(std::remove(choices.begin(), choices.end(), loser), choices.end());
    }
}
