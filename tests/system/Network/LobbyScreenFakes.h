/*
 * Runs the lobby's network side entirely in memory: calls that would go out are recorded in public
 * fields, and many of the answers come from public fields a test sets beforehand. Lobby objects
 * joined through `peers` pass bytes by queueing messages on one another, and a receiver drains its
 * queue through ReceiveMessage. The lobbies refer to users by plain pointer, so user data written
 * through one lobby shows at once in another that holds the same User. Nothing here owns a user or
 * a peer, so the test must keep them alive as long as the lobbies use them.
 */
#pragma once
// Test support of the lobby screen's logic, GoogleTest-free: users with member data held in a
// map, and a social lobby that keeps its members, their opponents, the messages sent to it (and
// delivers them back to every member, as lobby chat does) and the pairings the host asked for.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "system/Network/LobbyChatMessage.h"
#include "system/Network/LobbyHelper.h"
#include "system/Network/LobbyInfo.h"
#include "system/Network/LobbyMessages.h"
#include "system/Network/UserId.h"
#include "system/OptionsContainer.h"

namespace lobbyfake {

class User final : public UserId {
public:
    User(uint64_t id, std::string name, bool self = false)
        : mId(id), mName(std::move(name)), mSelf(self) {}
    std::string GetPersonaName() const override { return mName; }
    // An entry with an empty value counts as absent, so setting a key to "" has the same effect
    // here as erasing it. On false, `value` is left as the caller had it.
    bool GetPerUserMetadata(const std::string& key, std::string& value) const override {
        const auto found = data.find(key);
        if (found == data.end() || found->second.empty()) {
            return false;
        }
        value = found->second;
        return true;
    }
    // A negative `pingMs` stands for a ping not yet measured. With -1 a remote user reports an
    // invalid time while GetPingTime still returns -1, so callers check here first; the local user
    // is valid at 0 whatever the field holds.
    bool IsPingTimeValid() const override { return IsSelf() || pingMs >= 0.0f; }
    float GetPingTime() const override { return IsSelf() ? 0.0f : pingMs; }
    void OnExitedGameToLobby() override { ++exitedToLobby; }
    bool IsOnWifi() const override { return wifi; }
    float GetJitter() const override { return jitterMs; }
    bool IsValid() const override { return mId != 0; }
    // Two ways to be local: fixed at construction, or by matching the id behind `viewer`. If
    // `viewer` points at 2, user 2 is self; changing that number to 3 moves the role to user 3
    // without touching either object. A user built with `self` true stays local regardless of
    // `viewer`.
    bool IsSelf() const override { return mSelf || (viewer != nullptr && *viewer == mId); }
    uint64_t GetPlatformId() const override { return mId; }

    // Lobby::SetUserMetadataString and Lobby::SendMatchInfoToLobby write here too, besides the
    // test itself.
    std::map<std::string, std::string> data;
    // Shared by several members' lobbies in one test: the id of the member now running.
    const uint64_t* viewer = nullptr;
    float pingMs = 40.0f;
    float jitterMs = 1.0f;
    bool wifi = false;
    int exitedToLobby = 0;

private:
    uint64_t mId;
    std::string mName;
    bool mSelf;
};

class Message final : public LobbyChatMessage {
public:
    Message(const std::string& bytes, UserId* sender) {
        // Input longer than the buffer is cut to fit without any error, so a receiver sees only
        // its leading bytes.
        mLength = static_cast<int32_t>(bytes.size() < sizeof mData ? bytes.size() : sizeof mData);
        for (int i = 0; i < mLength; ++i) {
            mData[i] = static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
        }
        // The sender is borrowed, and is null when the sending lobby has no `self`.
        mSender = sender;
    }
};

class Info final : public LobbyInfo {
public:
    bool GetMetadataInt(const std::string& key, int& value) const override {
        return options.GetOptionAsInt(key, &value);
    }
    bool GetMetadataString(const std::string& key, std::string& value) const override {
        return options.GetOptionAsString(key, &value);
    }
    void SetMetadataInt(const std::string& key, const int& value) override {
        options.SetOptionInt(key, value);
    }
    void SetMetadataString(const std::string& key, const std::string& value) override {
        options.SetOptionString(key, value);
    }
    // Hands out the live container, so changes made through it show up in the metadata getters
    // above.
    OptionsContainer& GetMetadataOptionsContainer() override { return options; }
    int GetLobbySize() const override { return size; }
    int GetNumPlayersInLobby() const override { return members; }

