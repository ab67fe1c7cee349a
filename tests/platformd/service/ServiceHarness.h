#pragma once
// A real platform service on a loopback port chosen at run time, serving from its own thread with
// its database in a temp folder, and in-process clients of it (each the game's own client code
// with a sink that records what the game would receive). Waiting is on events with a generous
// deadline, never on time.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/impl/ImageStore.h"
#include "platform/impl/LocalSteamUtils.h"
#include "platform/impl/ServiceClient.h"
#include "platform/impl/ServiceEventSink.h"
#include "platform/impl/ServiceFriends.h"
#include "platform/impl/ServiceMatchmaking.h"
#include "platform/impl/ServiceUserStats.h"
#include "platformd/service/PlatformService.h"
#include "platformd/service/SqlStorage.h"
#include "platformd/service/SqliteConnection.h"
#include "tests/common/TempDir.h"

class RecordingSink final : public ServiceEventSink {
public:
    struct Record {
        SteamAPICall_t call = 0;
        int id = 0;
        std::vector<uint8_t> bytes;
        bool ioFailure = false;
    };

    SteamAPICall_t NewCall() override { return mNextCall++; }
    void Post(SteamAPICall_t call, int callbackId, const void* record, size_t bytes,
              bool ioFailure) override {
        const auto* data = static_cast<const uint8_t*>(record);
        mRecords.push_back({call, callbackId, std::vector<uint8_t>(data, data + bytes), ioFailure});
    }

    // Every record of type R so far (and of call `call` when given), in order.
    template <class R>
    std::vector<R> All(SteamAPICall_t call = 0) const {
        std::vector<R> out;
        for (const Record& record : mRecords) {
            if (record.id == R::kCallbackId && record.bytes.size() == sizeof(R) &&
                (call == 0 || record.call == call)) {
                R value;
                std::memcpy(static_cast<void*>(&value), record.bytes.data(), sizeof(R));
                out.push_back(value);
            }
        }
        return out;
    }
    const Record* ResultOf(SteamAPICall_t call) const {
        for (const Record& record : mRecords) {
            if (record.call == call) {
                return &record;
            }
        }
        return nullptr;
    }
    void Clear() { mRecords.clear(); }

private:
    SteamAPICall_t mNextCall = 1;
    std::vector<Record> mRecords;
};

// One user's game, as far as the service sees it.
struct TestClient {
    TestClient(const std::string& address, uint64_t account, const std::string& name,
               const std::string& secret = "", uint16_t udpPort = 0)
        : client(address,
                 {IdFor(account),
                  secret.empty() ? "secret-of-user-" + std::to_string(account) : secret, name,
                  udpPort, nullptr},
                 &sink),
          matchmaking(&client,
                      [this](uint64 user, uint32 ip, uint16_t port) {
                          peers[user] = {ip, port};
                      }),
          userStats(&client, kAppId),
          friends(
              &client, &images, [this](uint64 user) { return matchmaking.MemberName(user); },
              [this](const std::string& text) { log.push_back(text); }),
          utils(kAppId, &images) {
        client.Start();
    }

    static uint64_t IdFor(uint32_t account) {
        return uint64_t{account} | (uint64_t{1} << 32) | (uint64_t{1} << 52) | (uint64_t{1} << 56);
    }
    uint64_t Id() const { return client.User(); }

    static constexpr AppId_t kAppId = 0;

    RecordingSink sink;
    ServiceClient client;
    ServiceMatchmaking matchmaking;
    ImageStore images;
    ServiceUserStats userStats;
    ServiceFriends friends;
    LocalSteamUtils utils;
    std::vector<std::string> log;
    // The UDP addresses the service told this client, by user.
    std::map<uint64_t, std::pair<uint32_t, uint16_t>> peers;
};

class ServiceHarness {
public:
    // Makes the store of each (re)start; null: SQLite in the data folder.
    using StorageMaker = std::function<std::unique_ptr<Storage>()>;

    // `clockMs`: the rate limits' clock (a steady clock when null).
    explicit ServiceHarness(ServiceLimits limits = {}, std::string dir = "",
                            StorageMaker makeStorage = nullptr,
                            std::function<int64_t()> clockMs = nullptr)
        : mMakeStorage(std::move(makeStorage)), mClockMs(std::move(clockMs)) {
        mDataDir = dir.empty() ? mDir.path() : dir;
        Start(limits);
    }
    ~ServiceHarness() { StopService(); }

    void Start(ServiceLimits limits = {}) {
        std::string error;
        std::unique_ptr<Storage> storage;
        if (mMakeStorage) {
            storage = mMakeStorage();
        } else {
            auto connection = SqliteConnection::Open(mDataDir + "/platform.db", &error);
            ASSERT_TRUE(connection) << error;
            storage = SqlStorage::Create(std::move(connection), &error);
        }
        ASSERT_TRUE(storage) << error;
        PlatformService::Options options;
        options.port = mPort;  // a restart takes the port it had
        options.limits = limits;
        options.httpPort = mHttpPort;
        options.newsDir = NewsDir();
        options.clockMs = mClockMs;
        mService = std::make_unique<PlatformService>(options, std::move(storage));
        ASSERT_TRUE(mService->Start(&error)) << error;
        mPort = mService->Port();
        mHttpPort = mService->HttpPort();
        mThread = std::thread([this] { mService->Run(); });
    }
    void StopService() {
        if (mService) {
            mService->Stop();
            mThread.join();
            mService.reset();
        }
    }

    std::string Address() const { return "127.0.0.1:" + std::to_string(mPort); }
    // The web side's base address, "/v1" included.
    std::string HttpBase() const { return "http://127.0.0.1:" + std::to_string(mHttpPort) + "/v1"; }
    // The folder the service serves news from (made by the test as it needs).
    std::string NewsDir() const { return mDataDir + "/news"; }
    const std::string& DataDir() const { return mDataDir; }
    uint16_t Port() const { return mPort; }
    PlatformService* Service() { return mService.get(); }
    const TempDir& Dir() const { return mDir; }

    // Polls every client until `done` holds; false after a generous deadline.
    static bool PumpUntil(const std::vector<TestClient*>& clients,
                          const std::function<bool()>& done) {
        for (int round = 0; round < 20000; ++round) {
            for (TestClient* client : clients) {
                client->client.Poll();
            }
            if (done()) {
                return true;
            }
            // Blocks until some client's socket has something, for at most 1 ms per client.
            for (TestClient* client : clients) {
                client->client.Wait(1);
            }
        }
        return false;
    }

private:
    TempDir mDir;
    StorageMaker mMakeStorage;
    std::function<int64_t()> mClockMs;
    std::string mDataDir;
    uint16_t mPort = 0;
    uint16_t mHttpPort = 0;
    std::unique_ptr<PlatformService> mService;
    std::thread mThread;
};
