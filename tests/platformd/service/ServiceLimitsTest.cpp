// The limits: each is a setting by its key, and each growth limit and sign-in throttle refuses
// past its setting with the wire's result code, through the running service. The rate limits
// run on a clock that stands still, so only the counts decide.

#include "platformd/service/ServiceLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/platformd/service/RawClient.h"
#include "tests/platformd/service/ServiceHarness.h"

// Set returns whether it took a "key=value" text and reports a reason only on refusal. The table
// mixes whole numbers, a fraction and zero with the malformed forms: negative, empty, trailing
// letters, out of range, unknown key and no equals sign.
TEST(ServiceLimits, SetTakesEveryKeyAndRefusesTheRest) {
    struct Case {
        const char* assignment;
        bool ok;
    };
    const Case cases[] = {
        {"sign-in-timeout-ms=250", true},
        {"connections-per-address=8", true},
        {"sign-ins-per-user-per-minute=2.5", true},
        {"stats-per-user=0", true},
        {"stats-per-user=-1", false},
        {"stats-per-user=", false},
        {"stats-per-user=12x", false},
        {"lobby-members=99999999999", false},  // past the field's range
        {"no-such-limit=1", false},
        {"stats-per-user", false},
    };
    for (const Case& c : cases) {
        // A fresh object and error string for each case keep the text of one refusal from counting
        // against the next accepted assignment.
        ServiceLimits limits;
        std::string error;
        EXPECT_EQ(limits.Set(c.assignment, &error), c.ok) << c.assignment;
        // The error must be empty exactly when Set succeeds, so a refusal without a reason fails
        // here too.
        EXPECT_EQ(error.empty(), c.ok) << c.assignment << ": " << error;
    }
    ServiceLimits limits;
    std::string error;
    ASSERT_TRUE(limits.Set("sign-in-timeout-ms=250", &error));
    ASSERT_TRUE(limits.Set("sign-ins-per-user-per-minute=2.5", &error));
    EXPECT_EQ(limits.signInTimeoutMs, 250);
    EXPECT_DOUBLE_EQ(limits.signInsPerUserPerMinute, 2.5);
    // Every key --help lists can be set.
    const std::string described = ServiceLimits::Describe();
    // The keys are read out of the help text itself, so a key that is described but not handled by
    // Set fails without anyone keeping a second list.
    size_t keys = 0;
    for (size_t at = 0; (at = described.find(" (default ", at)) != std::string::npos; ++at) {
        // The key is the word that ends just before " (default ". In "  lobby-members (default 8)"
        // the match is at 15, the last space before it at 1, so start is 2 and the 13 characters
        // from there are the key. A changed help layout breaks this parsing.
        const size_t start = described.rfind(' ', at - 1) + 1;
        const std::string key = described.substr(start, at - start);
        // The value 1 has to be valid for every described key, whole or fractional. Overwriting
        // limits is harmless, as its earlier values were checked above.
        EXPECT_TRUE(limits.Set(key + "=1", &error)) << key << ": " << error;
        ++keys;
    }
    // Without this floor, a help text in which the search finds nothing would pass with no key
    // tried.
    EXPECT_GT(keys, 25u);
}

namespace {

msg::Stats StatsNamed(std::initializer_list<const char*> stats,
                      std::initializer_list<const char*> achievements = {}) {
    msg::Stats changes;
    for (const char* name : stats) {
        // All entries differ by name alone, because the limits under test count names and not
        // values.
        changes.stats.push_back({name, false, 1, 0});
    }
    for (const char* name : achievements) {
        changes.achievements.push_back({name, true, 0});
    }
    return changes;
}

// Blocks until the answer to this very request arrives, matched by the request number Send
// returns.
int32_t StoreStats(RawClient* client, const msg::Stats& changes) {
    return client->AwaitResult(client->Send(msg::kStoreStats, changes));
}

// Finds the board or creates it if it is absent. Returns 0 when no answer comes, which is
// different from kOk, so silence can't pass for success.
int32_t CreateBoard(RawClient* client, const char* name) {
    msg::Leaderboard board;
    board.result = 0;
    const uint32_t request =
        client->Send(msg::kFindLeaderboard, msg::FindLeaderboard{name, true, 2, 1});
    return client->Await(msg::kLeaderboard, request, &board) ? board.result : 0;
}

int32_t PlayedWith(RawClient* client, uint32_t account) {
    return client->AwaitResult(
        client->Send(msg::kSetPlayedWith, msg::UserRef{RawClient::IdFor(account)}));
}

// Signs `account` in on a connection of its own; the result code.
int32_t SignInFresh(const ServiceHarness& service, uint32_t account,
                    const std::string& secret = "") {
    // The client lives only for this call, so repeated calls never share a connection, only what
    // the service remembers about the id and the address.
    RawClient client(service.Port());
    return client.SignIn(account, secret);
}

}  // namespace

