#pragma once
// One platform user the player shares a lobby with: its id, whether a peer-to-peer session may be
// open with it, whether the current pass saw it in a lobby, its avatar handles and its ping
// state. Records live in the user manager's map and stay valid until the user is removed. Main
// thread.

#include <cstdint>
#include <string>

#include "system/Network/PingHelper_STEAM.h"

class UserManagerOwner;

class UserInfo_STEAM final {
public:
    UserInfo_STEAM(uint64_t id, const UserManagerOwner* owner) : mId(id), mOwner(owner) {}

    uint64_t GetId() const { return mId; }
    // The platform's persona name ("" until the platform knows it).
    std::string GetPersonaName() const;
    // This user's member data under `key` in the followed lobby that holds it; false (value
    // emptied) when there is none, or it is absent or empty.
    bool GetPerUserMetadata(const std::string& key, std::string* value) const;
    bool IsPingTimeValid() const { return IsSelf() || GetPingTime() >= 0.0f; }
    float GetPingTime() const;
    // Back from a match: measuring starts again, warm-up included.
    void OnExitedGameToLobby() { mPing.Reset(); }
    bool IsOnWifi() const;
    float GetJitter() const;
    int GetAvatarTextureIndex() const { return mAvatarTextureIndex; }
    bool IsValid() const;
    bool IsSelf() const;

    // Avatar: the platform's image handle (-2: never asked) and the texture made from it.
    int mAvatarImage = -2;
    int mAvatarTextureIndex = 0;
    bool mSessionOpen = false;
    bool mInLobby = false;
    PingHelper_STEAM mPing;

private:
    uint64_t mId;
    const UserManagerOwner* mOwner;
};
