#include "platform/impl/CallbackDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/steam_api.h"
#include "tests/platform/PlatformFixture.h"

namespace {

struct CountRecord {
    static constexpr int kCallbackId = 9001;
    int32 value = 0;
};

// Records what it receives, in order.
class Listener final {
public:
    explicit Listener(std::vector<std::string>* log, const char* name) : mLog(log), mName(name) {}

    void OnOverlay(GameOverlayActivated_t* record);
    void OnCount(CountRecord* record) {
        mLog->push_back(mName + ":count " + std::to_string(record->value));
        if (unregisterOther != nullptr) {
            unregisterOther->Unregister();
        }
    }
    void OnResult(CountRecord* record, bool ioFailure) {
        mLog->push_back(mName + ":result " + std::to_string(record->value) +
                        (ioFailure ? " io" : ""));
    }

    CCallback<Listener, CountRecord>* unregisterOther = nullptr;
    bool repostOnOverlay = false;

private:
    std::vector<std::string>* mLog;
    std::string mName;
};

bool PostCount(int value) {
    CountRecord record;
    record.value = value;
    return PlatformTest::PostCallback(CountRecord::kCallbackId, &record, sizeof record);
}

bool PostResult(SteamAPICall_t call, int value, bool ioFailure = false) {
    CountRecord record;
    record.value = value;
    return PlatformTest::PostCallResult(call, CountRecord::kCallbackId, &record, sizeof record,
                                        ioFailure);
}

void Listener::OnOverlay(GameOverlayActivated_t* record) {
    mLog->push_back(mName + ":overlay " + std::to_string(record->active));
    if (repostOnOverlay) {
        PostCount(7);
    }
}

}  // namespace

using CallbackDispatcherTest = PlatformFixture;

TEST_F(CallbackDispatcherTest, DeliversOnlyInsideRunCallbacksInOrder) {
    std::vector<std::string> log;
    Listener a(&log, "a");
    Listener b(&log, "b");
    CCallback<Listener, GameOverlayActivated_t> overlayA(&a, &Listener::OnOverlay);
    CCallback<Listener, CountRecord> countB(&b, &Listener::OnCount);
    CCallback<Listener, CountRecord> countA(&a, &Listener::OnCount);
    ASSERT_TRUE(SteamAPI_Init());

    ASSERT_TRUE(PlatformTest::InjectOverlayActivated(true));
    ASSERT_TRUE(PostCount(1));
    ASSERT_TRUE(PlatformTest::InjectOverlayActivated(false));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(PlatformTest::QueuedCallbackCount(), 3u);

    SteamAPI_RunCallbacks();
    const std::vector<std::string> expected = {"a:overlay 1", "b:count 1", "a:count 1",
                                               "a:overlay 0"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(PlatformTest::QueuedCallbackCount(), 0u);
    SteamAPI_RunCallbacks();
    EXPECT_EQ(log.size(), expected.size());
}

TEST_F(CallbackDispatcherTest, RegistrationBeforeInitIsKept) {
    std::vector<std::string> log;
    Listener a(&log, "a");
    CCallback<Listener, GameOverlayActivated_t> overlay(&a, &Listener::OnOverlay);
    EXPECT_FALSE(PlatformTest::InjectOverlayActivated(true));
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(log.empty());

    ASSERT_TRUE(SteamAPI_Init());
    PlatformTest::InjectOverlayActivated(true);
    SteamAPI_RunCallbacks();
    EXPECT_EQ(log, std::vector<std::string>{"a:overlay 1"});
}

TEST_F(CallbackDispatcherTest, ShutdownDropsUndeliveredRecords) {
    std::vector<std::string> log;
    Listener a(&log, "a");
    CCallback<Listener, CountRecord> count(&a, &Listener::OnCount);
    ASSERT_TRUE(SteamAPI_Init());
    PostCount(1);
    SteamAPI_Shutdown();
    SteamAPI_RunCallbacks();
    ASSERT_TRUE(SteamAPI_Init());
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(log.empty());
}

TEST_F(CallbackDispatcherTest, UnregisteredTargetsReceiveNothingMore) {
    std::vector<std::string> log;
    Listener a(&log, "a");
    Listener b(&log, "b");
    CCallback<Listener, CountRecord> countA(&a, &Listener::OnCount);
    CCallback<Listener, CountRecord> countB(&b, &Listener::OnCount);
    a.unregisterOther = &countB;
    ASSERT_TRUE(SteamAPI_Init());
    PostCount(1);
    PostCount(2);
    SteamAPI_RunCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"a:count 1", "a:count 2"}));
    EXPECT_FALSE(countB.IsRegistered());
}

