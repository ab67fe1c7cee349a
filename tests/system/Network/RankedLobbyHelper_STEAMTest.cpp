// Two games in two processes meet in a ranked room on a real platform service on a loopback port
// chosen at run time: the host creates the room with its rating, regions, protocol and seed; the
// guest's search finds it (a searcher never finds its own), enters it and knows its opponent; the
// host learns its opponent from the member change, and the guest's leaving ends the room.

#include "system/Network/RankedLobbyHelper_STEAM.h"

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/system/Network/LobbyTestSupport.h"

using lobbytest::ChildGame;
using lobbytest::IdOf;
using lobbytest::MemberData;

namespace {

constexpr uint32_t kHost = 7301;
constexpr uint32_t kGuest = 7302;

using Game = lobbytest::GameOf<RankedLobbyHelper_STEAM>;

OptionsContainer Regions() {
    OptionsContainer options;
    options.SetOptionString("Region", "EU");
    options.SetOptionString("SearchRegion", "Any");
    return options;
}

std::string RunHost() {
    Game game;
    RankedLobbyHelper_STEAM& helper = game.helper;
    // Alone on the service: the search and its second pass find nothing, not even a room of its
    // own made later.
    OptionsContainer options = Regions();
    helper.SearchForLobby(options);
    if (!game.Pump([&] { return helper.GetCurrentStatus() != LOBBY_STATUS_SEARCHING; }) ||
        !helper.IsLobbyListReady() || !game.owner.rooms.empty() ||
        game.owner.result != NetworkCommon::NETWORK_RESULT_OK) {
        return "the first search did not end empty";
    }
    helper.SetTrueskill(25.0f, 8.25f);
    if (!helper.CreateLobby(options, 2, 0) ||
        !game.Pump([&] { return helper.GetCurrentStatus() != LOBBY_STATUS_CREATING; }) ||
        !helper.DidJoinSucceed() || !helper.IsHostOfLobby()) {
        return "the room was not created";
    }
    const LobbyInfo& info = helper.AccessLobbyInfo();
    std::string mu;
    std::string seed;
    std::string protocol;
    info.GetMetadataString("LobbyMu", mu);
    info.GetMetadataString("RandSeed", seed);
    info.GetMetadataString("Protocol", protocol);
    const int roomSeed = helper.GetRankedSeed();
    if (mu != "25.000000" || protocol != GetMatchmakerProtocolName() || roomSeed < 1 ||
        roomSeed > 1000000 || std::to_string(roomSeed) != seed) {
        return "the room's data (mu " + mu + ", seed " + seed + ")";
    }
    if (!game.Pump([&] { return helper.GetCurrentOpponent_Steam() == CSteamID(IdOf(kGuest)); })) {
        return "the guest never became the opponent";
    }
    if (game.owner.pinged.size() != 1 || game.owner.notices.empty() ||
        game.owner.notices.back() != NetworkCommon::NETWORK_NOTICE_OPPONENT_JOINED) {
        return "the opponent's arrival was not reported";
    }
    helper.SetUserMetadataString("SawGuest", "true");
    if (!game.Pump([&] { return !helper.GetLobbyId().IsValid(); })) {
        return "the room did not end when the guest left";
    }
    if (game.owner.errors.empty() ||
        game.owner.errors.back() != "ERROR_JOINING_NO_LONGER_AVAILABLE" ||
        game.owner.notices.back() != NetworkCommon::NETWORK_NOTICE_TASK_FAILED ||
        game.owner.result != NetworkCommon::NETWORK_RESULT_FAILED || helper.IsHostOfLobby()) {
        return "the room's end was not reported";
    }
    helper.Shutdown();
    std::string name;
    helper.GetHostName(name);
    if (!name.empty() || helper.GetRandSeed() != 42) {
        return "shutdown kept the names or the seed";
    }
    return "";
}

std::string RunGuest() {
    Game game;
    RankedLobbyHelper_STEAM& helper = game.helper;
    OptionsContainer options = Regions();
    for (const lobbytest::Patience patience; patience.More() && game.owner.rooms.empty();) {
        helper.SearchForLobby(options);
        if (!game.Pump([&] { return helper.GetCurrentStatus() != LOBBY_STATUS_SEARCHING; })) {
            return "a search never ended";
        }
        // A room whose data is not all written yet does not count.
        if (!game.owner.rooms.empty() && game.owner.rooms[0].ownerName.empty()) {
            game.owner.rooms.clear();
        }
    }
    if (game.owner.rooms.size() != 1) {
        return "the host's room was not found";
    }
    const RankedSearchHelper& room = game.owner.rooms[0];
    if (room.ownerId != IdOf(kHost) || room.ownerName != "Ayla" || room.mu != 25.0 ||
        room.sigma != 8.25) {
        return "the room list entry";
    }
    if (!helper.JoinLobby(room.lobby) ||
        !game.Pump([&] { return helper.GetCurrentStatus() != LOBBY_STATUS_JOINING; }) ||
        !helper.DidJoinSucceed()) {
        return "the guest could not enter";
    }
    std::string host;
    helper.GetHostName(host);
    if (helper.IsHostOfLobby() || helper.GetCurrentOpponent_Steam() != CSteamID(IdOf(kHost)) ||
        host != "Ayla" || game.owner.connection != CONNECTION_STATUS_PINGING ||
        game.owner.pinged.size() != 1 || game.owner.opponentName != "Ayla" ||
        game.owner.hostName != "Brisk") {
        return "the guest's view of its opponent";
    }
    helper.AccessLobbyInfo();
    if (helper.GetRankedSeed() == 42) {
        return "the room's seed did not reach the guest";
    }
    if (!game.Pump([&] { return MemberData(helper, kHost, "SawGuest") == "true"; })) {
        return "the host never saw the guest";
    }
    helper.LeaveCurrentLobby();
    return "";
}

}  // namespace