    OptionsContainer options;
    // Lobby::GetMaxPlayersInLobby reads this value as well.
    int size = 8;
    // Set by hand: it does not follow Lobby::members, which is what Lobby::GetNumPlayersInLobby
    // counts.
    int members = 0;
};

// Holds platform ids instead of pointers, so a test can compare a pairing with plain numbers.
struct SentPair {
    uint64_t p1, p2;
    int seed;
};
struct SentSpectate {
    uint64_t spectator, p1, p2;
    bool watchesP1;
    int seed;
};

// One member's view of a lobby: `members` in lobby order, `self` the local user among them.
class Lobby : public LobbyHelper {
public:
    bool CreateLobby(OptionsContainer& options, int maxMembers, int privateSize) override {
        // Keeps a copy of the options, so later edits by the caller do not alter the record.
        // Status, host and members stay as they were; a test that needs them changed does it
        // itself.
        created.push_back({options, maxMembers, privateSize});
        return true;
    }
    bool SearchForLobby(OptionsContainer&) override { return false; }
    void Update() override {}
    void InitiateGame() override { ++gamesStarted; }
    bool InviteUserToLobby(UserId&) override { return false; }
    // Counts the call and reports success in one expression, since the counter is above zero once
    // incremented. UpdateHost and CopyLobbyLinkToClipboard work the same way.
    bool StartInviteUIForLobby() override { return ++inviteOverlays > 0; }
    void JoinLobby(LobbyInfo&) override {}
    bool JoinLobbyBySearchIndex(int) override { return false; }
    bool DidJoinSucceed() const override { return false; }
    bool DidJoinFail() const override { return false; }
    void Shutdown() override { ++shutdowns; }
    void LeaveCurrentLobby() override { ++leaves; }
    bool SetMaxPlayersInLobby(int) override { return false; }
    int GetMaxPlayersInLobby() override { return info.size; }
    int GetNumLobbiesInList() const override { return 0; }
    bool IsLobbyListReady() const override { return false; }
    void FinishSearch() override {}
    bool DidLobbySearchFail() const override { return false; }
    bool ShouldRestartLobby() const override { return false; }
    bool GetLobbyInfoByIndex(int, LobbyInfo**) override { return false; }
    bool IsLobbyListDirty() const override { return false; }
    bool IsLobbyDataDirty() const override { return dataDirty; }
    void SetLobbyDataDirty(bool dirty) override { dataDirty = dirty; }
    bool SendMessageToLobby(const void* data, int length) override {
        // The explicit length keeps zero bytes inside a binary message, which a plain C string
        // conversion would cut at the first one.
        sent.emplace_back(static_cast<const char*>(data), static_cast<size_t>(length));
        // `peers` takes precedence over `echo`. With no peers and `echo` off, the message is only
        // recorded, which lets a test inspect a send without it coming back.
        if (peers != nullptr) {
            for (Lobby* peer : *peers) {
                // The sender is this lobby's user, not the peer's. The reference to the last entry
                // of `sent` stays valid through the loop because Deliver only appends to the
                // queues.
                peer->Deliver(sent.back(), self);
            }
        } else if (echo) {
            Deliver(sent.back(), self);
        }
        return true;
    }
    // The lobby keeps ownership of the returned message. The pointer holds until the next call
    // that finds something queued, as that call replaces `current`; a call on an empty queue
    // returns null and leaves the earlier message alive.
    LobbyChatMessage* ReceiveMessage() override {
        if (queue.empty()) {
            return nullptr;
        }
        current = std::move(queue.front());
        queue.pop_front();
        return current.get();
    }
    bool HaveMessagesToRetrieve() const override { return !queue.empty(); }
    bool SetJoinable(bool) override { return true; }
    LobbyHelperStatus GetCurrentStatus() const override { return status; }
    void SetCurrentStatus(LobbyHelperStatus s) override { status = s; }
    bool IsUserInLobby(UserId&) override { return false; }
    bool CanSearchForFriends() override { return friendsSearchable; }
    const std::string& GetErrorString() const override { return error; }
    int GetNoticeFlag() const override { return 0; }
    UserId* GetCurrentOpponent() override { return nullptr; }
    UserId* GetSelf() override { return self; }
    UserId* GetSpecP1() override { return nullptr; }
    UserId* GetSpecP2() override { return nullptr; }
    void EnableLobbyHelper() override {}
    bool IsLobbyHelperEnabled() const override { return enabled; }
    // The null test matters when neither field is set: two null pointers compare equal, and a
    // lobby without a host would otherwise claim to be hosting.
    bool IsHostOfLobby() override { return host != nullptr && host == self; }
    bool IsHostOfLobby(UserId* user) override { return user != nullptr && user == host; }
    void PingEveryoneInLobby() override { ++pingAlls; }
    bool UpdateHost() override { return ++hostUpdates > 0; }
    bool GetLobbyInfo(LobbyInfo*) override { return false; }
    LobbyInfo& AccessLobbyInfo() override { return info; }
    int GetNumPlayersInLobby() override { return static_cast<int>(members.size()); }
    int GetRankedSeed() override { return 0; }
    LobbyType GetLobbyType() const override { return type; }
    void SetLobbyType(LobbyType) override {}
    // Out-of-range indexes give null: with two members, 0 and 1 are found while -1 and 2 are not.
    UserId* GetPlayerInfoByIndex(int index) override {
        return index >= 0 && index < static_cast<int>(members.size())
                   ? members[static_cast<size_t>(index)]
                   : nullptr;
    }
    // A bad index turns into a null key, which pairings never insert, so it ends in null just like
    // a member without an opponent.
    UserId* GetOpponentByIndex(int index) override {
        UserId* member = GetPlayerInfoByIndex(index);
        const auto found = opponents.find(member);
        return found == opponents.end() ? nullptr : found->second;
    }
    void SetUserMetadataString(const std::string& key, const std::string& value) override {
        if (self != nullptr) {
            // Writes into the User object itself, so other lobbies holding it see the value
            // without any message being delivered. Without a `self` the write is dropped.
            self->data[key] = value;
        }
    }
    void SetUserMetadataInt(const std::string& key, const int& value) override {
        SetUserMetadataString(key, std::to_string(value));
    }
    void SetUserMetadataU64(const std::string& key, const unsigned long long& value) override {
        SetUserMetadataString(key, std::to_string(value));
    }
    void SetOptionsContainer(const OptionsContainer&) override {}
    // With peers, a pairing reaches every member as the helper's "MINF" handling would: both
    // players learn their opponent and their "OPPONENT" data is set.
    void SendMatchInfoToLobby(UserId& p1, UserId& p2, int seed) override {
        // Recorded before the `peers` check, so a lone host's lobby still shows which pairings it
        // asked for.
        pairs.push_back({p1.GetPlatformId(), p2.GetPlatformId(), seed});
        if (peers == nullptr) {
            return;
        }
        for (Lobby* peer : *peers) {
            // Keyed by address, so the players passed in must be the same objects the peers list
            // in `members`. Pairing a player again overwrites that player's previous opponent.
            peer->opponents[&p1] = &p2;
            peer->opponents[&p2] = &p1;
        }
        // The cast requires both players to be User objects. Ids are stored as decimal text:
        // pairing 7 with 9 gives user 7 "9" and user 9 "7".
        static_cast<User&>(p1).data["OPPONENT"] = std::to_string(p2.GetPlatformId());
        static_cast<User&>(p2).data["OPPONENT"] = std::to_string(p1.GetPlatformId());
    }
    // With peers, the "SPEC" is queued on the spectator's own lobby only, as the helper passes it.
    void SendSpectateInfoToLobby(UserId& spectator, UserId& p1, UserId& p2, bool watchesP1,
                                 int seed) override {
        spectates.push_back(
            {spectator.GetPlatformId(), p1.GetPlatformId(), p2.GetPlatformId(), watchesP1, seed});
        if (peers == nullptr) {
            return;
        }
        for (Lobby* peer : *peers) {
            // Compares addresses, not ids, so a second User with the same id would not match.
            if (peer->self == &spectator) {
                SpectateInfo_STEAM watch;
                watch.seed = seed;
                watch.spectator = spectator.GetPlatformId();
                watch.player1 = p1.GetPlatformId();
                watch.player2 = p2.GetPlatformId();
                watch.watchesPlayer1 = watchesP1;
                const auto bytes = watch.Encode();
                // The encoded bytes are copied by range, keeping any zeros, and arrive with the
                // sending lobby's user as sender.
                peer->Deliver(std::string(bytes.begin(), bytes.end()), self);
                // Takes effect at once, before the spectator has read the queued message.
                // `spectatingValid` is separate and remains under the test's control.
                peer->spectating = true;
            }
        }
    }
    bool CheckSpectatingValid() override { return spectatingValid; }
    void ResetMatchInfo() override { ++matchInfoResets; }
    void SendKick(UserId& target) override { kicked.push_back(target.GetPlatformId()); }
    bool IsSpectating() const override { return spectating; }
    void SetMatchmakingMode(MatchmakingMode mode) override { this->mode = mode; }
    // The table arrives as a pointer to rows of three, so its row count is not checked: the caller
    // must supply at least kSides rows. Entries are copied one by one, leaving the caller free to
    // reuse the table afterwards.
    void SendCharSelectInfoToSpectators(const LobbyCharSelectInfo (*table)[3],
                                        int stageIndex) override {
        SentTable sentTable;
        for (int side = 0; side < LobbyMessages::kSides; ++side) {
            for (int member = 0; member < LobbyMessages::kMembersPerSide; ++member) {
                sentTable.table[side][member] = table[side][member];
            }
        }
        sentTable.stage = stageIndex;
        tablesSent.push_back(sentTable);
    }
    // Answers from `spectatorTable`, which the test fills; tables sent through
    // SendCharSelectInfoToSpectators do not end up there. `out` is untouched when the slot has no
    // entry.
    bool GetSpectatorCharSelectInfo(int side, int member, LobbyCharSelectInfo& out) override {
        const auto found = spectatorTable.find({side, member});
        if (found == spectatorTable.end()) {
            return false;
        }
        out = found->second;
        return true;
    }
    bool GetSpectatorWorldIndex(int& out) override {
        // Written even when the result is false, so callers must go by the return value.
        out = spectatorWorld;
        return spectatorInfo;
    }
    bool WasSpectatorCharSelectInfoReceived() const override { return spectatorInfo; }
    bool WasSpectatorGameInProgressMsgReceived() const override { return gameInProgress; }
    int GetNumSpectators() const override { return numSpectators; }
    bool CopyLobbyLinkToClipboard() override { return ++linkCopies > 0; }

