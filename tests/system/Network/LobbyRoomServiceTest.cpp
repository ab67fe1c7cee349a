// Three games in three processes run the lobby screen's logic over their real social lobby
// helpers on a platform service on a loopback port chosen at run time: the host creates the
// lobby through the room (its presets and settings), the two others find it and join, everybody
// readies, the host's "SRTC" starts every member's countdown, the host pairs two members at 5
// ("MINF") and sends the third to watch ("SPEC"), and its "STRT" sends the paired two into their
// match while the third waits as the named spectator. The watched player's character select
// sends its teams and stage to its spectators ("SPCS"); the spectator's screen takes them, finds
// both players in their game and launches the fight as a spectator. The paired two fight the
// sample fight over UDP between their processes through the game's rollback glue until both
// confirmed the same frames, the watched one also feeding the spectator's session, which plays
// every frame it is handed on the teams it received and must reach the same checksums; then
// everybody comes back to the lobby and sees the others back. Each game keeps its own lobby
// clock, moved on a fixed step per pump round; every wait pumps the platform's callbacks until
// an event.
#include "system/Network/LobbyRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "include_Z/Scene/CharSelect.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
#include "system/OptionsContainer.h"
#include "tests/common/TempDir.h"
#include "tests/system/Network/LobbyTestSupport.h"
#include "tests/system/OnlineFightPeer.h"
#include "ui/views/CharSelectForWatchers.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

using lobbytest::ChildGame;
using lobbytest::IdOf;
using lobbytest::MemberData;

namespace {

constexpr uint32_t kAccounts[] = {7301, 7302, 7303};
// Each game's lobby clock moves this much per round of its own, however fast the others run: a
// small step keeps the lobby's waits (ready kept 5 s, the crown's 20 s) long against a game that
// the machine's load holds back for a moment.
constexpr double kStepSeconds = 0.002;
// The spectator tells the watched player how far it is every this many frames.
constexpr int kWatchReportFrames = 100;

// The room's services over this process's real helper; the clock moves only with Step.
class Services final : public LobbyRoomServices {
public:
    Services(SocialLobbyHelper_STEAM* helper, uint32_t account)
        : mHelper(helper), mAccount(account) {}
    LobbyHelper* SocialLobbyHelper() override { return mHelper; }
    double ClockSeconds() override { return clock; }
    uint32_t GeneratorSeed() override { return 4242; }
    uint64_t SelfPlatformId() override { return IdOf(mAccount); }
    OptionsContainer& GameOptions() override { return options; }
    bool BannedFromOnline() override { return false; }
    bool PrepareLobby(OptionsContainer& lobbyOptions, int size, int privateSize) override {
        return mHelper->CreateLobby(lobbyOptions, size, privateSize);
    }
    bool JoinedByInvite() override { return false; }
    void ForgetInvite() override {}
    void EndLobbyTask(bool) override { mHelper->LeaveCurrentLobby(); }
    std::string LobbyHostName() override { return ""; }

    double clock = 100.0;
    OptionsContainer options;

private:
    SocialLobbyHelper_STEAM* mHelper;
    uint32_t mAccount;
};

class QuietView final : public LobbyRoomView {
public:
    void Play(const char*) override {}
    void SendMsgToOptions(int, int) override {}
    void SendMsgToMainMenu(int, int) override {}
    void MajorAssetsChanged() override {}
    void AssetsChanged() override {}
    void CountdownDigits(int32_t, int32_t, int32_t, int32_t) override {}
    void ShowPingConfirm(const PingConfirm&) override {}
    void UpdatePingConfirm(const PingConfirm&) override {}
    void HidePingConfirm() override {}
    void ShowSpecConfirm() override { ++specShown; }
    void ShowCrownConfirm() override {}
    void HideConfirms() override {}
    void ShowCreationWait() override {}
    void HideCreationWait() override {}
    void OpenLobbyMenu(bool) override {}
    void OpenDialog(const char*) override {}
    void Leaving(bool toMatch) override { leftToMatch = leftToMatch || toMatch; }
    void ForceBoxesIn() override {}

