// platformd_load: puts a platform service under the load of many signed-in games and reports how
// quickly it answers. It starts the service in this process on a free loopback port (its database
// in a fresh temp folder), connects the clients over plain non-blocking sockets speaking the wire
// form, signs them in, gathers them into lobbies of eight, and then measures
//   - the round trip of a lobby-list request (one at a time, from every client in turn), and
//   - chat fan-out: from one member's send until the last of the eight members (the sender's own
//     copy included) has the message.
// It prints p50/p99 of both, the service thread's CPU time and the process's peak RSS (service
// and clients together, as they share the process). Every wait is on socket readiness with a
// deadline; a run that misses its time limit fails.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platformd/service/PlatformService.h"
#include "platformd/service/SqlStorage.h"
#include "platformd/service/SqliteConnection.h"
#include "platformd/wire/Frame.h"
#include "platformd/wire/FrameSplitter.h"
#include "platformd/wire/Messages.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultClients = 1000;
constexpr int kDefaultSeconds = 120;
constexpr int kLobbySize = 8;
constexpr int kMaxSigningIn = 200;  // connections opened but not yet signed in
constexpr int kListWarmup = 100;
constexpr int kListSamples = 2000;
constexpr int kChatSamples = 1000;
constexpr int32_t kPublicLobby = 2;

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "platformd_load: %s\n", why.c_str());
    std::exit(1);
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(values.size())));
    return values[std::max<size_t>(rank, 1) - 1];
}

struct Client {
    int fd = -1;
    uint64_t user = 0;
    bool connected = false;
    bool signedIn = false;
    bool wantWrite = false;
    uint64_t lobby = 0;
    uint32_t nextRequest = 1;
    FrameSplitter splitter{frame::kMaxServiceBodyBytes};
    std::vector<uint8_t> out;
};

class LoadRun {
public:
    LoadRun(uint16_t port, int clients, Clock::time_point deadline)
        : mPort(port), mClients(clients), mDeadline(deadline) {
        mEpoll = epoll_create1(0);
        if (mEpoll < 0) {
            Fail("epoll_create1 failed");
        }
    }
    ~LoadRun() {
        for (Client& client : mClients) {
            if (client.fd >= 0) {
                close(client.fd);
            }
        }
        close(mEpoll);
    }

    void SignIn() {
        int started = 0;
        while (mSignedIn < static_cast<int>(mClients.size())) {
            while (started < static_cast<int>(mClients.size()) &&
                   started - mSignedIn < kMaxSigningIn) {
                Open(started++);
            }
            Pump();
        }
    }

    // Every eighth client makes a lobby; the seven after it join once it exists.
    void FormLobbies() {
        for (size_t i = 0; i < mClients.size(); i += kLobbySize) {
            Send(i, msg::kCreateLobby, msg::CreateLobby{kPublicLobby, kLobbySize});
        }
        const int groups = static_cast<int>(mClients.size()) / kLobbySize;
        // Each join tells the members already there: 7 + 6 + ... + 1 notices per lobby, plus the
        // seven the owner gets. Waiting for all of them leaves the sockets quiet before measuring.
        const int notices = groups * (kLobbySize - 1 + (kLobbySize - 1) * (kLobbySize - 2) / 2);
        while (mEntered < static_cast<int>(mClients.size()) || mNotices < notices) {
            Pump();
        }
    }

    std::vector<double> MeasureLists() {
        std::vector<double> samples;
        for (int i = 0; i < kListWarmup + kListSamples; ++i) {
            const size_t who = static_cast<size_t>(i) % mClients.size();
            mListPending = true;
            const Clock::time_point sent = Clock::now();
            Send(who, msg::kListLobbies, msg::ListLobbies{});
            while (mListPending) {
                Pump();
            }
            if (i >= kListWarmup) {
                samples.push_back(Ms(Clock::now() - sent));
            }
        }
        return samples;
    }

