/*
 * Turns the lobby screen's chat messages into bytes and back. The Put and Get helpers set the byte
 * order by shifting, so the layout does not depend on the machine, and an encoder and its decoder
 * must agree on the literal offsets they use. Each decoder settles length and type before it reads
 * a field, and writes to its output only after the values are accepted, so a refused message
 * leaves the caller's object as it was.
 */
#include "system/Network/LobbyScreenMessages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Lowest byte first: 0x01020304 is stored as 04 03 02 01.
void PutU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

void PutU64(uint8_t* at, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        at[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint32_t GetU32(const uint8_t* at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // Widened before the shift: a plain byte would promote to a signed int, and 0x80 shifted
        // by 24 would run into its sign bit.
        value |= static_cast<uint32_t>(at[i]) << (8 * i);
    }
    return value;
}

uint64_t GetU64(const uint8_t* at) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        // The shift reaches 56 bits, more than an int holds, so the byte has to be 64 bits wide
        // first.
        value |= static_cast<uint64_t>(at[i]) << (8 * i);
    }
    return value;
}

void PutF64(uint8_t* at, double value) {
    uint64_t bits = 0;
    // Copies the bit pattern instead of converting the number, so fractions and the -1.0 of an
    // unready time arrive exactly.
    std::memcpy(&bits, &value, sizeof bits);
    PutU64(at, bits);
}

double GetF64(const uint8_t* at) {
    const uint64_t bits = GetU64(at);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Both ends are allowed: 0 and 604800 (7 * 24 * 3600) pass, while -1 fails, which is why Decode
// tests for that marker separately.
bool SaneTime(double seconds) {
    return std::isfinite(seconds) && seconds >= 0.0 &&
           seconds <= LobbyScreenMessages::kMaxClockSeconds;
}

bool HasType(const void* data, size_t length, uint32_t expected) {
    uint32_t type = 0;
    return data != nullptr && LobbyMessageBase::ReadType(data, length, &type) && type == expected;
}

}  // namespace

namespace LobbyScreenMessages {

std::array<uint8_t, kTypeOnlyBytes> EncodeTypeOnly(uint32_t type) {
    std::array<uint8_t, kTypeOnlyBytes> bytes{};
    PutU32(bytes.data(), type);
    return bytes;
}

// Writes the type only on success. A four-byte kTest is refused here, although
// TestChatMessage::Decode takes it as an empty text.
bool DecodeTypeOnly(const void* data, size_t length, uint32_t* type) {
    uint32_t read = 0;
    if (data == nullptr || length != kTypeOnlyBytes ||
        !LobbyMessageBase::ReadType(data, length, &read)) {
        return false;
    }
    if (read != kStartCountdown && read != kStopCountdown && read != kUnlock &&
        read != kStartMatch && read != kLock) {
        return false;
    }
    *type = read;
    return true;
}

std::string TypeText(uint32_t type) {
    std::string text(4, '?');
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((type >> (8 * i)) & 0xFF);
        // Bytes from 0x80 up become '?' whether char is signed (negative, below 0x20) or unsigned
        // (above 0x7F).
        if (c >= 0x20 && c < 0x7F) {
            text[static_cast<size_t>(i)] = c;
        }
    }
    return text;
}

bool IsHostOnly(uint32_t type) {
    return type == kStartCountdown || type == kStopCountdown || type == kUnlock ||
           type == kStartMatch || type == kLock || type == kCountdownLength || type == kQuarterSync;
}

}  // namespace LobbyScreenMessages

std::array<uint8_t, LobbyScreenMessages::kCountdownLengthBytes> CountdownLength_STEAM::Encode()
    const {
    std::array<uint8_t, LobbyScreenMessages::kCountdownLengthBytes> bytes{};
    PutU32(bytes.data(), LobbyScreenMessages::kCountdownLength);
    // The range is not checked on sending: 120 seconds would be encoded here and refused by
    // Decode.
    PutU32(bytes.data() + 4, static_cast<uint32_t>(seconds));
    return bytes;
}

