/*
 * Runs several lobby rooms side by side over fake lobbies, services and views, and checks what
 * each room makes of member data, host messages and passing time. A Party holds the members: the
 * users and their key-value data are common to all rooms, while each member has a lobby, a view
 * and a room of his own. A test writes a user's data or delivers raw message bytes, marks the
 * reading member's lobby as dirty, and runs Frame so the room takes it in. Time is the party's
 * clock, which the tests move by hand or through Run, so times can be compared for exact equality.
 * Outcomes are read from the room's lobby record, from the bytes the fake lobby sent and from the
 * calls the fake view recorded.
 */
#include "system/Network/LobbyRoom.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "system/Network/LobbyPingText.h"
#include "system/Network/LobbyScreenMessages.h"
#include "tests/common/RefusalCapture.h"
#include "tests/system/Network/LobbyRoomFakes.h"

namespace {

using lobbyfake::Party;

// Gives the encoded message as a string, the form in which the fake lobby records what was sent
// and takes what is delivered. Building it from the byte range keeps a zero byte, where building
// it from a C string would stop.
std::string TypeOnly(uint32_t type) {
    const auto bytes = LobbyScreenMessages::EncodeTypeOnly(type);
    return std::string(bytes.begin(), bytes.end());
}

// Follows one lobby through joining, a swap of positions and a departure. Slots follow lobby
// positions, so the test tells members apart by their user pointer and not by their slot.
TEST(LobbyRoom, MemberRefreshFillsTheSlotsFindsSelfAndTheHost) {
    Party party(3);
    party.Frame();
    for (size_t i = 0; i < 3; ++i) {
        const LobbyOption& lobby = party.room(i).Lobby();
        EXPECT_EQ(lobby.playerCount, 3);
        EXPECT_EQ(lobby.selfIndex, static_cast<int>(i));
        EXPECT_EQ(lobby.hostIndex, 0);
        EXPECT_EQ(lobby.hostMember, party.users[0].get());
        EXPECT_EQ(lobby.isHost, i == 0);
        EXPECT_EQ(lobby.players[2].name, "Player3");
        // The modulo picks a neighbour who is never the room's own member: room 2 looks at slot 0.
        EXPECT_EQ(lobby.players[(i + 1) % 3].ping, 40);
        EXPECT_EQ(lobby.players[i].ping, 0) << "this player's own ping";
        EXPECT_TRUE(party.at(i).view.Played("room_join_sfx"));
        EXPECT_EQ(party.at(i).view.boxesIn, 1);
    }
    EXPECT_EQ(party.at(0).lobby.hostUpdates, 1);
    // The build check wrote this player's location once.
    EXPECT_EQ(party.Data(1, "Location"), "");

    // Two members swap lobby positions: their records go with them, join times included.
    const double join1 = party.room(0).Lobby().players[1].joinTime;
    // The join time is read before the clock moves on by 3 s, so a slot that was filled afresh on
    // the swap would show a later time and fail the comparison.
    party.room(0).Lobby().players[1].wins = 0;
    party.clock += 3.0;
    // The list gives the user for each lobby position: user 2 now sits at 1 and user 1 at 2.
    party.Rebuild({0, 2, 1});
    party.Frame();
    const LobbyOption& host = party.room(0).Lobby();
    EXPECT_EQ(host.players[2].member, party.users[1].get());
    EXPECT_EQ(host.players[2].joinTime, join1);
    EXPECT_EQ(host.players[1].member, party.users[2].get());
    EXPECT_EQ(host.players[1].memberIndex, 1);
    EXPECT_EQ(party.room(1).Lobby().selfIndex, 2);

    // A member leaves: his slot empties and the leave sound plays.
    party.Rebuild({0, 2});
    // User 1 was at position 2 after the swap, so with two members left it is slot 2 that has to
    // become empty.
    party.Frame();
    EXPECT_EQ(party.room(0).Lobby().players[2].member, nullptr);
    EXPECT_EQ(party.room(0).Lobby().playerCount, 2);
    EXPECT_TRUE(party.at(0).view.Played("room_leave_sfx"));
}

// Checks who keeps his place in the quarters queue. The place is the ready time: readying again
// soon enough restores the old time, and a longer absence takes a new one.
TEST(LobbyRoom, QuartersReadinessKeepsThePlaceWithinFiveSeconds) {
    struct Case {
        // Seconds between unreadying and readying again. The limit itself still counts as in time,
        // hence a case at exactly 5.0.
        double away;
        bool kept;
    } cases[] = {{2.0, true}, {5.0, true}, {5.5, false}};
    for (const Case& c : cases) {
        Party party(2, LOBBY_TYPE_QUARTERS);
        party.Frame();
        party.users[1]->data["IsReady"] = "true";
        // Only the host's room is examined here, so only its lobby is told that member data
        // changed.
        party.at(0).lobby.dataDirty = true;
        party.Frame();
        LobbyPlayer& guest = party.room(0).Lobby().players[1];
        ASSERT_TRUE(guest.ready);
        // First ready in quarters: ready and unready times both start now.
        const double first = guest.readyTime;
        EXPECT_EQ(guest.unreadyTime, first);
        party.users[1]->data["IsReady"] = "";
        party.at(0).lobby.dataDirty = true;
        party.clock += 1.0;
        party.Frame();
        EXPECT_FALSE(guest.ready);
        EXPECT_EQ(guest.unreadyTime, first + 1.0);
        party.users[1]->data["IsReady"] = "true";
        party.at(0).lobby.dataDirty = true;
        // The absence is measured from the unready time and not from the first ready. In the 5.0
        // case the member readies 6.0 s after he first did, and still keeps his place.
        party.clock += c.away;
        party.Frame();
        EXPECT_EQ(guest.readyTime == first, c.kept) << c.away;
    }

    // All-play: every new ready takes the time now.
    Party party(2);
    party.Frame();
    party.users[1]->data["IsReady"] = "true";
    party.at(0).lobby.dataDirty = true;
    party.clock += 7.0;
    party.Frame();
    EXPECT_EQ(party.room(0).Lobby().players[1].readyTime, party.room(0).LobbyClock());
}

// Takes three members through a whole round: ready, countdown, pairing, start and return. With an
// odd number one member is left over and becomes the spectator.
TEST(LobbyRoom, ThreeMembersReadyCountDownPairAndStart) {
    Party party(3);
    party.Frame();
    for (size_t i = 0; i < 3; ++i) {
        party.room(i).SetReady();
        EXPECT_EQ(party.Data(i, "IsReady"), "true");
        EXPECT_EQ(party.at(i).view.options.back(), (lobbyfake::View::Pair{24, 0}));
    }
    // Each room must see the others' readiness, so every member's lobby is marked, not just the
    // host's.
    for (auto& m : party.members) {
        m->lobby.dataDirty = true;
    }
    party.Frame(2);
    // The host's "SRTC" came back to every member, the host included.
    ASSERT_FALSE(party.at(0).lobby.sent.empty());
    EXPECT_EQ(party.at(0).lobby.sent[0], TypeOnly(LobbyScreenMessages::kStartCountdown));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(party.room(i).Countdown().IsRunning()) << i;
        EXPECT_EQ(party.Data(i, "Counting"), "true");
    }
    // A guest who sees everybody ready sends nothing himself; the countdown is the host's to
    // start.
    EXPECT_EQ(party.at(1).lobby.sent.size(), 0u);

