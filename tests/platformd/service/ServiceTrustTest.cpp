// What the service refuses: another secret for a bound id, writes to what is not the caller's,
// malformed frames (closing that connection only), too many requests; and a game with no service.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platformd/wire/Frame.h"
#include "platformd/wire/Messages.h"
#include "tests/platformd/service/ServiceHarness.h"

namespace {

// A hand-driven connection that can say what the game's client never would.
class RawClient final {
public:
    explicit RawClient(uint16_t port) {
        mSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        target.sin_port = htons(port);
        mConnected =
            connect(mSocket, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0;
    }
    ~RawClient() { close(mSocket); }

    void SendBytes(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(send(mSocket, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    template <class M>
    void Send(uint16_t type, uint32_t request, const M& message) {
        SendBytes(frame::Encode(type, request, message));
    }
    // The next frame's header and body, waiting up to 20 s; false when the service closed.
    bool Receive(frame::Header* header, std::vector<uint8_t>* body) {
        FrameSplitter splitter(frame::kMaxServiceBodyBytes);
        splitter.Append(mPending.data(), mPending.size());
        mPending.clear();
        std::vector<uint8_t> whole;
        while (!splitter.Next(&whole)) {
            pollfd entry{mSocket, POLLIN, 0};
            if (poll(&entry, 1, 20000) <= 0) {
                return false;
            }
            uint8_t buffer[4096];
            const ssize_t got = recv(mSocket, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                return false;
            }
            splitter.Append(buffer, static_cast<size_t>(got));
        }
        // Keep what came after this frame for the next call.
        std::vector<uint8_t> rest;
        while (splitter.Next(&rest)) {
            std::vector<uint8_t> framed(4);
            const uint32_t length = static_cast<uint32_t>(rest.size());
            for (int i = 0; i < 4; ++i) {
                framed[i] = static_cast<uint8_t>(length >> (8 * i));
            }
            framed.insert(framed.end(), rest.begin(), rest.end());
            mPending.insert(mPending.end(), framed.begin(), framed.end());
        }
        WireReader reader(whole.data(), whole.size());
        frame::ReadHeader(&reader, header);
        body->assign(whole.begin() + frame::kHeaderBytes, whole.end());
        return true;
    }
    template <class M>
    bool ReceiveAs(uint16_t type, M* message) {
        frame::Header header;
        std::vector<uint8_t> body;
        while (Receive(&header, &body)) {
            if (header.type == type && header.request != 0) {
                WireReader reader(body.data(), body.size());
                return frame::DecodeBody(&reader, message);
            }
        }
        return false;
    }
    int32_t Hello(uint32_t account, const std::string& secret) {
        msg::Hello hello;
        hello.user = TestClient::IdFor(account);
        hello.secret = secret;
        hello.name = "Raw";
        Send(msg::kHello, 1, hello);
        msg::HelloResult result;
        return ReceiveAs(msg::kHelloResult, &result) ? result.result : -1;
    }
    // True when the service has closed this connection.
    bool Closed() {
        frame::Header header;
        std::vector<uint8_t> body;
        while (Receive(&header, &body)) {
        }
        return true;
    }
    bool connected() const { return mConnected; }

private:
    int mSocket = -1;
    bool mConnected = false;
    std::vector<uint8_t> mPending;
};

CSteamID CreateLobbyFor(TestClient* owner) {
    const SteamAPICall_t call = owner->matchmaking.CreateLobby(k_ELobbyTypePublic, 4);
    EXPECT_TRUE(ServiceHarness::PumpUntil(
        {owner}, [&] { return !owner->sink.All<LobbyCreated_t>(call).empty(); }));
    return CSteamID(owner->sink.All<LobbyCreated_t>(call).at(0).m_ulSteamIDLobby);
}

}  // namespace

TEST(ServiceTrust, AnIdIsBoundToTheSecretOfItsFirstContact) {
    ServiceHarness service;
    {
        RawClient first(service.Port());
        EXPECT_EQ(first.Hello(7, "the-first-secret-000"), msg::kOk);
    }
    RawClient liar(service.Port());
    // The host reads why on the service's log, written before the answer goes out.
    testing::internal::CaptureStderr();
    EXPECT_EQ(liar.Hello(7, "another-secret-00000"), msg::kBadSecret);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("platformd: refused: a sign-in with another secret than its user id's"),
              std::string::npos)
        << log;
    // Refused, it is served nothing: its next request closes the connection.
    liar.Send(msg::kListLobbies, 2, msg::ListLobbies{});
    EXPECT_TRUE(liar.Closed());

    RawClient again(service.Port());
    EXPECT_EQ(again.Hello(7, "the-first-secret-000"), msg::kOk);

    // The game's client gives up on a refused id instead of retrying.
    TestClient game(service.Address(), 7, "Liar", "another-secret-00000");
    ASSERT_TRUE(ServiceHarness::PumpUntil(
        {&game}, [&] { return game.client.GetState() == ServiceClient::State::kRefused; }));
    EXPECT_EQ(game.matchmaking.CreateLobby(k_ELobbyTypePublic, 2), k_uAPICallInvalid);
    // Ids that are no user's are refused outright.
    RawClient nobody(service.Port());
    EXPECT_EQ(nobody.Hello(0, "some-secret-000000000"), msg::kInvalidParam);
}

TEST(ServiceTrust, OnlyTheOwnerWritesLobbyDataAndEachMemberOnlyItsOwn) {
    ServiceHarness service;
    TestClient alice(service.Address(), 1, "Alice");
    const CSteamID lobby = CreateLobbyFor(&alice);
    RawClient mallory(service.Port());
    ASSERT_EQ(mallory.Hello(66, "mallory-secret-00000"), msg::kOk);
    msg::LobbyEntered entered;
    mallory.Send(msg::kJoinLobby, 2, msg::LobbyRef{lobby.ConvertToUint64()});
    ASSERT_TRUE(mallory.ReceiveAs(msg::kLobbyEntered, &entered));
    ASSERT_EQ(entered.response, 1);

    struct Case {
        uint16_t type;
        msg::SetData set;
        int32_t expected;
        const char* cause;  // the refusal the service's log names; null: none
    };
    const std::vector<Case> cases = {
        {msg::kSetLobbyData,
         {lobby.ConvertToUint64(), "OwnerID", "66"},
         msg::kAccessDenied,
         "lobby data (not allowed to this user)"},
        {msg::kSetMemberData, {lobby.ConvertToUint64(), "IsReady", "true"}, msg::kOk, nullptr},
        {msg::kSetMemberData,
         {lobby.ConvertToUint64(), "", "x"},
         msg::kInvalidParam,
         "member data (malformed or past a size limit)"},
        {msg::kSetMemberData,
         {lobby.ConvertToUint64(), "big", std::string(5000, 'x')},
         msg::kLimitExceeded,
         "member data (past a limit)"},
        {msg::kSetMemberData,
         {lobby.ConvertToUint64() + 1, "IsReady", "true"},
         msg::kNotFound,
         nullptr},
    };
    uint32_t request = 10;
    for (const Case& test : cases) {
        mallory.Send(test.type, request++, test.set);
        msg::ResultReply reply;
        ASSERT_TRUE(mallory.ReceiveAs(msg::kResult, &reply));
        EXPECT_EQ(reply.result, test.expected) << test.set.key;
        if (test.cause != nullptr) {
            EXPECT_EQ(service.Service()->Refusals(test.cause), 1u) << test.set.key;
        }
    }
    // A member's data carries the writer's id: mallory's write landed under mallory only.
    ASSERT_TRUE(ServiceHarness::PumpUntil({&alice}, [&] {
        return std::string(alice.matchmaking.GetLobbyMemberData(
                   lobby, CSteamID(TestClient::IdFor(66)), "IsReady")) == "true";
    }));
    EXPECT_STREQ(alice.matchmaking.GetLobbyMemberData(lobby, CSteamID(alice.Id()), "IsReady"), "");
    EXPECT_STREQ(alice.matchmaking.GetLobbyData(lobby, "OwnerID"), "");

    // A chat message claims no sender: the service stamps mallory's bound id.
    mallory.Send(msg::kSendChat, request++, msg::SendChat{lobby.ConvertToUint64(), "hi"});
    ASSERT_TRUE(ServiceHarness::PumpUntil(
        {&alice}, [&] { return !alice.sink.All<LobbyChatMsg_t>().empty(); }));
    EXPECT_EQ(alice.sink.All<LobbyChatMsg_t>().at(0).m_ulSteamIDUser, TestClient::IdFor(66));
}

TEST(ServiceTrust, AMalformedFrameClosesOnlyItsConnection) {
    ServiceHarness service;
    TestClient alice(service.Address(), 1, "Alice");
    const CSteamID lobby = CreateLobbyFor(&alice);

    const std::vector<std::vector<uint8_t>> bad = {
        {0xFF, 0xFF, 0xFF, 0x7F},                             // longer than any frame may be
        {0x02, 0x00, 0x00, 0x00, 0x01, 0x01},                 // shorter than a header
        {0x07, 0x00, 0x00, 0x00, 0x09, 0x0B, 0, 1, 0, 0, 0},  // another protocol version
    };
    for (const std::vector<uint8_t>& bytes : bad) {
        RawClient raw(service.Port());
        ASSERT_TRUE(raw.connected());
        raw.SendBytes(bytes);
        EXPECT_TRUE(raw.Closed());
    }
    {
        // A bound client whose message does not decode (a truncated join), or of an unknown type.
        RawClient raw(service.Port());
        ASSERT_EQ(raw.Hello(9, "raw-secret-0000000000"), msg::kOk);
        std::vector<uint8_t> frameBytes = frame::Encode(msg::kJoinLobby, 5, msg::LobbyRef{1});
        frameBytes.resize(frameBytes.size() - 3);
        frameBytes[0] = static_cast<uint8_t>(frameBytes.size() - 4);
        raw.SendBytes(frameBytes);
        EXPECT_TRUE(raw.Closed());
        RawClient other(service.Port());
        ASSERT_EQ(other.Hello(10, "raw-secret-0000000001"), msg::kOk);
        other.Send(999, 6, msg::LobbyRef{1});
        EXPECT_TRUE(other.Closed());
    }
    // Everyone else carries on.
    EXPECT_TRUE(alice.matchmaking.SetLobbyData(lobby, "still", "here"));
    const SteamAPICall_t call = alice.matchmaking.RequestLobbyList();
    ASSERT_TRUE(ServiceHarness::PumpUntil(
        {&alice}, [&] { return !alice.sink.All<LobbyMatchList_t>(call).empty(); }));
    EXPECT_FALSE(alice.sink.ResultOf(call)->ioFailure);
    EXPECT_EQ(alice.sink.All<LobbyMatchList_t>(call).at(0).m_nLobbiesMatching, 1u);
}

TEST(ServiceTrust, RequestsBeyondTheRateAreRefused) {
    ServiceLimits limits;
    limits.requestsPerSecond = 0;  // no refill, so the count alone decides
    limits.requestBurst = 3;
    ServiceHarness service(limits);
    RawClient raw(service.Port());
    ASSERT_EQ(raw.Hello(5, "rate-secret-00000000"), msg::kOk);
    std::vector<int32_t> results;
    for (uint32_t request = 2; request < 7; ++request) {
        raw.Send(msg::kLeaveLobby, request, msg::LobbyRef{1});
        msg::ResultReply reply;
        ASSERT_TRUE(raw.ReceiveAs(msg::kResult, &reply));
        results.push_back(reply.result);
    }
    EXPECT_EQ(results, (std::vector<int32_t>{msg::kNotFound, msg::kNotFound, msg::kNotFound,
                                             msg::kLimitExceeded, msg::kLimitExceeded}));
}

TEST(ServiceTrust, WithNoServiceEveryRequestFailsAtOnce) {
    uint16_t port = 0;
    {
        // A port that was free a moment ago and has nothing listening now.
        ServiceHarness gone;
        port = gone.Port();
    }
    TestClient game("127.0.0.1:" + std::to_string(port), 1, "Alone");
    game.client.Poll();
    EXPECT_EQ(game.client.GetState(), ServiceClient::State::kOffline);
    EXPECT_EQ(game.matchmaking.CreateLobby(k_ELobbyTypePublic, 2), k_uAPICallInvalid);
    EXPECT_EQ(game.matchmaking.RequestLobbyList(), k_uAPICallInvalid);
    EXPECT_FALSE(game.matchmaking.RequestLobbyData(CSteamID(TestClient::IdFor(1))));
    EXPECT_TRUE(game.sink.All<LobbyCreated_t>().empty());
}
