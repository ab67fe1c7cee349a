// The PostgreSQL server stopped and started under the running service: while it is away,
// sign-ins and writes fail at once with "service unavailable" (and chat goes on); once it is back
// the service reconnects by itself. The test runs a throw-away server of its own
// (scripts/postgres-test-server.sh) so it can stop it; it runs where VANTORELLE_TEST_POSTGRES
// says PostgreSQL is there (scripts/test.sh).

#include <gtest/gtest.h>

#include <poll.h>

#include <cstdio>
#include <cstdlib>

#include "platformd/service/PgConnection.h"
#include "tests/platformd/service/RawClient.h"
#include "tests/platformd/service/ServiceHarness.h"

namespace {

class OwnPostgres final {
public:
    OwnPostgres() {
        FILE* out = popen(Script("").c_str(), "r");
        if (out == nullptr) {
            return;
        }
        char line[1024];
        if (std::fgets(line, sizeof line, out) != nullptr) {
            mConninfo = Trim(line);
        }
        if (std::fgets(line, sizeof line, out) != nullptr) {
            mDir = Trim(line);
        }
        pclose(out);
    }
    ~OwnPostgres() {
        if (!mDir.empty()) {
            Run("stop");
        }
    }
    OwnPostgres(const OwnPostgres&) = delete;
    OwnPostgres& operator=(const OwnPostgres&) = delete;

    bool Started() const { return !mConninfo.empty() && !mDir.empty(); }
    const std::string& Conninfo() const { return mConninfo; }
    bool Run(const char* command) const {
        return std::system(Script(std::string(command) + " " + mDir).c_str()) == 0;
    }

private:
    static std::string Script(const std::string& arguments) {
        return "bash " + std::string(VT_SOURCE_DIR) + "/scripts/postgres-test-server.sh " +
               arguments;
    }
    static std::string Trim(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        return text;
    }

    std::string mConninfo;
    std::string mDir;
};

}  // namespace

TEST(ServicePostgresRestart, RequestsFailFastWhileAwayAndTheServiceRecoversByItself) {
    if (std::getenv("VANTORELLE_TEST_POSTGRES") == nullptr) {
        GTEST_SKIP() << "VANTORELLE_TEST_POSTGRES is not set (scripts/test.sh sets it)";
    }
    const OwnPostgres postgres;
    ASSERT_TRUE(postgres.Started());
    ServiceLimits limits;
    limits.signInsPerUserPerMinute = 1e9;  // the retries below are no attack
    limits.signInsPerAddressPerMinute = 1e9;
    ServiceHarness service(limits, "", [&] {
        std::string error;
        auto connection = PgConnection::Open(postgres.Conninfo(), &error);
        EXPECT_TRUE(connection) << error;
        auto storage = connection ? SqlStorage::Create(std::move(connection), &error) : nullptr;
        EXPECT_TRUE(storage) << error;
        return std::unique_ptr<Storage>(std::move(storage));
    });
    RawClient alice(service.Port());
    ASSERT_EQ(alice.SignIn(1), msg::kOk);
    msg::LobbyEntered entered;
    ASSERT_TRUE(alice.Await(msg::kLobbyEntered,
                            alice.Send(msg::kCreateLobby, msg::CreateLobby{2, 4}), &entered));
    msg::Stats wins;
    wins.stats.push_back({"STAT_WINS", false, 1, 0});

    ASSERT_TRUE(postgres.Run("pause"));
    RawClient bob(service.Port());
    EXPECT_EQ(bob.SignIn(2), msg::kServiceUnavailable);
    EXPECT_EQ(alice.AwaitResult(alice.Send(msg::kStoreStats, wins)), msg::kServiceUnavailable);
    msg::ChatNotice chat;
    alice.Send(msg::kSendChat, msg::SendChat{entered.lobby.lobby, "the lobby goes on"});
    EXPECT_TRUE(alice.Await(msg::kChatNotice, 0, &chat));

    ASSERT_TRUE(postgres.Run("resume"));
    // Each try is answered at once; the service reaches the server again within its back-off.
    int32_t result = 0;
    for (int attempt = 0; attempt < 600 && result != msg::kOk; ++attempt) {
        result = bob.SignIn(2);
        ASSERT_NE(result, 0) << "no answer";
        if (result != msg::kOk) {
            EXPECT_EQ(result, msg::kServiceUnavailable);
            poll(nullptr, 0, 100);  // between tries, not waiting for anything in particular
        }
    }
    EXPECT_EQ(result, msg::kOk);
    EXPECT_EQ(alice.AwaitResult(alice.Send(msg::kStoreStats, wins)), msg::kOk);
}
