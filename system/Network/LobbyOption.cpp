/*
 * Copies and resets a lobby's settings and member slots, and answers whether a slot's member, and
 * that member's opponent, can be used. Construction from another lobby and assignment share one
 * settings routine and then copy the eight shown slots singly, leaving the upper eight alone. Both
 * checks ask the lobby helper by the slot's stored member number, which Reset assigns, so a
 * copy-constructed lobby needs a Reset before they mean anything.
 */
#include "system/Network/LobbyOption.h"

#include <exception>

#include "system/Network/LobbyHelper.h"
#include "system/Network/UserId.h"
#include "system/ZOutput.h"

namespace {

// A member object the user manager dropped may throw from its queries; the slot then reads empty.
bool GuardedValid(const UserId* user, int slot, const char* what) {
    try {
        // Only exceptions derived from std::exception become a false answer; anything else still
        // reaches the caller.
        return user->IsValid();
    } catch (const std::exception&) {
        ZOutputFunc("Bad %s pointer found on %d... returning false and clearing info.\n", what,
                    slot);
        return false;
    }
}

}  // namespace

LobbyOption::LobbyOption(const LobbyOption& other) {
    CopySettings(other);
    for (int i = 0; i < kShownSlots; ++i) {
        players[i] = other.players[i];
    }
}

LobbyOption& LobbyOption::operator=(const LobbyOption& other) {
    if (this != &other) {
        CopySettings(other);
        for (int i = 0; i < kShownSlots; ++i) {
            players[i] = other.players[i];
        }
    }
    return *this;
}

// joinAttempts is not copied: a newly constructed copy starts at 0 and an assigned lobby keeps its
// own count. hostMember is copied as a pointer, so both lobbies borrow the same member.
void LobbyOption::CopySettings(const LobbyOption& other) {
    isHost = other.isHost;
    ownerName = other.ownerName;
    ownerAvatarImage = other.ownerAvatarImage;
    ownerAvatarTexture = other.ownerAvatarTexture;
    hostIndex = other.hostIndex;
    regionIndex = other.regionIndex;
    hostMember = other.hostMember;
    searchIndex = other.searchIndex;
    selfIndex = other.selfIndex;
    nameNumber = other.nameNumber;
    playerCount = other.playerCount;
    reservedSlots = other.reservedSlots;
    lobbySize = other.lobbySize;
    privateSize = other.privateSize;
    ownerId = other.ownerId;
    region = other.region;
    skill = other.skill;
    lobbyType = other.lobbyType;
}

void LobbyOption::Reset() {
    const int32_t keptAttempts = joinAttempts;
    isHost = false;
    ownerName.clear();
    ownerAvatarImage = -2;
    ownerAvatarTexture = 0;
    hostIndex = 0;
    regionIndex = 0;
    hostMember = nullptr;
    searchIndex = -1;
    selfIndex = -1;
    nameNumber = 1;
    playerCount = 0;
    reservedSlots = 0;
    lobbySize = 2;
    privateSize = 0;
    ownerId = 0;
    region = 0;
    skill = 0;
    lobbyType = 0;
    joinAttempts = keptAttempts;
    for (int i = 0; i < kSlots; ++i) {
        players[i].Reset();
        if (i < kShownSlots) {
            players[i].memberIndex = i;
        }
    }
}

bool LobbyOption::PlayerCheck(LobbyHelper* helper, int slot) const {
    // The range test must come before players is indexed below.
    if (slot < 0 || slot >= kShownSlots || helper == nullptr) {
        return false;
    }
    const UserId* user = helper->GetPlayerInfoByIndex(players[slot].memberIndex);
    return user != nullptr && GuardedValid(user, slot, "UserID");
}

bool LobbyOption::OpponentCheck(LobbyHelper* helper, int slot) const {
    // A pass here also proves that slot is in range and helper is not null, which the lookup below
    // relies on.
    if (!PlayerCheck(helper, slot)) {
        return false;
    }
    const UserId* opponent = helper->GetOpponentByIndex(players[slot].memberIndex);
    return opponent != nullptr && GuardedValid(opponent, slot, "OpponentID");
}