    // Long enough to pass the pairing point, while the start message is left for the next stretch.
    party.Run(5.5);
    // Paired at 5: one match and one spectator, only by the host.
    ASSERT_EQ(party.at(0).lobby.pairs.size(), 1u);
    ASSERT_EQ(party.at(0).lobby.spectates.size(), 1u);
    EXPECT_TRUE(party.at(1).lobby.pairs.empty());
    const uint64_t spectatorId = party.at(0).lobby.spectates[0].spectator;
    // User i has the platform id 7000 + i, so id 7002 means member 2. The index is worked out from
    // what the host sent, so the test holds whichever member is left over.
    const size_t spectator = static_cast<size_t>(spectatorId - 7000);
    // The spectator is given the same seed as the two he watches.
    EXPECT_EQ(party.at(0).lobby.spectates[0].seed, party.at(0).lobby.pairs[0].seed);
    EXPECT_TRUE(party.room(spectator).SpectateLaunch());
    EXPECT_TRUE(party.at(spectator).view.specShown);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(party.room(i).TooLateToSetReady());
    }

    // Brings the time since the countdown began to about 11.5 s, past its end.
    party.Run(6.0);
    // "STRT": the paired two leave for their match; the spectator stays for its launch path.
    for (size_t i = 0; i < 3; ++i) {
        LobbyRoom& room = party.room(i);
        if (i == spectator) {
            EXPECT_FALSE(room.InGame());
            EXPECT_EQ(party.at(i).lobby.gamesStarted, 0);
            // The start clears readiness for the spectator too, though he enters no match by it.
            EXPECT_EQ(party.Data(i, "IsReady"), "");
        } else {
            EXPECT_TRUE(room.InGame()) << i;
            EXPECT_EQ(party.at(i).lobby.gamesStarted, 1);
            // True means the screen was left for a match; the tests of refused and failed lobbies
            // expect false here.
            EXPECT_EQ(party.at(i).view.leaving, (std::vector<bool>{true}));
            EXPECT_EQ(party.Data(i, "InGame"), "true");
            EXPECT_EQ(party.Data(i, "IsReady"), "");
        }
    }
    // The host sends the start exactly once, however many frames run after the countdown has
    // ended.
    EXPECT_EQ(std::count(party.at(0).lobby.sent.begin(), party.at(0).lobby.sent.end(),
                         TypeOnly(LobbyScreenMessages::kStartMatch)),
              1);

    // Back from the match: the same room re-initialises and clears the in-game state.
    for (size_t i = 0; i < 3; ++i) {
        if (i == spectator) {
            continue;
        }
        party.room(i).Enter();
        party.room(i).ReInit();
        EXPECT_FALSE(party.room(i).InGame());
        EXPECT_EQ(party.Data(i, "InGame"), "");
        // Having no opponent is written as "0", unlike the flags around it, which are cleared to
        // an empty text.
        EXPECT_EQ(party.Data(i, "OPPONENT"), "0");
        EXPECT_FALSE(party.room(i).Countdown().IsRunning());
        EXPECT_EQ(party.room(i).Lobby().playerCount, 3) << "the lobby data is kept";
    }
}

