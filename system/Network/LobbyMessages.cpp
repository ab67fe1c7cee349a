/*
 * Converts lobby messages between structs and fixed byte layouts. Each starts with a 4-byte type,
 * and its fields follow at fixed offsets, written byte by byte in little-endian order so that
 * neither the machine's byte order nor struct padding affects them. ReadType only peeks at the
 * type, while a Decode demands the exact length and type before it touches its output. Encode and
 * Decode of a message must change together, as their offsets are written out in both.
 */
#include "system/Network/LobbyMessages.h"

#include <cstring>

namespace {

// Little-endian field writers and readers over a byte block whose size the caller checked.
void Put32(uint8_t* at, uint32_t value) {
    // The lowest byte goes first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}
void Put64(uint8_t* at, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        at[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}
uint32_t Get32(const uint8_t* at) {
    uint32_t value = 0;
    // Starts at the highest byte and shifts it up as lower ones join: 04 03 02 01 gives 0x01,
    // 0x0102, 0x010203 and then 0x01020304.
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | at[i];
    }
    return value;
}
uint64_t Get64(const uint8_t* at) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = value << 8 | at[i];
    }
    return value;
}

// The bytes of a message of exactly `expected` bytes and type `type`; null otherwise.
const uint8_t* Checked(const void* data, size_t length, size_t expected, uint32_t type) {
    // The length must match exactly, so a longer message is refused as well as a shorter one. This
    // also guarantees the bytes that the fixed offsets in the decoders read.
    if (data == nullptr || length != expected) {
        return nullptr;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Get32(bytes) == type ? bytes : nullptr;
}

}  // namespace

// Needs only the 4 type bytes and accepts any type value; whether the rest of the message fits is
// left to the Decode of that type.
bool LobbyMessageBase::ReadType(const void* data, size_t length, uint32_t* type) {
    if (data == nullptr || length < sizeof(uint32_t)) {
        return false;
    }
    *type = Get32(static_cast<const uint8_t*>(data));
    return true;
}

std::array<uint8_t, LobbyMessages::kMatchInfoBytes> MatchInfo_STEAM::Encode() const {
    std::array<uint8_t, LobbyMessages::kMatchInfoBytes> out{};
    Put32(&out[0], LobbyMessages::kMatchInfo);
    // The cast keeps the bit pattern, so a negative seed survives: -1 is sent as FF FF FF FF and
    // Decode turns it back into -1.
    Put32(&out[4], static_cast<uint32_t>(seed));
    Put64(&out[8], player1);
    Put64(&out[16], player2);
    return out;
}

// On false `*out` is unchanged; on true all its fields come from the message. `out` itself must
// not be null.
bool MatchInfo_STEAM::Decode(const void* data, size_t length, MatchInfo_STEAM* out) {
    const uint8_t* b =
        Checked(data, length, LobbyMessages::kMatchInfoBytes, LobbyMessages::kMatchInfo);
    if (b == nullptr) {
        return false;
    }
    out->seed = static_cast<int32_t>(Get32(&b[4]));
    out->player1 = Get64(&b[8]);
    out->player2 = Get64(&b[16]);
    return true;
}

std::array<uint8_t, LobbyMessages::kKickBytes> LobbyKick_STEAM::Encode() const {
    std::array<uint8_t, LobbyMessages::kKickBytes> out{};
    Put32(&out[0], LobbyMessages::kKick);
    // The id starts at byte 4, which is not a multiple of 8. That is fine because Put64 writes
    // single bytes and needs no alignment.
    Put64(&out[4], target);
    return out;
}

bool LobbyKick_STEAM::Decode(const void* data, size_t length, LobbyKick_STEAM* out) {
    const uint8_t* b = Checked(data, length, LobbyMessages::kKickBytes, LobbyMessages::kKick);
    if (b == nullptr) {
        return false;
    }
    out->target = Get64(&b[4]);
    return true;
}

std::array<uint8_t, LobbyMessages::kSpectateInfoBytes> SpectateInfo_STEAM::Encode() const {
    std::array<uint8_t, LobbyMessages::kSpectateInfoBytes> out{};
    Put32(&out[0], LobbyMessages::kSpectateInfo);
    Put32(&out[4], static_cast<uint32_t>(seed));
    Put64(&out[8], spectator);
    Put64(&out[16], player1);
    Put64(&out[24], player2);
    // The flag is sent as exactly 0 or 1, the two values Decode accepts.
    out[32] = watchesPlayer1 ? 1 : 0;
    return out;
}

