// Lobby messages of a lobby helper: sending to the lobby, the receive path and its queue, the
// host's "MINF", "KICK" and "SPEC", and the spectators' "SPCS" on channel 42.

#include <cinttypes>
#include <cstdio>

#include "platform/PlatformNetwork.h"
#include "platform/steam_api.h"
#include "system/Network/LobbyHelperHooks.h"
#include "system/Network/LobbyHelperOwner.h"
#include "system/Network/LobbyHelper_STEAM.h"
#include "system/Network/UserId.h"
#include "system/ZOutput.h"

namespace {
// Connection text: an id in decimal with its terminator.
constexpr size_t kConnectionTextBytes = 32;

// The caller's buffer must hold at least 32 bytes. The longest id, 18446744073709551615, takes 20
// digits and a terminator, so it is never cut. On false nothing is written to the buffer.
bool WriteIdText(CSteamID id, char* text) {
    if (text == nullptr || !id.IsValid()) {
        return false;
    }
    std::snprintf(text, kConnectionTextBytes, "%" PRIu64, id.ConvertToUint64());
    return true;
}
}  // namespace

// Broadcasts the bytes as a lobby chat entry, which reaches every member, the sender included.
// True means Steam accepted the message for sending, not that anyone has received it.
bool LobbyHelper_STEAM::SendMessageToLobby(const void* data, int length) {
    if (!CheckForSteam() || !HasValidLobby()) {
        ZOutputFunc(
            "LobbyHelper: Attempted to call SendMessageToLobby while my lobby is "
            "invalid!\n");
        return false;
    }
    return Matchmaking()->SendLobbyChatMsg(mLobbyId, data, length);
}

// Only the lobby's host sends; a call by anyone else does nothing and reports nothing. The players
// travel as platform ids, since a UserId means something only in this process.
void LobbyHelper_STEAM::SendMatchInfoToLobby(UserId& player1, UserId& player2, int seed) {
    if (!IsHostOfLobby()) {
        return;
    }
    MatchInfo_STEAM info;
    info.seed = seed;
    info.player1 = player1.GetPlatformId();
    info.player2 = player2.GetPlatformId();
    const auto bytes = info.Encode();
    SendMessageToLobby(bytes.data(), static_cast<int>(bytes.size()));
}

// The kick goes to the whole lobby and not just to the target, so the id inside it is what tells
// members whom it concerns.
void LobbyHelper_STEAM::SendKick(UserId& target) {
    if (!IsHostOfLobby()) {
        return;
    }
    LobbyKick_STEAM kick;
    kick.target = target.GetPlatformId();
    const auto bytes = kick.Encode();
    SendMessageToLobby(bytes.data(), static_cast<int>(bytes.size()));
}

// Tells the lobby who watches which match. Both players are named, and watchesPlayer1 says which
// of the two the spectator follows.
void LobbyHelper_STEAM::SendSpectateInfoToLobby(UserId& spectator, UserId& player1, UserId& player2,
                                                bool watchesPlayer1, int seed) {
    if (!IsHostOfLobby()) {
        return;
    }
    SpectateInfo_STEAM watch;
    watch.seed = seed;
    watch.spectator = spectator.GetPlatformId();
    watch.player1 = player1.GetPlatformId();
    watch.player2 = player2.GetPlatformId();
    watch.watchesPlayer1 = watchesPlayer1;
    const auto bytes = watch.Encode();
    SendMessageToLobby(bytes.data(), static_cast<int>(bytes.size()));
}

// Sends the table straight to each spectator over peer-to-peer packets instead of lobby chat. The
// packet is encoded once and the same bytes go to everyone in mSpectators; the receiving end is
// HandleP2PMessage.
void LobbyHelper_STEAM::SendCharSelectInfoToSpectators(const LobbyCharSelectInfo (*table)[3],
                                                       int stageIndex) {
    ISteamNetworking* networking = SteamNetworking();
    if (table == nullptr || networking == nullptr) {
        return;
    }
    SpectatorCharSelect_STEAM packet;
    for (int side = 0; side < LobbyMessages::kSides; ++side) {
        for (int member = 0; member < LobbyMessages::kMembersPerSide; ++member) {
            packet.table[side][member] = table[side][member];
        }
    }
    packet.stageIndex = stageIndex;
    const auto bytes = packet.Encode();
    ZOutputFunc("Sending char select info to %d spectators...\n", GetNumSpectators());
    for (const CSteamID spectator : mSpectators) {
        ZOutputFunc("Sending info to player %" PRIu64 "!\n", spectator.ConvertToUint64());
        // Reliable sending makes Steam resend lost packets, which matters because each call sends
        // the table just once to a spectator.
        networking->SendP2PPacket(spectator, bytes.data(), static_cast<uint32>(bytes.size()),
                                  k_EP2PSendReliable, LobbyMessages::kSpectatorChannel);
    }
}