// Feeds one guest good and bad messages in turn. Each bad one differs from an accepted one in a
// single respect, the sender, the length or the addressee, so that respect alone can be what got
// it dropped.
TEST(LobbyRoom, HostMessagesAreTakenOnlyFromTheHostAndOnlyWhenWellFormed) {
    Party party(3);
    party.Frame();
    lobbyfake::Lobby& guest = party.at(1).lobby;
    guest.peers = nullptr;
    guest.Deliver(TypeOnly(LobbyScreenMessages::kStartCountdown), party.users[2].get());
    // The sender is right this time but there is one byte too many: a message that is only a type
    // must have exactly that length.
    guest.Deliver(TypeOnly(LobbyScreenMessages::kStartCountdown) + "x", party.users[0].get());
    party.Frame();
    EXPECT_FALSE(party.room(1).Countdown().IsRunning());

    // A "QOTH" lists members by id, whatever their slots on the receiver.
    QuarterSync_STEAM sync;
    sync.streak = 3;
    sync.king = party.users[2]->GetPlatformId();
    sync.addressee = party.users[1]->GetPlatformId();
    sync.joinTime = 40.0;
    // The entry sits at place 5 of the message, while the same member has slot 2 in the guest's
    // room. The times below must therefore land in slot 2, found by id.
    sync.ids[5] = party.users[2]->GetPlatformId();
    sync.readyTimes[5] = 12.0;
    sync.unreadyTimes[5] = 11.0;
    const auto bytes = sync.Encode();
    const std::string qoth(bytes.begin(), bytes.end());
    guest.Deliver(qoth, party.users[2].get());  // not from the host: dropped
    party.Frame();
    EXPECT_FALSE(party.room(1).QuarterSynced());
    // The whole message is 224 bytes; 223 of them must not be read as a shorter standing.
    guest.Deliver(qoth.substr(0, 223), party.users[0].get());  // one byte short
    party.Frame();
    EXPECT_FALSE(party.room(1).QuarterSynced());
    guest.Deliver(qoth, party.users[0].get());
    party.Frame();
    LobbyRoom& room = party.room(1);
    EXPECT_TRUE(room.QuarterSynced());
    EXPECT_EQ(room.Crown().king, party.users[2].get());
    EXPECT_EQ(room.Crown().streak, 3);
    // The guest's lobby clock takes its base from the join time in the host's message.
    EXPECT_EQ(room.ClockBase(), 40.0);
    EXPECT_EQ(room.Lobby().players[2].readyTime, 12.0);
    EXPECT_EQ(room.Lobby().players[2].unreadyTime, 11.0);

    // Addressed to somebody else: ignored.
    sync.addressee = party.users[2]->GetPlatformId();
    // The streak is changed along with the addressee, so a message taken by mistake would show as
    // 9 in place of the 3 received before.
    sync.streak = 9;
    const auto other = sync.Encode();
    guest.Deliver(std::string(other.begin(), other.end()), party.users[0].get());
    party.Frame();
    EXPECT_EQ(party.room(1).Crown().streak, 3);

    // "CNTD" from the host starts a countdown of that length unless this member already counts.
    CountdownLength_STEAM length;
    // This relies on the guest not counting yet, which holds because the earlier start messages
    // were dropped; otherwise the length of 3 would not be taken.
    length.seconds = 3;
    const auto cntd = length.Encode();
    guest.Deliver(std::string(cntd.begin(), cntd.end()), party.users[0].get());
    party.Frame();
    EXPECT_TRUE(party.room(1).Countdown().IsRunning());
    EXPECT_EQ(party.room(1).Countdown().Length(), 3);
}

