#pragma once
// Plain types of the platform layer: 64-bit ids of users, lobbies and pending calls.
//
// A CSteamID packs, from the low bits up: a 32-bit account number, a 20-bit instance, a 4-bit
// account type and an 8-bit universe. Users of this layer are individual accounts (type 1) of the
// public universe (1) with instance 1; lobbies are chat accounts (type 8) carrying the lobby flag.

#include <cstdint>

using uint8 = uint8_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;

using AppId_t = uint32;
// The handle of one platform user session; 0 when the platform is not running.
using HSteamUser = int32;
// The handle of one asynchronous platform call whose result arrives as a call result.
using SteamAPICall_t = uint64;
constexpr SteamAPICall_t k_uAPICallInvalid = 0;

enum EUniverse : int32 {
    k_EUniverseInvalid = 0,
    k_EUniversePublic = 1,
    k_EUniverseBeta = 2,
    k_EUniverseInternal = 3,
    k_EUniverseDev = 4,
};

enum EAccountType : int32 {
    k_EAccountTypeInvalid = 0,
    k_EAccountTypeIndividual = 1,
    k_EAccountTypeMultiseat = 2,
    k_EAccountTypeGameServer = 3,
    k_EAccountTypeAnonGameServer = 4,
    k_EAccountTypePending = 5,
    k_EAccountTypeContentServer = 6,
    k_EAccountTypeClan = 7,
    k_EAccountTypeChat = 8,
    k_EAccountTypeConsoleUser = 9,
    k_EAccountTypeAnonUser = 10,
};

class CSteamID final {
public:
    // The instance of an individual user's id.
    static constexpr uint32 kUserInstance = 1;
    // Instance flag that marks a chat account as a lobby.
    static constexpr uint32 kLobbyInstanceFlag = 1u << 18;

    constexpr CSteamID() = default;
    constexpr explicit CSteamID(uint64 id) : mId(id) {}
    constexpr CSteamID(uint32 accountId, uint32 instance, EUniverse universe, EAccountType type)
        : mId(uint64{accountId} | (uint64{instance & 0xFFFFFu} << 32) |
              (uint64{static_cast<uint32>(type) & 0xFu} << 52) |
              (uint64{static_cast<uint32>(universe) & 0xFFu} << 56)) {}

    constexpr uint64 ConvertToUint64() const { return mId; }
    constexpr uint32 GetAccountID() const { return static_cast<uint32>(mId); }
    constexpr uint32 GetUnAccountInstance() const {
        return static_cast<uint32>(mId >> 32) & 0xFFFFFu;
    }
    constexpr EAccountType GetEAccountType() const {
        return static_cast<EAccountType>((mId >> 52) & 0xFu);
    }
    constexpr EUniverse GetEUniverse() const { return static_cast<EUniverse>(mId >> 56); }

    // Account type 1..10 and universe 1..4; an individual account needs a non-zero account
    // number and instance 1, a clan a non-zero account number and instance 0, a game server a
    // non-zero account number.
    constexpr bool IsValid() const {
        const EAccountType type = GetEAccountType();
        const EUniverse universe = GetEUniverse();
        if (type <= k_EAccountTypeInvalid || type > k_EAccountTypeAnonUser ||
            universe <= k_EUniverseInvalid || universe > k_EUniverseDev) {
            return false;
        }
        switch (type) {
            case k_EAccountTypeIndividual:
                return GetAccountID() != 0 && GetUnAccountInstance() == kUserInstance;
            case k_EAccountTypeClan:
                return GetAccountID() != 0 && GetUnAccountInstance() == 0;
            case k_EAccountTypeGameServer:
                return GetAccountID() != 0;
            default:
                return true;
        }
    }
    constexpr bool IsLobby() const {
        return GetEAccountType() == k_EAccountTypeChat &&
               (GetUnAccountInstance() & kLobbyInstanceFlag) != 0;
    }

    constexpr bool operator==(const CSteamID& other) const { return mId == other.mId; }
    constexpr bool operator!=(const CSteamID& other) const { return mId != other.mId; }
    constexpr bool operator<(const CSteamID& other) const { return mId < other.mId; }

private:
    uint64 mId = 0;
};
