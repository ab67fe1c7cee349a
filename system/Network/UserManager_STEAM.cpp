/*
 * Turns lobby membership into a map of user records and keeps pings going to the members other
 * than the local user. Each frame the owner's lobbies are walked to add and drop records, then
 * waiting packets are read, then the remaining records get their ping step. Packets leave through
 * the ping service's socket or the platform's channel, and the port carried in channel packets
 * lets a peer move to the socket. Both receive paths meet in ProcessPingPacket, which answers
 * PINGs and feeds PONGs to the sender's record. The getters and session callbacks work on the same
 * map, so they see the users of the last pass.
 */
#include "system/Network/UserManager_STEAM.h"

#include <cinttypes>

#include "platform/PlatformNetwork.h"
#include "platform/steam_api.h"
#include "platformd/log/RefusalLog.h"
#include "system/Network/PingClock.h"
#include "system/Network/PingService.h"
#include "system/Network/UserManagerOwner.h"
#include "system/ZOutput.h"

namespace {

constexpr float kUnknownPing = 9999.0f;

uint64_t LocalUser() {
    // Starts at 0 so that a call that writes nothing yields 0 rather than an indeterminate id.
    uint64_t id = 0;
    SteamAPI_GetLocalUserId(&id);
    return id;
}

bool IsValidUser(uint64_t id) {
    return CSteamID(id).IsValid();
}

}  // namespace

void UserManager_STEAM::PlatformChannel::Send(uint64_t target, const PingPacket& packet,
                                              bool reliable) {
    ISteamNetworking* net = SteamNetworking();
    if (net == nullptr) {
        return;
    }
    // The caller's packet is const and knows nothing of the port, so a copy is stamped with it
    // before encoding.
    PingPacket outgoing = packet;
    outgoing.pingPort = pingPort;
    uint8_t bytes[PingPacket::kBytes];
    outgoing.Encode(bytes);
    net->SendP2PPacket(CSteamID(target), bytes, sizeof bytes,
                       reliable ? k_EP2PSendReliable : k_EP2PSendUnreliable,
                       PingHelper_STEAM::PING_NETWORK_CHANNEL);
}

UserManager_STEAM::UserManager_STEAM(UserManagerOwner* owner, PingService* service)
    : mOwner(owner), mService(service) {
    // Port 0 stands for "no ping service": the receiving side skips SetPeerAddress for it and
    // stays on the channel.
    mChannel.pingPort = service != nullptr ? service->Port() : 0;
}

UserManager_STEAM::~UserManager_STEAM() {
    // Sessions stay as they are: the platform closes them with the process or a later reset.
    for (const auto& user : mUsers) {
        if (mService != nullptr) {
            mService->ForgetPeer(user.first);
        }
    }
}

// The order matters: a member added in this pass is already known when its first packets are read,
// and a port learned from those packets can be used by the ping step of the same frame.
void UserManager_STEAM::Update() {
    UpdateUsers();
    ReceiveNetworkData();
    UpdatePingRequests();
}

// Mark and sweep: all flags are cleared, the followed lobbies set them again, and a record still
// unmarked belongs to someone who has left. A user who moves between two followed lobbies within
// one pass keeps the record and its ping history.
void UserManager_STEAM::UpdateUsers() {
    for (auto& user : mUsers) {
        user.second.mInLobby = false;
    }
    for (const uint64_t lobby : mOwner->LobbiesToFollow()) {
        AddUsersInLobby(lobby);
    }
    // Ids are collected first because RemoveUser erases from mUsers, which would invalidate the
    // iterator of a loop over it.
    std::vector<uint64_t> gone;
    for (const auto& user : mUsers) {
        if (!user.second.mInLobby) {
            gone.push_back(user.first);
        }
    }
    for (const uint64_t id : gone) {
        RemoveUser(id);
    }
}

void UserManager_STEAM::AddUsersInLobby(uint64_t lobby) {
    const CSteamID id(lobby);
    if (!id.IsValid() || !id.IsLobby()) {
        return;
    }
    for (const uint64_t member : mOwner->LobbyMembers(lobby)) {
        AddUser(member)->mInLobby = true;
    }
}

