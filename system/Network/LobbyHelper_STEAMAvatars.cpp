// Member avatars and the host and opponent names of a lobby helper.

#include <cinttypes>

#include "platform/steam_api.h"
#include "system/Network/LobbyHelperHooks.h"
#include "system/Network/LobbyHelperOwner.h"
#include "system/Network/LobbyHelper_STEAM.h"
#include "system/Network/UserId.h"
#include "system/ZOutput.h"

namespace {
// A stored handle the pass asks about again each time.
constexpr int kAskAgainHandle = 2;
// PersonaStateChange_t flag of an avatar change.
constexpr int32 kAvatarChanged = 0x40;
}  // namespace

// Both callbacks drive the avatar work: the image callback attaches a finished picture through
// GetSteamImagesAsTexture, and the persona callback stores a changed handle and then runs
// LoadAvatars again.
void LobbyHelper_STEAM::ResetCallbacks() {
    mAvatarLoadedCallback.Register(this, &LobbyHelper_STEAM::OnAvatarImageLoaded);
    mPersonaChangeCallback.Register(this, &LobbyHelper_STEAM::OnUserInfoLoaded);
}

// After this neither handler is called, so a LoadAvatars pass that stopped to wait for a member's
// information is not resumed from here.
void LobbyHelper_STEAM::UnregisterCallbacks() {
    mAvatarLoadedCallback.Unregister();
    mPersonaChangeCallback.Unregister();
}

// One pass over the lobby's members that may stop partway and be started again. It keeps no
// position: a new pass begins at index 0 and relies on the handles stored in each UserId to skip
// what is done. With members A, B and C and B's information pending, A is handled and the pass
// ends at B; the next one skips A by its handle and goes on to B and C.
void LobbyHelper_STEAM::LoadAvatars() {
    ISteamMatchmaking* matchmaking = Matchmaking();
    ISteamFriends* friends = SteamFriends();
    if (matchmaking == nullptr || friends == nullptr || !HasValidLobby() ||
        mMatchmakingManager == nullptr) {
        return;
    }
    const int members = matchmaking->GetNumLobbyMembers(mLobbyId);
    for (int i = 0; i < members; ++i) {
        const CSteamID id = matchmaking->GetLobbyMemberByIndex(mLobbyId, i);
        UserId* user = mMatchmakingManager->FindUser(id);
        // A member the manager does not know has nowhere to keep a handle, so it is passed over
        // without ending the pass for the others.
        if (user == nullptr) {
            continue;
        }
        const int handle = user->GetAvatarImageHandle();
        if (handle != UserId::kAvatarNotAsked && handle != kAskAgainHandle) {
            ZOutputFunc("AVATAR*** AVATAR ALREADY SET AT %d FOR %" PRIu64 ", %s\n", handle,
                        id.ConvertToUint64(), user->GetPersonaName().c_str());
            continue;
        }
        // The information is still on its way: its persona change continues the pass.
        if (friends->RequestUserInformation(id, false)) {
            // RequestUserInformation returns true while Steam is still fetching, and its false
            // argument asks for the avatar as well as the name. No handle is stored before this
            // return, so the next pass asks about this member again.
            return;
        }
        const int image = friends->GetMediumFriendAvatar(id);
        // Store the handle before asking for the texture: GetSteamImagesAsTexture compares its
        // argument with the stored handle and would attach nothing if the old one were still
        // there.
        user->SetAvatarImageHandle(image);
        if (image > 0) {
            GetSteamImagesAsTexture(id, image);
        } else if (image == 0) {
            ZOutputFunc("AVATAR*** USER AVATAR NOT SET. He has none. :%s\n",
                        user->GetPersonaName().c_str());
        } else {
            ZOutputFunc("AVATAR*** NO AVATAR ASSIGNED FOR:%s\n", user->GetPersonaName().c_str());
        }
    }
}

