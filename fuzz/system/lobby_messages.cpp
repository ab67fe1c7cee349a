// The lobby messages' decoders over arbitrary bytes, as other players send them. A decoder takes
// only its exact message; what it takes, its encoder writes back byte for byte, padding and the
// never-sent character-file bytes aside.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "system/Network/LobbyChatMessage.h"
#include "system/Network/LobbyMessages.h"

namespace {

// Equal outside the bytes `ignored` marks.
template <size_t N>
bool SameBytes(const uint8_t* data, const std::array<uint8_t, N>& written,
               bool (*ignored)(size_t offset)) {
    // Data carries no length here, so the caller must already know it holds at least N bytes. The
    // callers below check the message size first.
    for (size_t i = 0; i < N; ++i) {
        if (!ignored(i) && data[i] != written[i]) {
            return false;
        }
    }
    return true;
}

bool NoPadding(size_t) {
    return false;
}
// Byte 32 is still compared; only the bytes from 33 on may differ.
bool SpecPadding(size_t offset) {
    return offset >= 33;
}
// Bytes before 4 and from 436 on must match exactly. In between, the position within the entry
// decides: offset 9 gives 9 - 4 = 5, which falls in 5..7 and is skipped.
bool TablePadding(size_t offset) {
    if (offset < 4 || offset >= 436) {
        return false;
    }
    const size_t inEntry = (offset - 4) % LobbyMessages::kCharSelectEntryBytes;
    return (inEntry >= 5 && inEntry < 8) || (inEntry >= 13 && inEntry < 16) ||
           (inEntry >= 20 && inEntry < 24) || inEntry >= 34;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Stays 0 when the input is too short to hold a type.
    uint32_t type = 0;
    const bool typed = LobbyMessageBase::ReadType(data, size, &type);
    FUZZ_CHECK(typed == (size >= 4));

    // Every decoder gets the same bytes whatever their type, so one that accepts another message's
    // type fails its check.
    MatchInfo_STEAM info;
    if (MatchInfo_STEAM::Decode(data, size, &info)) {
        FUZZ_CHECK(size == LobbyMessages::kMatchInfoBytes && type == LobbyMessages::kMatchInfo);
        FUZZ_CHECK(SameBytes(data, info.Encode(), NoPadding));
    }
    LobbyKick_STEAM kick;
    if (LobbyKick_STEAM::Decode(data, size, &kick)) {
        FUZZ_CHECK(size == LobbyMessages::kKickBytes && type == LobbyMessages::kKick);
        FUZZ_CHECK(SameBytes(data, kick.Encode(), NoPadding));
    }
    SpectateInfo_STEAM watch;
    if (SpectateInfo_STEAM::Decode(data, size, &watch)) {
        // The size test comes first, so byte 32 is read only from a message of the full length.
        FUZZ_CHECK(size == LobbyMessages::kSpectateInfoBytes &&
                   type == LobbyMessages::kSpectateInfo && data[32] <= 1);
        FUZZ_CHECK(SameBytes(data, watch.Encode(), SpecPadding));
    }
    SpectatorCharSelect_STEAM table;
    if (SpectatorCharSelect_STEAM::Decode(data, size, &table)) {
        FUZZ_CHECK(size == LobbyMessages::kSpectatorCharSelectBytes &&
                   type == LobbyMessages::kSpectatorCharSelect);
        FUZZ_CHECK(SameBytes(data, table.Encode(), TablePadding));
        for (const auto& side : table.table) {
            for (const LobbyCharSelectInfo& slot : side) {
                // Whatever bytes arrived, none of them may turn into a pointer.
                FUZZ_CHECK(slot.mCharacterFile == nullptr);
            }
        }
    }

    // A received chat message keeps at most its block and reports what it kept.
    const int length = size > 100000 ? 100000 : static_cast<int>(size);
    LobbyChatMessage_STEAM message(data, length, nullptr, 0);
    // Starts negative so that a count left unset fails the check below.
    int kept = -1;
    const uint8_t* block = message.GetMessage(kept);
    // The sign is tested before the casts, which would turn a negative count into a huge one.
    FUZZ_CHECK(kept >= 0 && static_cast<size_t>(kept) <= LobbyMessages::kMaxChatBytes &&
               static_cast<size_t>(kept) <= size);
    // With nothing kept, neither pointer is handed to memcmp, as either could be null.
    FUZZ_CHECK(kept == 0 || std::memcmp(block, data, static_cast<size_t>(kept)) == 0);
    return 0;
}
