#pragma once
// Test support of the lobby helpers, GoogleTest-free: a user manager and matchmaking manager
// stand-in that records what the helpers report, hooks that record what the helpers ask of the
// scene and the UI, a callback pump bounded by rounds, a real platform service process on a
// loopback port chosen at run time, and child game processes that report through a pipe.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/PlatformDirs.h"
#include "platform/PlatformNetwork.h"
#include "platform/PlatformTestApi.h"
#include "platform/impl/PlatformRuntime.h"
#include "platform/impl/ServiceClient.h"
#include "platform/steam_api.h"
#include "system/Network/LobbyHelperHooks.h"
#include "system/Network/LobbyHelperOwner.h"
#include "system/Network/LobbyHelper_STEAM.h"
#include "system/Network/UserId.h"
#include "tests/system/Network/PlatformServiceProcess.h"

namespace lobbytest {

inline uint64_t IdOf(uint32_t account) {
    return CSteamID(account, CSteamID::kUserInstance, k_EUniversePublic, k_EAccountTypeIndividual)
        .ConvertToUint64();
}

// A user as the user manager would hold it; member data is read in `lobby` (the helper's).
class TestUser final : public UserId {
public:
    TestUser(uint64_t id, const LobbyHelper_STEAM* const* helper) : mId(id), mHelper(helper) {}
    std::string GetPersonaName() const override {
        ISteamFriends* friends = SteamFriends();
        if (friends == nullptr) {
            return "";
        }
        return IsSelf() ? friends->GetPersonaName() : friends->GetFriendPersonaName(CSteamID(mId));
    }
    bool GetPerUserMetadata(const std::string& key, std::string& value) const override {
        ISteamMatchmaking* matchmaking = SteamMatchmaking();
        if (matchmaking == nullptr || *mHelper == nullptr) {
            return false;
        }
        const char* text =
            matchmaking->GetLobbyMemberData((*mHelper)->GetLobbyId(), CSteamID(mId), key.c_str());
        if (text == nullptr || *text == '\0') {
            return false;
        }
        value = text;
        return true;
    }
    bool IsPingTimeValid() const override { return IsSelf(); }
    float GetPingTime() const override { return 0.0f; }
    void OnExitedGameToLobby() override {}
    bool IsOnWifi() const override { return false; }
    float GetJitter() const override { return 0.0f; }
    bool IsValid() const override { return CSteamID(mId).IsValid(); }
    bool IsSelf() const override {
        uint64_t self = 0;
        return SteamAPI_GetLocalUserId(&self) && self == mId;
    }
    uint64_t GetPlatformId() const override { return mId; }

private:
    uint64_t mId;
    const LobbyHelper_STEAM* const* mHelper;
};

// The matchmaking manager's part: records every report, knows every valid user it is asked
// about unless told to forget one.
class TestOwner final : public LobbyHelperOwner {
public:
    void SetErrorString(const char* key) override { errors.emplace_back(key); }
    void SetNoticeFlag(NetworkCommon::eNetworkNotice notice) override { notices.push_back(notice); }
    void SetConnectionStatus(ConnectionStatus status) override { connection = status; }
    ConnectionStatus GetConnectionStatus() const override { return connection; }
    void SetNetworkStatus(NetworkCommon::eNetworkResult value) override { result = value; }
    void SetMatchmakingMode(MatchmakingMode value) override { mode = value; }
    void SetHostName(const std::string& name) override { hostName = name; }
    void SetOpponentName(const std::string& name) override { opponentName = name; }
    void BeginCalculatingPing(CSteamID opponent) override { pinged.push_back(opponent); }
    void AddRankedRoom(const RankedSearchHelper& room) override { rooms.push_back(room); }
    int GetNumRankedRoomsFound() const override { return static_cast<int>(rooms.size()); }
    UserId* FindUser(CSteamID user) override {
        if (!user.IsValid() || unknown.count(user.ConvertToUint64()) != 0) {
            return nullptr;
        }
        std::unique_ptr<TestUser>& slot = users[user.ConvertToUint64()];
        if (!slot) {
            slot = std::make_unique<TestUser>(user.ConvertToUint64(), &helper);
        }
        return slot.get();
    }
    void UpdateUsers() override { ++usersUpdated; }
    void SetupUnrankedLobbyConnectionInformation() override { ++matchesStarted; }

