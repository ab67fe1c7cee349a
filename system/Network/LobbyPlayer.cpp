/*
 * Copies, resets and keeps the pairing history of a member record. Copy construction, assignment
 * and Reset share one hand-written field list, so what a copy carries is decided in a single
 * place. AddMatchup has to run for an opponent before IncrementMatchup can credit a win, since the
 * latter looks for an existing table entry and creates none.
 */
#include "system/Network/LobbyPlayer.h"

#include "system/Network/LobbyHelper.h"

LobbyPlayer::LobbyPlayer(const LobbyPlayer& other) {
    CopyFrom(other);
}

LobbyPlayer& LobbyPlayer::operator=(const LobbyPlayer& other) {
    if (this != &other) {
        CopyFrom(other);
    }
    return *this;
}

// A field added to the class must be added here as well, or copies silently lose it. `dirty` is
// set rather than copied, because the target now shows different contents.
void LobbyPlayer::CopyFrom(const LobbyPlayer& other) {
    matchups = other.matchups;
    recentOpponents = other.recentOpponents;
    readyTime = other.readyTime;
    unreadyTime = other.unreadyTime;
    joinTime = other.joinTime;
    name = other.name;
    location = other.location;
    ping = other.ping;
    lastWins = other.lastWins;
    wins = other.wins;
    bestStreak = other.bestStreak;
    avatarIndex = other.avatarIndex;
    plays = other.plays;
    playStreak = other.playStreak;
    pingValid = other.pingValid;
    hasMic = other.hasMic;
    ready = other.ready;
    hostFlag = other.hostFlag;
    currentOpponent = other.currentOpponent;
    member = other.member;
    dirty = true;
}

void LobbyPlayer::Reset() {
    const int32_t keptIndex = memberIndex;
    const int32_t keptJitter = jitter;
    const bool keptWifi = onWifi;
    *this = LobbyPlayer();
    memberIndex = keptIndex;
    jitter = keptJitter;
    onWifi = keptWifi;
    dirty = true;
}

UserId* LobbyPlayer::pid(LobbyHelper* helper) const {
    return helper == nullptr ? nullptr : helper->GetPlayerInfoByIndex(memberIndex);
}

UserId* LobbyPlayer::cid(LobbyHelper* helper) const {
    return helper == nullptr ? nullptr : helper->GetOpponentByIndex(memberIndex);
}

int LobbyPlayer::RecentPosition(const UserId* opponent) const {
    for (int i = 0; i < kHistory; ++i) {
        // Free entries are null too, so a null opponent must not match one; it gets kHistory
        // instead.
        if (opponent != nullptr && recentOpponents[i] == opponent) {
            return i;
        }
    }
    return kHistory;
}

void LobbyPlayer::AddMatchup(UserId* opponent) {
    if (opponent == nullptr) {
        return;
    }
    const int position = RecentPosition(opponent);
    if (position == kHistory) {
        // Runs from the end so that each entry is moved before it is overwritten; the last one
        // drops out.
        for (int i = kHistory - 1; i > 0; --i) {
            recentOpponents[i] = recentOpponents[i - 1];
        }
        recentOpponents[0] = opponent;
    } else if (position > 0) {
        // A known opponent trades places with the front entry: A, B, C with C paired again becomes
        // C, B, A.
        recentOpponents[position] = recentOpponents[0];
        recentOpponents[0] = opponent;
    }

    // Existing entries are searched before a free one is taken, so an opponent never fills two
    // entries.
    for (LobbyMatchup& entry : matchups) {
        if (entry.opponent == opponent) {
            ++entry.games;
            return;
        }
    }
    for (LobbyMatchup& entry : matchups) {
        if (entry.opponent == nullptr) {
            entry = LobbyMatchup{opponent, 0, 1};
            return;
        }
    }
}

void LobbyPlayer::IncrementMatchup() {
    if (currentOpponent == nullptr) {
        return;
    }
    for (LobbyMatchup& entry : matchups) {
        if (entry.opponent == currentOpponent) {
            ++entry.wins;
            return;
        }
    }
}