// What another player's game sent and this one dropped reaches the refusal log, once per cause.
TEST(LobbyRoom, DroppedMessagesNameTheirCauseOncePerCause) {
    // Capturing begins before the party exists, so the line count below also covers whatever is
    // refused while the lobby is being set up.
    const RefusalCapture refusals;
    Party party(3);
    party.Frame();
    lobbyfake::Lobby& guest = party.at(1).lobby;
    guest.peers = nullptr;
    guest.Deliver(TypeOnly(LobbyScreenMessages::kStartCountdown), party.users[2].get());
    // The same refusal a second time: three deliveries are dropped in this test but two lines are
    // logged, since the repeated cause adds none.
    guest.Deliver(TypeOnly(LobbyScreenMessages::kStartCountdown), party.users[2].get());
    guest.Deliver("x", party.users[0].get());
    party.Frame();
    EXPECT_FALSE(party.room(1).Countdown().IsRunning());
    const std::string log = refusals.Text();
    EXPECT_EQ(refusals.LineCount(), 2u) << log;
    EXPECT_NE(log.find("refused: lobby room: a host's message from a member who does not host"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("refused: lobby room: a message shorter than its type: 1 bytes"),
              std::string::npos)
        << log;
}

// A start that reaches a member without an opponent or a fight to watch must not put him into a
// match. Quarters keeps him ready, so he stays in the queue, while all-play clears the flag and he
// has to ready again.
TEST(LobbyRoom, StartWhileNeitherPairedNorSpectatingUnlocks) {
    for (int type : {LOBBY_TYPE_ALL_PLAY, LOBBY_TYPE_QUARTERS}) {
        Party party(2, type);
        party.Frame();
        // Readied first, so that the check below can tell a flag that was kept from one that was
        // cleared.
        party.room(1).SetReady();
        party.at(1).lobby.peers = nullptr;
        party.at(1).lobby.Deliver(TypeOnly(LobbyScreenMessages::kStartMatch), party.users[0].get());
        party.Frame();
        EXPECT_FALSE(party.room(1).InGame());
        EXPECT_EQ(party.Data(1, "IsReady"), type == LOBBY_TYPE_QUARTERS ? "true" : "") << type;
        EXPECT_EQ(party.Data(1, "OPPONENT"), "0");
    }
}

// Follows the crown in quarters on the host's side: a rise in a member's published wins is
// credited to his record against the current opponent and lengthens the king's streak.
TEST(LobbyRoom, WinsCountAgainstTheOpponentAndTheKingStreakFollows) {
    Party party(3, LOBBY_TYPE_QUARTERS);
    party.Frame();
    LobbyRoom& host = party.room(0);
    LobbyPlayer& one = host.Lobby().players[1];
    one.currentOpponent = party.users[2].get();
    // The record against this opponent has to exist along with the current opponent, as the wins
    // are counted in it.
    one.AddMatchup(party.users[2].get());
    // The wins go up one per frame, as after separate matches, so the room sees two single wins:
    // the streak reaches 2 and so does the best streak.
    for (int wins = 1; wins <= 2; ++wins) {
        party.users[1]->data["WINS"] = std::to_string(wins);
        party.at(0).lobby.dataDirty = true;
        party.Frame();
    }
    EXPECT_EQ(one.wins, 2);
    EXPECT_EQ(one.matchups[0].wins, 2);
    EXPECT_EQ(host.Crown().king, party.users[1].get());
    EXPECT_EQ(host.Crown().streak, 2);
    EXPECT_EQ(one.bestStreak, 2);
    // A guest without the host's standing counts no streak.
    EXPECT_EQ(party.room(2).Crown().king, nullptr);

    // The king unreadies: after 20 s the crown is lost and only the king is told.
    party.users[1]->data["IsReady"] = "true";
    party.at(1).lobby.dataDirty = true;
    party.at(0).lobby.dataDirty = true;
    party.Frame();
    party.users[1]->data["IsReady"] = "";
    party.at(0).lobby.dataDirty = true;
    party.Frame();
    EXPECT_TRUE(host.CrownTimerRunning());
    party.Run(20.5, 0.5);
    EXPECT_EQ(host.Crown().king, nullptr);
    // The king here is member 1, so the host's own screen must not show the notice.
    EXPECT_FALSE(party.at(0).view.crownShown);
}

// Checks what creating a lobby saves as presets, what it asks of the matchmaking, and how the
// creation stage moves on success and on failure.
TEST(LobbyRoom, CreationPresetsAndFailure) {
    Party party(1);
    LobbyRoom& room = party.room(0);
    party.at(0).services.options.SetOptionString("OPT_STR_LOBBY_SETTING_REGION", "EU");
    room.Lobby().region = 1;
    room.Lobby().lobbySize = 6;
    room.Lobby().privateSize = 2;
    room.Lobby().lobbyType = LOBBY_TYPE_QUARTERS;
    room.Lobby().nameNumber = 4;
    room.StartLobby();
    // The second call comes while a creation is already under way and must change nothing: one
    // lobby prepared, one wait notice shown.
    room.StartLobby();
    EXPECT_EQ(party.at(0).services.prepared, 1);
    EXPECT_EQ(party.at(0).view.waitShown, 1);
    int32_t value = 0;
    // The settings are saved as numbers for the next time, with the quarters type as 2. The skill
    // was not set in this test and is still written, as 0.
    const struct {
        const char* key;
        int32_t expected;
    } presets[] = {{"OPT_INT_LOBBY_OPTION_NAME", 4}, {"OPT_INT_LOBBY_OPTION_REGION", 1},
                   {"OPT_INT_LOBBY_OPTION_SIZE", 6}, {"OPT_INT_LOBBY_OPTION_PRIVATE_SIZE", 2},
                   {"OPT_INT_LOBBY_OPTION_TYPE", 2}, {"OPT_INT_LOBBY_OPTION_SKILL", 0}};
    for (const auto& p : presets) {
        ASSERT_TRUE(party.at(0).services.options.GetOptionInt(p.key, &value)) << p.key;
        EXPECT_EQ(value, p.expected) << p.key;
    }
    // The request itself words the region as text: the choice 1 becomes "Local", and the player's
    // own region is copied from his settings.
    std::string text;
    party.at(0).services.lastOptions.GetOptionString("LobbyRegion", &text);
    EXPECT_EQ(text, "Local");
    party.at(0).services.lastOptions.GetOptionString("LobbyMyRegion", &text);
    EXPECT_EQ(text, "EU");

    // Success takes two frames: the first sees the lobby status, hides the wait notice and reports
    // the lobby as created, and the second brings the stage back to idle.
    party.at(0).lobby.status = LOBBY_STATUS_IN_LOBBY;
    party.Frame();
    EXPECT_EQ(room.CreationStage(), LobbyRoom::kCreated);
    EXPECT_EQ(party.at(0).view.waitHidden, 1);
    party.Frame();
    EXPECT_EQ(room.CreationStage(), LobbyRoom::kIdle);
    EXPECT_EQ(party.at(0).view.menus, (std::vector<std::string>{"LobbyWaitHost"}));

    // A failed creation leaves the lobby with the stage back at idle.
    Party failing(1);
    LobbyRoom& other = failing.room(0);
    other.StartLobby();
    failing.at(0).lobby.status = LOBBY_STATUS_CREATE_FAILED;
    failing.Frame();
    EXPECT_EQ(other.CreationStage(), LobbyRoom::kIdle);
    EXPECT_EQ(failing.at(0).view.leaving, (std::vector<bool>{false}));
    // After a failure the matchmaking task is ended once and the screen is left, but not for a
    // match.
    EXPECT_EQ(failing.at(0).services.ended, 1);
}

// A player who comes in by invite did not choose the lobby from a search, so his room must fill
// its settings from the lobby's own metadata.
TEST(LobbyRoom, AnInviteHandsTheLobbysSettingsOverOnce) {
    Party party(2);
    Party::Member& guest = party.at(1);
    guest.services.invited = true;
    OptionsContainer& meta = guest.lobby.info.options;
    // Metadata is text: "2" must come out as the quarters type and the owner's "7000" as a number,
    // while the region's word is turned back into the choice 1.
    meta.SetOptionString("LobbyType_TrainingOrNot", "2");
    meta.SetOptionString("LobbyRegion", "Local");
    meta.SetOptionString("OwnerName", "Player1");
    meta.SetOptionString("OwnerID", "7000");
    // The size is taken from the lobby's information and not from a metadata key.
    guest.lobby.info.size = 6;
    party.Frame();
    LobbyRoom& room = party.room(1);
    EXPECT_FALSE(guest.services.invited);
    EXPECT_EQ(room.Lobby().lobbyType, LOBBY_TYPE_QUARTERS);
    EXPECT_EQ(room.Lobby().region, 1);
    EXPECT_EQ(room.Lobby().lobbySize, 6);
    EXPECT_EQ(room.Lobby().ownerName, "Player1");
    EXPECT_EQ(room.Lobby().ownerId, 7000u);
    // Keys the creator never wrote keep their reset values, not the text of the key before.
    EXPECT_EQ(room.Lobby().nameNumber, 1);
    EXPECT_EQ(room.Lobby().privateSize, 0);
    EXPECT_EQ(guest.view.mainMenu, (std::vector<lobbyfake::View::Pair>{{26, 0}}));
    // The invite was forgotten in the first frame, so a second one must not announce it again.
    party.Frame();
    EXPECT_EQ(guest.view.mainMenu.size(), 1u);
    EXPECT_EQ(room.Lobby().selfIndex, 1);
}

TEST(LobbyRoom, AnotherBuildsLobbyOrABanTurnsThePlayerAway) {
    for (bool banned : {false, true}) {
        Party party(2);
        // In the banned case the protocol is the right one, so the ban alone can cause the
        // refusal. The menu then gets 4 as the reason, against 3 for another build.
        party.at(1).lobby.info.options.SetOptionString(
            "Protocol", banned ? GetMatchmakerProtocolName() : "other-build");
        party.at(1).services.banned = banned;
        party.Frame();
        EXPECT_TRUE(party.room(1).JoinFailed());
        EXPECT_EQ(party.at(1).view.mainMenu,
                  (std::vector<lobbyfake::View::Pair>{{29, banned ? 4 : 3}}));
        EXPECT_EQ(party.at(1).view.leaving, (std::vector<bool>{false}));
        // A refused player never gets a place: the member slots stay without him.
        EXPECT_EQ(party.room(1).Lobby().selfIndex, -1);
    }
}

TEST(LobbyRoom, PingConfirmationShowsTheOpponentsFigures) {
    Party party(2);
    party.users[1]->pingMs = 45.0f;
    party.users[1]->jitterMs = 3.0f;
    party.users[1]->wifi = true;
    party.Frame();
    const LobbyRoomView::PingConfirm confirm = party.room(0).PingConfirmFor(1);
    // Ping, jitter and the wireless mark are joined by spaces. A ping of 45 is within the lowest
    // delay step, hence the "0" below.
    EXPECT_EQ(confirm.pingText, std::string("45 3 ") + LobbyPingText::kWifi);
    EXPECT_EQ(confirm.delayText, "0");
    EXPECT_EQ(confirm.opponentName, "Player2");

    // Code 27 with the countdown running and an opponent known opens it and locks the menus.
    party.room(0).StartCountdown();
    // The opponent is looked up through the helper by this player's own user, so the pairing has
    // to be in the fake before the lock.
    party.at(0).lobby.opponents[party.users[0].get()] = party.users[1].get();
    party.room(0).LockForMatch();
    EXPECT_TRUE(party.at(0).view.pingShown);
    EXPECT_EQ(party.at(0).view.options.back(), (lobbyfake::View::Pair{4, 0}));
    // A new ping of the opponent refreshes it.
    party.users[1]->pingMs = 150.0f;
    party.at(0).lobby.dataDirty = true;
    party.Frame();
    // 150 lies in the step from 140 to 199, which is shown as "1-2".
    EXPECT_EQ(party.at(0).view.confirm.delayText, "1-2");
    // Stopping the countdown also takes the confirmation away, so it cannot stay up for a match
    // that will not start.
    party.room(0).StopCountdown();
    EXPECT_FALSE(party.at(0).view.pingShown);
}

// The tables test both sides of the limits, so a limit moved by one shows up as a failing row.
TEST(LobbyPingText, ColoursDelaysAndBoxTexts) {
    const struct {
        // Jitter can worsen the colour by itself: at a ping of 120, a jitter of 60 already gives
        // yellow and 95 gives red. A ping of 129 with a jitter of 50 is still green, and 130 is
        // yellow without any jitter.
        int ping, jitter;
        const char* color;
    } colors[] = {{150, 40, "PingColorYellow"}, {120, 60, "PingColorYellow"},
                  {120, 95, "PingColorRed"},    {250, 0, "PingColorRed"},
                  {129, 50, "PingColorGreen"},  {130, 0, "PingColorYellow"}};
    for (const auto& c : colors) {
        EXPECT_STREQ(LobbyPingText::ColorForPing(c.ping, c.jitter), c.color) << c.ping;
    }
    const struct {
        int ping;
        const char* delay;
    } delays[] = {{90, "0"}, {91, "0-1"}, {139, "0-1"}, {140, "1-2"}, {199, "1-2"}, {200, "2"}};
    for (const auto& d : delays) {
        EXPECT_STREQ(LobbyPingText::DelayForPing(d.ping), d.delay) << d.ping;
    }
    const struct {
        // A ping of 0 leaves the box empty and 999 stands for an unknown ping, shown as a question
        // mark. Jitter is mentioned from 2 upwards.
        int ping, jitter;
        bool wifi;
        const char* text;
    } texts[] = {{0, 0, false, ""},
                 {998, 0, false, "998MS"},
                 {999, 0, false, "?"},
                 {999, 0, true, "? ^ WIFI"},
                 {50, 1, false, "50MS"},
                 {50, 2, false, "50MS ^ JT 2"},
                 {50, 2, true, "50MS ^ JT 2 ^ WIFI"}};
    for (const auto& t : texts) {
        EXPECT_EQ(LobbyPingText::BoxText(t.ping, t.jitter, t.wifi), t.text) << t.ping;
    }
}

}  // namespace

