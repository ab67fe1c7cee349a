/*
 * Takes a ranked match from reading the player's rating, through finding or creating a room, to
 * posting the rating after the fight. Each step starts a request and sets a status, and the poll
 * functions turn its outcome into the next status or task. The two stored ratings link the stages:
 * they choose the room, give the provisional loss posted before the fight, and are replaced by the
 * result afterwards. The current task also acts as a lock, so a fight's result is not taken while
 * another task is running.
 */
#include "system/Network/NetworkManager.h"

#include <strings.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/SteamTypes.h"
#include "system/GameOptions.h"
#include "system/LineByLineReader.h"
#include "system/LogManager.h"
#include "system/Network/NetworkManagerHooks.h"
#include "system/Network/NetworkManagerSteps.h"
#include "system/Network/PingService.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
#include "system/StringTokenizer.h"
#include "system/ZOutput.h"

using namespace network_manager_detail;

// --- Ranked steps ----------------------------------------------------------------------------

bool NetworkManager::PullTrueSkill() {
    // Only starts the request; PullTrueSkillPoll collects the answer. False means that nothing was
    // started and the status is unchanged.
    Show(nullptr, "Please Wait... Retrieving Scores");
    if (mScoreboardManager.RequestPersonalRanking(1) != 0) {
        StopLoadingDisplay("Error Requesting Scoreboard");
        return false;
    }
    SetStatus(STATUS_PULLING_SKILL);
    return true;
}

// Polls the rating request. It returns true while the answer is pending and false when the
// retrieval failed or the entry isn't there yet.
bool NetworkManager::PullTrueSkillPoll() {
    const int result = mScoreboardManager.Update();
    if (result == NetworkCommon::NETWORK_RESULT_FAILED) {
        StopLoadingDisplay("");
        Show(nullptr, "Error during Score Retrieval");
        SetStatus(STATUS_INITIALIZED);
        mCurrentTask = TASK_NONE;
        gLogManager.Log("Score retrieval failed.");
        return false;
    }
    // Neither failed nor done: the status stays as it is, so the poll can be repeated.
    if (result != NETWORK_RESULT_OK) {
        return true;
    }
    StopLoadingDisplay("");
    std::string name;
    std::string score;
    std::string rank;
    uint64_t user = 0;
    bool local = false;
    // Here -1.0 marks a value that the entry did not supply, and each value is replaced by itself.
    // A mean of 30 with sigma still at -1.0 gives 30 and the calculator's initial deviation.
    double mean = -1.0;
    double sigma = -1.0;
    bool ok = true;
    const int entry = mScoreboardManager.GetScoreboardEntry(0, &name, &score, &rank, &user, &local,
                                                            &mean, &sigma);
    if (entry == NETWORK_RESULT_OK) {
        mMyTrueSkill.mean = mean == -1.0 ? mTrueSkillCalculator.initialMean : mean;
        mMyTrueSkill.deviation = sigma == -1.0 ? mTrueSkillCalculator.initialDeviation : sigma;
        mHasTrueSkill = true;
    } else if (entry == NETWORK_RESULT_WAITING) {
        ZOutputFunc("PullTrueSkillPoll: the rating entry is not there yet\n");
        ok = false;
    }
    SetStatus(STATUS_INITIALIZED);
    // If the rating was wanted for a match, the task turns into the ranked match and the pop-up
    // stays open for the next steps.
    if (mCurrentTask == TASK_PULL_SKILL_THEN_RANKED) {
        mCurrentTask = TASK_RANKED_MATCH;
    } else {
        mCurrentTask = TASK_NONE;
        // Only the rating was read: the pop-up goes without a match starting, so the main menu
        // must not hear that one does.
        Hooks().SendText("OnlineLoader", 5, "onlinecancel");
        Hooks().ScheduleRemoveView(1, true);
    }
    return ok;
}

bool NetworkManager::DoPreRankedSearchSetup() {
    Show(nullptr, "Please Wait... Joining Ranked Lobby_360");
    // Uses the stored mean, so the rating has to be set before this, by PullTrueSkillPoll or
    // InitTrueSkill.
    if (mMatchmakingManager.DoPreRankedSearchSetup(mMyTrueSkill.mean) != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Joining Lobby");
        return false;
    }
    SetStatus(STATUS_PREPARING_FOR_SEARCH);
    return true;
}