// Hands out the oldest queued message, or null when there is none. The pointer leads to
// mCurrentMessage, so it holds its content only until the next call that finds a message; a caller
// that needs it longer must copy it.
LobbyChatMessage* LobbyHelper_STEAM::ReceiveMessage() {
    if (mMessageQueue.empty()) {
        return nullptr;
    }
    mCurrentMessage = mMessageQueue.front();
    mMessageQueue.pop_front();
    return &mCurrentMessage;
}

// This handler takes no message itself; its false makes InternalOnLobbyChatMessage put the message
// in the queue for ReceiveMessage.
bool LobbyHelper_STEAM::HandleChatMessage(LobbyChatMessage_STEAM*) {
    return false;
}

// First gate for incoming chat: entries of another lobby are dropped silently, and the sender
// named in the callback must be a member before the entry's content is fetched.
void LobbyHelper_STEAM::OnLobbyChatMessage(LobbyChatMsg_t* message) {
    if (CSteamID(message->m_ulSteamIDLobby) != mLobbyId || !CheckForSteam()) {
        return;
    }
    if (!HasValidLobby()) {
        ZOutputFunc("LobbyHelper: Attempted to call IsUserInLobby while my lobby is invalid!\n");
        return;
    }
    if (!IsMemberOfCurrentLobby(CSteamID(message->m_ulSteamIDUser))) {
        LogDropped("lobby chat", "its sender is not a member of the lobby");
        return;
    }
    ZOutputFunc("Got OnLobbyChatMessage...\n");
    InternalOnLobbyChatMessage(message);
}

// The callback carries only the entry's number, so the content is fetched here. An entry must have
// a full message type and a member as its sender before it is offered to HandleChatMessage, and
// what that does not take is queued.
void LobbyHelper_STEAM::InternalOnLobbyChatMessage(LobbyChatMsg_t* message) {
    uint8_t block[LobbyMessages::kMaxChatBytes];
    CSteamID sender;
    EChatEntryType type = k_EChatEntryTypeInvalid;
    // Returns the number of bytes copied into the block and also fills in the sender, which is
    // checked again below because it comes from the entry itself.
    const int length = Matchmaking()->GetLobbyChatEntry(
        mLobbyId, static_cast<int>(message->m_iChatID), &sender, block, sizeof block, &type);
    uint32_t code = 0;
    // A zero or negative length becomes 0, which ReadType refuses, so the uninitialised block is
    // never read. An entry of 3 bytes is dropped as well, since a type needs 4.
    if (!LobbyMessageBase::ReadType(block, length > 0 ? static_cast<size_t>(length) : 0, &code)) {
        LogDropped("lobby chat", "shorter than a message type");
        return;
    }
    // The service stamps the sender; a message it does not name as a member's is not taken.
    if (!IsMemberOfCurrentLobby(sender)) {
        LogDropped("lobby chat", "its sender is not a member of the lobby");
        return;
    }
    // The UserId may be null for a member the manager does not know. The raw sender id is stored
    // with the message too, so IsFromHost can judge it without a UserId.
    UserId* from = mMatchmakingManager != nullptr ? mMatchmakingManager->FindUser(sender) : nullptr;
    LobbyChatMessage_STEAM received(block, length, from, sender.ConvertToUint64());
    if (!HandleChatMessage(&received)) {
        mMessageQueue.push_back(received);
    }
}

// Compares the sender with the lobby's owner at the time of the call, not at the time of arrival,
// so a message that waited in the queue is judged by who owns the lobby now. The validity test
// comes first so that an empty sender cannot match an empty owner.
bool LobbyHelper_STEAM::IsFromHost(const LobbyChatMessage_STEAM& message, const char* what) const {
    const CSteamID sender(message.GetSenderId());
    if (!sender.IsValid() || sender != LobbyOwner()) {
        LogDropped(what, "it does not come from the lobby's owner");
        return false;
    }
    return true;
}