bool SpectateInfo_STEAM::Decode(const void* data, size_t length, SpectateInfo_STEAM* out) {
    const uint8_t* b =
        Checked(data, length, LobbyMessages::kSpectateInfoBytes, LobbyMessages::kSpectateInfo);
    // The null test must come first, since b[32] can be read only once the length is known to be
    // right. A flag of 2 makes the whole message invalid instead of counting as true.
    if (b == nullptr || b[32] > 1) {
        return false;
    }
    out->seed = static_cast<int32_t>(Get32(&b[4]));
    out->spectator = Get64(&b[8]);
    out->player1 = Get64(&b[16]);
    out->player2 = Get64(&b[24]);
    out->watchesPlayer1 = b[32] == 1;
    return true;
}

// Writes the slots side by side, each in an entry of kCharSelectEntryBytes, with the stage index
// after the last one. The block starts zeroed, so the gaps in an entry, such as bytes 5 to 7 and
// 13 to 15, go out as zeros and no stray memory is sent.
std::array<uint8_t, LobbyMessages::kSpectatorCharSelectBytes> SpectatorCharSelect_STEAM::Encode()
    const {
    std::array<uint8_t, LobbyMessages::kSpectatorCharSelectBytes> out{};
    Put32(&out[0], LobbyMessages::kSpectatorCharSelect);
    uint8_t* entry = &out[4];
    for (const auto& side : table) {
        for (const LobbyCharSelectInfo& slot : side) {
            Put32(&entry[0], slot.mState);
            entry[4] = slot.mResetFlag;
            Put32(&entry[8], static_cast<uint32_t>(slot.mCharacterIndex));
            entry[12] = slot.mRandomFlag;
            Put32(&entry[16], static_cast<uint32_t>(slot.mColor));
            // Bytes 20..23 stand where the slot holds its character file: never sent.
            Put32(&entry[24], static_cast<uint32_t>(slot.mAssistIndex));
            Put32(&entry[28], static_cast<uint32_t>(slot.mAssistValue));
            entry[32] = slot.mVoiceChoice;
            entry[33] = slot.mFirstOfCharacter;
            entry += LobbyMessages::kCharSelectEntryBytes;
        }
    }
    // The stage index takes bytes 436 to 439, the last of the 440. A change in the entry size or
    // the number of slots moves the end of the table, and this offset must follow it here and in
    // Decode.
    Put32(&out[436], static_cast<uint32_t>(stageIndex));
    return out;
}

// Reads the entries in the order Encode wrote them. Only the length and the type are checked;
// states, indices and flags are passed on as received, so their ranges are for the user of the
// table to judge.
bool SpectatorCharSelect_STEAM::Decode(const void* data, size_t length,
                                       SpectatorCharSelect_STEAM* out) {
    const uint8_t* b = Checked(data, length, LobbyMessages::kSpectatorCharSelectBytes,
                               LobbyMessages::kSpectatorCharSelect);
    if (b == nullptr) {
        return false;
    }
    const uint8_t* entry = &b[4];
    for (auto& side : out->table) {
        for (LobbyCharSelectInfo& slot : side) {
            slot.mState = Get32(&entry[0]);
            slot.mResetFlag = entry[4];
            slot.mCharacterIndex = static_cast<int32_t>(Get32(&entry[8]));
            slot.mRandomFlag = entry[12];
            slot.mColor = static_cast<int32_t>(Get32(&entry[16]));
            // Set to null because bytes 20 to 23 carry nothing; AcceptCharSelectInfo looks the
            // file up on the receiving side.
            slot.mCharacterFile = nullptr;
            slot.mAssistIndex = static_cast<int32_t>(Get32(&entry[24]));
            slot.mAssistValue = static_cast<int32_t>(Get32(&entry[28]));
            slot.mVoiceChoice = entry[32];
            slot.mFirstOfCharacter = entry[33];
            entry += LobbyMessages::kCharSelectEntryBytes;
        }
    }
    out->stageIndex = static_cast<int32_t>(Get32(&b[436]));
    return true;
}