    std::vector<double> MeasureChat() {
        std::vector<double> samples;
        const size_t groups = mClients.size() / kLobbySize;
        for (int i = 0; i < kChatSamples; ++i) {
            const size_t group = static_cast<size_t>(i) % groups;
            const size_t member = (static_cast<size_t>(i) / groups) % kLobbySize;
            const size_t who = group * kLobbySize + member;
            mChatTag = "load-chat-" + std::to_string(i);
            mChatReceived = 0;
            const Clock::time_point sent = Clock::now();
            Send(who, msg::kSendChat, msg::SendChat{mClients[who].lobby, mChatTag});
            while (mChatReceived < kLobbySize) {
                Pump();
            }
            samples.push_back(Ms(Clock::now() - sent));
        }
        return samples;
    }

private:
    void Open(int index) {
        Client& client = mClients[static_cast<size_t>(index)];
        client.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (client.fd < 0) {
            Fail("socket failed: " + std::string(std::strerror(errno)));
        }
        const int one = 1;
        setsockopt(client.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(mPort);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(client.fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 &&
            errno != EINPROGRESS) {
            Fail("connect failed: " + std::string(std::strerror(errno)));
        }
        const uint32_t account = static_cast<uint32_t>(index) + 1;
        client.user =
            uint64_t{account} | (uint64_t{1} << 32) | (uint64_t{1} << 52) | (uint64_t{1} << 56);
        msg::Hello hello;
        hello.user = client.user;
        hello.secret = "load-client-secret-" + std::to_string(account);
        hello.name = "Load" + std::to_string(account);
        const std::vector<uint8_t> bytes = frame::Encode(msg::kHello, client.nextRequest++, hello);
        client.out.insert(client.out.end(), bytes.begin(), bytes.end());
        client.wantWrite = true;
        epoll_event event{};
        event.events = EPOLLIN | EPOLLOUT;
        event.data.u64 = static_cast<uint64_t>(index);
        if (epoll_ctl(mEpoll, EPOLL_CTL_ADD, client.fd, &event) != 0) {
            Fail("epoll_ctl failed");
        }
    }

    template <class Message>
    void Send(size_t index, uint16_t type, const Message& message) {
        Client& client = mClients[index];
        const std::vector<uint8_t> bytes = frame::Encode(type, client.nextRequest++, message);
        client.out.insert(client.out.end(), bytes.begin(), bytes.end());
        Flush(index);
    }

    void Flush(size_t index) {
        Client& client = mClients[index];
        if (!client.connected) {
            return;  // the connect's completion flushes
        }
        while (!client.out.empty()) {
            const ssize_t sent =
                send(client.fd, client.out.data(), client.out.size(), MSG_NOSIGNAL);
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            }
            if (sent <= 0) {
                Fail("send failed: " + std::string(std::strerror(errno)));
            }
            client.out.erase(client.out.begin(), client.out.begin() + sent);
        }
        const bool wantWrite = !client.out.empty();
        if (wantWrite != client.wantWrite) {
            client.wantWrite = wantWrite;
            epoll_event event{};
            event.events = EPOLLIN | (wantWrite ? EPOLLOUT : 0u);
            event.data.u64 = index;
            epoll_ctl(mEpoll, EPOLL_CTL_MOD, client.fd, &event);
        }
    }