// False means the packet is not a character-select message at all; true means it was one, even if
// it was held, ignored as a repeat or dropped for its size.
bool LobbyHelper_STEAM::HandleP2PMessage(CSteamID sender, const void* message, int length) {
    ZOutputFunc("Received a P2P message from player %" PRIu64 "\n", sender.ConvertToUint64());
    uint32_t type = 0;
    // The negative test must precede the cast: -1 as a size_t is a huge number and would pass the
    // length check in ReadType.
    if (length < 0 || !LobbyMessageBase::ReadType(message, static_cast<size_t>(length), &type) ||
        type != LobbyMessages::kSpectatorCharSelect) {
        LogDropped("peer packet on channel 42", "not a character-select table");
        return false;
    }
    SpectatorCharSelect_STEAM packet;
    // The result is kept and not acted on yet, because the branches below differ: a malformed
    // table from another member is just not held, while one from the spectate target is logged.
    const bool whole =
        SpectatorCharSelect_STEAM::Decode(message, static_cast<size_t>(length), &packet);
    if (sender != mSpectateTarget || !sender.IsValid()) {
        ZOutputFunc(
            "We got character select info, but it wasn't from our spectate "
            "target...wtf?  Ignoring...\n");
        // The host's "SPEC" may still be on its way: a lobby member's table is kept until it
        // comes, and taken if it names that member.
        if (whole && sender.IsValid() && !mSpectatorInfoReceived &&
            IsMemberOfCurrentLobby(sender)) {
            ZOutputFunc("Holding the character select info of %" PRIu64 " for later.\n",
                        sender.ConvertToUint64());
            // There is one holding place, so a later table from any member replaces the one held.
            // The sender is stored with it because TakeEarlyCharSelectInfo must compare it with
            // the target named afterwards.
            mEarlyTable = packet;
            mEarlyTableSender = sender;
        }
        return true;
    }
    ZOutputFunc("Got char select info from our spectator host!\n");
    // The first accepted table stands; repeats are consumed without touching the stored slots or
    // the world index.
    if (mSpectatorInfoReceived) {
        ZOutputFunc(
            "We already GOT spectator info!  Ignoring this one, but I hope it's the "
            "same...\n");
        return true;
    }
    if (!whole) {
        LogDropped("character-select table", "not of its 440 bytes");
        return true;
    }
    AcceptCharSelectInfo(packet);
    return true;
}

// Turns a received table into the local one that the getters read. HandleP2PMessage uses it for a
// table from the known target, and TakeEarlyCharSelectInfo for one that came before the target was
// known.
void LobbyHelper_STEAM::AcceptCharSelectInfo(const SpectatorCharSelect_STEAM& table) {
    LobbyHelperHooks& hooks = LobbyHelperHooks::Get();
    for (int side = 0; side < LobbyMessages::kSides; ++side) {
        for (int member = 0; member < LobbyMessages::kMembersPerSide; ++member) {
            LobbyCharSelectInfo slot = table.table[side][member];
            // The file pointer never travels, so it is looked up here from the character index. A
            // slot with state 0 gets null and its index is not looked up.
            slot.mCharacterFile =
                slot.mState != 0 ? hooks.GetCharacterFileFromCharacterIndex(slot.mCharacterIndex)
                                 : nullptr;
            mSpectatorCharSelectInfo[side][member] = slot;
        }
    }
    mSpectatorWorldIndex = table.stageIndex;
    // Set last, once every slot and the world index are in place. From here on both getters
    // answer, and HandleP2PMessage neither accepts nor holds further tables.
    mSpectatorInfoReceived = true;
}

// Must run after mSpectateTarget is set, since the held table is taken only if its sender is that
// target.
void LobbyHelper_STEAM::TakeEarlyCharSelectInfo() {
    const CSteamID sender = mEarlyTableSender;
    // Cleared before any test, so a held table gets one chance: whether it is taken or refused, a
    // second call finds no sender and returns.
    mEarlyTableSender = CSteamID();
    if (!sender.IsValid() || sender != mSpectateTarget) {
        return;
    }
    // Still a member: one who left in between sends no fight to follow.
    if (!IsMemberOfCurrentLobby(sender)) {
        LogDropped("held character-select table", "its sender left the lobby");
        return;
    }
    ZOutputFunc("Taking the character select info our spectate target sent earlier.\n");
    AcceptCharSelectInfo(mEarlyTable);
}

// Returns false and leaves `out` alone until a table is accepted, or for a side or member out of
// range. A true result may still be a slot with state 0, whose character file is null.
bool LobbyHelper_STEAM::GetSpectatorCharSelectInfo(int side, int member, LobbyCharSelectInfo& out) {
    if (!mSpectatorInfoReceived || side < 0 || side >= LobbyMessages::kSides || member < 0 ||
        member >= LobbyMessages::kMembersPerSide) {
        return false;
    }
    out = mSpectatorCharSelectInfo[side][member];
    return true;
}

// Leaves `out` alone until a table has been accepted.
bool LobbyHelper_STEAM::GetSpectatorWorldIndex(int& out) {
    if (mSpectatorInfoReceived) {
        out = mSpectatorWorldIndex;
    }
    return mSpectatorInfoReceived;
}

// Here the connection information is just the spectator's id as text; the two int outputs are not
// written. `text` needs the 32 bytes WriteIdText assumes.
bool LobbyHelper_STEAM::GetSpectatorConnectionInformationByIndex(int index, char* text, int&,
                                                                 int&) {
    if (index < 0 || index >= GetNumSpectators()) {
        return false;
    }
    return WriteIdText(mSpectators[static_cast<size_t>(index)], text);
}

// False while no valid spectate target is set; the int outputs are left alone here too.
bool LobbyHelper_STEAM::GetSpectatorTargetConnectionInformation(char* text, int&, int&) {
    return WriteIdText(mSpectateTarget, text);
}
