// Lobbies through a real service on loopback, with several of the game's clients in one process.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platformd/wire/Frame.h"
#include "platformd/wire/Messages.h"
#include "tests/platformd/service/ServiceHarness.h"

namespace {

// Creates a public lobby for `owner` and waits until it is in it.
CSteamID CreateLobby(TestClient* owner, int limit) {
    // The call returns only a handle at once. The outcome comes later as a callback filed under
    // that handle, which is why the sink is asked for this call and not for any lobby created.
    const SteamAPICall_t call = owner->matchmaking.CreateLobby(k_ELobbyTypePublic, limit);
    EXPECT_NE(call, k_uAPICallInvalid);
    EXPECT_TRUE(ServiceHarness::PumpUntil(
        {owner}, [&] { return !owner->sink.All<LobbyCreated_t>(call).empty(); }));
    // If the wait ran out, at(0) throws and fails the test instead of reading a missing entry. The
    // checks in this helper are EXPECT because ASSERT can't be used in a function that returns a
    // value.
    const LobbyCreated_t created = owner->sink.All<LobbyCreated_t>(call).at(0);
    EXPECT_EQ(created.m_eResult, k_EResultOK);
    return CSteamID(created.m_ulSteamIDLobby);
}

// Returns the service's response instead of checking it, so callers can also test for a refusal.
// The clients in `others` are pumped along with the joiner, so that they handle their own notices
// meanwhile.
uint32 Join(TestClient* client, CSteamID lobby, std::vector<TestClient*> others) {
    const SteamAPICall_t call = client->matchmaking.JoinLobby(lobby);
    EXPECT_NE(call, k_uAPICallInvalid);
    // The list is passed by value, so adding the joiner leaves the caller's list alone.
    others.push_back(client);
    EXPECT_TRUE(ServiceHarness::PumpUntil(
        others, [&] { return !client->sink.All<LobbyEnter_t>(call).empty(); }));
    return client->sink.All<LobbyEnter_t>(call).at(0).m_EChatRoomEnterResponse;
}

// Runs one search with whatever filters were added to this client beforehand. The order of the
// results is kept, because the cases compare it too.
std::vector<CSteamID> List(TestClient* client) {
    const SteamAPICall_t call = client->matchmaking.RequestLobbyList();
    EXPECT_NE(call, k_uAPICallInvalid);
    EXPECT_TRUE(ServiceHarness::PumpUntil(
        {client}, [&] { return !client->sink.All<LobbyMatchList_t>(call).empty(); }));
    std::vector<CSteamID> lobbies;
    // The callback carries only the number of matches; the ids are then fetched one by one by
    // index.
    const uint32 count = client->sink.All<LobbyMatchList_t>(call).at(0).m_nLobbiesMatching;
    for (uint32 i = 0; i < count; ++i) {
        lobbies.push_back(client->matchmaking.GetLobbyByIndex(static_cast<int>(i)));
    }
    return lobbies;
}

// Waits until every client saw lobby data `key` = `value` after a data-update callback.
void ExpectDataEverywhere(const std::vector<TestClient*>& clients, CSteamID lobby, const char* key,
                          const char* value) {
    EXPECT_TRUE(ServiceHarness::PumpUntil(clients, [&] {
        for (TestClient* client : clients) {
            // Both conditions must hold at the same moment for every client. The callback may be
            // about any earlier change, so it is the value that shows this one has arrived.
            if (client->sink.All<LobbyDataUpdate_t>().empty() ||
                std::string(client->matchmaking.GetLobbyData(lobby, key)) != value) {
                return false;
            }
        }
        return true;
    }));
}

}  // namespace