// Each case changes one limit from its default, starts a service with it and drives that service
// over the wire until the limit refuses.
TEST(ServiceLimits, GrowthLimitsAndSignInThrottlesRefusePastTheirSetting) {
    struct Case {
        const char* what;
        std::function<void(ServiceLimits*)> set;
        // A failed ASSERT inside returns from this function only, so the remaining cases still
        // run.
        std::function<void(ServiceHarness*)> run;
    };
    const Case cases[] = {
        {"stats per user, over all messages", [](ServiceLimits* l) { l->maxStatsPerUser = 3; },
         [](ServiceHarness* service) {
             RawClient alice(service->Port());
             ASSERT_EQ(alice.SignIn(1), msg::kOk);
             EXPECT_EQ(StoreStats(&alice, StatsNamed({"A", "B"})), msg::kOk);
             // A and B are held already, so C and D would make four against a limit of three. The
             // whole message is refused, though C alone would have fitted.
             EXPECT_EQ(StoreStats(&alice, StatsNamed({"C", "D"})), msg::kLimitExceeded);
             // Names already held are not counted twice: A, B and C make three in all, not two
             // plus three.
             EXPECT_EQ(StoreStats(&alice, StatsNamed({"A", "B", "C"})), msg::kOk);
             EXPECT_EQ(StoreStats(&alice, StatsNamed({"D"})), msg::kLimitExceeded);
             msg::Stats stored;
             ASSERT_TRUE(alice.Await(msg::kStats,
                                     alice.Send(msg::kGetStats, msg::UserRef{RawClient::IdFor(1)}),
                                     &stored));
             EXPECT_EQ(stored.stats.size(), 3u) << "a refused change writes nothing";
         }},
        {"achievements per user", [](ServiceLimits* l) { l->maxAchievementsPerUser = 2; },
         [](ServiceHarness* service) {
             RawClient alice(service->Port());
             ASSERT_EQ(alice.SignIn(1), msg::kOk);
             EXPECT_EQ(StoreStats(&alice, StatsNamed({}, {"X", "Y"})), msg::kOk);
             EXPECT_EQ(StoreStats(&alice, StatsNamed({}, {"Z"})), msg::kLimitExceeded);
             // X is already held, so it passes with the achievements full, and the new stat S is
             // counted separately from them.
             EXPECT_EQ(StoreStats(&alice, StatsNamed({"S"}, {"X"})), msg::kOk);
         }},
        {"leaderboards one user creates", [](ServiceLimits* l) { l->maxLeaderboardsPerUser = 2; },
         [](ServiceHarness* service) {
             RawClient alice(service->Port());
             RawClient bob(service->Port());
             ASSERT_EQ(alice.SignIn(1), msg::kOk);
             ASSERT_EQ(bob.SignIn(2), msg::kOk);
             EXPECT_EQ(CreateBoard(&alice, "A"), msg::kOk);
             EXPECT_EQ(CreateBoard(&alice, "B"), msg::kOk);
             EXPECT_EQ(CreateBoard(&alice, "C"), msg::kLimitExceeded);
             EXPECT_EQ(CreateBoard(&alice, "A"), msg::kOk) << "finding one is no creating";
             EXPECT_EQ(CreateBoard(&bob, "C"), msg::kOk) << "the limit is the creator's";
         }},
        {"leaderboards in all", [](ServiceLimits* l) { l->maxLeaderboards = 2; },
         [](ServiceHarness* service) {
             RawClient alice(service->Port());
             RawClient bob(service->Port());
             ASSERT_EQ(alice.SignIn(1), msg::kOk);
             ASSERT_EQ(bob.SignIn(2), msg::kOk);
             EXPECT_EQ(CreateBoard(&alice, "A"), msg::kOk);
             EXPECT_EQ(CreateBoard(&bob, "B"), msg::kOk);
             // Bob has created just one board himself, so it is the total of two that refuses this
             // one.
             EXPECT_EQ(CreateBoard(&bob, "C"), msg::kLimitExceeded);
         }},
        {"played-with: known ids only, the oldest give way",
         [](ServiceLimits* l) { l->maxPlayedWithPerUser = 2; },
         [](ServiceHarness* service) {
             RawClient alice(service->Port());
             ASSERT_EQ(alice.SignIn(1), msg::kOk);
             // Signing in once makes these ids known to the service, and they stay known after
             // their connections are gone.
             for (uint32_t other : {2u, 3u, 4u}) {
                 ASSERT_EQ(SignInFresh(*service, other), msg::kOk);
             }
             // Id 99 has never signed in, so it can't be noted at all.
             EXPECT_EQ(PlayedWith(&alice, 99), msg::kNotFound);
             for (uint32_t other : {2u, 3u, 4u}) {
                 // The third entry is past the limit of two and is still accepted: this list drops
                 // an old entry where the other growth limits refuse.
                 EXPECT_EQ(PlayedWith(&alice, other), msg::kOk);
             }
             // The service is stopped before its database is opened here, so the read can't race
             // with its writes.
             service->StopService();
             std::string error;
             auto storage = SqlStorage::Create(
                 SqliteConnection::Open(service->DataDir() + "/platform.db", &error), &error);
             ASSERT_TRUE(storage) << error;
             std::vector<uint64_t> others;
             ASSERT_TRUE(storage->PlayedWith(RawClient::IdFor(1), &others));
             EXPECT_EQ(others.size(), 2u);
             EXPECT_NE(std::find(others.begin(), others.end(), RawClient::IdFor(4)), others.end())
                 << "the newest is kept";
         }},
        {"new user ids per address per minute",
         [](ServiceLimits* l) { l->newUsersPerAddressPerMinute = 2; },
         [](ServiceHarness* service) {
             EXPECT_EQ(SignInFresh(*service, 10), msg::kOk);
             EXPECT_EQ(SignInFresh(*service, 11), msg::kOk);
             // Ids 10 and 11 used up the allowance of two, and the still clock never gives any of
             // it back.
             EXPECT_EQ(SignInFresh(*service, 12), msg::kLimitExceeded);
             EXPECT_EQ(SignInFresh(*service, 10), msg::kOk) << "a known id is no new one";
         }},
        {"sign-ins per user id per minute",
         [](ServiceLimits* l) { l->signInsPerUserPerMinute = 3; },
         [](ServiceHarness* service) {
             RawClient client(service->Port());
             // The first sign-in of an id fixes its secret, so this text becomes the right one for
             // id 20.
             EXPECT_EQ(client.SignIn(20, "the wrong secret, guessed"), msg::kOk) << "first";
             RawClient again(service->Port());
             EXPECT_EQ(again.SignIn(20), msg::kBadSecret);
             EXPECT_EQ(again.SignIn(20, "another wrong secret"), msg::kBadSecret);
             // Even the right secret is refused now: the one success and the two failures have
             // used up the three attempts, so failures count as well.
             EXPECT_EQ(again.SignIn(20, "the wrong secret, guessed"), msg::kLimitExceeded);
             EXPECT_EQ(SignInFresh(*service, 21), msg::kOk) << "other ids are not held up";
         }},
        {"sign-ins per address per minute",
         [](ServiceLimits* l) { l->signInsPerAddressPerMinute = 3; },
         [](ServiceHarness* service) {
             EXPECT_EQ(SignInFresh(*service, 30), msg::kOk);
             EXPECT_EQ(SignInFresh(*service, 31), msg::kOk);
             EXPECT_EQ(SignInFresh(*service, 32), msg::kOk);
             EXPECT_EQ(SignInFresh(*service, 33), msg::kLimitExceeded);
         }},
    };
    for (const Case& c : cases) {
        // Failures are reported from lambdas and helpers shared by the cases, so the trace is what
        // names the case.
        SCOPED_TRACE(c.what);
        ServiceLimits limits;
        c.set(&limits);
        // The limits go in at construction, so they must be set before this. A new service for
        // each case starts with no users, boards or used-up allowances, and a clock fixed at 1000
        // lets no allowance refill.
        ServiceHarness service(limits, "", nullptr, [] { return int64_t{1000}; });
        c.run(&service);
    }
}