UserInfo_STEAM* UserManager_STEAM::AddUser(uint64_t id) {
    auto found = mUsers.find(id);
    if (found == mUsers.end()) {
        ZOutputFunc("Adding new user %" PRIu64 " to user manager!\n", id);
        // The first id is the map key; the second id and mOwner are the constructor arguments of
        // the record, built in place. Map nodes do not move, so the returned pointer survives
        // later insertions.
        found = mUsers.try_emplace(id, id, mOwner).first;
    }
    return &found->second;
}

// Neither reads nor clears mSessionOpen; callers decide about the flag. The ping service drops the
// peer too, so TransportFor does not keep choosing the socket for a closed user.
void UserManager_STEAM::CloseSession(uint64_t id) {
    ZOutputFunc("Closing P2P session with %" PRIu64 "\n", id);
    if (ISteamNetworking* net = SteamNetworking()) {
        net->CloseP2PSessionWithUser(CSteamID(id));
    }
    if (mService != nullptr) {
        mService->ForgetPeer(id);
    }
}

void UserManager_STEAM::RemoveUser(uint64_t id) {
    const auto found = mUsers.find(id);
    if (found == mUsers.end()) {
        ZOutputFunc("Tried to remove user %" PRIu64 " from UserManager\n", id);
        return;
    }
    ZOutputFunc("Removing user %" PRIu64 " from UserManager\n", id);
    CloseSession(id);
    mUsers.erase(found);
}

void UserManager_STEAM::ResetUserManager() {
    ZOutputFunc("ResetUserManager\n");
    for (auto& user : mUsers) {
        // CloseSession also makes the service forget the peer, so the other branch does only that
        // part for users without an open session.
        if (IsValidUser(user.first) && user.second.mSessionOpen) {
            CloseSession(user.first);
            user.second.mSessionOpen = false;
        } else if (mService != nullptr) {
            mService->ForgetPeer(user.first);
        }
    }
    mUsers.clear();
}

void UserManager_STEAM::ReceiveNetworkData() {
    if (ISteamNetworking* net = SteamNetworking()) {
        uint8_t buffer[ISteamNetworking::kMaxPacketBytes];
        uint32 size = 0;
        CSteamID sender;
        while (net->ReadP2PPacket(buffer, sizeof buffer, &size, &sender,
                                  PingHelper_STEAM::PING_NETWORK_CHANNEL)) {
            PingPacket packet;
            if (!PingPacket::Decode(buffer, size, &packet)) {
                theRefusalLog.Note("a malformed packet on the ping channel", "%u bytes", size);
                // Only this packet is dropped; the loop goes on to drain the rest of the queue.
                continue;
            }
            // A peer whose ping service is known is pinged on its socket from now on. Its
            // address is the one the platform reaches it at.
            P2PSessionState_t state;
            if (mService != nullptr && packet.pingPort != 0 &&
                HasUserInfo(sender.ConvertToUint64()) && net->GetP2PSessionState(sender, &state) &&
                state.m_nRemoteIP != 0) {
                mService->SetPeerAddress(sender.ConvertToUint64(), state.m_nRemoteIP,
                                         packet.pingPort);
            }
            // Channel packets are stamped when read, so their time includes the wait for this
            // frame's drain. Arrivals from the ping thread below bring their own stamp.
            ProcessPingPacket(packet, sender.ConvertToUint64(), PingClock::NowMs());
        }
    }
    if (mService != nullptr) {
        mArrivals.clear();
        mService->TakeArrivals(&mArrivals);
        for (const PingService::Arrival& arrival : mArrivals) {
            ProcessPingPacket(arrival.packet, arrival.sender, arrival.arrivalMs);
        }
    }
}

void UserManager_STEAM::ProcessPingPacket(const PingPacket& packet, uint64_t sender,
                                          double arrivalMs) {
    if (packet.kind == PingPacket::Kind::Ping) {
        // The sequence and send time go back as received, so the sender can match the PONG and
        // measure on its own clock. The answer uses the channel even when the PING came from a
        // peer with a known socket address.
        PingHelper_STEAM::SendPong(sender, packet.sequence, packet.sendTimeMs, false, &mChannel);
        return;
    }
    const auto found = mUsers.find(sender);
    if (found != mUsers.end()) {
        found->second.mPing.ProcessPongPacket(packet, arrivalMs);
    }
}