// Alice and Bob each own a lobby while Carol, in neither, searches with one filter after another
// and then joins.
TEST(ServiceLobby, CreateFilterAndJoin) {
    ServiceHarness service;
    TestClient alice(service.Address(), 1, "Alice");
    TestClient bob(service.Address(), 2, "Bob");
    TestClient carol(service.Address(), 3, "Carol");

    const CSteamID eu = CreateLobby(&alice, 4);
    ASSERT_TRUE(eu.IsLobby());
    EXPECT_EQ(alice.sink.All<LobbyEnter_t>().size(), 1u);  // the creator is in it at once
    EXPECT_EQ(alice.matchmaking.GetLobbyOwner(eu).ConvertToUint64(), alice.Id());
    EXPECT_TRUE(alice.matchmaking.SetLobbyData(eu, "Region", "eu"));
    EXPECT_TRUE(alice.matchmaking.SetLobbyData(eu, "Ranked", "1"));
    EXPECT_TRUE(alice.matchmaking.SetLobbyData(eu, "Skill", "30"));
    const CSteamID us = CreateLobby(&bob, 2);
    EXPECT_TRUE(bob.matchmaking.SetLobbyData(us, "Region", "us"));
    EXPECT_TRUE(bob.matchmaking.SetLobbyData(us, "Skill", "10"));
    // Skill is the last key each owner sets, so the waits end only after the other keys were sent
    // as well. Carol's searches below depend on this data.
    ExpectDataEverywhere({&alice}, eu, "Skill", "30");
    ExpectDataEverywhere({&bob}, us, "Skill", "10");

    struct Case {
        const char* name;
        std::function<void(ISteamMatchmaking*)> filters;
        // Compared as an ordered list, so a right set of lobbies in the wrong order fails.
        std::vector<CSteamID> expected;
    };
    // The cases rest on this state: eu has Ranked 1, Skill 30 and one of four places taken; us has
    // no Ranked, Skill 10 and one of two taken. So eu has three free slots and us one, and "two
    // free slots" leaves eu alone. With no sorting filter eu comes first, which is also why "one
    // result" gives eu.
    const std::vector<Case> cases = {
        {"none", [](ISteamMatchmaking*) {}, {eu, us}},
        {"region eu",
         [](ISteamMatchmaking* m) {
             m->AddRequestLobbyListStringFilter("Region", "eu", k_ELobbyComparisonEqual);
         },
         {eu}},
        {"region not eu",
         [](ISteamMatchmaking* m) {
             m->AddRequestLobbyListStringFilter("Region", "eu", k_ELobbyComparisonNotEqual);
         },
         {us}},
        {"absent key equals empty",
         [](ISteamMatchmaking* m) {
             // Bob never set Ranked, so his lobby matches the empty text, while eu holds "1" and
             // drops out.
             m->AddRequestLobbyListStringFilter("Ranked", "", k_ELobbyComparisonEqual);
         },
         {us}},
        {"ranked = 1",
         [](ISteamMatchmaking* m) {
             m->AddRequestLobbyListNumericalFilter("Ranked", 1, k_ELobbyComparisonEqual);
         },
         {eu}},
        {"skill > 20",
         [](ISteamMatchmaking* m) {
             m->AddRequestLobbyListNumericalFilter("Skill", 20, k_ELobbyComparisonGreaterThan);
         },
         {eu}},
        {"nearest skill to 12 first",
         [](ISteamMatchmaking* m) {
             // The distances are 2 for us (10 against 12) and 18 for eu (30 against 12), so the
             // usual order is turned round. Neither lobby is dropped, since this filter sorts
             // only.
             m->AddRequestLobbyListNearValueFilter("Skill", 12);
             m->AddRequestLobbyListDistanceFilter(k_ELobbyDistanceFilterWorldwide);
         },
         {us, eu}},
        {"one result",
         [](ISteamMatchmaking* m) { m->AddRequestLobbyListResultCountFilter(1); },
         {eu}},
        {"two free slots",
         [](ISteamMatchmaking* m) { m->AddRequestLobbyListFilterSlotsAvailable(2); },
         {eu}},
    };
    for (const Case& test : cases) {
        // Filters hold for the next search only. If they stayed, "region eu" followed by "region
        // not eu" would find nothing.
        test.filters(&carol.matchmaking);
        EXPECT_EQ(List(&carol), test.expected) << test.name;
    }
    // A listed lobby's data and how many are in it are readable before joining it; its members
    // are not.
    EXPECT_STREQ(carol.matchmaking.GetLobbyData(eu, "Region"), "eu");
    EXPECT_EQ(carol.matchmaking.GetNumLobbyMembers(eu), 1);
    EXPECT_FALSE(carol.matchmaking.GetLobbyMemberByIndex(eu, 0).IsValid());

    EXPECT_EQ(Join(&carol, eu, {&alice}), k_EChatRoomEnterResponseSuccess);
    EXPECT_EQ(carol.matchmaking.GetNumLobbyMembers(eu), 2);
    // Members are listed in the order they came in, so the creator is at index 0 and Carol at 1.
    EXPECT_EQ(carol.matchmaking.GetLobbyMemberByIndex(eu, 0).ConvertToUint64(), alice.Id());
    EXPECT_EQ(carol.matchmaking.GetLobbyMemberByIndex(eu, 1).ConvertToUint64(), carol.Id());
    EXPECT_EQ(carol.matchmaking.MemberName(alice.Id()), "Alice");
    // Carol's own answer and the notice to Alice reach different clients, so Join may return
    // before Alice has hers.
    ASSERT_TRUE(ServiceHarness::PumpUntil(
        {&alice, &carol}, [&] { return !alice.sink.All<LobbyChatUpdate_t>().empty(); }));
    const LobbyChatUpdate_t entered = alice.sink.All<LobbyChatUpdate_t>().at(0);
    EXPECT_EQ(entered.m_ulSteamIDUserChanged, carol.Id());
    // Compared as a whole and not by mask, so no other state bit may be set along with it.
    EXPECT_EQ(entered.m_rgfChatMemberStateChange, uint32{k_EChatMemberStateChangeEntered});
    EXPECT_EQ(alice.matchmaking.GetNumLobbyMembers(eu), 2);

    // Bob's lobby holds two; a third is turned away.
    EXPECT_EQ(Join(&alice, us, {&bob}), k_EChatRoomEnterResponseSuccess);
    // Bob and Alice fill the two places. The refusal also comes as a LobbyEnter_t for the call, so
    // Join returns its response and doesn't run out of time.
    EXPECT_EQ(Join(&carol, us, {&bob, &alice}), k_EChatRoomEnterResponseFull);
    // A lobby that is not joinable is neither listed nor entered.
    EXPECT_TRUE(bob.matchmaking.SetLobbyJoinable(us, false));
    // The change takes a moment to reach the service, so each turn of the wait makes a new search
    // until one lobby, eu, is left. List pumps Carol itself.
    ASSERT_TRUE(ServiceHarness::PumpUntil({&bob}, [&] { return List(&carol).size() == 1; }));
}