bool CountdownLength_STEAM::Decode(const void* data, size_t length, CountdownLength_STEAM* out) {
    if (length != LobbyScreenMessages::kCountdownLengthBytes ||
        !HasType(data, length, LobbyScreenMessages::kCountdownLength)) {
        return false;
    }
    const int32_t seconds = static_cast<int32_t>(GetU32(static_cast<const uint8_t*>(data) + 4));
    if (seconds < 0 || seconds > LobbyScreenMessages::kMaxCountdownSeconds) {
        return false;
    }
    out->seconds = seconds;
    return true;
}

std::array<uint8_t, LobbyScreenMessages::kQuarterSyncBytes> QuarterSync_STEAM::Encode() const {
    std::array<uint8_t, LobbyScreenMessages::kQuarterSyncBytes> bytes{};
    uint8_t* at = bytes.data();
    PutU32(at, LobbyScreenMessages::kQuarterSync);
    PutU32(at + 4, static_cast<uint32_t>(streak));
    PutU64(at + 8, king);
    PutU64(at + 16, addressee);
    // The three arrays do not touch the other fields: ids fill bytes 24 to 87, ready times 96 to
    // 159 and unready times 160 to 223, with the join time between at 88 to 95.
    for (int i = 0; i < LobbyScreenMessages::kSlots; ++i) {
        PutU64(at + 24 + 8 * i, ids[static_cast<size_t>(i)]);
        PutF64(at + 96 + 8 * i, readyTimes[static_cast<size_t>(i)]);
        PutF64(at + 160 + 8 * i, unreadyTimes[static_cast<size_t>(i)]);
    }
    PutF64(at + 88, joinTime);
    return bytes;
}

bool QuarterSync_STEAM::Decode(const void* data, size_t length, QuarterSync_STEAM* out) {
    if (length != LobbyScreenMessages::kQuarterSyncBytes ||
        !HasType(data, length, LobbyScreenMessages::kQuarterSync)) {
        return false;
    }
    const uint8_t* at = static_cast<const uint8_t*>(data);
    // Filled locally first, because a bad time may turn up as late as the last slot.
    QuarterSync_STEAM read;
    read.streak = static_cast<int32_t>(GetU32(at + 4));
    read.king = GetU64(at + 8);
    read.addressee = GetU64(at + 16);
    read.joinTime = GetF64(at + 88);
    // The king may be 0, and neither it nor the slot ids are checked.
    if (read.streak < 0 || read.addressee == 0 || !SaneTime(read.joinTime)) {
        return false;
    }
    for (int i = 0; i < LobbyScreenMessages::kSlots; ++i) {
        const size_t s = static_cast<size_t>(i);
        read.ids[s] = GetU64(at + 24 + 8 * i);
        read.readyTimes[s] = GetF64(at + 96 + 8 * i);
        read.unreadyTimes[s] = GetF64(at + 160 + 8 * i);
        if (!SaneTime(read.readyTimes[s]) ||
            (read.unreadyTimes[s] != -1.0 && !SaneTime(read.unreadyTimes[s]))) {
            return false;
        }
    }
    *out = read;
    return true;
}

std::string TestChatMessage::Encode() const {
    const auto type = LobbyScreenMessages::EncodeTypeOnly(LobbyScreenMessages::kTest);
    std::string bytes(type.begin(), type.end());
    // A text of 600 bytes is cut to its first 512, giving a message of 516 bytes.
    bytes.append(text, 0, std::min(text.size(), LobbyScreenMessages::kTestTextBytes));
    return bytes;
}

bool TestChatMessage::Decode(const void* data, size_t length, TestChatMessage* out) {
    // Only the upper bound is tested here; the subtraction below relies on ReadType refusing data
    // shorter than a type.
    if (length > LobbyScreenMessages::kTypeOnlyBytes + LobbyScreenMessages::kTestTextBytes ||
        !HasType(data, length, LobbyScreenMessages::kTest)) {
        return false;
    }
    const char* text = static_cast<const char*>(data) + LobbyScreenMessages::kTypeOnlyBytes;
    out->text.assign(text, length - LobbyScreenMessages::kTypeOnlyBytes);
    // A sender may end the text with a terminator; the log takes the text before it.
    out->text.resize(std::strlen(out->text.c_str()));
    return true;
}
