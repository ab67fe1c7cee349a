#pragma once
// One social lobby as the lobby screen and the lobby browser see it: its settings, its owner,
// the screen's counters and sixteen member slots, of which only 0-7 are ever filled, copied,
// checked or shown. Slot i always mirrors lobby member i (`memberIndex` = i after Reset). Members
// are borrowed from the user manager through the social lobby helper. Plain value; main thread.

#include <array>
#include <cstdint>
#include <string>

#include "system/Network/LobbyPlayer.h"

class LobbyHelper;

class LobbyOption final {
public:
    static constexpr int kSlots = 16;
    static constexpr int kShownSlots = 8;

    LobbyOption() { Reset(); }
    // Copies settings, owner and slots 0-7 (not `joinAttempts`); the copy's slots stay unnumbered
    // until its Reset.
    LobbyOption(const LobbyOption& other);
    // The same fields; every slot keeps its own `memberIndex`.
    LobbyOption& operator=(const LobbyOption& other);

    // Every field but `joinAttempts` to its initial value; slots 0-7 numbered 0-7.
    void Reset();
    // `slot` is 0-7, the helper knows its member and the member reports itself valid.
    bool PlayerCheck(LobbyHelper* helper, int slot) const;
    // PlayerCheck, and the helper knows a valid opponent for that member.
    bool OpponentCheck(LobbyHelper* helper, int slot) const;

    std::array<LobbyPlayer, kSlots> players;
    bool isHost = false;
    std::string ownerName;
    int32_t ownerAvatarImage = -2;
    int32_t ownerAvatarTexture = 0;
    int32_t hostIndex = 0;
    int32_t regionIndex = 0;
    UserId* hostMember = nullptr;
    int32_t searchIndex = -1;
    int32_t selfIndex = -1;
    int32_t nameNumber = 1;
    int32_t playerCount = 0;
    int32_t reservedSlots = 0;
    int32_t joinAttempts = 0;
    int32_t lobbySize = 2;
    int32_t privateSize = 0;
    uint64_t ownerId = 0;
    // 1 = local only.
    int32_t region = 0;
    int32_t skill = 0;
    // LobbyType: 2 quarters, 3 training, anything else plays as all-play.
    int32_t lobbyType = 0;

private:
    void CopySettings(const LobbyOption& other);
};
