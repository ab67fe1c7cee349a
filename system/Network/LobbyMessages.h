#pragma once
// The lobby helpers' messages. Lobby chat reaches every member of the lobby, the sender included;
// peer-to-peer packets reach one member. Each message is a fixed little-endian record that begins
// with a four-character type packed first character lowest ("MINF" is 0x464E494D), with no length
// prefix: the platform reports the length. Padding bytes are written as 0 and never read.
//   "MINF" 24 bytes, chat, host: seed i32 @4, player 1 u64 @8, player 2 u64 @16.
//   "KICK" 12 bytes, chat, host: the member who must leave u64 @4 (unaligned).
//   "SPEC" 36 bytes, chat, host: seed i32 @4, spectator u64 @8, player 1 u64 @16, player 2 u64 @24,
//          watched side u8 @32 (1 player 1, 0 player 2), 3 padding.
//   "SPCS" 440 bytes, peer-to-peer channel 42, reliable: twelve 36-byte character-select entries
//          [4 sides][3 members] side-major @4, stage index i32 @436.
// Decoders take bytes from other players: each checks the exact length, the type and every field
// whose range is known, and answers false for anything else. Plain functions; any thread.

#include <array>
#include <cstddef>
#include <cstdint>

struct LobbyMessageBase {
    uint32_t type = 0;

    static constexpr uint32_t makeType(char a, char b, char c, char d) {
        return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
               static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
    }
    // The type of a message of `length` bytes; false when it is shorter than a type.
    static bool ReadType(const void* data, size_t length, uint32_t* type);
};

namespace LobbyMessages {
constexpr uint32_t kMatchInfo = LobbyMessageBase::makeType('M', 'I', 'N', 'F');
constexpr uint32_t kKick = LobbyMessageBase::makeType('K', 'I', 'C', 'K');
constexpr uint32_t kSpectateInfo = LobbyMessageBase::makeType('S', 'P', 'E', 'C');
constexpr uint32_t kSpectatorCharSelect = LobbyMessageBase::makeType('S', 'P', 'C', 'S');
constexpr size_t kMatchInfoBytes = 24;
constexpr size_t kKickBytes = 12;
constexpr size_t kSpectateInfoBytes = 36;
constexpr size_t kCharSelectEntryBytes = 36;
constexpr size_t kSpectatorCharSelectBytes = 440;
// Peer-to-peer channel of the spectators' character-select data.
constexpr int kSpectatorChannel = 42;
// Largest lobby chat message a helper takes.
constexpr size_t kMaxChatBytes = 4096;
constexpr int kSides = 4;
constexpr int kMembersPerSide = 3;
}  // namespace LobbyMessages

// "MINF": the host pairs two members for the coming match.
struct MatchInfo_STEAM {
    int32_t seed = 0;
    uint64_t player1 = 0;
    uint64_t player2 = 0;

    std::array<uint8_t, LobbyMessages::kMatchInfoBytes> Encode() const;
    static bool Decode(const void* data, size_t length, MatchInfo_STEAM* out);
};

// "KICK": the host sends a member away.
struct LobbyKick_STEAM {
    uint64_t target = 0;

    std::array<uint8_t, LobbyMessages::kKickBytes> Encode() const;
    static bool Decode(const void* data, size_t length, LobbyKick_STEAM* out);
};

// "SPEC": the host has a member watch one of the two players of a match.
struct SpectateInfo_STEAM {
    int32_t seed = 0;
    uint64_t spectator = 0;
    uint64_t player1 = 0;
    uint64_t player2 = 0;
    bool watchesPlayer1 = false;

    std::array<uint8_t, LobbyMessages::kSpectateInfoBytes> Encode() const;
    // Also refuses a watched-side byte other than 0 or 1.
    static bool Decode(const void* data, size_t length, SpectateInfo_STEAM* out);
};

// One team slot of character select as spectators receive it: the select screen's slot fields
// in their order. The character file is character select's own record, resolved on arrival from
// the character index; it never travels (its four bytes are sent as 0).
struct LobbyCharSelectInfo {
    uint32_t mState = 0;  // not 0 when the slot holds a character
    uint8_t mResetFlag = 1;
    int32_t mCharacterIndex = 0;
    uint8_t mRandomFlag = 0;
    int32_t mColor = 0;
    const void* mCharacterFile = nullptr;
    int32_t mAssistIndex = -1;
    int32_t mAssistValue = 0;
    uint8_t mVoiceChoice = 0;
    uint8_t mFirstOfCharacter = 0;
};

// "SPCS": a player's teams and stage, for the members watching that player.
struct SpectatorCharSelect_STEAM {
    LobbyCharSelectInfo table[LobbyMessages::kSides][LobbyMessages::kMembersPerSide];
    int32_t stageIndex = -1;

    std::array<uint8_t, LobbyMessages::kSpectatorCharSelectBytes> Encode() const;
    // Character files come back null; the receiver resolves them.
    static bool Decode(const void* data, size_t length, SpectatorCharSelect_STEAM* out);
};