TEST(ServiceLobby, DataAndChatReachEveryMemberStampedByTheService) {
    ServiceHarness service;
    TestClient alice(service.Address(), 1, "Alice");
    TestClient bob(service.Address(), 2, "Bob");
    TestClient carol(service.Address(), 3, "Carol");
    const CSteamID lobby = CreateLobby(&alice, 8);
    Join(&bob, lobby, {&alice});
    Join(&carol, lobby, {&alice, &bob});
    const std::vector<TestClient*> all = {&alice, &bob, &carol};

    EXPECT_TRUE(alice.matchmaking.SetLobbyData(lobby, "Protocol", "v1"));
    ExpectDataEverywhere(all, lobby, "Protocol", "v1");

    // A member sets data under its own id, and the others read it by naming that member.
    bob.matchmaking.SetLobbyMemberData(lobby, "IsReady", "true");
    ASSERT_TRUE(ServiceHarness::PumpUntil(all, [&] {
        for (TestClient* client : all) {
            if (std::string(client->matchmaking.GetLobbyMemberData(lobby, CSteamID(bob.Id()),
                                                                   "IsReady")) != "true") {
                return false;
            }
        }
        return true;
    }));
    // Clearing a member value makes it absent (empty) for everyone.
    bob.matchmaking.SetLobbyMemberData(lobby, "IsReady", "");
    ASSERT_TRUE(ServiceHarness::PumpUntil(all, [&] {
        return std::string(
                   alice.matchmaking.GetLobbyMemberData(lobby, CSteamID(bob.Id()), "IsReady"))
            .empty();
    }));

    // sizeof counts the closing zero, so five bytes are sent for "RDY!". The length check below
    // expects those five, and the zero sent along ends the string in body.
    const char text[] = "RDY!";
    ASSERT_TRUE(carol.matchmaking.SendLobbyChatMsg(lobby, text, sizeof(text)));
    // Carol is among those waited for: the sender gets its own message back through the service as
    // well.
    ASSERT_TRUE(ServiceHarness::PumpUntil(all, [&] {
        for (TestClient* client : all) {
            if (client->sink.All<LobbyChatMsg_t>().empty()) {
                return false;
            }
        }
        return true;
    }));
    for (TestClient* client : all) {
        const LobbyChatMsg_t message = client->sink.All<LobbyChatMsg_t>().at(0);
        EXPECT_EQ(message.m_ulSteamIDUser, carol.Id());
        CSteamID sender;
        char body[16] = {};
        EChatEntryType type = k_EChatEntryTypeInvalid;
        // The callback names only the sender and a chat id; the text is fetched with that id. The
        // sender must agree in both places.
        EXPECT_EQ(client->matchmaking.GetLobbyChatEntry(lobby, static_cast<int>(message.m_iChatID),
                                                        &sender, body, sizeof(body), &type),
                  static_cast<int>(sizeof(text)));
        EXPECT_EQ(sender.ConvertToUint64(), carol.Id());
        EXPECT_STREQ(body, text);
        EXPECT_EQ(type, k_EChatEntryTypeChatMsg);
    }
}

