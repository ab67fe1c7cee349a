#pragma once
// Seeds of the service-frame target: streams of frames written with the service's own frame
// encoder, led by the byte that picks the piece size the target feeds them in.

#include <cstdint>
#include <vector>

#include "platformd/wire/Frame.h"
#include "platformd/wire/Messages.h"

namespace fuzz {

inline std::vector<std::vector<uint8_t>> ServiceFrameSeeds() {
    using Stream = std::vector<uint8_t>;
    const auto append = [](Stream* stream, const std::vector<uint8_t>& frame) {
        stream->insert(stream->end(), frame.begin(), frame.end());
    };
    constexpr uint64_t kUser = 76561197960265729ull;
    constexpr uint64_t kOther = 76561197960265730ull;
    constexpr uint64_t kLobby = 109775240917155841ull;

    std::vector<Stream> seeds;

    // A session's opening requests, fed one byte at a time.
    Stream opening{0};
    msg::Hello hello;
    hello.user = kUser;
    hello.secret = "s3cret";
    hello.name = "Ayla";
    hello.udpPort = 27015;
    append(&opening, frame::Encode(msg::kHello, 1, hello));
    append(&opening, frame::Encode(msg::kCreateLobby, 2, msg::CreateLobby{2, 4}));
    msg::ListLobbies list;
    list.strings.push_back({"mode", "versus", 0});
    list.numbers.push_back({"rounds", 3, 1});
    list.near.push_back({"level", 10});
    append(&opening, frame::Encode(msg::kListLobbies, 3, list));
    append(&opening, frame::Encode(msg::kSetLobbyData, 4, msg::SetData{kLobby, "mode", "versus"}));
    append(&opening, frame::Encode(msg::kSendChat, 5, msg::SendChat{kLobby, "gg"}));
    seeds.push_back(opening);

    // What the service sends back: a lobby with its members, a notice, stats; in 7-byte pieces.
    Stream answers{6};
    msg::LobbyEntered entered;
    entered.lobby.lobby = kLobby;
    entered.lobby.owner = kUser;
    entered.lobby.memberLimit = 4;
    entered.lobby.memberCount = 2;
    entered.lobby.data = {{"mode", "versus"}, {"stage", "harbor"}};
    msg::Member member;
    member.user = kUser;
    member.name = "Ayla";
    member.ip = 0x7F000001;
    member.udpPort = 27015;
    member.data = {{"ready", "1"}};
    entered.lobby.members.push_back(member);
    member.user = kOther;
    member.name = "Brisk";
    member.udpPort = 27016;
    entered.lobby.members.push_back(member);
    append(&answers, frame::Encode(msg::kLobbyEntered, 2, entered));
    msg::LobbyNotice notice;
    notice.lobby = entered.lobby;
    append(&answers, frame::Encode(msg::kLobbyNotice, 0, notice));
    msg::Stats stats;
    stats.user = kUser;
    msg::Stat wins;
    wins.name = "wins";
    wins.intValue = 12;
    stats.stats.push_back(wins);
    append(&answers, frame::Encode(msg::kStats, 6, stats));
    seeds.push_back(answers);

    // Leaderboard traffic whole, then a frame whose length is over any limit.
    Stream boards{15};
    msg::UploadScore upload;
    upload.board = 3;
    upload.method = 1;
    upload.score = 9001;
    upload.details = {1, 2, 3};
    append(&boards, frame::Encode(msg::kUploadScore, 7, upload));
    append(&boards, frame::Encode(msg::kResult, 7, msg::ResultReply{msg::kAccessDenied}));
    boards.insert(boards.end(), {0xFF, 0xFF, 0xFF, 0x7F, 1, 1, 0});
    seeds.push_back(boards);
    return seeds;
}

}  // namespace fuzz
