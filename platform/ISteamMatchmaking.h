#pragma once
// Lobbies on the platform service: create, search with filters, join, leave, invite; the member
// list, owner, limit, type and joinable flag; lobby data (the owner writes) and member data (each
// member writes its own), readable by every member after a LobbyDataUpdate_t; chat messages that
// reach every member, the sender included, stamped with the sender by the service. Requests
// answer through call results and callbacks delivered by SteamAPI_RunCallbacks; with no service
// reachable every request fails at once (k_uAPICallInvalid, false, 0). Main thread only.

#include "platform/SteamTypes.h"

constexpr const char* STEAMMATCHMAKING_INTERFACE_VERSION = "SteamMatchMaking009";

enum ELobbyType : int32 {
    k_ELobbyTypePrivate = 0,
    k_ELobbyTypeFriendsOnly = 1,
    k_ELobbyTypePublic = 2,
    k_ELobbyTypeInvisible = 3,
};

// How a lobby's value compares with the filter's: "LessThan" keeps lobbies whose value is less.
enum ELobbyComparison : int32 {
    k_ELobbyComparisonEqualToOrLessThan = -2,
    k_ELobbyComparisonLessThan = -1,
    k_ELobbyComparisonEqual = 0,
    k_ELobbyComparisonGreaterThan = 1,
    k_ELobbyComparisonEqualToOrGreaterThan = 2,
    k_ELobbyComparisonNotEqual = 3,
};

// Every lobby of a service is in one place, so each distance keeps every lobby.
enum ELobbyDistanceFilter : int32 {
    k_ELobbyDistanceFilterClose = 0,
    k_ELobbyDistanceFilterDefault = 1,
    k_ELobbyDistanceFilterFar = 2,
    k_ELobbyDistanceFilterWorldwide = 3,
};

enum EChatEntryType : int32 {
    k_EChatEntryTypeInvalid = 0,
    k_EChatEntryTypeChatMsg = 1,
};

enum EChatRoomEnterResponse : int32 {
    k_EChatRoomEnterResponseSuccess = 1,
    k_EChatRoomEnterResponseDoesntExist = 2,
    k_EChatRoomEnterResponseNotAllowed = 3,
    k_EChatRoomEnterResponseFull = 4,
    k_EChatRoomEnterResponseError = 5,
    k_EChatRoomEnterResponseBanned = 6,
    k_EChatRoomEnterResponseLimited = 7,
};

enum EChatMemberStateChange : int32 {
    k_EChatMemberStateChangeEntered = 0x1,
    k_EChatMemberStateChangeLeft = 0x2,
    k_EChatMemberStateChangeDisconnected = 0x4,
};

// Platform result codes used in records.
enum EResult : int32 {
    k_EResultOK = 1,
    k_EResultFail = 2,
    k_EResultNoConnection = 3,
    k_EResultInvalidParam = 8,
    k_EResultFileNotFound = 9,
    k_EResultAccessDenied = 15,
    k_EResultLimitExceeded = 25,
};

// Call result of RequestLobbyList: how many lobbies GetLobbyByIndex now offers.
struct LobbyMatchList_t {
    static constexpr int kCallbackId = 510;
    uint32 m_nLobbiesMatching = 0;
};

// Call result of CreateLobby.
struct LobbyCreated_t {
    static constexpr int kCallbackId = 513;
    int32 m_eResult = 0;  // EResult
    uint64 m_ulSteamIDLobby = 0;
};

// Call result of JoinLobby, and a callback when CreateLobby has entered the new lobby.
struct LobbyEnter_t {
    static constexpr int kCallbackId = 504;
    uint64 m_ulSteamIDLobby = 0;
    uint32 m_rgfChatPermissions = 0;
    bool m_bLocked = false;
    uint32 m_EChatRoomEnterResponse = 0;  // EChatRoomEnterResponse
};

// Lobby data (m_ulSteamIDMember = the lobby) or a member's data changed; also the answer to
// RequestLobbyData (m_bSuccess 0 when the lobby does not exist).
struct LobbyDataUpdate_t {
    static constexpr int kCallbackId = 505;
    uint64 m_ulSteamIDLobby = 0;
    uint64 m_ulSteamIDMember = 0;
    uint8 m_bSuccess = 0;
};

// A member entered or left (m_rgfChatMemberStateChange: EChatMemberStateChange flags).
struct LobbyChatUpdate_t {
    static constexpr int kCallbackId = 506;
    uint64 m_ulSteamIDLobby = 0;
    uint64 m_ulSteamIDUserChanged = 0;
    uint64 m_ulSteamIDMakingChange = 0;
    uint32 m_rgfChatMemberStateChange = 0;
};