namespace {

// Goes through the menu codes on a guest's room. The result tells whether the room handled the
// code, and the steps build on each other: sizes, readiness and countdown carry over from one
// block to the next.
TEST(LobbyRoom, OptionCodesFromTheLobbyMenus) {
    Party party(2);
    party.Frame();
    LobbyRoom& room = party.room(1);
    lobbyfake::View& view = party.at(1).view;

    // Sizes: the private places never exceed the size, which grows to them.
    EXPECT_TRUE(room.OptionCode(17, 2));
    // Code 17 carries a row index and not a size: row 2 means 4 places and row 0 means 2.
    EXPECT_EQ(room.Lobby().lobbySize, 4);
    EXPECT_TRUE(room.OptionCode(18, 6));
    EXPECT_EQ(room.Lobby().lobbySize, 6);
    // The menu is told its new row for the size, 4, which is the row for 6 places.
    EXPECT_EQ(view.options.back(), (lobbyfake::View::Pair{6, 4}));
    EXPECT_EQ(view.dialogs, (std::vector<std::string>{"MorePrivate"}));
    room.Lobby().lobbyType = LOBBY_TYPE_TRAINING;
    EXPECT_TRUE(room.OptionCode(17, 0));
    // The smaller lobby pulls the private places down with it, from 6 to 2, so they still fit.
    EXPECT_EQ(room.Lobby().privateSize, 2);
    EXPECT_EQ(room.Lobby().lobbySize, 2);
    int32_t preset = 0;
    party.at(1).services.options.GetOptionInt("OPT_INT_LOBBY_OPTION_SIZE", &preset);
    EXPECT_EQ(preset, 2);
    room.Lobby().lobbyType = LOBBY_TYPE_ALL_PLAY;
    room.Lobby().lobbySize = 8;

    // Ready toggles, but not while locked by the countdown or paired.
    EXPECT_TRUE(room.OptionCode(23, 0));
    EXPECT_EQ(party.Data(1, "IsReady"), "true");
    room.Lobby().players[1].currentOpponent = party.users[0].get();
    room.OptionCode(23, 0);
    EXPECT_EQ(party.Data(1, "IsReady"), "true");
    // The pairing is taken away again so that the countdown alone is what locks readiness below.
    room.Lobby().players[1].currentOpponent = nullptr;
    room.StartCountdown();
    party.clock += 4.2;
    party.Frame();
    ASSERT_TRUE(party.room(1).TooLateToSetReady());
    party.room(1).OptionCode(23, 0);
    EXPECT_EQ(party.Data(1, "IsReady"), "true");

    // 36 leaves the ping confirmation and readiness; 22 is the screen's own.
    EXPECT_TRUE(party.room(1).OptionCode(36, 0));
    // Unlike the ready toggle, this code clears readiness even while the countdown has locked it.
    EXPECT_EQ(party.Data(1, "IsReady"), "");
    EXPECT_FALSE(party.room(1).OptionCode(22, 0));

    // 26: the invite row opens the platform's invite overlay, or says friends cannot be asked.
    lobbyfake::Lobby& lobby = party.at(1).lobby;
    // Counted as a difference, so overlays opened earlier do not matter.
    const int overlays = lobby.inviteOverlays;
    EXPECT_TRUE(party.room(1).OptionCode(26, 0));
    EXPECT_EQ(lobby.inviteOverlays, overlays + 1);
    lobby.friendsSearchable = false;
    EXPECT_TRUE(party.room(1).OptionCode(26, 0));
    EXPECT_EQ(lobby.inviteOverlays, overlays + 1);
    EXPECT_EQ(view.dialogs.back(), "NoSteamFriends");

    // 32: kicked; the lobby is left without ending matchmaking again.
    EXPECT_TRUE(party.room(1).OptionCode(32, 0));
    EXPECT_TRUE(party.room(1).Kicked());
    // The fake counts each end of the matchmaking task; being kicked must leave that count at 0.
    EXPECT_EQ(party.at(1).services.ended, 0);
    EXPECT_EQ(view.leaving, (std::vector<bool>{false}));
}

// The refresh takes pings once a second and no more often, lights a box again only when the
// colour changes, flips the info page every four seconds with every box drawn again, and leaves
// the boxes alone while a scroll runs.
TEST(LobbyRoom, PingRefreshOnceASecondAndTheInfoPageEveryFour) {
    Party party(3);
    party.Frame();
    LobbyRoom& room = party.room(0);
    LobbyPlayer& guest = room.Lobby().players[1];
    LobbyPlayer& far = room.Lobby().players[2];
    ASSERT_EQ(guest.ping, 40);
    // Clears both marks on every slot, so each later check shows what the next refresh alone has
    // set.
    const auto clean = [&] {
        for (LobbyPlayer& p : room.Lobby().players) {
            p.dirty = p.pingValid = false;
        }
    };
    room.RefreshPings(false);  // starts the timers
    clean();

    party.users[1]->pingMs = 60.0f;   // still green
    party.users[2]->pingMs = 260.0f;  // green to red
    party.clock += 0.5;
    room.RefreshPings(false);
    EXPECT_EQ(guest.ping, 40) << "half a second: not yet";
    // 1.1 s since the timers started, so the one-second step is now due.
    party.clock += 0.6;
    const int drawn = party.at(0).view.assets;
    room.RefreshPings(false);
    EXPECT_EQ(guest.ping, 60);
    EXPECT_TRUE(guest.dirty);
    EXPECT_FALSE(guest.pingValid) << "same colour: the lights stay";
    EXPECT_EQ(far.ping, 260);
    EXPECT_TRUE(far.pingValid);
    // Two boxes changed in this refresh, but the view is told once.
    EXPECT_EQ(party.at(0).view.assets, drawn + 1);
    clean();

    // A scroll runs: the second passes without touching the boxes.
    party.users[1]->pingMs = 80.0f;
    // 2.2 s on the page timer. The new ping of 80 is not taken up while the scroll runs, so the
    // slot keeps 60.
    party.clock += 1.1;
    room.RefreshPings(true);
    EXPECT_EQ(guest.ping, 60);
    EXPECT_FALSE(guest.dirty);

    // At four seconds the page flips and every member's box is drawn again.
    EXPECT_EQ(room.InfoPage(), 1);
    party.users[1]->pingMs = 60.0f;
    party.clock += 1.5;
    room.RefreshPings(false);
    EXPECT_EQ(room.InfoPage(), 1) << "3.7 s";
    // 4.2 s since the timers started, past the four seconds of a page.
    party.clock += 0.5;
    room.RefreshPings(false);
    EXPECT_EQ(room.InfoPage(), 0);
    EXPECT_TRUE(guest.dirty && far.dirty && room.Lobby().players[0].dirty);
    EXPECT_FALSE(room.Lobby().players[3].dirty) << "no member in the fourth place";
}

// The spectator the host named: nothing until the watched fight's data arrives; data the helper
// does not accept undoes the launch; accepted data launches, and a game started while the notice
// is still up ends spectating. Ctrl+C's link goes through the helper.
TEST(LobbyRoom, SpectatorLaunchAndItsUndoing) {
    using Step = LobbyRoom::SpectatorStep;
    Party party(3);
    party.Frame();
    lobbyfake::Lobby& watcher = party.at(2).lobby;
    const auto nameSpectator = [&] {
        // The host names member 2 as the spectator of members 0 and 1; the frame that follows lets
        // his room take the message.
        party.at(0).lobby.SendSpectateInfoToLobby(*party.users[2], *party.users[0], *party.users[1],
                                                  true, 5);
        party.Frame();
    };
    EXPECT_EQ(party.room(2).UpdateSpectator(), Step::kNone) << "not spectating";
    nameSpectator();
    ASSERT_TRUE(party.room(2).SpectateLaunch());
    EXPECT_TRUE(party.at(2).view.specShown);
    EXPECT_EQ(party.room(2).UpdateSpectator(), Step::kNone) << "no fight data yet";

    // The fight's data is there but the helper does not call it valid yet, which is the case that
    // undoes the launch and resets the match information.
    watcher.spectatorInfo = true;
    const int resets = watcher.matchInfoResets;
    EXPECT_EQ(party.room(2).UpdateSpectator(), Step::kCancelled);
    EXPECT_FALSE(party.room(2).SpectateLaunch());
    EXPECT_FALSE(party.at(2).view.specShown);
    EXPECT_EQ(watcher.matchInfoResets, resets + 1);

    // The spectator is not named again after the undoing: accepted fight data is enough for the
    // launch.
    watcher.spectatingValid = true;
    EXPECT_EQ(party.room(2).UpdateSpectator(), Step::kLaunch);
    party.room(2).BeginExit(true);
    EXPECT_EQ(party.room(2).UpdateSpectator(), Step::kNone) << "in the match already";
    party.room(2).ReInit();

    // The fight data is taken away again, so the game in progress is the only thing left that can
    // end spectating.
    watcher.spectatorInfo = false;
    nameSpectator();
    watcher.gameInProgress = true;
    EXPECT_EQ(party.room(2).UpdateSpectator(), Step::kCancelled);
    EXPECT_FALSE(party.room(2).SpectateLaunch());

    EXPECT_TRUE(party.room(2).CopyLobbyLink());
    EXPECT_EQ(watcher.linkCopies, 1);
}

}  // namespace