TEST(RankedLobbyHelper_STEAM, TwoPlayersMeetInARankedRoomOverARealService) {
    TempDir dir;
    PlatformServiceProcess service;
    ASSERT_NE(service.Port(), 0) << "platformd did not start";
    ChildGame host(service.Address(), kHost, "Ayla", dir.file("host"), RunHost);
    ChildGame guest(service.Address(), kGuest, "Brisk", dir.file("guest"), RunGuest);
    EXPECT_EQ(host.Finish(), "");
    EXPECT_EQ(guest.Finish(), "");
}

// A room's rating comes from whoever made the room: only finite numbers of a rating's size are
// taken, and a room with any other is refused.
TEST(RankedLobbyHelper_STEAM, RoomRatingsAreFiniteNumbersOfARatingsSize) {
    const struct {
        const char* text;
        bool deviation;
        bool taken;
        double value;
    } cases[] = {
        {nullptr, false, true, 0.0},      {"", true, true, 0.0},
        {"25.000000", false, true, 25.0}, {"8.25", true, true, 8.25},
        {"-3.5", false, true, -3.5},      {"-3.5", true, false, 0.0},
        {"nan", false, false, 0.0},       {"NaN", true, false, 0.0},
        {"-nan", false, false, 0.0},      {"inf", false, false, 0.0},
        {"-infinity", true, false, 0.0},  {"1e308", false, false, 0.0},
        {"-1e308", false, false, 0.0},    {"10001", false, false, 0.0},
        {"0x10", false, true, 16.0},      {"abc", false, false, 0.0},
    };
    for (const auto& c : cases) {
        double value = -1.0;
        EXPECT_EQ(RankedLobbyHelper_STEAM::ReadRating(c.text, c.deviation, &value), c.taken)
            << (c.text != nullptr ? c.text : "(absent)");
        if (c.taken) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}