    int specShown = 0;
    bool leftToMatch = false;
};

struct Game : lobbytest::GameOf<SocialLobbyHelper_STEAM> {
    explicit Game(uint32_t account) : services(&helper, account), room(&services, &view) {
        // Received teams name their characters from the game's own character list, as the
        // game's hooks answer from its character select.
        characters.Init("temp/char_ruvur.txt");
        hooks.characterFile = [this](int index) -> const void* {
            return characters.GetCharacterFileFromCharacterIndex(index);
        };
        room.Enter();
    }
    // Pump rounds with the room's frame and clock, until `done`.
    bool Run(const std::function<bool()>& done) {
        return Pump([&] {
            services.clock += kStepSeconds;
            room.Update();
            return done();
        });
    }
    int InGameCount() {
        int count = 0;
        for (uint32_t account : kAccounts) {
            count += MemberData(helper, account, "InGame") == "true" ? 1 : 0;
        }
        return count;
    }

    SampleContentFiles content;
    CharSelect characters;
    Services services;
    QuietView view;
    LobbyRoom room;
};

int CharacterIndex(const CharSelect& select, const char* name) {
    for (int i = 0; i < select.GetNumCharacters(); ++i) {
        if (select.GetCharacterFileFromCharacterIndex(i)->mListName == name) {
            return i;
        }
    }
    return -1;
}

// The watched player's character select, done: the sample match's teams (Brasca against Lioth in
// her second colour) and its stage go to the spectators the helper lists.
bool SendTeamsToSpectators(Game* game, int stage) {
    CharSelect& select = game->characters;
    for (int side = 0; side < CharSelect::kNumSides; ++side) {
        for (int member = 0; member < CharSelect::kSlotsPerSide; ++member) {
            *select.GetInfo(side, member) = CharSelect::InfoStruct();
        }
    }
    const int picks[2][2] = {{CharacterIndex(select, "Brasca"), 1},
                             {CharacterIndex(select, "Lioth"), 2}};
    for (int side = 0; side < 2; ++side) {
        CharSelect::InfoStruct& point = *select.GetInfo(side, 0);
        point.mState = 8;  // done
        point.mCharacterIndex = picks[side][0];
        point.mColor = picks[side][1];
        point.mCharacterFile = select.GetCharacterFileFromCharacterIndex(picks[side][0]);
        point.mFirstOfCharacter = 1;
        if (point.mCharacterFile == nullptr) {
            return false;
        }
    }
    return CharSelectForWatchers::Send(&game->helper, select, stage, nullptr);
}

// A digest of the fight's checksums up to the last kept frame; "" when a frame was never saved.
std::string Digest(const onlinefight::Checksums& checksums) {
    uint64_t hash = 1469598103934665603ull;
    for (const int32_t sum : checksums) {
        if (sum == -1) {
            return "";
        }
        hash = (hash ^ static_cast<uint32_t>(sum)) * 1099511628211ull;
    }
    return std::to_string(hash);
}

// The paired member's match: a rollback session to the opponent the host paired it with, over
// the UDP addresses the lobby gave both games, fought until both have confirmed every kept frame;
// then its digest is published in the lobby and must equal the opponent's.
std::string FightTheMatch(Game* game) {
    const LobbyOption& lobby = game->room.Lobby();
    if (lobby.selfIndex < 0) {
        return "in a match without a place in the lobby";
    }
    const UserId* opponent =
        game->helper.GetOpponentByIndex(lobby.players[lobby.selfIndex].memberIndex);
    if (opponent == nullptr) {
        return "in a match without an opponent";
    }
    const uint64_t self = game->services.SelfPlatformId();
    const uint64_t them = opponent->GetPlatformId();
    // The members the host sent to watch this player.
    std::vector<uint64_t> spectators;
    for (int i = 0; i < game->helper.GetNumSpectators(); ++i) {
        char text[32] = {};
        int localPort = -1;
        int remotePort = -1;
        if (game->helper.GetSpectatorConnectionInformationByIndex(i, text, localPort, remotePort)) {
            spectators.push_back(std::strtoull(text, nullptr, 10));
        }
    }
    const auto frame = [game] {
        LobbyHelper_STEAM::StaticFrameBegin(true);
        SteamAPI_RunCallbacks();
        game->helper.Update();
        // The lobby screen keeps running under the match, as it does in the game.
        game->room.Update();
    };
    std::string mine;
    {
        onlinefight::Peer peer(self < them ? 0 : 1, them, 0, spectators);
        if (!peer.Started()) {
            return "the rollback session did not start";
        }
        // A spectator takes the teams only while it sees both players in their game (as a
        // watched player's character select sends them seconds after both left the lobby):
        // they go once every spectator says it sees that. The session waits for its spectators
        // before it runs.
        const auto spectatorsSeeTheMatch = [&] {
            for (const uint64_t spectator : spectators) {
                const uint32_t watcher = static_cast<uint32_t>(spectator & 0xFFFFFFFFu);
                if (MemberData(game->helper, watcher, "SeesMatch").empty()) {
                    return false;
                }
            }
            return true;
        };
        bool teamsSent = spectators.empty();
        // Bounded by a stall, not by the match's length: each newly confirmed frame renews it.
        int confirmed = peer.Confirmed();
        for (lobbytest::Patience patience; patience.More() && !peer.KeptFramesFinal();) {
            frame();
            if (peer.Confirmed() != confirmed) {
                confirmed = peer.Confirmed();
                patience.Renew();
            }
            if (!teamsSent && spectatorsSeeTheMatch()) {
                if (!SendTeamsToSpectators(game, peer.fight.scene.mWorlds.GetWorldIndex())) {
                    return "the teams were not sent to the spectators";
                }
                teamsSent = true;
            }
            if (!peer.Step()) {
                lobbytest::WaitForService();
            }
        }
        if (!teamsSent) {
            return "the spectators never saw both players in their game";
        }
        if (!peer.KeptFramesFinal()) {
            return "the match stopped at confirmed frame " + std::to_string(peer.Confirmed());
        }
        if (peer.Fought() == 0) {
            return "the round was never fought";
        }
        mine = Digest(peer.FrameChecksums());
        if (mine.empty()) {
            const onlinefight::Checksums& sums = peer.FrameChecksums();
            const auto missing = std::find(sums.begin(), sums.end(), -1) - sums.begin();
            return "frame " + std::to_string(missing) + " of the match was never saved";
        }
        game->helper.SetUserMetadataString("FightSum", mine.c_str());
        // The session keeps answering until the opponent has confirmed its frames too.
        const uint32_t account = static_cast<uint32_t>(them & 0xFFFFFFFFu);
        if (!game->Pump([&] {
                peer.Idle();
                game->room.Update();
                return !MemberData(game->helper, account, "FightSum").empty();
            })) {
            return "the opponent never finished the match";
        }
        if (MemberData(game->helper, account, "FightSum") != mine) {
            return "the two sides saw different matches";
        }
        // The spectator plays what this session hands it; it reports the same frames. It may
        // be far behind on a loaded machine: the wait lasts while its frame count moves on.
        for (const uint64_t spectator : spectators) {
            const uint32_t watcher = static_cast<uint32_t>(spectator & 0xFFFFFFFFu);
            if (!game->PumpWhileMoving(
                    [&] {
                        peer.Idle();
                        game->room.Update();
                        return !MemberData(game->helper, watcher, "WatchSum").empty();
                    },
                    [&] { return MemberData(game->helper, watcher, "WatchFrames"); })) {
                return "the spectator never finished watching";
            }
            if (MemberData(game->helper, watcher, "WatchSum") != mine) {
                return "the spectator saw another match";
            }
        }
    }
    // Back from the match: the screen is shown again and re-initialises.
    game->room.ReInit();
    return "";
}

// The spectator's road, as its lobby screen runs it: the watched player's teams arrive, both
// players are in their game, so the screen copies the teams and the stage into the scene's
// character select and leaves for the fight; the fight loads its slots from them and plays every
// frame the watched player's session hands over, up to the kept frames; their checksums are
// published for the watched player to compare. The session stays until that player is done.
std::string WatchTheMatch(Game* game) {
    LobbyRoom& room = game->room;
    LobbyRoom::SpectatorStep step = LobbyRoom::SpectatorStep::kNone;
    if (!game->Run([&] {
            step = room.UpdateSpectator();
            return step != LobbyRoom::SpectatorStep::kNone;
        })) {
        return "the watched player's teams never came";
    }
    if (step != LobbyRoom::SpectatorStep::kLaunch) {
        return "the spectator launch was undone";
    }
    const CSteamID target = game->helper.GetSpectateTarget();
    onlinefight::Watcher watcher(target.ConvertToUint64());
    Scene& scene = watcher.fight.scene;
    if (!scene.mUI.Seams().Online().SetSpectatedFight(&game->helper)) {
        return "the scene did not take the watched fight";
    }
    room.BeginExit(true);
    // The match loading's first step: its slots from character select.
    scene.TakeMatchSlotsFromCharSelect();
    int fighting = 0;
    for (const Scene::MatchSlot& slot : scene.mMatchSlots) {
        fighting += slot.takesPart ? 1 : 0;
    }
    if (fighting != 2 || scene.mMatchSlots[0].fileName != "temp/Brasca.foit" ||
        scene.mMatchSlots[3].fileName != "temp/Lioth.foit" || scene.mMatchSlots[3].colour != 2 ||
        scene.mWorlds.GetWorldIndex() != 0) {
        return "the spectator's fight is not the watched teams and stage";
    }
    // The players of this test fight the sample match as a versus fight (OnlineFightPeer);
    // the spectator follows the same kind.
    scene.mFightType = Scene::FIGHT_TYPE_LOCAL_VERSUS;
    if (!watcher.Started()) {
        return "the spectator session did not start";
    }
    const auto frame = [game] {
        LobbyHelper_STEAM::StaticFrameBegin(true);
        SteamAPI_RunCallbacks();
        game->helper.Update();
        game->room.Update();
    };
    // Bounded by a stall, not by the match's length: each frame played renews it, and the
    // count goes to the watched player now and then, which waits while it moves on.
    for (lobbytest::Patience patience;
         patience.More() && watcher.Frames() < onlinefight::kFrames;) {
        frame();
        if (!watcher.Step()) {
            lobbytest::WaitForService();
            continue;
        }
        patience.Renew();
        if (watcher.Frames() % kWatchReportFrames == 0) {
            game->helper.SetUserMetadataString("WatchFrames", std::to_string(watcher.Frames()));
        }
    }
    if (watcher.Frames() < onlinefight::kFrames) {
        return "the spectator saw only " + std::to_string(watcher.Frames()) + " frames";
    }
    const std::string seen = Digest(watcher.FrameChecksums());
    if (seen.empty()) {
        return "a watched frame has no checksum";
    }
    game->helper.SetUserMetadataString("WatchSum", seen);
    const uint32_t watched = static_cast<uint32_t>(target.ConvertToUint64() & 0xFFFFFFFFu);
    if (!game->Pump([&] {
            watcher.Step();
            game->room.Update();
            return MemberData(game->helper, watched, "InGame").empty();
        })) {
        return "the watched player never came back";
    }
    // Back from the match, as a player comes back.
    game->room.ReInit();
    return "";
}

// Until the paired two are in their match (every member sees their "InGame"); the paired two
// fight it while the third watches as the spectator the host named; then everybody is back in
// the lobby (nobody "InGame"), and each game marks itself done and stays until all three are, so
// nobody leaves while another still looks.
std::string Finish(Game* game) {
    // The spectator may be in the match too by the time a slow player looks.
    if (!game->Run([&] { return game->InGameCount() >= 2; })) {
        return "the paired members never went into their match";
    }
    if (game->room.InGame() == (game->room.SpectateLaunch() || game->view.specShown > 0)) {
        return "neither paired nor spectating";
    }
    if (game->room.InGame() != game->view.leftToMatch) {
        return "a paired member's screen did not leave for the match";
    }
    if (!game->room.InGame()) {
        game->helper.SetUserMetadataString("SeesMatch", "true");
    }
    const std::string match = game->room.InGame() ? FightTheMatch(game) : WatchTheMatch(game);
    if (!match.empty()) {
        return match;
    }
    if (game->room.InGame()) {
        return "the screen still counts itself in the match";
    }
    if (!game->Run([&] { return game->InGameCount() == 0; })) {
        return "the paired members never came back to the lobby";
    }
    if (game->room.Lobby().playerCount != 3) {
        return "the lobby lost a member over the match";
    }
    game->helper.SetUserMetadataString("Done", "true");
    // A member who is gone has left after being done; the others' data may show later.
    const auto allDone = [&] {
        for (int i = 0; i < game->helper.GetNumPlayersInLobby(); ++i) {
            const UserId* member = game->helper.GetPlayerInfoByIndex(i);
            std::string done;
            if (member == nullptr || !member->GetPerUserMetadata("Done", done) || done != "true") {
                return false;
            }
        }
        return true;
    };
    if (!game->Pump(allDone)) {
        return "the others never finished";
    }
    return "";
}

std::string RunHost() {
    Game game(kAccounts[0]);
    LobbyRoom& room = game.room;
    room.Lobby().lobbySize = 4;
    room.Lobby().lobbyType = LOBBY_TYPE_ALL_PLAY;
    room.Lobby().nameNumber = 2;
    game.services.options.SetOptionString("OPT_STR_LOBBY_SETTING_REGION", "EU");
    game.services.options.SetOptionString("OPT_STR_LOBBY_SETTING_SKILL", "Pro");
    room.StartLobby();
    if (!game.Run([&] { return room.CreationStage() == LobbyRoom::kIdle; }) ||
        game.helper.GetCurrentStatus() != LOBBY_STATUS_IN_LOBBY || !room.Lobby().isHost) {
        return "the room did not create its lobby";
    }
    int32_t preset = 0;
    if (!game.services.options.GetOptionInt("OPT_INT_LOBBY_OPTION_SIZE", &preset) || preset != 4) {
        return "the size preset";
    }
    if (!game.Run([&] { return room.Lobby().playerCount == 3; })) {
        return "the others never joined";
    }
    room.SetReady();
    if (!game.Run([&] { return room.Countdown().IsRunning(); })) {
        return "the host's countdown never started";
    }
    // Paired at 5: the "MINF" gives two members their opponents.
    if (!game.Run([&] { return room.InGame() || room.Countdown().Second() <= 4; })) {
        return "the countdown did not run";
    }
    return Finish(&game);
}

std::string RunMember(uint32_t account) {
    Game game(account);
    OptionsContainer search;
    search.SetOptionInt("LobbyType_TrainingOrNot", LOBBY_TYPE_ALL_PLAY);
    search.SetOptionInt("LobbySize", 0);  // any size
    search.SetOptionInt("LobbySkill", 1);
    search.SetOptionString("LobbyMySkill", "Pro");
    search.SetOptionString("LobbyRegion", "Any");
    search.SetOptionString("LobbyMyRegion", "EU");
    int index = -1;
    for (const lobbytest::Patience patience; patience.More() && index < 0;) {
        game.helper.SearchForLobby(search);
        if (!game.Pump([&] {
                return game.helper.IsLobbyListReady() || game.helper.DidLobbySearchFail();
            })) {
            return "the search never ended";
        }
        for (int i = 0; i < game.helper.GetNumLobbiesInList() && index < 0; ++i) {
            LobbyInfo* info = nullptr;
            std::string owner;
            if (game.helper.GetLobbyInfoByIndex(i, &info) &&
                info->GetMetadataString("OwnerID", owner) &&
                owner == std::to_string(IdOf(kAccounts[0]))) {
                index = i;
            }
        }
        game.helper.FinishSearch();
    }
    if (index < 0 || !game.helper.JoinLobbyBySearchIndex(index) ||
        !game.Pump([&] { return game.helper.GetCurrentStatus() == LOBBY_STATUS_IN_LOBBY; })) {
        return "could not join the host's lobby";
    }
    game.room.Lobby().lobbySize = 4;
    if (!game.Run([&] {
            return game.room.Lobby().selfIndex >= 0 && game.room.Lobby().playerCount == 3;
        })) {
        return "never saw itself among three";
    }
    game.room.SetReady();
    if (!game.Run([&] { return game.room.Countdown().IsRunning() || game.room.InGame(); })) {
        return "the host's countdown never reached this member";
    }
    return Finish(&game);
}

TEST(LobbyRoomOnService, ThreeGamesReadyCountDownAndStart) {
    TempDir dir;
    PlatformServiceProcess service;
    ASSERT_NE(service.Port(), 0) << "platformd did not start";
    ChildGame host(service.Address(), kAccounts[0], "Ayla", dir.file("host"), RunHost);
    ChildGame second(service.Address(), kAccounts[1], "Brisk", dir.file("second"),
                     [] { return RunMember(kAccounts[1]); });
    ChildGame third(service.Address(), kAccounts[2], "Cato", dir.file("third"),
                    [] { return RunMember(kAccounts[2]); });
    EXPECT_EQ(host.Finish(), "");
    EXPECT_EQ(second.Finish(), "");
    EXPECT_EQ(third.Finish(), "");
}

}  // namespace
