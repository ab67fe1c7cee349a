#pragma once
// A lobby helper on the platform's matchmaking: one current lobby, its status machine
// (LobbyHelperStatus), its description, lobby chat, the spectators' character-select packets on
// peer-to-peer channel 42, member avatars and names. Requests go to the platform at once; answers
// arrive as callbacks and call results inside SteamAPI_RunCallbacks and move the status, which
// callers poll. Results, notices, error keys and names go to the owner (the matchmaking manager);
// users come from the owner's user manager and are borrowed.
//
// Everything other players send is checked before use: lobby chat only from current members, the
// host's messages ("MINF", "KICK", "SPEC") only from the lobby's owner, of their exact length and
// naming members; other packets of channel 42 only from the spectate target, of the exact length.
// A message that fails a check is dropped with a run-log line.
//
// Main thread only. Not copyable; the owner outlives the helper.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/ISteamFriends.h"
#include "platform/ISteamMatchmaking.h"
#include "platform/SteamCallback.h"
#include "system/Network/LobbyChatMessage.h"
#include "system/Network/LobbyHelper.h"
#include "system/Network/LobbyInfo_STEAM.h"
#include "system/Network/LobbyMessages.h"
#include "system/OptionsContainer.h"

class LobbyHelperOwner;

// The build string, followed by "-Beta" in beta mode: only lobbies of equal builds meet.
std::string GetMatchmakerProtocolName();

class LobbyHelper_STEAM : public LobbyHelper {
public:
    // Seed kept by a helper until something changes it; back to this at Shutdown.
    static constexpr int32_t kDefaultSeed = 42;

    explicit LobbyHelper_STEAM(LobbyHelperOwner* owner);
    ~LobbyHelper_STEAM() override;

    using LobbyHelper::InviteUserToLobby;
    using LobbyHelper::IsHostOfLobby;
    using LobbyHelper::IsUserInLobby;
    using LobbyHelper::JoinLobby;

    // Life cycle (LobbyHelper_STEAM.cpp).
    bool CreateLobby(OptionsContainer& options, int maxMembers, int privateSize) override;
    bool SearchForLobby(OptionsContainer& options) override;
    void Update() override;
    void InitiateGame() override;
    bool InviteUserToLobby(UserId&) override { return false; }
    bool StartInviteUIForLobby() override;
    void JoinLobby(LobbyInfo&) override {}
    bool JoinLobbyBySearchIndex(int index) override;
    bool DidJoinSucceed() const override { return mStatus == LOBBY_STATUS_IN_LOBBY; }
    bool DidJoinFail() const override { return mStatus == LOBBY_STATUS_JOIN_FAILED; }
    void Shutdown() override;
    void LeaveCurrentLobby() override;
    bool SetMaxPlayersInLobby(int maxMembers) override;
    int GetMaxPlayersInLobby() override;
    int GetNumLobbiesInList() const override { return static_cast<int>(mLobbyList.size()); }
    bool IsLobbyListReady() const override { return mStatus == LOBBY_STATUS_LIST_READY; }
    void FinishSearch() override {}
    bool DidLobbySearchFail() const override {
        return mStatus == LOBBY_STATUS_SEARCH_FAILED || mStatus == LOBBY_STATUS_RESTART;
    }
    bool ShouldRestartLobby() const override { return mStatus == LOBBY_STATUS_RESTART; }
    bool IsLobbyListDirty() const override { return mLobbyListDirty; }
    bool IsLobbyDataDirty() const override { return mLobbyDataDirty; }
    void SetLobbyDataDirty(bool dirty) override { mLobbyDataDirty = dirty; }
    bool SetJoinable(bool joinable) override;
    LobbyHelperStatus GetCurrentStatus() const override { return mStatus; }
    void SetCurrentStatus(LobbyHelperStatus status) override { mStatus = status; }
    bool IsUserInLobby(UserId& user) override;
    bool CanSearchForFriends() override;
    const std::string& GetErrorString() const override { return mErrorString; }
    int GetNoticeFlag() const override { return 0; }
    UserId* GetCurrentOpponent() override;
    UserId* GetSelf() override;
    UserId* GetSpecP1() override;
    UserId* GetSpecP2() override;
    void EnableLobbyHelper() override;
    bool IsLobbyHelperEnabled() const override { return mEnabled; }
    bool IsHostOfLobby() override;
    bool IsHostOfLobby(UserId* user) override;
    void PingEveryoneInLobby() override {}
    int GetNumPlayersInLobby() override;
    LobbyType GetLobbyType() const override { return mLobbyType; }
    void SetLobbyType(LobbyType type) override { mLobbyType = type; }
    UserId* GetPlayerInfoByIndex(int index) override;
    void SetOptionsContainer(const OptionsContainer& options) override;
    bool CheckSpectatingValid() override { return false; }
    void ResetMatchInfo() override;
    bool IsSpectating() const override;
    void SetMatchmakingMode(MatchmakingMode mode) override;
    int GetNumSpectators() const override { return static_cast<int>(mSpectators.size()); }