    const LobbyHelper_STEAM* helper = nullptr;
    std::vector<std::string> errors;
    std::vector<NetworkCommon::eNetworkNotice> notices;
    ConnectionStatus connection = CONNECTION_STATUS_READY;
    NetworkCommon::eNetworkResult result = NetworkCommon::NETWORK_RESULT_OK;
    MatchmakingMode mode = MATCHMAKING_MODE_NONE;
    std::string hostName;
    std::string opponentName;
    std::vector<CSteamID> pinged;
    std::vector<RankedSearchHelper> rooms;
    std::map<uint64_t, std::unique_ptr<TestUser>> users;
    std::map<uint64_t, bool> unknown;
    int usersUpdated = 0;
    int matchesStarted = 0;
};

// The scene's and UI's part: a controllable counter (1000 ticks a second) and recorded calls.
class TestHooks final : public LobbyHelperHooks {
public:
    static constexpr int kCharacters = 8;

    int GetSceneState() override { return sceneState; }
    void SendOptionCodeToView(const char* view, int optionCode) override {
        viewMessages.emplace_back(view, optionCode);
    }
    void SetKickedFromLobby() override { kicked = true; }
    void ClearQuickRestart() override { ++quickRestartCleared; }
    const void* GetCharacterFileFromCharacterIndex(int index) override {
        if (characterFile) {
            return characterFile(index);
        }
        return index >= 0 && index < kCharacters ? &characterFiles[index] : nullptr;
    }
    bool IsBetaProtocol() override { return beta; }
    bool CopyTextToClipboard(const char* text) override {
        clipboard = text;
        return true;
    }
    int SetAvatarFromSteam(int handle) override { return 1000 + handle; }
    uint64_t GetPerformanceCounter() override { return ticks; }
    uint64_t GetPerformanceFrequency() override { return 1000; }

    int sceneState = 0;
    bool beta = false;
    bool kicked = false;
    int quickRestartCleared = 0;
    std::vector<std::pair<std::string, int>> viewMessages;
    std::string clipboard;
    uint64_t ticks = 0;
    int characterFiles[kCharacters] = {};
    // When set, character files come from here (a real character list) instead.
    std::function<const void*(int)> characterFile;
};

// A generous wall-clock bound for searches that wait on another process (which may be slow to
// start on a loaded machine): asking again is cheap, so the bound is time, not a count of tries.
// A wait that makes progress (a long match on a loaded machine) calls Renew at each step, so
// the bound holds for a stall, however long the whole wait takes.
class Patience final {
public:
    explicit Patience(std::chrono::seconds limit = std::chrono::seconds(90))
        : mLimit(limit), mEnd(std::chrono::steady_clock::now() + limit) {}
    bool More() const { return std::chrono::steady_clock::now() < mEnd; }
    void Renew() { mEnd = std::chrono::steady_clock::now() + mLimit; }

private:
    std::chrono::seconds mLimit;
    std::chrono::steady_clock::time_point mEnd;
};

// Waits at most 1 ms for the platform service to have something for this game.
inline void WaitForService() {
    if (ServiceClient* service = PlatformRuntime::Get().Service()) {
        service->Wait(1);
    }
}

// Pumps the platform's callbacks (and `step`, once a round) until `done` holds; false after a
// time far beyond what loopback needs (Patience). Each round waits at most 1 ms for the service.
inline bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& step = {}) {
    for (const Patience patience; patience.More();) {
        LobbyHelper_STEAM::StaticFrameBegin(true);
        SteamAPI_RunCallbacks();
        if (step) {
            step();
        }
        if (done()) {
            return true;
        }
        WaitForService();
    }
    return false;
}