// On failure it returns false and leaves the task and status to the caller.
bool NetworkManager::BeginRankedSearch() {
    Show(nullptr, "Please Wait... Searching for an appropriate match_360");
    if (mMatchmakingManager.SearchRankedRooms(mOptions) != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Beginning Search");
        return false;
    }
    SetStatus(STATUS_SEARCHING_FOR_A_MATCH);
    return true;
}

// Picks the room whose rating gives the best match quality against the player's own and joins it.
// If the search came back empty, the player becomes the creator of a room instead.
void NetworkManager::ProcessRankedSearch() {
    const int found = mMatchmakingManager.GetNumRankedRoomsFound();
    gLogManager.Log("Search found %i rooms.", found);
    if (found == 0) {
        ZOutputFunc("Search found no rooms, attempting to create one.\n");
        gLogManager.Log("Search found no rooms, attempting to create one.");
        CreateRankedRoom();
        return;
    }
    gLogManager.Log("Filtering room results...");
    double bestQuality = -1.0;
    int best = -1;
    for (int i = 0; i < found; ++i) {
        TrueSkillRating room;
        std::string name;
        uint64_t user = 0;
        mMatchmakingManager.GetRankedRoomInfo(i, &room.mean, &room.deviation, &name, &user);
        const double quality = mTrueSkillCalculator.CalculateMatchQuality(mMyTrueSkill, room);
        // Strictly greater, so the earlier room wins a tie: qualities of 0.4, 0.7 and 0.7 choose
        // room 1, not room 2.
        if (quality > bestQuality) {
            bestQuality = quality;
            best = i;
            gLogManager.Log("Filter found a good match: quality for room %i is %f.", i, quality);
        }
    }
    // Reached when no quality compared greater than -1.0, which also happens if they are not
    // numbers. Room 0 exists, as an empty search has already returned; the quality of 1.0 is only
    // for the log lines below.
    if (best < 0 || !(bestQuality > -1.0)) {
        gLogManager.Log(
            "No room was chosen by the filter. The filter was too picky, so we will default to the "
            "first room in results.");
        best = 0;
        bestQuality = 1.0;
    }
    ZOutputFunc("Search found a room with a best match of %f; attempting to join.\n", bestQuality);
    gLogManager.Log("Search found a room with a best match of %f; attempting to join.",
                    bestQuality);
    std::string name;
    uint64_t user = 0;
    // Read again for the chosen room, this time into the member: the loop used a local rating,
    // while the pre-fight post and the result calculation need the opponent's.
    mMatchmakingManager.GetRankedRoomInfo(best, &mTheirTrueSkill.mean, &mTheirTrueSkill.deviation,
                                          &name, &user);
    JoinRoom(best, true);
}

// True means only that the join was started. A failure also ends the task, so callers needn't
// clear it.
bool NetworkManager::JoinRoom(int index, bool ranked) {
    Show("OnlineLoader", "Please Wait... Attempting to join a room");
    if (mMatchmakingManager.JoinRoom(index, ranked) != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Joining Room");
        mCurrentTask = TASK_NONE;
        return false;
    }
    SetStatus(STATUS_JOINING_ROOM);
    return true;
}

// Nothing is learnt about an opponent on this road, so the rating calculations later go through
// Usable.
void NetworkManager::CreateRankedRoom() {
    Show(nullptr, "Please Wait... Creating a room");
    if (mMatchmakingManager.PrepareRankedRoom(mOptions) != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Creating Room");
        mCurrentTask = TASK_NONE;
        return;
    }
    SetStatus(STATUS_CREATING_ROOM);
}

void NetworkManager::WaitForOpponent() {
    UpdateWaitForOpponentDisplay();
    SetStatus(STATUS_WAITING_FOR_OPPONENT);
}

void NetworkManager::UpdateWaitForOpponentDisplay() {
    // The text depends on the task: only a ranked match gets the plain waiting text, other tasks
    // the one that mentions invites.
    Show(nullptr,
         mCurrentTask == TASK_RANKED_MATCH ? "WAIT_OPPONENT" : "WAIT_OPPONENT_INVITE_OK_360");
}