    // Metadata and lobby info (LobbyHelper_STEAMMetadata.cpp).
    bool GetLobbyInfoByIndex(int index, LobbyInfo** out) override;
    bool GetLobbyInfo(LobbyInfo* info) override;
    LobbyInfo& AccessLobbyInfo() override;
    int GetRankedSeed() override;
    UserId* GetOpponentByIndex(int index) override;
    void SetUserMetadataString(const std::string& key, const std::string& value) override;
    void SetUserMetadataInt(const std::string& key, const int& value) override;
    void SetUserMetadataU64(const std::string& key, const unsigned long long& value) override;

    // Messages (LobbyHelper_STEAMMessages.cpp).
    bool SendMessageToLobby(const void* data, int length) override;
    LobbyChatMessage* ReceiveMessage() override;
    bool HaveMessagesToRetrieve() const override { return !mMessageQueue.empty(); }
    void SendMatchInfoToLobby(UserId& player1, UserId& player2, int seed) override;
    void SendSpectateInfoToLobby(UserId& spectator, UserId& player1, UserId& player2,
                                 bool watchesPlayer1, int seed) override;
    void SendKick(UserId& target) override;
    void SendCharSelectInfoToSpectators(const LobbyCharSelectInfo (*table)[3],
                                        int stageIndex) override;
    bool GetSpectatorCharSelectInfo(int side, int member, LobbyCharSelectInfo& out) override;
    bool GetSpectatorWorldIndex(int& out) override;
    bool WasSpectatorCharSelectInfoReceived() const override { return mSpectatorInfoReceived; }

    // Platform-level operations.
    virtual bool InviteUserToLobby(CSteamID user);
    virtual bool JoinLobby(CSteamID lobby);
    virtual CSteamID GetCurrentOpponent_Steam() const { return mCurrentOpponent; }
    virtual void GetHostName(std::string& out) const { out = mHostName; }
    virtual void GetOpponentName(std::string& out) const { out = mOpponentName; }
    // Writes spectator `index`'s id as "%llu" into `text` (32 bytes); the ints are not touched.
    virtual bool GetSpectatorConnectionInformationByIndex(int index, char* text, int& localPort,
                                                          int& remotePort);
    virtual bool GetSpectatorTargetConnectionInformation(char* text, int& localPort,
                                                         int& remotePort);
    virtual void SetSteamMatchmakingFilters() {}
    virtual void RequestLobbyMetadata(CSteamID lobby);
    // True when the message was consumed on arrival; otherwise it is queued.
    virtual bool HandleChatMessage(LobbyChatMessage_STEAM* message);
    // One packet of channel 42 of `length` bytes; false when it was not a lobby packet.
    virtual bool HandleP2PMessage(CSteamID sender, const void* message, int length);
    virtual void InternalOnLobbyChatUpdate(LobbyChatUpdate_t* update);
    virtual void InternalOnLobbyCreated(LobbyCreated_t* result, bool ioFailure);
    virtual void InternalOnLobbyMatchList(LobbyMatchList_t* list, bool ioFailure);
    virtual void InternalOnLobbyEntered(LobbyEnter_t*, bool) {}
    virtual void InternalOnLobbyChatMessage(LobbyChatMsg_t* message);
    virtual void InternalOnLobbyDataUpdate(LobbyDataUpdate_t*) {}

    // The platform is usable this frame (cached until StaticFrameBegin).
    static bool CheckForSteam();
    // Once per frame: forget the cached answer; `networkAvailable` vouches for this frame.
    static void StaticFrameBegin(bool networkAvailable);

    void SetErrorString(const char* key);
    void SetNoticeFlag(NetworkCommon::eNetworkNotice notice);
    void SetConnectionStatus(ConnectionStatus status);
    ConnectionStatus GetConnectionStatus() const;
    void SetNetworkStatus(NetworkCommon::eNetworkResult result);

    // Lobby-level writers (owner only). False when the value was not stored; a refused or
    // missing value ends the lobby: "ERROR_ROOM_CREATE", the lobby left,
    // LOBBY_STATUS_CREATE_FAILED.
    bool SetStringOnLobbyMetadata(const char* key, const char* value);
    bool SetSteamIDOnLobbyMetadata(const char* key, CSteamID id);
    bool SetFloatOnLobbyMetadata(const char* key, float value);
    bool SetIntOnLobbyMetadata(const char* key, int value);
    bool SetStringFromOptionsOnLobbyMetadata(const char* key);
    bool SetIntFromOptionsOnLobbyMetadata(const char* key);

    // Avatars and names (LobbyHelper_STEAMAvatars.cpp).
    void LoadAvatars();
    int GetSteamImagesAsTexture(CSteamID user, int handle);
    void UpdateOpponentName();
    void UpdateHostNameWithCurrentOpponent();
    void UpdateSpectatorNames();
    void ResetCallbacks();
    void UnregisterCallbacks();