// Chosen anew for each ping step, so a peer changes transport as soon as the service knows or
// forgets it.
PingTransport* UserManager_STEAM::TransportFor(uint64_t user) {
    if (mService != nullptr && mService->HasPeer(user)) {
        return mService;
    }
    return &mChannel;
}

void UserManager_STEAM::UpdatePingRequests() {
    const uint64_t self = LocalUser();
    const bool inMatch = mOwner->IsInMatch();
    for (auto& user : mUsers) {
        if (user.first == self) {
            continue;
        }
        user.second.mPing.Update(user.first, inMatch, TransportFor(user.first));
        // Set whatever the ping step did, in a match too, so that ResetUserManager closes the
        // session of every remote user that reached this point.
        user.second.mSessionOpen = true;
    }
}

bool UserManager_STEAM::GetUserInfo(uint64_t id, UserInfo_STEAM** out) {
    const auto found = mUsers.find(id);
    if (found == mUsers.end()) {
        return false;
    }
    *out = &found->second;
    return true;
}

bool UserManager_STEAM::GetPingForUser(uint64_t id, float* out) const {
    // An invalid id is turned into end() to share the failure path below; only a valid but unknown
    // id is worth a trace line.
    const auto found = IsValidUser(id) ? mUsers.find(id) : mUsers.end();
    if (found == mUsers.end()) {
        if (IsValidUser(id)) {
            ZOutputFunc("In GetPingForUser, couldn't find the user in the user manager...\n");
        }
        *out = kUnknownPing;
        return false;
    }
    *out = id == LocalUser() ? 0.0f : static_cast<float>(found->second.mPing.GetAveragePingTime());
    // True means only that the record exists; the average may still be the helper's value for a
    // user not yet measured.
    return true;
}

bool UserManager_STEAM::GetJitterForUser(uint64_t id, float* out) const {
    const auto found = IsValidUser(id) ? mUsers.find(id) : mUsers.end();
    if (found == mUsers.end()) {
        if (IsValidUser(id)) {
            ZOutputFunc("In GetJitterForUser, couldn't find the user in the user manager...\n");
        }
        *out = 0.0f;
        return false;
    }
    *out = id == LocalUser() ? 0.0f : static_cast<float>(found->second.mPing.GetJitter());
    return true;
}

bool UserManager_STEAM::HasFailedToPingUserInReasonableTime(uint64_t id) const {
    const auto found = IsValidUser(id) ? mUsers.find(id) : mUsers.end();
    return found == mUsers.end() || found->second.mPing.HasFailedToPingInReasonableTime();
}

bool UserManager_STEAM::IsUserOnWifi(uint64_t id) const {
    if (!IsValidUser(id)) {
        return false;
    }
    const auto found = mUsers.find(id);
    if (found == mUsers.end()) {
        ZOutputFunc("In IsUserOnWifi, couldn't find the user in the user manager...\n");
        return false;
    }
    return found->second.IsOnWifi();
}

void UserManager_STEAM::OnP2PSessionRequest(uint64_t remote) {
    ZOutputFunc("P2PSessionRequest from %" PRIu64 "\n", remote);
    // Judged by the users of the last UpdateUsers, so a peer whose lobby entry has not been seen
    // yet gets no answer here.
    const auto found = mUsers.find(remote);
    if (found == mUsers.end()) {
        return;
    }
    ZOutputFunc("P2PSessionRequest accepted!\n");
    if (ISteamNetworking* net = SteamNetworking()) {
        net->AcceptP2PSessionWithUser(CSteamID(remote));
    }
    found->second.mSessionOpen = true;
}

// Only traces the failure: the record and its flag stay, and the user leaves the map through the
// lobby pass. The code prints in hexadecimal, so 10 shows as a.
void UserManager_STEAM::OnP2PSessionConnectFail(uint64_t remote, int error) {
    ZOutputFunc("UserManager_STEAM::OnP2PSessionConnectFail\n");
    ZOutputFunc("User is %" PRIu64 ", error code is %x\n", remote, static_cast<unsigned>(error));
}
