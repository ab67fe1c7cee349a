// Three games in three processes meet in a social lobby on a real platform service on a loopback
// port chosen at run time: the host creates it, the guest and the spectator find it with the
// search filters and join. Over lobby chat the host pairs host and guest ("MINF"), has the third
// member watch the host ("SPEC") and sends it away ("KICK"), each message echoed back to the host
// with its exact bytes. Character-select tables on channel 42 may overtake the "SPEC": the guest's
// and then the host's come before it, the spectator holds the last, and takes it once the "SPEC"
// names the host as the member it watches; the host's table sent afterwards changes nothing.
// A member who is not the host forges a "MINF": nobody takes it. Every wait pumps the platform's
// callbacks until an event, with a generous bound.

#include "system/Network/SocialLobbyHelper_STEAM.h"

#include <gtest/gtest.h>

#include <cinttypes>

#include "tests/common/TempDir.h"
#include "tests/system/Network/LobbyTestSupport.h"

using lobbytest::ChildGame;
using lobbytest::IdOf;
using lobbytest::MemberData;
using lobbytest::PumpUntil;
using lobbytest::TestHooks;
using lobbytest::TestOwner;

namespace {

constexpr uint32_t kHost = 7201;
constexpr uint32_t kGuest = 7202;
constexpr uint32_t kSpectator = 7203;
constexpr int32_t kSeed = 777;
constexpr int kStage = 5;
const std::string kLongNote(70, 'x');

// Every lobby chat entry this game receives, as raw bytes.
class ChatTap final {
public:
    struct Entry {
        uint64_t sender = 0;
        std::vector<uint8_t> bytes;
    };
    explicit ChatTap(const LobbyHelper_STEAM* helper) : mHelper(helper) {}
    void OnChat(LobbyChatMsg_t* message) {
        uint8_t block[4096];
        CSteamID sender;
        EChatEntryType type = k_EChatEntryTypeInvalid;
        const int length = SteamMatchmaking()->GetLobbyChatEntry(
            mHelper->GetLobbyId(), message->m_iChatID, &sender, block, sizeof block, &type);
        entries.push_back({sender.ConvertToUint64(),
                           std::vector<uint8_t>(block, block + (length > 0 ? length : 0))});
    }
    // The first entry beginning with `type` (from the host), or null.
    const Entry* Find(const char* type) const {
        for (const Entry& entry : entries) {
            if (entry.bytes.size() >= 4 && std::memcmp(entry.bytes.data(), type, 4) == 0 &&
                entry.sender == IdOf(kHost)) {
                return &entry;
            }
        }
        return nullptr;
    }
    std::vector<Entry> entries;

private:
    const LobbyHelper_STEAM* mHelper;
    CCallback<ChatTap, LobbyChatMsg_t> mCallback{this, &ChatTap::OnChat};
};

void Append64(std::vector<uint8_t>* out, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        out->push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

struct Game : lobbytest::GameOf<SocialLobbyHelper_STEAM> {
    ChatTap tap{&helper};
};

// Searches until a lobby of the host's with the long note shows up; its index, or -1.
int FindHostLobby(Game* game, OptionsContainer& options) {
    for (const lobbytest::Patience patience; patience.More();) {
        game->helper.SearchForLobby(options);
        if (!game->Pump([&] {
                return game->helper.IsLobbyListReady() || game->helper.DidLobbySearchFail();
            })) {
            return -1;
        }
        for (int i = 0; i < game->helper.GetNumLobbiesInList(); ++i) {
            LobbyInfo* info = nullptr;
            std::string owner;
            std::string note;
            if (game->helper.GetLobbyInfoByIndex(i, &info) &&
                info->GetMetadataString("OwnerID", owner) && owner == std::to_string(IdOf(kHost)) &&
                info->GetMetadataString("Note", note)) {
                return i;
            }
        }
        // The host's lobby or its data is not there yet: ask again.
        game->helper.FinishSearch();
    }
    return -1;
}

OptionsContainer SearchOptions(int type, int size) {
    OptionsContainer options;
    options.SetOptionInt("LobbyType_TrainingOrNot", type);
    options.SetOptionInt("LobbySize", size);
    options.SetOptionInt("LobbySkill", 1);
    options.SetOptionString("LobbyMySkill", "Pro");
    options.SetOptionString("LobbyRegion", "Any");
    options.SetOptionString("LobbyMyRegion", "EU");
    return options;
}

// A character-select table sent straight to `account` on channel 42, as a player's helper sends
// it (the sender need not list the addressee as a spectator).
void SendTableTo(uint32_t account, const LobbyCharSelectInfo (*table)[3], int stage) {
    SpectatorCharSelect_STEAM packet;
    for (int side = 0; side < 4; ++side) {
        for (int member = 0; member < 3; ++member) {
            packet.table[side][member] = table[side][member];
        }
    }
    packet.stageIndex = stage;
    const auto bytes = packet.Encode();
    SteamNetworking()->SendP2PPacket(CSteamID(IdOf(account)), bytes.data(),
                                     static_cast<uint32>(bytes.size()), k_EP2PSendReliable,
                                     LobbyMessages::kSpectatorChannel);
}

std::string RunHost() {
    Game game;
    SocialLobbyHelper_STEAM& helper = game.helper;
    OptionsContainer options;
    options.SetOptionString("LobbyRegion", "Any");
    options.SetOptionString("LobbyMyRegion", "EU");
    options.SetOptionString("LobbySkill", "Pro");
    options.SetOptionInt("LobbyType_TrainingOrNot", LOBBY_TYPE_ALL_PLAY);
    options.SetOptionInt("LobbyName", 7);
    options.SetOptionInt("LobbySize", 4);
    options.SetOptionInt("LobbyPrivateSize", 1);
    if (!helper.CreateLobby(options, 4, 1) ||
        !game.Pump([&] { return helper.GetCurrentStatus() != LOBBY_STATUS_CREATING; }) ||
        helper.GetCurrentStatus() != LOBBY_STATUS_IN_LOBBY) {
        return "the lobby was not created";
    }
    if (game.owner.mode != MATCHMAKING_MODE_SOCIAL || !helper.IsHostOfLobby() ||
        MemberData(helper, kHost, "IsHost") != "true") {
        return "the creator is not the marked host";
    }
    const std::vector<std::pair<const char*, std::string>> data = {
        {"Social", "1"},
        {"LobbyRegion", "Any"},
        {"LobbyMyRegion", "EU"},
        {"LobbySkill", "Pro"},
        {"LobbyType_TrainingOrNot", "1"},
        {"LobbyName", "7"},
        {"OwnerID", std::to_string(IdOf(kHost))},
        {"Protocol", GetMatchmakerProtocolName()},
        {"OwnerName", "Ayla"},
        {"LobbySize", "4"},
        {"LobbyPrivateSize", "1"}};
    const LobbyInfo& info = helper.AccessLobbyInfo();
    for (const auto& [key, value] : data) {
        std::string stored;
        if (!info.GetMetadataString(key, stored) || stored != value) {
            return std::string("lobby data ") + key + " is \"" + stored + "\"";
        }
    }
    if (helper.GetLobbyType() != LOBBY_TYPE_ALL_PLAY || helper.GetMaxPlayersInLobby() != 4) {
        return "type or size of the own lobby";
    }
    if (!helper.SetStringOnLobbyMetadata("Note", kLongNote.c_str())) {
        return "the owner could not write its lobby data";
    }
    if (!game.Pump([&] { return helper.GetNumPlayersInLobby() == 3; })) {
        return "the guest and the spectator never joined";
    }
    // Every member's avatar becomes a texture: the passes at each arrival and the platform's
    // persona changes finish them.
    if (!game.Pump([&] {
            for (uint32_t account : {kHost, kGuest, kSpectator}) {
                const UserId& user = game.User(account);
                if (user.GetAvatarImageHandle() <= 0 ||
                    user.GetAvatarTextureIndex() != 1000 + user.GetAvatarImageHandle()) {
                    return false;
                }
            }
            return true;
        })) {
        return "the members' avatars did not all load";
    }
    if (!game.Pump([&] { return MemberData(helper, kGuest, "Forged") == "true"; })) {
        return "the guest never forged";
    }
    if (helper.WasMatchInfoReceived()) {
        return "a forged match info was taken";
    }

    helper.SendMatchInfoToLobby(game.User(kHost), game.User(kGuest), kSeed);
    if (!game.Pump([&] { return helper.WasMatchInfoReceived(); })) {
        return "the host's own \"MINF\" never came back";
    }
    std::vector<uint8_t> minf = {'M', 'I', 'N', 'F', 0x09, 0x03, 0, 0};
    Append64(&minf, IdOf(kHost));
    Append64(&minf, IdOf(kGuest));
    const ChatTap::Entry* echo = game.tap.Find("MINF");
    if (echo == nullptr || echo->bytes != minf) {
        return "the \"MINF\" echo differs from its layout";
    }
    if (!helper.IsPlayerOne() || helper.GetCurrentOpponent_Steam() != CSteamID(IdOf(kGuest)) ||
        helper.GetMatchSeed() != kSeed || game.hooks.viewMessages.empty() ||
        game.hooks.viewMessages.back() != std::make_pair(std::string("Lobby"), 27)) {
        return "the host's match set-up";
    }
    if (!game.Pump([&] {
            return MemberData(helper, kHost, "OPPONENT") == std::to_string(IdOf(kGuest));
        })) {
        return "\"OPPONENT\" was not written";
    }
    if (!helper.UpdateHost()) {
        return "the owner could not rewrite its data";
    }
    helper.SetUserMetadataString("InGame", "true");

    LobbyCharSelectInfo table[4][3];
    table[0][0].mState = 5;
    table[0][0].mCharacterIndex = 1;
    table[0][0].mColor = 2;
    table[1][0].mState = 5;
    table[1][0].mCharacterIndex = 3;
    // The table goes straight to the spectator's address, which the service hands out with the
    // lobby's members: on a loaded machine it may not be here yet.
    if (!game.Pump([&] {
            return SteamNetworking()->AcceptP2PSessionWithUser(CSteamID(IdOf(kSpectator)));
        })) {
        return "the spectator's address never came";
    }
    // Before the "SPEC": once the spectator holds the guest's early table, the host's own.
    if (!game.Pump([&] {
            return MemberData(helper, kSpectator, "HeldFrom") == std::to_string(IdOf(kGuest));
        })) {
        return "the spectator never held the guest's early table";
    }
    SendTableTo(kSpectator, table, kStage);
    if (!game.Pump([&] {
            return MemberData(helper, kSpectator, "HeldFrom") == std::to_string(IdOf(kHost));
        })) {
        return "the spectator never held the host's early table";
    }
    helper.SendSpectateInfoToLobby(game.User(kSpectator), game.User(kHost), game.User(kGuest), true,
                                   kSeed);
    if (!game.Pump([&] { return helper.GetNumSpectators() == 1; })) {
        return "the watched host never listed its spectator";
    }
    std::vector<uint8_t> watch = {'S', 'P', 'E', 'C', 0x09, 0x03, 0, 0};
    Append64(&watch, IdOf(kSpectator));
    Append64(&watch, IdOf(kHost));
    Append64(&watch, IdOf(kGuest));
    const ChatTap::Entry* watchEcho = game.tap.Find("SPEC");
    if (watchEcho == nullptr || watchEcho->bytes.size() != 36 ||
        !std::equal(watch.begin(), watch.end(), watchEcho->bytes.begin()) ||
        watchEcho->bytes[32] != 1) {
        return "the \"SPEC\" echo differs from its layout";
    }

    // The table through the helper, to the spectators it lists, once the spectator says it
    // watches: it already has the early one and keeps it.
    if (!game.Pump([&] { return MemberData(helper, kSpectator, "Watching") == "true"; })) {
        return "the spectator never said it watches";
    }
    helper.SendCharSelectInfoToSpectators(table, kStage);
    if (!game.Pump([&] { return MemberData(helper, kSpectator, "GotSPCS") == "true"; })) {
        return "the spectator never got the table";
    }

    helper.SendKick(game.User(kSpectator));
    if (!game.Pump([&] {
            return game.tap.Find("KICK") != nullptr && helper.GetNumPlayersInLobby() == 2;
        })) {
        return "the kicked member did not leave";
    }
    std::vector<uint8_t> kick = {'K', 'I', 'C', 'K'};
    Append64(&kick, IdOf(kSpectator));
    if (game.tap.Find("KICK")->bytes != kick) {
        return "the \"KICK\" echo differs from its layout";
    }
    if (!game.Pump([&] { return MemberData(helper, kGuest, "Done") == "true"; })) {
        return "the guest did not finish";
    }
    helper.Shutdown();
    return "";
}

std::string RunGuest() {
    Game game;
    SocialLobbyHelper_STEAM& helper = game.helper;
    // Quarters lobbies only: nothing open to every region, nor in the own region.
    OptionsContainer quarters = SearchOptions(LOBBY_TYPE_QUARTERS, 0);
    helper.SearchForLobby(quarters);
    if (!game.Pump([&] { return helper.IsLobbyListReady() || helper.DidLobbySearchFail(); }) ||
        !helper.IsLobbyListReady() || helper.GetNumLobbiesInList() != 0) {
        return "a search for quarters lobbies did not end empty after its second pass";
    }
    helper.FinishSearch();
    OptionsContainer options = SearchOptions(LOBBY_TYPE_ANY, 0);
    const int index = FindHostLobby(&game, options);
    if (index < 0) {
        return "the host's lobby was never found";
    }
    LobbyInfo* found = nullptr;
    std::string note;
    helper.GetLobbyInfoByIndex(index, &found);
    if (!found->GetMetadataString("Note", note) || note != kLongNote.substr(0, 63)) {
        return "the listed note is \"" + note + "\", not its first 63 characters";
    }
    if (!helper.JoinLobbyBySearchIndex(index) ||
        !game.Pump([&] { return helper.GetCurrentStatus() != LOBBY_STATUS_JOINING; }) ||
        !helper.DidJoinSucceed()) {
        return "the guest could not join";
    }
    helper.AccessLobbyInfo().GetMetadataString("Note", note);
    if (helper.GetLobbyType() != LOBBY_TYPE_ALL_PLAY || note.size() != 63 ||
        game.owner.usersUpdated != 1 || helper.IsHostOfLobby()) {
        return "the guest's view of the lobby";
    }
    if (!game.Pump([&] { return helper.GetNumPlayersInLobby() == 3; })) {
        return "the spectator never joined";
    }
    // A table of another match, before anybody knows who watches whom.
    if (!game.Pump([&] {
            return SteamNetworking()->AcceptP2PSessionWithUser(CSteamID(IdOf(kSpectator)));
        })) {
        return "the spectator's address never came";
    }
    LobbyCharSelectInfo otherTable[4][3];
    otherTable[0][0].mState = 5;
    otherTable[0][0].mCharacterIndex = 2;
    SendTableTo(kSpectator, otherTable, kStage + 3);
    // Not the host: a "MINF" of its own making must not pair anybody.
    MatchInfo_STEAM forged;
    forged.seed = 555;
    forged.player1 = IdOf(kSpectator);
    forged.player2 = IdOf(kGuest);
    const auto forgedBytes = forged.Encode();
    helper.SendMessageToLobby(forgedBytes.data(), static_cast<int>(forgedBytes.size()));
    helper.SendMessageToLobby("TEST\x01\x02\x03\x04", 8);
    helper.SendMessageToLobby("TE", 2);
    helper.SetUserMetadataString("Forged", "true");

    if (!game.Pump([&] { return helper.WasMatchInfoReceived(); })) {
        return "the host's \"MINF\" never came";
    }
    std::string opponent;
    std::string host;
    helper.GetOpponentName(opponent);
    helper.GetHostName(host);
    if (helper.IsPlayerOne() || helper.GetMatchSeed() != kSeed ||
        helper.GetCurrentOpponent_Steam() != CSteamID(IdOf(kHost)) || opponent != "Brisk" ||
        host != "Ayla" || game.owner.hostName != "Brisk" || game.owner.opponentName != "Ayla") {
        return "the guest's match set-up (seed " + std::to_string(helper.GetMatchSeed()) +
               ", host " + host + ", opponent " + opponent + ")";
    }
    if (!game.Pump([&] {
            return MemberData(helper, kGuest, "OPPONENT") == std::to_string(IdOf(kHost));
        })) {
        return "\"OPPONENT\" was not written";
    }
    bool opponentListed = false;
    for (int i = 0; i < helper.GetNumPlayersInLobby(); ++i) {
        const UserId* member = helper.GetPlayerInfoByIndex(i);
        const UserId* named = helper.GetOpponentByIndex(i);
        if (member != nullptr && member->GetPlatformId() == IdOf(kGuest)) {
            opponentListed = named != nullptr && named->GetPlatformId() == IdOf(kHost);
        }
    }
    if (!opponentListed || helper.UpdateHost()) {
        return "the guest's listed opponent, or a guest rewrote the owner's data";
    }
    helper.SetUserMetadataString("InGame", "true");
    // The spectator watches player 1: the guest (player 2) lists nobody.
    if (!game.Pump([&] { return game.tap.Find("SPEC") != nullptr; }) ||
        helper.GetNumSpectators() != 0) {
        return "spectate info for the other side";
    }
    if (!game.Pump([&] { return helper.GetNumPlayersInLobby() == 2; })) {
        return "the kicked spectator stayed";
    }
    helper.SetUserMetadataString("Done", "true");
    // Stay until the host has read it.
    game.Pump([&] { return helper.GetNumPlayersInLobby() == 1; });
    return "";
}

std::string RunSpectator() {
    Game game;
    SocialLobbyHelper_STEAM& helper = game.helper;
    // Size choice 5: lobbies for exactly four.
    OptionsContainer options = SearchOptions(LOBBY_TYPE_ALL_PLAY, 5);
    const int index = FindHostLobby(&game, options);
    if (index < 0 || !helper.JoinLobbyBySearchIndex(index) ||
        !game.Pump([&] { return helper.GetCurrentStatus() != LOBBY_STATUS_JOINING; }) ||
        !helper.DidJoinSucceed()) {
        return "the spectator could not find or join the lobby";
    }
    // Tables that come before the host's "SPEC" are held, one: the last.
    for (const uint32_t sender : {kGuest, kHost}) {
        if (!game.Pump(
                [&] { return helper.GetEarlyCharSelectSender() == CSteamID(IdOf(sender)); })) {
            return "the early table of " + std::to_string(sender) + " was not held";
        }
        if (helper.WasSpectatorCharSelectInfoReceived()) {
            return "an early table counted before the \"SPEC\"";
        }
        helper.SetUserMetadataString("HeldFrom", std::to_string(IdOf(sender)));
    }
    if (!game.Pump([&] { return helper.IsSpectating(); })) {
        return "no spectate info came";
    }
    // The "SPEC" names the host, whose table was held: it counts at once.
    int early = -1;
    if (!helper.WasSpectatorCharSelectInfoReceived() || !helper.GetSpectatorWorldIndex(early) ||
        early != kStage || helper.GetEarlyCharSelectSender().IsValid()) {
        return "the host's early table was not taken with the \"SPEC\"";
    }
    // From here a table from the watched host is taken: the host waits for this before sending.
    helper.SetUserMetadataString("Watching", "true");
    if (helper.GetSpectateTarget() != CSteamID(IdOf(kHost)) || helper.GetSpecP1() == nullptr ||
        helper.GetSpecP1()->GetPlatformId() != IdOf(kHost) ||
        helper.GetSpecP2()->GetPlatformId() != IdOf(kGuest) || helper.GetMatchSeed() != kSeed) {
        return "the spectate target";
    }
    if (helper.WasMatchInfoReceived()) {
        return "the guest's forged \"MINF\" was taken";
    }
    // Both players mark themselves in game before the host sends "SPEC".
    if (!game.Pump([&] { return helper.CheckSpectatingValid(); })) {
        return "the watched match never counted as in game";
    }
    // Queued for the lobby screen: the guest's own code and the "SPEC" naming this member; the
    // forged "MINF", the two-byte message and the host's "MINF" are not.
    LobbyChatMessage* message = helper.ReceiveMessage();
    int length = 0;
    if (message == nullptr || std::memcmp(message->GetMessage(length), "TEST", 4) != 0 ||
        length != 8 || message->GetSender() == nullptr ||
        message->GetSender()->GetPlatformId() != IdOf(kGuest)) {
        return "the first queued message is not the guest's \"TEST\"";
    }
    message = helper.ReceiveMessage();
    if (message == nullptr || std::memcmp(message->GetMessage(length), "SPEC", 4) != 0 ||
        length != 36 || helper.ReceiveMessage() != nullptr) {
        return "the queue after \"TEST\"";
    }
    if (!game.Pump([&] { return helper.WasSpectatorCharSelectInfoReceived(); })) {
        return "the character-select table never came on channel 42";
    }
    LobbyCharSelectInfo slot;
    int stage = -1;
    if (!helper.GetSpectatorCharSelectInfo(0, 0, slot) || slot.mCharacterIndex != 1 ||
        slot.mColor != 2 || slot.mCharacterFile != &game.hooks.characterFiles[1] ||
        !helper.GetSpectatorCharSelectInfo(1, 0, slot) || slot.mCharacterIndex != 3 ||
        !helper.GetSpectatorWorldIndex(stage) || stage != kStage) {
        return "the received table";
    }
    helper.SetUserMetadataString("GotSPCS", "true");
    if (!game.Pump([&] { return game.hooks.kicked; })) {
        return "the kick never came";
    }
    const std::vector<std::pair<std::string, int>> told = {{"Lobby", 32}, {"MainMenu", 32}};
    if (game.hooks.viewMessages != told) {
        return "the kick's messages to the screens";
    }
    helper.LeaveCurrentLobby();
    return "";
}

}  // namespace

TEST(SocialLobbyHelper_STEAM, HostGuestAndSpectatorMeetOverARealService) {
    TempDir dir;
    PlatformServiceProcess service;
    ASSERT_NE(service.Port(), 0) << "platformd did not start";
    ChildGame host(service.Address(), kHost, "Ayla", dir.file("host"), RunHost);
    ChildGame guest(service.Address(), kGuest, "Brisk", dir.file("guest"), RunGuest);
    ChildGame spectator(service.Address(), kSpectator, "Cato", dir.file("spectator"), RunSpectator);
    EXPECT_EQ(host.Finish(), "");
    EXPECT_EQ(guest.Finish(), "");
    EXPECT_EQ(spectator.Finish(), "");
}