// Attaches a picture to a member only if the member's stored handle is still the given one. If the
// member now stores 7 and a picture for 5 arrives late, the 5 is ignored and the newer avatar is
// not overwritten.
int LobbyHelper_STEAM::GetSteamImagesAsTexture(CSteamID user, int handle) {
    if (HasValidLobby() && mMatchmakingManager != nullptr) {
        UserId* known = mMatchmakingManager->FindUser(user);
        if (known != nullptr && known->GetAvatarImageHandle() == handle) {
            SetLobbyDataDirty(true);
            known->SetAvatarTextureIndex(LobbyHelperHooks::Get().SetAvatarFromSteam(handle));
        }
    }
    ZOutputFunc("Player not found to attach texture to...\n");
    return 0;
}

// The picture counts only if LoadAvatars or OnUserInfoLoaded has already stored this same handle
// for the user; otherwise the comparison in GetSteamImagesAsTexture turns it away.
void LobbyHelper_STEAM::OnAvatarImageLoaded(AvatarImageLoaded_t* loaded) {
    GetSteamImagesAsTexture(loaded->m_steamID, loaded->m_iImage);
}

void LobbyHelper_STEAM::OnUserInfoLoaded(PersonaStateChange_t* change) {
    // The flags are a bit set, so the avatar bit is masked out: 0x41 & 0x40 is 0x40 and goes on,
    // while 0x01 & 0x40 is 0 and is ignored.
    if ((change->m_nChangeFlags & kAvatarChanged) == 0 || !HasValidLobby() ||
        mMatchmakingManager == nullptr) {
        return;
    }
    ISteamFriends* friends = SteamFriends();
    const CSteamID id(change->m_ulSteamID);
    UserId* user = mMatchmakingManager->FindUser(id);
    if (friends == nullptr || user == nullptr) {
        return;
    }
    const int image = friends->GetMediumFriendAvatar(id);
    // Unlike LoadAvatars, this replaces a handle that is already stored, because the change says
    // the old picture is out of date.
    user->SetAvatarImageHandle(image);
    if (image > 0) {
        GetSteamImagesAsTexture(id, image);
    } else if (image == 0) {
        ZOutputFunc("AVATAR*** USER AVATAR NOT SET. He has none. :%s\n",
                    user->GetPersonaName().c_str());
    } else {
        ZOutputFunc("AVATAR*** USER AVATAR NOT LOADED. :%s", user->GetPersonaName().c_str());
    }
    // Restarts the pass that may have stopped at a member whose information was pending.
    if (HasValidLobby()) {
        LoadAvatars();
    }
}

// Looks the name up only while it is still empty. A lookup that yields nothing leaves it empty, so
// a later call tries again; once a name is found, it is passed to the manager and further calls do
// nothing.
void LobbyHelper_STEAM::UpdateOpponentName() {
    if (mOpponentName.empty()) {
        mOpponentName = PersonaNameOf(mCurrentOpponent);
        if (!mOpponentName.empty() && mMatchmakingManager != nullptr) {
            mMatchmakingManager->SetOpponentName(mOpponentName);
        }
    }
}

// Fills the host's name from mCurrentOpponent, so it must be called only when the current opponent
// is the host. It retries on an empty result just as UpdateOpponentName does.
void LobbyHelper_STEAM::UpdateHostNameWithCurrentOpponent() {
    if (mHostName.empty()) {
        mHostName = PersonaNameOf(mCurrentOpponent);
        if (!mHostName.empty() && mMatchmakingManager != nullptr) {
            mMatchmakingManager->SetHostName(mHostName);
        }
    }
}

// A spectator plays no side, so the names come from the two watched players: mSpecP1 gives the
// host's name and mSpecP2 the opponent's. Each is retried on its own until found, so one missing
// name does not hold up the other.
void LobbyHelper_STEAM::UpdateSpectatorNames() {
    if (!IsSpectating()) {
        return;
    }
    if (mOpponentName.empty()) {
        mOpponentName = PersonaNameOf(mSpecP2);
        if (!mOpponentName.empty() && mMatchmakingManager != nullptr) {
            mMatchmakingManager->SetOpponentName(mOpponentName);
        }
    }
    if (mHostName.empty()) {
        mHostName = PersonaNameOf(mSpecP1);
        if (!mHostName.empty() && mMatchmakingManager != nullptr) {
            mMatchmakingManager->SetHostName(mHostName);
        }
    }
}
