#pragma once
// The lobby interface the online manager, the lobby screen and the main menu's lobby browser use.
// A helper wraps one lobby at a time: its operations only start platform requests, and callers
// poll the status every frame. Queries that need the current lobby answer false, 0, -1 or null
// without one. Users and lobby descriptions handed out are borrowed (the user manager and the
// helper own them). Main thread only.

#include <cstdint>
#include <string>

#include "system/Network/NetworkCommon.h"

class LobbyChatMessage;
class LobbyInfo;
class OptionsContainer;
class UserId;
struct LobbyCharSelectInfo;

class LobbyHelper {
public:
    virtual ~LobbyHelper() = default;

    virtual bool CreateLobby(OptionsContainer& options, int maxMembers, int privateSize) = 0;
    virtual bool SearchForLobby(OptionsContainer& options) = 0;
    virtual void Update() = 0;
    virtual void InitiateGame() = 0;
    virtual bool InviteUserToLobby(UserId& user) = 0;
    virtual bool StartInviteUIForLobby() = 0;
    virtual void JoinLobby(LobbyInfo& lobby) = 0;
    // `index` below GetNumLobbiesInList.
    virtual bool JoinLobbyBySearchIndex(int index) = 0;
    virtual bool DidJoinSucceed() const = 0;
    virtual bool DidJoinFail() const = 0;
    virtual void Shutdown() = 0;
    virtual void LeaveCurrentLobby() = 0;
    virtual bool SetMaxPlayersInLobby(int maxMembers) = 0;
    // -1 without a lobby.
    virtual int GetMaxPlayersInLobby() = 0;
    virtual int GetNumLobbiesInList() const = 0;
    virtual bool IsLobbyListReady() const = 0;
    virtual void FinishSearch() = 0;
    virtual bool DidLobbySearchFail() const = 0;
    virtual bool ShouldRestartLobby() const = 0;
    // Entry `index` of the last search (borrowed); false outside the list.
    virtual bool GetLobbyInfoByIndex(int index, LobbyInfo** out) = 0;
    virtual bool IsLobbyListDirty() const = 0;
    virtual bool IsLobbyDataDirty() const = 0;
    virtual void SetLobbyDataDirty(bool dirty) = 0;
    virtual bool SendMessageToLobby(const void* data, int length) = 0;
    // The oldest queued message, valid until the next call; null when none is queued.
    virtual LobbyChatMessage* ReceiveMessage() = 0;
    virtual bool HaveMessagesToRetrieve() const = 0;
    virtual bool SetJoinable(bool joinable) = 0;
    virtual LobbyHelperStatus GetCurrentStatus() const = 0;
    virtual void SetCurrentStatus(LobbyHelperStatus status) = 0;
    virtual bool IsUserInLobby(UserId& user) = 0;
    virtual bool CanSearchForFriends() = 0;
    virtual const std::string& GetErrorString() const = 0;
    virtual int GetNoticeFlag() const = 0;
    virtual UserId* GetCurrentOpponent() = 0;
    virtual UserId* GetSelf() = 0;
    virtual UserId* GetSpecP1() = 0;
    virtual UserId* GetSpecP2() = 0;
    virtual void EnableLobbyHelper() = 0;
    virtual bool IsLobbyHelperEnabled() const = 0;
    virtual bool IsHostOfLobby() = 0;
    virtual bool IsHostOfLobby(UserId* user) = 0;
    virtual void PingEveryoneInLobby() = 0;
    virtual bool UpdateHost() { return false; }
    virtual bool GetLobbyInfo(LobbyInfo* info) = 0;
    virtual LobbyInfo& AccessLobbyInfo() = 0;
    virtual int GetNumPlayersInLobby() = 0;
    virtual int GetRankedSeed() = 0;
    virtual LobbyType GetLobbyType() const = 0;
    virtual void SetLobbyType(LobbyType type) = 0;
    virtual UserId* GetPlayerInfoByIndex(int index) = 0;
    virtual UserId* GetOpponentByIndex(int index) = 0;
    virtual void SetUserMetadataString(const std::string& key, const std::string& value) = 0;
    virtual void SetUserMetadataInt(const std::string& key, const int& value) = 0;
    virtual void SetUserMetadataU64(const std::string& key, const unsigned long long& value) = 0;
    virtual void SetOptionsContainer(const OptionsContainer& options) = 0;
    virtual void SendMatchInfoToLobby(UserId& player1, UserId& player2, int seed) = 0;
    virtual void SendSpectateInfoToLobby(UserId& spectator, UserId& player1, UserId& player2,
                                         bool watchesPlayer1, int seed) = 0;
    virtual bool CheckSpectatingValid() = 0;
    virtual void ResetMatchInfo() = 0;
    virtual void SendKick(UserId& target) = 0;
    virtual bool IsSpectating() const = 0;
    virtual void SetMatchmakingMode(MatchmakingMode mode) = 0;
    // `table` is [4 sides][3 members].
    virtual void SendCharSelectInfoToSpectators(const LobbyCharSelectInfo (*table)[3],
                                                int stageIndex) = 0;
    // No game-in-progress message exists.
    virtual void SendGameInProgressMessageToSpectators() {}
    virtual bool GetSpectatorCharSelectInfo(int side, int member, LobbyCharSelectInfo& out) = 0;
    virtual bool GetSpectatorWorldIndex(int& out) = 0;
    virtual bool WasSpectatorCharSelectInfoReceived() const = 0;
    virtual bool WasSpectatorGameInProgressMsgReceived() const { return false; }
    virtual int GetNumSpectators() const = 0;
    virtual bool CopyLobbyLinkToClipboard() { return false; }

protected:
    LobbyHelper() = default;
    LobbyHelper(const LobbyHelper&) = delete;
    LobbyHelper& operator=(const LobbyHelper&) = delete;
};