    // Handles whatever the sockets have ready, waiting for it up to the run's deadline.
    void Pump() {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(mDeadline - Clock::now());
        if (left.count() <= 0) {
            Fail("time limit reached");
        }
        epoll_event events[256];
        const int count =
            epoll_wait(mEpoll, events, 256, static_cast<int>(std::min<int64_t>(left.count(), 100)));
        if (count < 0 && errno != EINTR) {
            Fail("epoll_wait failed");
        }
        for (int i = 0; i < count; ++i) {
            const size_t index = events[i].data.u64;
            Client& client = mClients[index];
            if ((events[i].events & EPOLLOUT) != 0) {
                if (!client.connected) {
                    int error = 0;
                    socklen_t size = sizeof(error);
                    getsockopt(client.fd, SOL_SOCKET, SO_ERROR, &error, &size);
                    if (error != 0) {
                        Fail("connect failed: " + std::string(std::strerror(error)));
                    }
                    client.connected = true;
                }
                Flush(index);
            }
            if ((events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0) {
                Read(index);
            }
        }
    }

    void Read(size_t index) {
        Client& client = mClients[index];
        uint8_t buffer[64 * 1024];
        for (;;) {
            const ssize_t got = recv(client.fd, buffer, sizeof(buffer), 0);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            }
            if (got <= 0) {
                Fail("the service closed client " + std::to_string(index));
            }
            client.splitter.Append(buffer, static_cast<size_t>(got));
        }
        std::vector<uint8_t> body;
        while (client.splitter.Next(&body)) {
            WireReader reader(body.data(), body.size());
            frame::Header header;
            if (!frame::ReadHeader(&reader, &header)) {
                Fail("a frame of another version");
            }
            Handle(index, header, &reader);
        }
        if (client.splitter.Failed()) {
            Fail("an oversized frame from the service");
        }
    }

    void Handle(size_t index, const frame::Header& header, WireReader* reader) {
        Client& client = mClients[index];
        switch (header.type) {
            case msg::kHelloResult: {
                msg::HelloResult result;
                if (!frame::DecodeBody(reader, &result) || result.result != msg::kOk) {
                    Fail("sign-in refused for client " + std::to_string(index));
                }
                client.signedIn = true;
                ++mSignedIn;
                break;
            }
            case msg::kLobbyEntered: {
                msg::LobbyEntered entered;
                if (!frame::DecodeBody(reader, &entered) || entered.result != msg::kOk ||
                    entered.response != 1) {
                    Fail("client " + std::to_string(index) + " could not enter its lobby");
                }
                client.lobby = entered.lobby.lobby;
                ++mEntered;
                if (index % kLobbySize == 0) {
                    for (size_t member = index + 1;
                         member < index + kLobbySize && member < mClients.size(); ++member) {
                        Send(member, msg::kJoinLobby, msg::LobbyRef{client.lobby});
                    }
                }
                break;
            }
            case msg::kLobbyNotice:
                ++mNotices;
                break;
            case msg::kLobbyList: {
                msg::LobbyList list;
                if (!frame::DecodeBody(reader, &list) || list.result != msg::kOk ||
                    list.lobbies.empty()) {
                    Fail("a lobby list failed");
                }
                mListPending = false;
                break;
            }
            case msg::kChatNotice: {
                msg::ChatNotice chat;
                if (!frame::DecodeBody(reader, &chat)) {
                    Fail("a malformed chat notice");
                }
                if (chat.bytes == mChatTag && chat.lobby == client.lobby) {
                    ++mChatReceived;
                }
                break;
            }
            case msg::kResult: {
                msg::ResultReply result;
                if (!frame::DecodeBody(reader, &result) || result.result != msg::kOk) {
                    Fail("a request of client " + std::to_string(index) + " failed");
                }
                break;
            }
            default:
                break;
        }
    }

    uint16_t mPort;
    std::vector<Client> mClients;
    Clock::time_point mDeadline;
    int mEpoll = -1;
    int mSignedIn = 0;
    int mEntered = 0;
    int mNotices = 0;
    bool mListPending = false;
    std::string mChatTag;
    int mChatReceived = 0;
};

// Lets this process hold a socket for each client and each of the service's ends of them.
void RaiseFileLimit(int clients) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlim_t needed = static_cast<rlim_t>(clients) * 2 + 64;
    if (limit.rlim_cur >= needed) {
        return;
    }
    const rlim_t before = limit.rlim_cur;
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur < needed) {
        Fail("needs " + std::to_string(needed) + " open files; the hard limit is " +
             std::to_string(limit.rlim_max));
    }
    std::printf("open-file limit raised from %llu to its hard limit %llu\n",
                static_cast<unsigned long long>(before),
                static_cast<unsigned long long>(limit.rlim_cur));
}

double ThreadCpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 || (argc > 1 && std::strcmp(argv[1], "--help") == 0)) {
        std::printf(
            "usage: platformd_load [CLIENTS] [SECONDS]\n"
            "Starts a platform service on a free loopback port, signs CLIENTS games in (default\n"
            "%d, a multiple of %d), puts them in lobbies of %d and measures lobby-list round "
            "trips\n"
            "and chat fan-out. Fails when the run takes longer than SECONDS (default %d).\n",
            kDefaultClients, kLobbySize, kLobbySize, kDefaultSeconds);
        return argc > 3 ? 2 : 0;
    }
    const int clients = argc > 1 ? std::atoi(argv[1]) : kDefaultClients;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : kDefaultSeconds;
    if (clients < kLobbySize || clients > 100000 || clients % kLobbySize != 0 || seconds <= 0) {
        Fail("CLIENTS must be a multiple of 8 from 8 to 100000 and SECONDS positive");
    }
    RaiseFileLimit(clients);

    std::string folder =
        (std::filesystem::temp_directory_path() / "platformd-load-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        Fail("cannot make a temp folder");
    }
    std::string error;
    auto connection = SqliteConnection::Open(folder + "/platform.db", &error);
    std::unique_ptr<SqlStorage> storage =
        connection ? SqlStorage::Create(std::move(connection), &error) : nullptr;
    if (!storage) {
        Fail(error);
    }
    PlatformService::Options options;
    options.port = 0;
    PlatformService service(options, std::move(storage));
    if (!service.Start(&error)) {
        Fail(error);
    }
    std::thread serving([&service] { service.Run(); });
    clockid_t serviceClock{};
    pthread_getcpuclockid(serving.native_handle(), &serviceClock);

    const Clock::time_point start = Clock::now();
    double setupCpuMs = 0;
    double measureCpuMs = 0;
    std::vector<double> lists;
    std::vector<double> chats;
    double setupWallMs = 0;
    {
        LoadRun run(service.Port(), clients, start + std::chrono::seconds(seconds));
        run.SignIn();
        run.FormLobbies();
        setupWallMs = Ms(Clock::now() - start);
        setupCpuMs = ThreadCpuMs(serviceClock);
        lists = run.MeasureLists();
        chats = run.MeasureChat();
        measureCpuMs = ThreadCpuMs(serviceClock) - setupCpuMs;
    }
    const double totalWallMs = Ms(Clock::now() - start);
    service.Stop();
    serving.join();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("clients %d in %d lobbies of %d, signed in and seated in %.0f ms\n", clients,
                clients / kLobbySize, kLobbySize, setupWallMs);
    std::printf("lobby list round trip (%zu): p50 %.3f ms  p99 %.3f ms\n", lists.size(),
                Percentile(lists, 0.50), Percentile(lists, 0.99));
    std::printf("chat fan-out to %d members (%zu): p50 %.3f ms  p99 %.3f ms\n", kLobbySize,
                chats.size(), Percentile(chats, 0.50), Percentile(chats, 0.99));
    std::printf("service thread CPU: %.0f ms during setup, %.0f ms during %.0f ms of measuring\n",
                setupCpuMs, measureCpuMs, totalWallMs - setupWallMs);
    std::printf("process peak RSS (service and clients): %ld KiB\n", usage.ru_maxrss);
    std::printf("load average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    const bool met = Percentile(lists, 0.99) <= 5.0 && Percentile(chats, 0.99) <= 5.0;
    std::printf("goal p99 <= 5 ms for both: %s\n", met ? "met" : "missed");
    return 0;
}