    CSteamID GetLobbyId() const { return mLobbyId; }
    const std::vector<CSteamID>& GetSpectators() const { return mSpectators; }
    CSteamID GetSpectateTarget() const { return mSpectateTarget; }
    // The member whose early table is held (invalid when none is).
    CSteamID GetEarlyCharSelectSender() const { return mEarlyTableSender; }

protected:
    // The platform's callback entries.
    void OnLobbyChatUpdate(LobbyChatUpdate_t* update);
    void OnLobbyChatMessage(LobbyChatMsg_t* message);
    void OnLobbyDataUpdate(LobbyDataUpdate_t* update);
    void OnLobbyMatchList(LobbyMatchList_t* list, bool ioFailure);
    void OnLobbyCreated(LobbyCreated_t* result, bool ioFailure);
    void OnLobbyEntered(LobbyEnter_t* result, bool ioFailure);
    void OnAvatarImageLoaded(AvatarImageLoaded_t* loaded);
    void OnUserInfoLoaded(PersonaStateChange_t* change);

    // The current lobby passes the lobby test.
    bool HasValidLobby() const { return mLobbyId.IsLobby(); }
    CSteamID SelfId() const;
    std::string PersonaNameOf(CSteamID user) const;
    // The lobby's owner, or an invalid id without a lobby or platform.
    CSteamID LobbyOwner() const;
    bool IsMemberOfCurrentLobby(CSteamID user) const;
    // A host message passes only when its sender owns the lobby (logged otherwise).
    bool IsFromHost(const LobbyChatMessage_STEAM& message, const char* what) const;
    void RestartAvatarTimer();
    // Drops a message that failed its checks: a refusal whose cause is `what` and `why`; `detail`
    // (the text refused, say) is written with the first of that cause.
    static void LogDropped(const char* what, const char* why, const std::string& detail = "");
    // The spectate target was just named: a table it sent before (held on arrival) is taken as
    // if it came now; a table held from anybody else is forgotten.
    void TakeEarlyCharSelectInfo();
    // The table and stage of the watched fight have arrived.
    void AcceptCharSelectInfo(const SpectatorCharSelect_STEAM& table);

    ISteamMatchmaking* Matchmaking() const;

    CCallback<LobbyHelper_STEAM, AvatarImageLoaded_t> mAvatarLoadedCallback;
    CCallback<LobbyHelper_STEAM, PersonaStateChange_t> mPersonaChangeCallback;
    CCallback<LobbyHelper_STEAM, LobbyChatUpdate_t> mLobbyChatUpdateCallback;
    CCallback<LobbyHelper_STEAM, LobbyChatMsg_t> mLobbyChatMessageCallback;
    CCallback<LobbyHelper_STEAM, LobbyDataUpdate_t> mLobbyDataUpdateCallback;
    CCallResult<LobbyHelper_STEAM, LobbyMatchList_t> mLobbyMatchListResult;
    CCallResult<LobbyHelper_STEAM, LobbyCreated_t> mLobbyCreatedResult;
    CCallResult<LobbyHelper_STEAM, LobbyEnter_t> mLobbyEnteredResult;

    OptionsContainer mOptions;
    LobbyHelperStatus mStatus = LOBBY_STATUS_IDLE;
    LobbyType mLobbyType = LOBBY_TYPE_ANY;
    bool mIsHost = false;
    int32_t mRandSeed = kDefaultSeed;
    CSteamID mLobbyId;
    std::vector<LobbyInfo_STEAM> mLobbyList;
    std::deque<LobbyChatMessage_STEAM> mMessageQueue;
    std::string mErrorString;
    CSteamID mCurrentOpponent;
    CSteamID mSpectateTarget;
    CSteamID mSpecP1;
    CSteamID mSpecP2;
    std::vector<CSteamID> mSpectators;
    std::string mHostName;
    std::string mOpponentName;
    bool mLobbyListDirty = false;
    bool mLobbyDataDirty = false;
    LobbyHelperOwner* mMatchmakingManager;
    bool mEnabled = false;
    LobbyChatMessage_STEAM mCurrentMessage;
    LobbyInfo_STEAM mLobbyInfo;
    LobbyCharSelectInfo mSpectatorCharSelectInfo[LobbyMessages::kSides]
                                                [LobbyMessages::kMembersPerSide];
    int32_t mSpectatorWorldIndex = -1;
    bool mSpectatorInfoReceived = false;
    // A table from a lobby member who was not (yet) the spectate target: its "SPCS" travels
    // directly and may overtake the host's "SPEC" that names the target. One is held, the last.
    SpectatorCharSelect_STEAM mEarlyTable;
    CSteamID mEarlyTableSender;
    std::vector<uint8_t> mP2PBuffer;
    uint64_t mAvatarTimerFrequency = 1;
    uint64_t mAvatarTimerStart = 0;
};
