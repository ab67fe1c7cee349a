#pragma once
// Every platform user the player shares a lobby of an enabled lobby helper with, the local user
// included, and the round trip to each. A user is added when first seen in a followed lobby (its
// ping clock starts then) and removed, its peer-to-peer session closed, in the first pass that
// no longer sees it.
//
// Pings: each frame every user but the local one gets its ping step. A PING goes through the ping
// service's socket once that user's ping port is known, else over the platform's peer-to-peer
// channel 0 (carrying this process's ping port, so the peer learns it). Answers arrive two ways:
// the ping thread answers PINGs on the socket and queues PONGs; channel 0 is drained here once a
// frame (the platform's networking is main-thread only), PINGs answered at once.
// Main thread only; the ping thread never touches this object.

#include <cstdint>
#include <map>
#include <vector>

#include "system/Network/PingService.h"
#include "system/Network/PingTransport.h"
#include "system/Network/UserInfo_STEAM.h"

class UserManagerOwner;

class UserManager_STEAM final {
public:
    // `service` may be null (pings then use channel 0 only); both outlive this object.
    UserManager_STEAM(UserManagerOwner* owner, PingService* service);
    ~UserManager_STEAM();
    UserManager_STEAM(const UserManager_STEAM&) = delete;
    UserManager_STEAM& operator=(const UserManager_STEAM&) = delete;

    // The ping thread's service from now on (null: channel 0 only).
    void SetPingService(PingService* service) { mService = service; }
    // Per frame: the user set, the received packets, then the ping step of every other user.
    void Update();
    void UpdateUsers();
    void UpdatePingRequests();
    void ReceiveNetworkData();
    // Answers a PING from anyone; hands a PONG from a known user to its ping state, stamped with
    // `arrivalMs` (PingClock time).
    void ProcessPingPacket(const PingPacket& packet, uint64_t sender, double arrivalMs);

    // The user's record, the existing one when known.
    UserInfo_STEAM* AddUser(uint64_t id);
    void AddUsersInLobby(uint64_t lobby);
    // Closes the user's session (whatever its flag) and forgets it.
    void RemoveUser(uint64_t id);
    // Closes every open session and forgets every user.
    void ResetUserManager();

    bool HasUserInfo(uint64_t id) const { return mUsers.count(id) != 0; }
    // False, `out` untouched, for an unknown user. The record lives until the user is removed.
    bool GetUserInfo(uint64_t id, UserInfo_STEAM** out);
    // Average ping in ms (0 for the local user); false with 9999 for an invalid or unknown id.
    bool GetPingForUser(uint64_t id, float* out) const;
    // Jitter in ms (0 for the local user); false with 0 for an invalid or unknown id.
    bool GetJitterForUser(uint64_t id, float* out) const;
    // True for an invalid or unknown id, else whether the user never answered in time.
    bool HasFailedToPingUserInReasonableTime(uint64_t id) const;
    bool IsUserOnWifi(uint64_t id) const;
    // The platform asks whether `remote` may open a session: accepted only for a known user.
    // Nothing answers an unknown one.
    void OnP2PSessionRequest(uint64_t remote);
    void OnP2PSessionConnectFail(uint64_t remote, int error);

    UserManagerOwner* GetMatchmakingManager() const { return mOwner; }
    size_t NumUsers() const { return mUsers.size(); }

private:
    // Channel 0 of the platform's peer-to-peer service.
    class PlatformChannel final : public PingTransport {
    public:
        void Send(uint64_t target, const PingPacket& packet, bool reliable) override;
        uint16_t pingPort = 0;
    };

    PingTransport* TransportFor(uint64_t user);
    void CloseSession(uint64_t id);

    UserManagerOwner* mOwner;
    PingService* mService;
    PlatformChannel mChannel;
    std::map<uint64_t, UserInfo_STEAM> mUsers;
    // Reused each frame: drained PONGs of the ping thread.
    std::vector<PingService::Arrival> mArrivals;
};
