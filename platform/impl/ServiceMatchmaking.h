#pragma once
// The matchmaking interface as a client of the platform service. It keeps what the service last
// told it about each lobby (data for listed lobbies; members, their data and addresses for the
// lobbies this user is in), so every getter answers at once from memory; requests go out through
// the ServiceClient and their answers come back as call results and callbacks on its sink.
// Internal to the platform library; main thread only.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ISteamMatchmaking.h"
#include "platform/impl/PlatformInterface.h"
#include "platformd/wire/Messages.h"

class ServiceClient;
class WireReader;

class ServiceMatchmaking final : public ISteamMatchmaking, public PlatformInterface {
public:
    // Told each member's UDP address (ip host order) as the service reports it.
    using PeerHook = std::function<void(uint64 user, uint32 ip, uint16_t port)>;

    ServiceMatchmaking(ServiceClient* client, PeerHook peerHook);

    SteamAPICall_t RequestLobbyList() override;
    void AddRequestLobbyListStringFilter(const char* key, const char* value,
                                         ELobbyComparison comparison) override;
    void AddRequestLobbyListNumericalFilter(const char* key, int value,
                                            ELobbyComparison comparison) override;
    void AddRequestLobbyListNearValueFilter(const char* key, int value) override;
    void AddRequestLobbyListFilterSlotsAvailable(int slots) override;
    void AddRequestLobbyListDistanceFilter(ELobbyDistanceFilter filter) override;
    void AddRequestLobbyListResultCountFilter(int maxResults) override;
    CSteamID GetLobbyByIndex(int index) override;
    SteamAPICall_t CreateLobby(ELobbyType type, int maxMembers) override;
    SteamAPICall_t JoinLobby(CSteamID lobby) override;
    void LeaveLobby(CSteamID lobby) override;
    bool InviteUserToLobby(CSteamID lobby, CSteamID invitee) override;
    int GetNumLobbyMembers(CSteamID lobby) override;
    CSteamID GetLobbyMemberByIndex(CSteamID lobby, int index) override;
    const char* GetLobbyData(CSteamID lobby, const char* key) override;
    bool SetLobbyData(CSteamID lobby, const char* key, const char* value) override;
    int GetLobbyDataCount(CSteamID lobby) override;
    bool GetLobbyDataByIndex(CSteamID lobby, int index, char* key, int keyBytes, char* value,
                             int valueBytes) override;
    bool DeleteLobbyData(CSteamID lobby, const char* key) override;
    const char* GetLobbyMemberData(CSteamID lobby, CSteamID user, const char* key) override;
    void SetLobbyMemberData(CSteamID lobby, const char* key, const char* value) override;
    bool RequestLobbyData(CSteamID lobby) override;
    bool SendLobbyChatMsg(CSteamID lobby, const void* body, int bytes) override;
    int GetLobbyChatEntry(CSteamID lobby, int chatId, CSteamID* user, void* data, int capacity,
                          EChatEntryType* type) override;
    bool SetLobbyMemberLimit(CSteamID lobby, int maxMembers) override;
    int GetLobbyMemberLimit(CSteamID lobby) override;
    bool SetLobbyType(CSteamID lobby, ELobbyType type) override;
    bool SetLobbyJoinable(CSteamID lobby, bool joinable) override;
    CSteamID GetLobbyOwner(CSteamID lobby) override;

    // The persona name the service reported for a member of a lobby this user is in; "" if none.
    std::string MemberName(uint64 user) const;

private:
    struct ChatEntry {
        uint32 index = 0;
        uint64 sender = 0;
        std::string bytes;
    };
    struct CachedLobby {
        msg::Lobby lobby;
        bool member = false;
        std::deque<ChatEntry> chat;
    };

    // Stores what the service says of a lobby; a list entry (no members) keeps known members.
    void Remember(const msg::Lobby& lobby, bool member);
    CachedLobby* Find(uint64 lobby);
    msg::Member* Self(CachedLobby* cached);
    bool SendSetting(uint16_t type, CSteamID lobby, int32 value);
    void OnLobbyNotice(WireReader* reader);
    void OnChatNotice(WireReader* reader);

    ServiceClient* mClient;
    PeerHook mPeerHook;
    msg::ListLobbies mFilters;
    std::vector<uint64> mLastList;
    std::map<uint64, CachedLobby> mLobbies;
};