namespace {

// A rating that was never learnt (the creator of a room is not told the joiner's) counts as a
// new player's: a zero deviation would make every result cost nothing.
TrueSkillRating Usable(const TrueSkillRating& rating, const TrueSkillCalculator& calculator) {
    // The deviation alone decides. A rating of mean 30 and deviation 0 comes back as the initial
    // mean and deviation, not with its 30. The stored rating isn't changed, as a new value is
    // returned.
    if (rating.deviation > 0.0) {
        return rating;
    }
    return {calculator.initialMean, calculator.initialDeviation};
}

}  // namespace

// Posts the player's rating as if the fight were already lost, so that leaving in the middle
// doesn't save the old rating. WriteStatistics replaces it with the real one.
bool NetworkManager::PostPreFightTrueSkill() {
    Show(nullptr, "Please Wait... Posting Skill Values");
    const TrueSkillRating theirs = Usable(mTheirTrueSkill, mTrueSkillCalculator);
    const TrueSkillRating mine = Usable(mMyTrueSkill, mTrueSkillCalculator);
    TrueSkillRating newWinner;
    TrueSkillRating afterLoss;
    // The winner comes first, so the opponent is passed as winner and the second output is the
    // player's own rating after a loss. Both outputs are locals: the stored ratings must stay at
    // their pre-fight values, because ComputeResult starts from them.
    mTrueSkillCalculator.CalculateNewRatings(theirs, mine, &newWinner, &afterLoss, false);
    ZOutputFunc("Pre-fight post: them %f/%f, me %f/%f; after a loss me %f/%f, them %f/%f\n",
                theirs.mean, theirs.deviation, mine.mean, mine.deviation, afterLoss.mean,
                afterLoss.deviation, newWinner.mean, newWinner.deviation);
    // The score is the mean less three deviations, times 1000, cut to an integer: a mean of 30 and
    // a deviation of 5 give 15000. The exact mean and deviation go along with it, since they can't
    // be recovered from the score.
    if (mScoreboardManager.PostScore(ScoreboardManager_STEAM::LEADERBOARD_TRUESKILL,
                                     ScoreOf(afterLoss), &afterLoss.mean,
                                     &afterLoss.deviation) != 0) {
        StopLoadingDisplay("Post Failed!");
        return false;
    }
    SetStatus(STATUS_POSTING_SKILL);
    return true;
}

bool NetworkManager::PostTrueSkillPoll() {
    if (mScoreboardManager.Update() == NetworkCommon::NETWORK_RESULT_FAILED) {
        ZOutputFunc("PostTrueSkillPoll: the post failed\n");
        mCurrentTask = TASK_NONE;
        SetStatus(STATUS_INITIALIZED);
        return false;
    }
    SetStatus(STATUS_INITIALIZED);
    StopLoadingDisplay("Post Succeeded");
    Hooks().ScheduleRemoveView(1, false);
    // The count towards the start begins anew for this match.
    mFrameCounter = 0;
    SetStatus(STATUS_WAITING_TO_START);
    return true;
}

// Turns a fight result into new ratings for both sides. A result of 1 means that player 2 won, -1
// is a draw, and other values count as a win for player 1. The room's host is player 1.
void NetworkManager::ComputeResult(int result) {
    const bool host = mMatchmakingManager.IsRoomHost();
    TrueSkillRating& player1 = host ? mMyTrueSkill : mTheirTrueSkill;
    TrueSkillRating& player2 = host ? mTheirTrueSkill : mMyTrueSkill;
    // These are references to the two members, so the assignments at the end reach the right side.
    // For a host with result 1, the winner is the opponent's rating and the loser the player's
    // own.
    TrueSkillRating& winner = result == 1 ? player2 : player1;
    TrueSkillRating& loser = result == 1 ? player1 : player2;
    const TrueSkillRating winnerBefore = Usable(winner, mTrueSkillCalculator);
    const TrueSkillRating loserBefore = Usable(loser, mTrueSkillCalculator);
    TrueSkillRating newWinner;
    TrueSkillRating newLoser;
    // In a draw player 1 takes the winner's place and player 2 the loser's; the last argument
    // tells the calculator that neither won.
    mTrueSkillCalculator.CalculateNewRatings(winnerBefore, loserBefore, &newWinner, &newLoser,
                                             result == -1);
    ZOutputFunc("Ranked result %d: winner %f/%f -> %f/%f, loser %f/%f -> %f/%f, tie %s\n", result,
                winnerBefore.mean, winnerBefore.deviation, newWinner.mean, newWinner.deviation,
                loserBefore.mean, loserBefore.deviation, newLoser.mean, newLoser.deviation,
                result == -1 ? "yes" : "no");
    // The stored ratings are overwritten, so a second call for the same fight would apply its
    // result twice.
    winner = newWinner;
    loser = newLoser;
}