// The order of joining matters here: Bob comes in before Carol, so he is next in line when Alice
// leaves.
TEST(ServiceLobby, OwnerLeavesAndTheNextMemberTakesOver) {
    ServiceHarness service;
    TestClient alice(service.Address(), 1, "Alice");
    TestClient bob(service.Address(), 2, "Bob");
    TestClient carol(service.Address(), 3, "Carol");
    const CSteamID lobby = CreateLobby(&alice, 4);
    Join(&bob, lobby, {&alice});
    Join(&carol, lobby, {&alice, &bob});
    // The client refuses this itself and at once, with no callback to wait for.
    EXPECT_FALSE(bob.matchmaking.SetLobbyData(lobby, "k", "v"));  // not the owner

    alice.matchmaking.LeaveLobby(lobby);
    // The leaver's own view is emptied at once, with no pumping in between.
    EXPECT_EQ(alice.matchmaking.GetNumLobbyMembers(lobby), 0);
    ASSERT_TRUE(ServiceHarness::PumpUntil({&alice, &bob, &carol}, [&] {
        return bob.matchmaking.GetLobbyOwner(lobby).ConvertToUint64() == bob.Id() &&
               carol.matchmaking.GetLobbyOwner(lobby).ConvertToUint64() == bob.Id();
    }));
    // Read without a further wait, so the count must be up to date by the time the new owner
    // shows.
    EXPECT_EQ(carol.matchmaking.GetNumLobbyMembers(lobby), 2);
    bool sawLeave = false;
    // Carol may hold several updates by now, so all are searched for the one that says Alice left.
    for (const LobbyChatUpdate_t& update : carol.sink.All<LobbyChatUpdate_t>()) {
        sawLeave |= update.m_ulSteamIDUserChanged == alice.Id() &&
                    (update.m_rgfChatMemberStateChange & k_EChatMemberStateChangeLeft) != 0;
    }
    EXPECT_TRUE(sawLeave);
    EXPECT_TRUE(bob.matchmaking.SetLobbyData(lobby, "k", "v"));
    ExpectDataEverywhere({&bob, &carol}, lobby, "k", "v");
}

// Bob never calls LeaveLobby; the service has to notice that his client is gone and remove him
// itself.
TEST(ServiceLobby, AGameThatDisappearsLeavesItsLobbies) {
    ServiceHarness service;
    TestClient alice(service.Address(), 1, "Alice");
    const CSteamID lobby = CreateLobby(&alice, 4);
    {
        // The inner block ends Bob's client, and its connection with it, while Alice stays in the
        // lobby.
        TestClient bob(service.Address(), 2, "Bob");
        Join(&bob, lobby, {&alice});
    }
    ASSERT_TRUE(ServiceHarness::PumpUntil(
        {&alice}, [&] { return alice.matchmaking.GetNumLobbyMembers(lobby) == 1; }));
    // The latest update is the one about Bob going; his joining gave an earlier one.
    const LobbyChatUpdate_t left = alice.sink.All<LobbyChatUpdate_t>().back();
    // The disconnected bit tells a vanished game from a member who chose to leave, which sets the
    // left bit.
    EXPECT_NE(left.m_rgfChatMemberStateChange & k_EChatMemberStateChangeDisconnected, 0u);
}

// The last constructor argument is the UDP port a client gives out. The members are told it
// together with the address, here loopback for all.
TEST(ServiceLobby, MembersLearnEachOthersUdpAddress) {
    ServiceHarness service;
    TestClient alice(service.Address(), 1, "Alice", "", 40001);
    TestClient bob(service.Address(), 2, "Bob", "", 40002);
    TestClient quiet(service.Address(), 3, "Quiet");  // takes no peer packets
    const CSteamID lobby = CreateLobby(&alice, 4);
    Join(&bob, lobby, {&alice});
    Join(&quiet, lobby, {&alice, &bob});
    // Each side learns the other's address through its own client, so both directions are waited
    // for.
    ASSERT_TRUE(ServiceHarness::PumpUntil({&alice, &bob, &quiet}, [&] {
        return alice.peers.count(bob.Id()) != 0 && bob.peers.count(alice.Id()) != 0;
    }));
    const uint32_t loopback = 0x7F000001;
    EXPECT_EQ(alice.peers[bob.Id()], std::make_pair(loopback, uint16_t{40002}));
    EXPECT_EQ(bob.peers[alice.Id()], std::make_pair(loopback, uint16_t{40001}));
    // Quiet gave no port, so nothing is passed on for it. Absence is tested with count, because
    // indexing would add the very entry being looked for.
    EXPECT_EQ(alice.peers.count(quiet.Id()), 0u);
    EXPECT_EQ(alice.peers.count(alice.Id()), 0u);  // never one's own
}
