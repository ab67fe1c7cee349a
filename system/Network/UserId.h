#pragma once
// One online user as the lobby code sees it: a lobby member, an opponent or a spectator. The
// platform form (the user manager's record) implements the queries; this class holds the two
// avatar values the lobby helpers fill. Owned by the user manager; the helpers only borrow it.
// Main thread only.

#include <cstdint>
#include <string>

class UserId {
public:
    // Image handle before the platform was asked for the user's avatar.
    static constexpr int32_t kAvatarNotAsked = -2;

    virtual ~UserId() = default;

    // The user's platform display name.
    virtual std::string GetPersonaName() const = 0;
    // True and the value when the user's member data in its lobby holds a non-empty `key`.
    virtual bool GetPerUserMetadata(const std::string& key, std::string& value) const = 0;
    // The local user, or a ping time that is not negative.
    virtual bool IsPingTimeValid() const = 0;
    // Average round trip in milliseconds; 0 for the local user.
    virtual float GetPingTime() const = 0;
    virtual void OnExitedGameToLobby() = 0;
    virtual bool IsOnWifi() const = 0;
    virtual float GetJitter() const = 0;
    virtual int32_t GetAvatarTextureIndex() const { return mAvatarTextureIndex; }
    // The platform id passes the platform's validity test.
    virtual bool IsValid() const = 0;
    virtual bool IsSelf() const = 0;
    // The user's 64-bit platform id (what a lobby helper sends and compares).
    virtual uint64_t GetPlatformId() const = 0;

    // -2 not asked; afterwards the platform's answer: 0 no avatar, -1 loading, above 0 an image.
    int32_t GetAvatarImageHandle() const { return mAvatarImageHandle; }
    void SetAvatarImageHandle(int32_t handle) { mAvatarImageHandle = handle; }
    void SetAvatarTextureIndex(int32_t index) { mAvatarTextureIndex = index; }

    // Users compare by their platform id.
    bool operator==(const UserId& other) const { return GetPlatformId() == other.GetPlatformId(); }

protected:
    UserId() = default;
    UserId(const UserId&) = default;
    UserId& operator=(const UserId&) = default;

private:
    int32_t mAvatarImageHandle = kAvatarNotAsked;
    int32_t mAvatarTextureIndex = 0;
};