// A chat message arrived; GetLobbyChatEntry(lobby, m_iChatID) reads it.
struct LobbyChatMsg_t {
    static constexpr int kCallbackId = 507;
    uint64 m_ulSteamIDLobby = 0;
    uint64 m_ulSteamIDUser = 0;
    uint8 m_eChatEntryType = 0;
    uint32 m_iChatID = 0;
};

// Another member invited this user to a lobby (JoinLobby enters it).
struct LobbyInvite_t {
    static constexpr int kCallbackId = 503;
    uint64 m_ulSteamIDUser = 0;
    uint64 m_ulSteamIDLobby = 0;
    uint64 m_ulGameID = 0;
};

// The user asked to join a friend's lobby through the overlay. The overlay opens nothing on this
// platform, so this platform never reports it; the record exists for the game's registration.
struct GameLobbyJoinRequested_t {
    static constexpr int kCallbackId = 333;
    CSteamID m_steamIDLobby;
    CSteamID m_steamIDFriend;
};

class ISteamMatchmaking {
public:
    // Filters gather until the next RequestLobbyList, which uses and clears them.
    virtual SteamAPICall_t RequestLobbyList() = 0;
    virtual void AddRequestLobbyListStringFilter(const char* key, const char* value,
                                                 ELobbyComparison comparison) = 0;
    virtual void AddRequestLobbyListNumericalFilter(const char* key, int value,
                                                    ELobbyComparison comparison) = 0;
    virtual void AddRequestLobbyListNearValueFilter(const char* key, int value) = 0;
    virtual void AddRequestLobbyListFilterSlotsAvailable(int slots) = 0;
    virtual void AddRequestLobbyListDistanceFilter(ELobbyDistanceFilter filter) = 0;
    virtual void AddRequestLobbyListResultCountFilter(int maxResults) = 0;
    // Lobby `index` of the last list; an invalid id outside it.
    virtual CSteamID GetLobbyByIndex(int index) = 0;

    virtual SteamAPICall_t CreateLobby(ELobbyType type, int maxMembers) = 0;
    virtual SteamAPICall_t JoinLobby(CSteamID lobby) = 0;
    virtual void LeaveLobby(CSteamID lobby) = 0;
    virtual bool InviteUserToLobby(CSteamID lobby, CSteamID invitee) = 0;

    // Members are known only for lobbies this user is in (invalid otherwise); of a lobby from
    // the last lists only their number; 0 for any other lobby.
    virtual int GetNumLobbyMembers(CSteamID lobby) = 0;
    virtual CSteamID GetLobbyMemberByIndex(CSteamID lobby, int index) = 0;

    // "" when absent; the text stays valid until the next change of that lobby.
    virtual const char* GetLobbyData(CSteamID lobby, const char* key) = 0;
    // Owner only; an empty value removes the key. False when refused at once.
    virtual bool SetLobbyData(CSteamID lobby, const char* key, const char* value) = 0;
    virtual int GetLobbyDataCount(CSteamID lobby) = 0;
    virtual bool GetLobbyDataByIndex(CSteamID lobby, int index, char* key, int keyBytes,
                                     char* value, int valueBytes) = 0;
    virtual bool DeleteLobbyData(CSteamID lobby, const char* key) = 0;
    virtual const char* GetLobbyMemberData(CSteamID lobby, CSteamID user, const char* key) = 0;
    // Writes this user's own member data.
    virtual void SetLobbyMemberData(CSteamID lobby, const char* key, const char* value) = 0;
    // Asks for a lobby's data (LobbyDataUpdate_t answers); false when it cannot be asked.
    virtual bool RequestLobbyData(CSteamID lobby) = 0;

    virtual bool SendLobbyChatMsg(CSteamID lobby, const void* body, int bytes) = 0;
    // Copies message `chatId` (at most `capacity` bytes); its length, 0 when unknown.
    virtual int GetLobbyChatEntry(CSteamID lobby, int chatId, CSteamID* user, void* data,
                                  int capacity, EChatEntryType* type) = 0;

    virtual bool SetLobbyMemberLimit(CSteamID lobby, int maxMembers) = 0;
    virtual int GetLobbyMemberLimit(CSteamID lobby) = 0;
    virtual bool SetLobbyType(CSteamID lobby, ELobbyType type) = 0;
    virtual bool SetLobbyJoinable(CSteamID lobby, bool joinable) = 0;
    virtual CSteamID GetLobbyOwner(CSteamID lobby) = 0;

protected:
    ~ISteamMatchmaking() = default;
};
