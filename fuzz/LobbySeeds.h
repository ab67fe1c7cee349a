#pragma once
// Seeds of the lobby-message target: each of the lobby helpers' messages as their encoder writes
// it, plus a lobby screen code and a message cut short.

#include <cstdint>
#include <vector>

#include "system/Network/LobbyMessages.h"

namespace fuzz {

inline std::vector<std::vector<uint8_t>> LobbyMessageSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    const auto add = [&](const auto& bytes) { seeds.emplace_back(bytes.begin(), bytes.end()); };
    MatchInfo_STEAM info;
    info.seed = 777;
    info.player1 = 76561197960265729ull;
    info.player2 = 76561197960265730ull;
    add(info.Encode());
    LobbyKick_STEAM kick;
    kick.target = info.player2;
    add(kick.Encode());
    SpectateInfo_STEAM watch;
    watch.seed = 42;
    watch.spectator = 76561197960265731ull;
    watch.player1 = info.player1;
    watch.player2 = info.player2;
    watch.watchesPlayer1 = true;
    add(watch.Encode());
    SpectatorCharSelect_STEAM table;
    table.table[0][0].mState = 5;
    table.table[0][0].mCharacterIndex = 2;
    table.table[1][1].mState = 4;
    table.table[1][1].mCharacterIndex = 7;
    table.table[1][1].mVoiceChoice = 0x81;
    table.stageIndex = 3;
    add(table.Encode());
    const auto full = info.Encode();
    seeds.emplace_back(full.begin(), full.begin() + 10);
    const char code[] = "STRT";
    seeds.emplace_back(code, code + 4);
    return seeds;
}

}  // namespace fuzz