bool NetworkManager::SubmitRankedTrueSkill(int result) {
    // A running task means that the result isn't taken, yet the return value is still true. The
    // check also stops a repeated call while the first result is being posted.
    if (mCurrentTask != TASK_NONE) {
        return true;
    }
    ComputeResult(result);
    // Kept for WriteStatistics, which submits it in a later step.
    mFightResult = result;
    mCurrentTask = TASK_POST_FIGHT_RESULT;
    mMatchKind = MATCH_RANKED;
    return true;
}

// The result is chosen so that the local player loses on either side. A host passes 1, a win for
// player 2; a guest passes 0, a win for player 1, who is the host.
void NetworkManager::DoEoFAcceptedInvite(bool ranked) {
    // The player who left loses.
    EndOnlineFight(ranked, "LostRanked", mMatchmakingManager.IsRoomHost() ? 1 : 0,
                   TASK_POST_FIGHT_LEFT_BY_INVITE);
}

void NetworkManager::DoEoFDisconnected(bool ranked) {
    // A lost connection is rated as a draw, so neither side is treated as the loser.
    EndOnlineFight(ranked, "DISCONNECTED_FROM_OPPONENT", -1, TASK_POST_FIGHT_DISCONNECTED);
}

// Shared ending for a fight that was cut short. The HUD is told in both cases, but only a ranked
// fight goes on to a rating.
void NetworkManager::EndOnlineFight(bool ranked, const char* title, int result, Task postTask) {
    NetworkManagerHooks& hooks = Hooks();
    hooks.SendText("HUD", 5, "onlineend");
    hooks.SetLabel("HUD", "BigTitleTXT", title);
    if (!ranked) {
        // An unranked fight has no score to post, so the task ends here.
        hooks.SendScoreState(3);
        SetStatus(STATUS_INITIALIZED);
        mCurrentTask = TASK_NONE;
        return;
    }
    hooks.SendScoreState(0);
    // With a task already running, the HUD messages are sent but the ratings and the task are left
    // alone.
    if (mCurrentTask == TASK_NONE) {
        SubmitRankedTrueSkill(result);
        // Must follow the submission, which sets the task to the ordinary result post and does
        // nothing if it finds a task already set.
        mCurrentTask = postTask;
    }
}

void NetworkManager::DoEoFUnranked() {
    SetStatus(STATUS_INITIALIZED);
    mCurrentTask = TASK_NONE;
}

// Covers both posts: the provisional loss before the fight and the result after it.
bool NetworkManager::WaitingForScorePost() const {
    return mCurrentStatus == STATUS_POSTING_SKILL || mCurrentStatus == STATUS_SUBMITTING_RESULT;
}

void NetworkManager::WriteStatistics() {
    // The rating after the fight replaces the after-loss one posted before it: without this a
    // won (or drawn) match would stay on the board, and in the stored stats, as a loss. The
    // winner's stats store below keeps it.
    const TrueSkillRating mine = Usable(mMyTrueSkill, mTrueSkillCalculator);
    // A failed post is only logged, and the result is still submitted below.
    if (mScoreboardManager.PostScore(ScoreboardManager_STEAM::LEADERBOARD_TRUESKILL, ScoreOf(mine),
                                     &mine.mean, &mine.deviation) != 0) {
        ZOutputFunc("WriteStatistics: the rating post failed\n");
    }
    // Needs the result stored by SubmitRankedTrueSkill, and ratings that ComputeResult has already
    // updated.
    mMatchmakingManager.SubmitTrueSkill(mFightResult);
    SetStatus(STATUS_SUBMITTING_RESULT);
}

void NetworkManager::InitTrueSkill(double mean, double sigma) {
    mMyTrueSkill.mean = mean == -1.0 ? mTrueSkillCalculator.initialMean : mean;
    mMyTrueSkill.deviation = sigma == -1.0 ? mTrueSkillCalculator.initialDeviation : sigma;
    mHasTrueSkill = true;
}