    // Queues `bytes` as lobby chat from `sender`.
    void Deliver(const std::string& bytes, UserId* sender) {
        // Makes a separate Message per call, so peers receiving the same chat each consume their
        // own copy, in the order sent.
        queue.push_back(std::make_unique<Message>(bytes, sender));
    }

    struct Created {
        OptionsContainer options;
        int size, privateSize;
    };

    std::vector<UserId*> members;
    // Every member's lobby, this one included: lobby chat reaches them all.
    std::vector<Lobby*>* peers = nullptr;
    // Typed as User, not UserId, because SetUserMetadataString needs its `data` map.
    User* self = nullptr;
    UserId* host = nullptr;
    std::map<UserId*, UserId*> opponents;
    // Starts inside a lobby, so a test can skip creating or joining one.
    LobbyHelperStatus status = LOBBY_STATUS_IN_LOBBY;
    bool dataDirty = false;
    bool echo = true;
    bool spectating = false;
    bool spectatingValid = false;
    std::vector<std::string> sent;
    std::deque<std::unique_ptr<Message>> queue;
    // Keeps the last received message alive for the caller of ReceiveMessage.
    std::unique_ptr<Message> current;
    std::vector<SentPair> pairs;
    std::vector<SentSpectate> spectates;
    // One flag drives both GetSpectatorWorldIndex's result and WasSpectatorCharSelectInfoReceived,
    // but not GetSpectatorCharSelectInfo, which looks only at the table.
    bool spectatorInfo = false;
    bool gameInProgress = false;
    // The watched fight's teams by {side, member}, and its stage.
    std::map<std::pair<int, int>, LobbyCharSelectInfo> spectatorTable;
    int spectatorWorld = -1;
    // What this player's character select sent its spectators.
    struct SentTable {
        LobbyCharSelectInfo table[LobbyMessages::kSides][LobbyMessages::kMembersPerSide];
        int stage = -1;
    };
    std::vector<SentTable> tablesSent;
    int numSpectators = 0;
    bool enabled = true;
    std::vector<uint64_t> kicked;
    std::vector<Created> created;
    Info info;
    std::string error;
    MatchmakingMode mode = MATCHMAKING_MODE_NONE;
    LobbyType type = LOBBY_TYPE_ANY;
    // Call counters for operations that have no other effect here.
    int gamesStarted = 0, shutdowns = 0, leaves = 0, pingAlls = 0, hostUpdates = 0;
    int matchInfoResets = 0, inviteOverlays = 0, linkCopies = 0;
    bool friendsSearchable = true;
};

}  // namespace lobbyfake