TEST_F(CallbackDispatcherTest, DestroyedRegistrationLeavesTheDispatcher) {
    std::vector<std::string> log;
    Listener a(&log, "a");
    {
        CCallback<Listener, CountRecord> count(&a, &Listener::OnCount);
        EXPECT_TRUE(count.IsRegistered());
    }
    ASSERT_TRUE(SteamAPI_Init());
    PostCount(1);
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(log.empty());
}

TEST_F(CallbackDispatcherTest, RecordsQueuedDuringDeliveryWaitForTheNextPass) {
    std::vector<std::string> log;
    Listener a(&log, "a");
    a.repostOnOverlay = true;
    CCallback<Listener, GameOverlayActivated_t> overlay(&a, &Listener::OnOverlay);
    CCallback<Listener, CountRecord> count(&a, &Listener::OnCount);
    ASSERT_TRUE(SteamAPI_Init());
    PlatformTest::InjectOverlayActivated(true);
    SteamAPI_RunCallbacks();
    EXPECT_EQ(log, std::vector<std::string>{"a:overlay 1"});
    SteamAPI_RunCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"a:overlay 1", "a:count 7"}));
}

TEST_F(CallbackDispatcherTest, CallResultsReachTheirWaiterOnce) {
    std::vector<std::string> log;
    Listener a(&log, "a");
    Listener b(&log, "b");
    ASSERT_TRUE(SteamAPI_Init());
    const SteamAPICall_t first = PlatformTest::NewCall();
    const SteamAPICall_t second = PlatformTest::NewCall();
    EXPECT_NE(first, k_uAPICallInvalid);
    EXPECT_NE(first, second);
    CCallResult<Listener, CountRecord> resultA;
    CCallResult<Listener, CountRecord> resultB;
    resultA.Set(first, &a, &Listener::OnResult);
    resultB.Set(second, &b, &Listener::OnResult);
    PostResult(second, 2, true);
    PostResult(first, 1);
    PostResult(first, 3);
    EXPECT_TRUE(resultA.IsActive());
    SteamAPI_RunCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"b:result 2 io", "a:result 1"}));
    EXPECT_FALSE(resultA.IsActive());
    EXPECT_FALSE(resultB.IsActive());
}

TEST_F(CallbackDispatcherTest, ANewCallReplacesThePendingOne) {
    std::vector<std::string> log;
    Listener a(&log, "a");
    ASSERT_TRUE(SteamAPI_Init());
    const SteamAPICall_t older = PlatformTest::NewCall();
    const SteamAPICall_t newer = PlatformTest::NewCall();
    CCallResult<Listener, CountRecord> result;
    result.Set(older, &a, &Listener::OnResult);
    result.Set(newer, &a, &Listener::OnResult);
    EXPECT_FALSE(CallbackDispatcher::Get().IsCallResultRegistered(older));
    PostResult(older, 1);
    PostResult(newer, 2);
    SteamAPI_RunCallbacks();
    EXPECT_EQ(log, std::vector<std::string>{"a:result 2"});
}

TEST_F(CallbackDispatcherTest, CancelledResultIsNotDelivered) {
    std::vector<std::string> log;
    Listener a(&log, "a");
    ASSERT_TRUE(SteamAPI_Init());
    const SteamAPICall_t call = PlatformTest::NewCall();
    {
        CCallResult<Listener, CountRecord> result;
        result.Set(call, &a, &Listener::OnResult);
        EXPECT_TRUE(CallbackDispatcher::Get().IsCallResultRegistered(call));
    }
    EXPECT_FALSE(CallbackDispatcher::Get().IsCallResultRegistered(call));
    PostResult(call, 1);
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(log.empty());
}

TEST_F(CallbackDispatcherTest, RecordsOfTheWrongSizeAreRefused) {
    std::vector<std::string> log;
    Listener a(&log, "a");
    CCallback<Listener, CountRecord> count(&a, &Listener::OnCount);
    ASSERT_TRUE(SteamAPI_Init());
    const uint8 tooShort[2] = {1, 2};
    PlatformTest::PostCallback(CountRecord::kCallbackId, tooShort, sizeof tooShort);
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(log.empty());
}
