#pragma once
// One platform user the player shares a lobby with: its id, whether a peer-to-peer session may be
// open with it, whether the current pass saw it in a lobby, its avatar handles and its ping
// state. Records live in the user manager's map and stay valid until the user is removed. Main
// thread.

#include <cstdint>
#include <string>

#include "system/Network/PingHelper_STEAM.h"
#include "system/Network/UserId.h"

class UserManagerOwner;

class UserInfo_STEAM final : public UserId {
public:
    UserInfo_STEAM(uint64_t id, const UserManagerOwner* owner) : mId(id), mOwner(owner) {}

    // The platform's persona name ("" until the platform knows it).
    std::string GetPersonaName() const override;
    // This user's member data under `key` in the followed lobby that holds it; false (value
    // emptied) when there is none, or it is absent or empty.
    bool GetPerUserMetadata(const std::string& key, std::string& value) const override;
    bool IsPingTimeValid() const override { return IsSelf() || GetPingTime() >= 0.0f; }
    float GetPingTime() const override;
    // Back from a match: measuring starts again, warm-up included.
    void OnExitedGameToLobby() override { mPing.Reset(); }
    bool IsOnWifi() const override;
    float GetJitter() const override;
    bool IsValid() const override;
    bool IsSelf() const override;
    uint64_t GetPlatformId() const override { return mId; }

    bool mSessionOpen = false;
    bool mInLobby = false;
    PingHelper_STEAM mPing;

private:
    uint64_t mId;
    const UserManagerOwner* mOwner;
};
