#pragma once
// The lobby screen's own lobby chat messages, in the framing of LobbyMessages.h (a four-character
// type, first character lowest, little-endian fields, no length prefix):
//   "SRTC", "STPC", "ULCK", "STRT", "LOCK" 4 bytes, host: the type alone (start and stop the
//          countdown, unlock a stale pairing, send the paired members into their matches, nothing);
//   "CNTD" 8 bytes, host: countdown length in seconds i32 @4;
//   "QOTH" 224 bytes, host: the quarters standing addressed to one member: king streak i32 @4,
//          king u64 @8 (0 none), addressee u64 @16, 8 slot ids u64 @24, addressee's join time
//          f64 @88, 8 ready times f64 @96, 8 unready times f64 @160 (host's lobby clock, seconds);
//   "TEST" 4 + up to 512 bytes: a text without a terminator.
// Decoders take bytes from other players: each checks the exact length (a range for "TEST"), the
// type and every value's range, and answers false for anything else. Plain functions; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "system/Network/LobbyMessages.h"

namespace LobbyScreenMessages {
constexpr uint32_t kStartCountdown = LobbyMessageBase::makeType('S', 'R', 'T', 'C');
constexpr uint32_t kStopCountdown = LobbyMessageBase::makeType('S', 'T', 'P', 'C');
constexpr uint32_t kUnlock = LobbyMessageBase::makeType('U', 'L', 'C', 'K');
constexpr uint32_t kStartMatch = LobbyMessageBase::makeType('S', 'T', 'R', 'T');
constexpr uint32_t kLock = LobbyMessageBase::makeType('L', 'O', 'C', 'K');
constexpr uint32_t kCountdownLength = LobbyMessageBase::makeType('C', 'N', 'T', 'D');
constexpr uint32_t kQuarterSync = LobbyMessageBase::makeType('Q', 'O', 'T', 'H');
constexpr uint32_t kTest = LobbyMessageBase::makeType('T', 'E', 'S', 'T');

constexpr size_t kTypeOnlyBytes = 4;
constexpr size_t kCountdownLengthBytes = 8;
constexpr size_t kQuarterSyncBytes = 224;
constexpr size_t kTestTextBytes = 512;
// Longest countdown a "CNTD" may ask for, seconds.
constexpr int32_t kMaxCountdownSeconds = 99;
// Largest lobby-clock time a "QOTH" may carry: a week, seconds.
constexpr double kMaxClockSeconds = 7.0 * 24.0 * 3600.0;
constexpr int kSlots = 8;

// The four bytes of a type-only message.
std::array<uint8_t, kTypeOnlyBytes> EncodeTypeOnly(uint32_t type);
// True when `data` is exactly a type-only message of one of the five type-only codes.
bool DecodeTypeOnly(const void* data, size_t length, uint32_t* type);
// The four characters of `type`, lowest byte first, unprintable bytes as '?'.
std::string TypeText(uint32_t type);
// True for the codes only the lobby's host may send.
bool IsHostOnly(uint32_t type);
}  // namespace LobbyScreenMessages

// "CNTD": a countdown of a given length.
struct CountdownLength_STEAM {
    int32_t seconds = 0;

    std::array<uint8_t, LobbyScreenMessages::kCountdownLengthBytes> Encode() const;
    // Refuses a length outside 0..kMaxCountdownSeconds.
    static bool Decode(const void* data, size_t length, CountdownLength_STEAM* out);
};

// "QOTH": the host's quarters standing for one member.
struct QuarterSync_STEAM {
    int32_t streak = 0;
    uint64_t king = 0;
    uint64_t addressee = 0;
    std::array<uint64_t, LobbyScreenMessages::kSlots> ids{};
    double joinTime = 0.0;
    std::array<double, LobbyScreenMessages::kSlots> readyTimes{};
    std::array<double, LobbyScreenMessages::kSlots> unreadyTimes{};

    std::array<uint8_t, LobbyScreenMessages::kQuarterSyncBytes> Encode() const;
    // Refuses a negative streak, a zero addressee, and times that are not finite or lie outside
    // 0..kMaxClockSeconds (an unready time may also be -1, "never").
    static bool Decode(const void* data, size_t length, QuarterSync_STEAM* out);
};

// "TEST": a text for the log.
struct TestChatMessage {
    std::string text;

    // The type and at most 512 bytes of the text.
    std::string Encode() const;
    static bool Decode(const void* data, size_t length, TestChatMessage* out);
};