// As PumpUntil, with the bound renewed whenever `progress` answers something new: a wait on
// another process that shows it still moves on however slowly the machine lets it.
inline bool PumpWhileMoving(const std::function<bool()>& done,
                            const std::function<std::string()>& progress,
                            const std::function<void()>& step = {}) {
    std::string last = progress();
    for (Patience patience; patience.More();) {
        LobbyHelper_STEAM::StaticFrameBegin(true);
        SteamAPI_RunCallbacks();
        if (step) {
            step();
        }
        if (done()) {
            return true;
        }
        std::string now = progress();
        if (now != last) {
            last = std::move(now);
            patience.Renew();
        }
        WaitForService();
    }
    return false;
}

// `account`'s member data in the helper's lobby; "" when absent.
inline std::string MemberData(const LobbyHelper_STEAM& helper, uint32_t account, const char* key) {
    const char* text =
        SteamMatchmaking()->GetLobbyMemberData(helper.GetLobbyId(), CSteamID(IdOf(account)), key);
    return text != nullptr ? text : "";
}

// One game's helper with its stand-ins, pumped together with the helper's Update.
template <class Helper>
struct GameOf {
    GameOf() { owner.helper = &helper; }
    bool Pump(const std::function<bool()>& done) {
        return PumpUntil(done, [this] { helper.Update(); });
    }
    bool PumpWhileMoving(const std::function<bool()>& done,
                         const std::function<std::string()>& progress) {
        return lobbytest::PumpWhileMoving(done, progress, [this] { helper.Update(); });
    }
    UserId& User(uint32_t account) { return *owner.FindUser(CSteamID(IdOf(account))); }

    TestHooks hooks;
    LobbyHelperHooks::Installation install{&hooks};
    TestOwner owner;
    Helper helper{&owner};
};

// A game process: signs in as `account` / `name` against `address` with its user folder in
// `userDir`, runs `body`, and reports the first failed check's text (empty: all passed).
class ChildGame final {
public:
    using Body = std::function<std::string()>;

    ChildGame(const std::string& address, uint32_t account, const char* name,
              const std::string& userDir, const Body& body) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        mPid = fork();
        if (mPid == 0) {
            close(fds[0]);
            setenv("VANTORELLE_PLATFORM", address.c_str(), 1);
            setenv("VANTORELLE_USER_ID", std::to_string(account).c_str(), 1);
            setenv("VANTORELLE_USER_NAME", name, 1);
            setenv("VANTORELLE_NET_BIND", "127.0.0.1", 1);
            setenv("VANTORELLE_NET_PORT", "0", 1);
            PlatformTest::Reset();
            PlatformSetUserDataDir(userDir);
            PlatformTest::SetRemoteStorageRoot(userDir);
            std::string failure = SteamAPI_Init() ? body() : "SteamAPI_Init failed";
            if (!failure.empty()) {
                failure = std::string(name) + ": " + failure;
            }
            const ssize_t written = write(fds[1], failure.data(), failure.size());
            close(fds[1]);
            SteamAPI_Shutdown();
            _exit(written == static_cast<ssize_t>(failure.size()) ? 0 : 1);
        }
        close(fds[1]);
        mReport = fds[0];
    }
    ~ChildGame() {
        if (mPid > 0) {
            kill(mPid, SIGKILL);
            int status = 0;
            waitpid(mPid, &status, 0);
        }
        if (mReport >= 0) {
            close(mReport);
        }
    }
    ChildGame(const ChildGame&) = delete;
    ChildGame& operator=(const ChildGame&) = delete;

    // Waits for the game to end; its failure text, or a note that it ended without a report.
    std::string Finish() {
        std::string text;
        char buffer[512];
        pollfd p{mReport, POLLIN, 0};
        while (poll(&p, 1, 180000) > 0) {
            const ssize_t n = read(mReport, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            text.append(buffer, static_cast<size_t>(n));
        }
        int status = 0;
        if (mPid > 0 && waitpid(mPid, &status, 0) == mPid) {
            mPid = -1;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                text += " (the game ended abnormally, status " + std::to_string(status) + ")";
            }
        }
        return text;
    }

private:
    pid_t mPid = -1;
    int mReport = -1;
};

}  // namespace lobbytest
