// platformd_load: puts a platform service under the load of many signed-in games and reports how
// quickly it answers, and whether it keeps what it acknowledged when killed. It forks the service
// into a child process on a free loopback port (its store a fresh SQLite file, or a schema of its
// own in the PostgreSQL that --postgres names), connects the clients over plain non-blocking
// sockets speaking the wire form, signs them in, gathers them into lobbies of eight, and then
//   - times a lobby-list round trip and a chat fan-out (from one member's send until the last of
//     the eight members, the sender's own copy included, has it) one at a time, on a quiet
//     service;
//   - runs mixed traffic: every lobby chats with a message always in flight, lobby lists are
//     pipelined, and the writers post stats and scores continuously (each with its next write
//     sent as the last is acknowledged), and times the chat fan-outs under that load;
//   - kills the service (SIGKILL) while the writers post, then reads the store and counts the
//     writes acknowledged against those stored.
// Every wait is on socket readiness with a deadline; a run that misses its time limit fails.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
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
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platformd/service/PgConnection.h"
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
// The first 100 round trips are made but not timed, so the cost of the first requests stays out of
// the quiet samples.
constexpr int kListWarmup = 100;
constexpr int kListSamples = 2000;
constexpr int kChatSamples = 1000;
// Must not change once the arguments are read: the file limit, the service's connection limits,
// the size of mClients and the read-back after the kill are all worked out from it.
int gWriters = 50;  // --writers
// Mixed traffic is sent at a steady rate, whether or not earlier requests were answered (so
// several are in flight on a connection), rather than as fast as answers come back, which would
// only measure the length of the service's queue.
constexpr double kChatsPerLobbyPerSecond = 10.0;
// This rate is for all the clients together, while the chat rate is per lobby. With the default
// 1000 clients there are 125 lobbies, so mixed traffic is 1250 chat messages a second, each
// delivered to eight members, beside 1000 lists.
constexpr double kListsPerSecond = 1000.0;
constexpr int kMixedMs = 5000;
constexpr int kRunOnBeforeKillMs = 1000;  // writes keep coming this long after measuring
constexpr int32_t kPublicLobby = 2;
constexpr int32_t kForceUpdate = 2;
const char kWriterStat[] = "LOAD_WRITES";

// Ends the process with status 1. Callers rely on it not returning: code after a failed check goes
// on as if the check had held.
[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "platformd_load: %s\n", why.c_str());
    std::exit(1);
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Nearest-rank percentile: the smallest sample that at least a share `q` of the samples do not
// exceed. For 2000 samples and q = 0.99 the rank is 1980, which is index 1979 after sorting.
// `values` is a copy, so the caller's order is kept, and it must hold at least one sample.
double Percentile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(values.size())));
    return values[std::max<size_t>(rank, 1) - 1];
}

// One signed-in game as seen from this side: its socket, its unsent bytes and its place in the
// traffic. Lobby members and writers share the type; which fields matter follows from the client's
// index in LoadRun.
struct Client {
    int fd = -1;
    uint64_t user = 0;
    bool connected = false;
    bool signedIn = false;
    // Mirrors whether EPOLLOUT is registered for `fd`, so that Flush calls epoll_ctl only when
    // that has to change.
    bool wantWrite = false;
    bool closed = false;
    uint64_t lobby = 0;
    // Number of the next frame, raised by each frame encoded for this client, the sign-in
    // included. An answer to a list is matched to its sending time by this number.
    uint32_t nextRequest = 1;
    FrameSplitter splitter{frame::kMaxServiceBodyBytes};
    // Encoded frames the socket has not taken yet, in sending order. New frames go at the end, so
    // a partly sent frame is finished before the next begins.
    std::vector<uint8_t> out;
    // Pipelined lobby lists: request -> when it was sent.
    std::map<uint32_t, Clock::time_point> lists;
    // A writer's sequence: the value of its last stats (and score) write sent and acknowledged.
    int32_t statsSent = 0;
    // Equal to statsSent or one behind it, since a writer has one stats write in flight at a time.
    // The score pair below works the same way, and the two sequences run independently.
    int32_t statsAcked = 0;
    int32_t scoreSent = 0;
    int32_t scoreAcked = 0;
};

// One lobby's chat under mixed traffic: the messages in flight, by text.
struct LobbyChat {
    // A message stays in the map until its eighth copy arrives; `sent` is the start of the fan-out
    // time and `received` counts the copies over all the members.
    struct Pending {
        Clock::time_point sent;
        int received = 0;
    };
    std::map<std::string, Pending> pending;
    // Number of the lobby's next message. It makes the text unique within the lobby and also picks
    // the sender, so the members take turns.
    int sequence = 0;
};

// Drives all the client sockets from one thread. The public methods queue requests and then call
// Pump until a counter or flag set by Handle shows that the answers are in. They build on each
// other in the order main uses: sign in, form lobbies, measure quietly, start mixed traffic,
// measure it, kill. In mClients the lobby members come first, eight neighbours to a lobby, and the
// writers follow, so an index tells the role: client 19 is member 3 of lobby 2.
class LoadRun {
public:
    LoadRun(uint16_t port, int lobbyClients, Clock::time_point deadline)
        : mPort(port),
          mLobbyClients(static_cast<size_t>(lobbyClients)),
          mClients(mLobbyClients + gWriters),
          mChats(mLobbyClients / kLobbySize),
          mDeadline(deadline) {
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

    // Opens connections in a sliding window: 200 at first, then one more for each sign-in
    // answered. This keeps a large run from putting all its connection attempts on the service at
    // once.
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
        // Only the owners (clients 0, 8, 16 and so on) are asked here. Handle sends the seven
        // joins of a lobby when the owner's entry arrives, because the lobby's id is not known
        // before that.
        for (size_t i = 0; i < mLobbyClients; i += kLobbySize) {
            Send(i, msg::kCreateLobby, msg::CreateLobby{kPublicLobby, kLobbySize});
        }
        const int groups = static_cast<int>(mLobbyClients) / kLobbySize;
        // Each join tells the members already there: 7 + 6 + ... + 1 notices per lobby, plus the
        // seven the owner gets. Waiting for all of them leaves the sockets quiet before measuring.
        const int notices = groups * (kLobbySize - 1 + (kLobbySize - 1) * (kLobbySize - 2) / 2);
        while (mEntered < static_cast<int>(mLobbyClients) || mNotices < notices) {
            Pump();
        }
        // The writers' board, made by the first of them.
        const size_t first = mLobbyClients;
        // The board has to exist before StartMixed, since every score write names it. Zero can
        // mean "no answer yet" because Handle fails the run on a board id of zero.
        Send(first, msg::kFindLeaderboard, msg::FindLeaderboard{"LoadScores", true, 2, 1});
        while (mBoard == 0) {
            Pump();
        }
    }

    // Times one list at a time, taking the clients in turn. With a single list outstanding,
    // whichever list answer arrives is the one waited for, so a flag is enough and the per-request
    // map stays empty.
    std::vector<double> MeasureLists() {
        std::vector<double> samples;
        for (int i = 0; i < kListWarmup + kListSamples; ++i) {
            const size_t who = static_cast<size_t>(i) % mLobbyClients;
            // Set before the send and cleared by Handle; the loop below runs until then.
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

    // Walks through the lobbies first and the members second, so that senders vary. With 125
    // lobbies, sample 0 is sent by member 0 of lobby 0, sample 125 by member 1 of lobby 0, and
    // sample 999 by client 999: each client sends once.
    std::vector<double> MeasureChat() {
        std::vector<double> samples;
        const size_t groups = mLobbyClients / kLobbySize;
        for (int i = 0; i < kChatSamples; ++i) {
            const size_t group = static_cast<size_t>(i) % groups;
            const size_t member = (static_cast<size_t>(i) / groups) % kLobbySize;
            const size_t who = group * kLobbySize + member;
            // Handle counts a copy only when its text equals this tag, so each sample needs a text
            // of its own. The next message is not sent until all eight copies of this one are in.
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

    // Starts the writers: each answer sends the next write. Chat and lists are sent by Mixed.
    void StartMixed() {
        mMixed = true;
        // SendDue counts what is due from this moment, in the measuring time and in the run-on
        // before the kill alike.
        mMixedBegan = Clock::now();
        for (size_t writer = mLobbyClients; writer < mClients.size(); ++writer) {
            NextStats(writer);
            NextScore(writer);
        }
    }

    // Runs the mixed traffic for the measuring time, timing every chat fan-out and list.
    void MeasureMixed() {
        mMixedChats.clear();
        mMixedLists.clear();
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(kMixedMs);
        while (Clock::now() < until) {
            SendDue();
            // A wait of at most 1 ms brings the loop back to SendDue soon enough to hold the rate.
            // The usual 100 ms could let a tenth of a second's messages fall due and go out in one
            // burst.
            Pump(1);
        }
        mMixedMs = kMixedMs;
    }

    // Keeps the traffic going for `ms`, then kills the service in the middle of it.
    void KillDuring(pid_t service, int ms) {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < until) {
            SendDue();
            Pump(1);
        }
        // Makes any later Pump return at once, so the connections broken by the kill are not read
        // and reported as a failure. The acknowledged counts are frozen from here: an answer still
        // waiting in a socket is not counted.
        mKilled = true;
        kill(service, SIGKILL);
        int status = 0;
        // Waits until the process is really gone, so that the store is read back only after the
        // service has stopped using it.
        waitpid(service, &status, 0);
    }

    const std::vector<double>& MixedChats() const { return mMixedChats; }
    const std::vector<double>& MixedLists() const { return mMixedLists; }
    double MixedMs() const { return mMixedMs; }
    size_t LobbyClients() const { return mLobbyClients; }
    const Client& At(size_t index) const { return mClients[index]; }
    uint64_t Board() const { return mBoard; }

private:
    // Sends the chat messages and lists that the rates say are due by now.
    void SendDue() {
        const double seconds = Ms(Clock::now() - mMixedBegan) / 1000.0;
        const auto chatsDue = static_cast<int64_t>(seconds * kChatsPerLobbyPerSecond *
                                                   static_cast<double>(mChats.size()));
        for (; mChatsSent < chatsDue; ++mChatsSent) {
            const size_t group = static_cast<size_t>(mChatsSent) % mChats.size();
            LobbyChat& chat = mChats[group];
            // Taken before the sequence number is raised below: message 0 of a lobby is sent by
            // member 0, message 8 by member 0 again.
            const size_t who = group * kLobbySize + static_cast<size_t>(chat.sequence % kLobbySize);
            const std::string tag =
                "mixed-" + std::to_string(group) + "-" + std::to_string(chat.sequence++);
            // Recorded before the send, so the time covers encoding and sending, and the entry is
            // there when the first copy is handled.
            chat.pending[tag].sent = Clock::now();
            Send(who, msg::kSendChat, msg::SendChat{mClients[who].lobby, tag});
        }
        const auto listsDue = static_cast<int64_t>(seconds * kListsPerSecond);
        for (; mListsSent < listsDue; ++mListsSent) {
            // Steps of seven spread the lists over the clients. With 1000 clients the step shares
            // no factor with the count, so every client is asked once in each 1000 lists.
            const size_t who = static_cast<size_t>(mListsSent * 7) % mLobbyClients;
            // Has to come before Send, which uses nextRequest for the frame and then raises it. In
            // the other order the time would be filed under the following request and the answer
            // would not find it.
            mClients[who].lists[mClients[who].nextRequest] = Clock::now();
            Send(who, msg::kListLobbies, msg::ListLobbies{});
        }
    }

    // The value written is the write's own number: the first write stores 1, the second 2. After
    // the kill, the stored value therefore tells how far the sequence got. Raising statsSent here
    // is right only once the previous write is recorded as acknowledged.
    void NextStats(size_t writer) {
        Client& client = mClients[writer];
        msg::Stats changes;
        changes.stats.push_back({kWriterStat, false, ++client.statsSent, 0});
        Send(writer, msg::kStoreStats, changes);
    }

    // Same numbering as the stats, kept apart in scoreSent. mBoard must be known by now.
    void NextScore(size_t writer) {
        Client& client = mClients[writer];
        Send(writer, msg::kUploadScore,
             msg::UploadScore{mBoard, kForceUpdate, ++client.scoreSent, {}});
    }

    // Starts a non-blocking connect and queues the sign-in at once, without waiting for either.
    // Pump sees the socket become writable, checks the outcome of the connect and flushes the
    // queued bytes; Handle then counts the sign-in.
    void Open(int index) {
        Client& client = mClients[static_cast<size_t>(index)];
        client.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (client.fd < 0) {
            Fail("socket failed: " + std::string(std::strerror(errno)));
        }
        const int one = 1;
        // Sends small frames right away instead of holding them back to be joined with later ones,
        // a delay that would show up in the measured times.
        setsockopt(client.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(mPort);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(client.fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 &&
            errno != EINPROGRESS) {
            Fail("connect failed: " + std::string(std::strerror(errno)));
        }
        // Counted from 1, so the account part of the id is not zero. Client 0 gets id
        // 0x0110000100000001, and each client has an id and a secret of its own. The read-back
        // after the kill looks up the writers by these ids.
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
        // EPOLLOUT is registered from the start, in step with wantWrite above, because writability
        // is how a non-blocking connect reports that it has finished.
        event.events = EPOLLIN | EPOLLOUT;
        // The event carries the client's index, not its descriptor; Pump uses it to find the
        // client in mClients.
        event.data.u64 = static_cast<uint64_t>(index);
        if (epoll_ctl(mEpoll, EPOLL_CTL_ADD, client.fd, &event) != 0) {
            Fail("epoll_ctl failed");
        }
    }

    // Tries to write the frame at once instead of leaving it for the next Pump, so a timed request
    // does not first wait for a poll. Bytes the socket does not take stay in `out`.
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
        // EPOLLOUT stays on only while bytes are left over. Epoll reports a writable socket on
        // every wait, so leaving it on would make Pump spin without anything to send.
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
    void Pump(int mostWaitMs = 100) {
        // Checked before the deadline, so a Pump after the kill cannot fail the run either way.
        if (mKilled) {
            return;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(mDeadline - Clock::now());
        // The run's time limit is enforced here, and every waiting loop of the class goes through
        // this method. Whole milliseconds are compared, so less than 1 ms left already counts as
        // reached.
        if (left.count() <= 0) {
            Fail("time limit reached");
        }
        epoll_event events[256];
        const int count = epoll_wait(mEpoll, events, 256,
                                     static_cast<int>(std::min<int64_t>(left.count(), mostWaitMs)));
        // An interrupted wait is no failure: count is then -1, the loop below does nothing, and
        // the caller's own loop pumps again.
        if (count < 0 && errno != EINTR) {
            Fail("epoll_wait failed");
        }
        for (int i = 0; i < count; ++i) {
            const size_t index = events[i].data.u64;
            Client& client = mClients[index];
            // Writability is handled before reading, so a new connection is confirmed and its
            // sign-in sent first.
            if ((events[i].events & EPOLLOUT) != 0) {
                if (!client.connected) {
                    int error = 0;
                    socklen_t size = sizeof(error);
                    // A non-blocking connect leaves its result in SO_ERROR. The socket also
                    // becomes writable when the connect failed, so being writable alone does not
                    // mean connected.
                    getsockopt(client.fd, SOL_SOCKET, SO_ERROR, &error, &size);
                    if (error != 0) {
                        Fail("connect failed: " + std::string(std::strerror(error)));
                    }
                    client.connected = true;
                }
                Flush(index);
            }
            if ((events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0 && !client.closed) {
                Read(index);
            }
        }
    }

    // Empties the socket first and then handles the whole frames found. A frame cut off at the end
    // of the data stays in the client's splitter until a later call brings the rest. A closed
    // connection ends the run, since the service is expected to stay up until KillDuring.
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
        // Handle may send on other clients while this loop runs. The reference to `client` stays
        // valid because mClients is sized in the constructor and does not grow.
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

    // Turns each answer into the counter, flag or sample a waiting method looks at, and sends the
    // follow-up requests: the joins after a lobby is made and the next write after an
    // acknowledgement. A refused or malformed answer among those decoded here ends the run, so the
    // measured times cover successful requests alone.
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
                // Only an owner's entry sends joins; the joiners come through here too, with an
                // index that is not a multiple of eight. When client 8 enters, clients 9 to 15 are
                // told to join.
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
                // An empty list counts as a failure because the lobbies made by FormLobbies are
                // there throughout the measurements.
                if (!frame::DecodeBody(reader, &list) || list.result != msg::kOk ||
                    list.lobbies.empty()) {
                    Fail("a lobby list failed");
                }
                mListPending = false;
                const auto sent = client.lists.find(header.request);
                // Quiet lists are not in the map, so they add nothing to the mixed samples.
                if (sent != client.lists.end()) {
                    mMixedLists.push_back(Ms(Clock::now() - sent->second));
                    client.lists.erase(sent);
                }
                break;
            }
            case msg::kChatNotice: {
                msg::ChatNotice chat;
                if (!frame::DecodeBody(reader, &chat)) {
                    Fail("a malformed chat notice");
                }
                // Counts for MeasureChat. The mixed messages have texts of another form, so they
                // do not match the last quiet tag.
                if (chat.bytes == mChatTag && chat.lobby == client.lobby) {
                    ++mChatReceived;
                }
                if (mMixed && index < mLobbyClients) {
                    LobbyChat& lobbyChat = mChats[index / kLobbySize];
                    const auto pending = lobbyChat.pending.find(chat.bytes);
                    // The eighth copy completes the fan-out, whichever member receives it. The
                    // sample is the time until the slowest member has the message, and erasing the
                    // entry keeps the map down to the messages in flight.
                    if (pending != lobbyChat.pending.end() &&
                        ++pending->second.received == kLobbySize) {
                        mMixedChats.push_back(Ms(Clock::now() - pending->second.sent));
                        lobbyChat.pending.erase(pending);
                    }
                }
                break;
            }
            case msg::kResult: {
                msg::ResultReply result;
                if (!frame::DecodeBody(reader, &result) || result.result != msg::kOk) {
                    Fail("a request of client " + std::to_string(index) + " failed");
                }
                // For lobby members a plain result is just checked for success. For a writer it
                // acknowledges the stats write, since scores are answered by a type of their own.
                if (index >= mLobbyClients && client.statsSent > client.statsAcked) {
                    client.statsAcked = client.statsSent;  // one in flight: this was the last
                    NextStats(index);
                }
                break;
            }
            case msg::kLeaderboard: {
                msg::Leaderboard board;
                if (!frame::DecodeBody(reader, &board) || board.result != msg::kOk ||
                    board.board == 0) {
                    Fail("the writers' leaderboard could not be made");
                }
                mBoard = board.board;
                break;
            }
            case msg::kScoreUploaded: {
                msg::ScoreUploaded uploaded;
                if (!frame::DecodeBody(reader, &uploaded) || uploaded.result != msg::kOk) {
                    Fail("a score of client " + std::to_string(index) + " failed");
                }
                // Has to be recorded before NextScore raises scoreSent; the other way round, a
                // write just sent would count as acknowledged.
                client.scoreAcked = client.scoreSent;
                NextScore(index);
                break;
            }
            default:
                break;
        }
    }

    uint16_t mPort;
    // Declared before mClients and mChats because members are initialised in the order of
    // declaration and both take their size from it.
    size_t mLobbyClients;
    std::vector<Client> mClients;
    std::vector<LobbyChat> mChats;
    Clock::time_point mDeadline;
    bool mMixed = false;
    Clock::time_point mMixedBegan;
    int64_t mChatsSent = 0;
    int64_t mListsSent = 0;
    bool mKilled = false;
    uint64_t mBoard = 0;
    std::vector<double> mMixedChats;
    std::vector<double> mMixedLists;
    // The planned length of the measurement, for the report, not a measured time.
    double mMixedMs = 0;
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
    // For 1000 clients and 50 writers this is 1050 * 2 + 64 = 2164. A forked child inherits the
    // limit, so this has to run before StartService for the service to have it too.
    const rlim_t needed = static_cast<rlim_t>(clients) * 2 + 64;
    if (limit.rlim_cur >= needed) {
        return;
    }
    const rlim_t before = limit.rlim_cur;
    // A process may raise its own soft limit as far as the hard limit without extra rights; beyond
    // that the run cannot help itself and stops.
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur < needed) {
        Fail("needs " + std::to_string(needed) + " open files; the hard limit is " +
             std::to_string(limit.rlim_max));
    }
    std::printf("open-file limit raised from %llu to its hard limit %llu\n",
                static_cast<unsigned long long>(before),
                static_cast<unsigned long long>(limit.rlim_cur));
}

// What the service process has used so far: CPU (all its threads) and peak RSS.
void ProcessUse(pid_t pid, double* cpuMs, long* peakKiB) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
    const size_t close = text.rfind(')');
    // The command name may itself contain spaces and parentheses, which is why the split starts
    // after the last one. fields[0] is then field 3, so utime (14) is fields[11] and stime (15) is
    // fields[12].
    std::vector<std::string> fields;
    for (size_t at = close + 2; at < text.size();) {
        const size_t space = text.find(' ', at);
        fields.push_back(text.substr(at, space - at));
        at = space == std::string::npos ? text.size() : space + 1;
    }
    // The kernel counts these times in clock ticks. At 100 ticks a second, 250 ticks make 2500 ms.
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    *cpuMs = fields.size() > 12
                 ? (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) * 1000.0 / tick
                 : 0.0;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    *peakKiB = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            *peakKiB = std::atol(line.c_str() + 6);
        }
    }
}

// Says where the run's data lives and opens it when asked. A non-empty conninfo selects
// PostgreSQL, even though sqlitePath is filled in as well; the admin string and the schema are
// used with PostgreSQL alone.
struct Store {
    std::string sqlitePath;  // or
    std::string conninfo;    // PostgreSQL, within `schema`
    std::string adminConninfo;
    std::string schema;
    // Makes a new connection on each call, one in the service's process and one in this process
    // after the kill. It does not return null: any failure ends the process with the error text.
    std::unique_ptr<SqlStorage> Open() const {
        std::string error;
        std::unique_ptr<SqlConnection> connection;
        if (conninfo.empty()) {
            connection = SqliteConnection::Open(sqlitePath, &error);
        } else {
            connection = PgConnection::Open(conninfo, &error);
        }
        std::unique_ptr<SqlStorage> storage =
            connection ? SqlStorage::Create(std::move(connection), &error) : nullptr;
        if (!storage) {
            Fail(error);
        }
        return storage;
    }
    // `verb` is CREATE or DROP. Dropping adds CASCADE, because the schema still holds the
    // service's tables and PostgreSQL refuses to drop one that is not empty. It connects with the
    // plain admin string, whose search path does not name the schema.
    void Schema(const char* verb) const {
        std::string error;
        auto admin = PgConnection::Open(adminConninfo, &error);
        std::vector<SqlConnection::Row> rows;
        if (!admin || !admin->Exec(std::string(verb) + " SCHEMA " + schema +
                                       (verb[0] == 'D' ? " CASCADE" : ""),
                                   {}, &rows)) {
            Fail("cannot " + std::string(verb) + " schema " + schema + ": " +
                 (admin ? admin->Error() : error));
        }
    }
};

// The service in a child process of its own, so it can be killed; the port comes back through a
// pipe. Its limits let this one address hold every client at once.
pid_t StartService(const Store& store, int connections, uint16_t* port) {
    int ready[2];
    if (pipe(ready) != 0) {
        Fail("no pipe");
    }
    const pid_t pid = fork();
    if (pid < 0) {
        Fail("cannot fork");
    }
    if (pid == 0) {
        close(ready[0]);
        PlatformService::Options options;
        options.port = 0;
        ServiceLimits& limits = options.limits;
        // Both limits are equal because all the clients come from the loopback address: for 1050
        // clients, 1114 each. The rates below are set far above what the run sends, so that
        // throttling does not shape the times.
        limits.maxConnections = static_cast<size_t>(connections) + 64;
        limits.maxConnectionsPerAddress = limits.maxConnections;
        limits.signInsPerAddressPerMinute = 1e9;
        limits.newUsersPerAddressPerMinute = 1e9;
        limits.requestsPerSecond = 1e9;
        limits.requestBurst = 1e9;
        // The store is opened after the fork, so its connection belongs to the child alone. A
        // SQLite connection must not be carried across a fork.
        PlatformService service(options, store.Open());
        std::string error;
        if (!service.Start(&error)) {
            std::fprintf(stderr, "platformd_load: %s\n", error.c_str());
            _exit(1);
        }
        const uint16_t bound = service.Port();
        // The port is written only after Start has succeeded, so the parent learns it when clients
        // can connect.
        if (write(ready[1], &bound, sizeof bound) != sizeof bound) {
            _exit(1);
        }
        close(ready[1]);
        service.Run();
        // Leaves without running the exit handlers or flushing the output buffers copied from the
        // parent at the fork.
        _exit(0);
    }
    // With the parent's copy of the writing end closed, a child that dies early ends the pipe:
    // poll wakes, read returns 0 and the run fails at once instead of after the full 60 seconds.
    close(ready[1]);
    pollfd entry{ready[0], POLLIN, 0};
    if (poll(&entry, 1, 60000) != 1 || read(ready[0], port, sizeof *port) != sizeof *port) {
        Fail("the service did not start");
    }
    close(ready[0]);
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string postgres;
    // Options come in pairs and must stand before CLIENTS and SECONDS. "--writers 20 80 30" gives
    // 20 writers, 80 clients and 30 seconds.
    while (args.size() >= 2 && (args[0] == "--postgres" || args[0] == "--writers")) {
        if (args[0] == "--postgres") {
            postgres = args[1];
        } else {
            gWriters = std::max(1, std::atoi(args[1].c_str()));  // the first makes the board
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() > 2 || (!args.empty() && args[0] == "--help")) {
        std::printf(
            "usage: platformd_load [--postgres CONNINFO] [--writers N] [CLIENTS] [SECONDS]\n"
            "Starts a platform service on a free loopback port (its store a fresh SQLite file, or\n"
            "a schema of its own in that PostgreSQL), signs CLIENTS games in (default %d, a\n"
            "multiple of %d) and %d writers (N), puts the games in lobbies of %d, measures "
            "lobby-list\n"
            "round trips and chat fan-out quiet and under mixed traffic, kills the service while\n"
            "the writers post and counts acknowledged against stored writes. Fails when the run\n"
            "takes longer than SECONDS (default %d).\n",
            kDefaultClients, kLobbySize, gWriters, kLobbySize, kDefaultSeconds);
        return args.size() > 2 ? 2 : 0;
    }
    const int clients = !args.empty() ? std::atoi(args[0].c_str()) : kDefaultClients;
    const int seconds = args.size() > 1 ? std::atoi(args[1].c_str()) : kDefaultSeconds;
    // Text that is not a number is read as 0 by atoi and is refused here too. Whole lobbies are
    // needed because every fan-out waits for eight copies.
    if (clients < kLobbySize || clients > 100000 || clients % kLobbySize != 0 || seconds <= 0) {
        Fail("CLIENTS must be a multiple of 8 from 8 to 100000 and SECONDS positive");
    }
    RaiseFileLimit(clients + gWriters);

    std::string folder =
        (std::filesystem::temp_directory_path() / "platformd-load-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `folder` holds the real name from here on.
    if (mkdtemp(folder.data()) == nullptr) {
        Fail("cannot make a temp folder");
    }
    Store store;
    store.sqlitePath = folder + "/platform.db";
    if (!postgres.empty()) {
        // Built from numbers only: nothing outside reaches the statement text.
        store.schema = "platformd_load_" + std::to_string(getpid());
        store.adminConninfo = postgres;
        // The session's search path makes unqualified table names land in the run's own schema.
        // Appending an option like this needs CONNINFO in its keyword=value form, not as a URI.
        store.conninfo = postgres + " options='-csearch_path=" + store.schema + "'";
        // The schema has to exist before the service starts and opens its store in it.
        store.Schema("CREATE");
    }
    uint16_t port = 0;
    const pid_t service = StartService(store, clients + gWriters, &port);

    const Clock::time_point start = Clock::now();
    double setupCpuMs = 0;
    double cpuMs = 0;
    long peakKiB = 0;
    std::vector<double> lists;
    std::vector<double> chats;
    std::vector<double> mixedChats;
    std::vector<double> mixedLists;
    double mixedMs = 0;
    double setupWallMs = 0;
    int64_t acked = 0;
    int64_t stored = 0;
    int lost = 0;
    {
        // The time limit counts from the moment the service was ready. The enclosing block ends
        // before the clean-up, so the sockets and the reading connection are closed when the
        // folder is removed and the schema dropped.
        LoadRun run(port, clients, start + std::chrono::seconds(seconds));
        run.SignIn();
        run.FormLobbies();
        setupWallMs = Ms(Clock::now() - start);
        ProcessUse(service, &setupCpuMs, &peakKiB);
        lists = run.MeasureLists();
        chats = run.MeasureChat();
        run.StartMixed();
        run.MeasureMixed();
        // Copied before KillDuring, which keeps the traffic going and so adds further samples to
        // the same lists.
        mixedChats = run.MixedChats();
        mixedLists = run.MixedLists();
        mixedMs = run.MixedMs();
        // Has to come before the kill, since /proc no longer shows the service afterwards. The
        // peak read here replaces the one from the end of setup.
        ProcessUse(service, &cpuMs, &peakKiB);
        run.KillDuring(service, kRunOnBeforeKillMs);

        // What the store kept, against what the writers were told was kept.
        auto storage = store.Open();
        msg::Scores scores;
        // Asks for as many entries as there are writers, since each writer posts to the board
        // under its own user.
        if (!storage->DownloadScores(0, {run.Board(), 0, 1, gWriters}, {}, &scores)) {
            Fail("cannot read the scores back: " + storage->LastError());
        }
        std::map<uint64_t, int32_t> scoreOf;
        for (const msg::Entry& entry : scores.entries) {
            scoreOf[entry.user] = entry.score;
        }
        for (size_t writer = run.LobbyClients(); writer < run.LobbyClients() + gWriters; ++writer) {
            const Client& client = run.At(writer);
            msg::Stats got;
            if (!storage->GetStats(client.user, &got)) {
                Fail("cannot read the stats back: " + storage->LastError());
            }
            // Stays 0 when the writer has no such stat in the store, which counts as lost if any
            // write was acknowledged.
            int32_t value = 0;
            for (const msg::Stat& stat : got.stats) {
                value = stat.name == kWriterStat ? stat.intValue : value;
            }
            // Each write carries the next number of its sequence: the stored number says how
            // many of them are in the store.
            const int32_t score = scoreOf.count(client.user) ? scoreOf[client.user] : 0;
            acked += client.statsAcked + client.scoreAcked;
            stored += value + score;
            // Stored may be ahead of acknowledged: a write can be in the store when its answer was
            // not yet read. With 40 acknowledged, a stored 41 is fine and a stored 39 is a loss.
            // Each sequence adds at most 1, so this counts the sequences that fell short, at most
            // two per writer, not the single writes missing.
            lost += (value < client.statsAcked) + (score < client.scoreAcked);
        }
    }
    const double totalWallMs = Ms(Clock::now() - start);
    std::error_code ignored;
    // An error here is dropped on purpose: a folder left behind does not change the result of the
    // run.
    std::filesystem::remove_all(folder, ignored);
    if (!postgres.empty()) {
        store.Schema("DROP");
    }

    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("store: %s\n", postgres.empty() ? "SQLite" : "PostgreSQL");
    std::printf("clients %d in %d lobbies of %d and %d writers, signed in and seated in %.0f ms\n",
                clients, clients / kLobbySize, kLobbySize, gWriters, setupWallMs);
    std::printf("quiet lobby list round trip (%zu): p50 %.3f ms  p99 %.3f ms\n", lists.size(),
                Percentile(lists, 0.50), Percentile(lists, 0.99));
    std::printf("quiet chat fan-out to %d members (%zu): p50 %.3f ms  p99 %.3f ms\n", kLobbySize,
                chats.size(), Percentile(chats, 0.50), Percentile(chats, 0.99));
    std::printf(
        "mixed, %.0f ms: %d lobbies chatting %.0f messages/s each, %.0f lists/s, %d "
        "writers posting\n",
        mixedMs, clients / kLobbySize, kChatsPerLobbyPerSecond, kListsPerSecond, gWriters);
    std::printf("mixed chat fan-out (%zu): p50 %.3f ms  p99 %.3f ms\n", mixedChats.size(),
                Percentile(mixedChats, 0.50), Percentile(mixedChats, 0.99));
    std::printf("mixed lobby list round trip (%zu): p50 %.3f ms  p99 %.3f ms\n", mixedLists.size(),
                Percentile(mixedLists, 0.50), Percentile(mixedLists, 0.99));
    // The second figure covers the quiet measurements as well as the mixed traffic, being
    // everything used since the end of setup.
    std::printf("service CPU (all threads): %.0f ms during setup, %.0f ms until the kill\n",
                setupCpuMs, cpuMs - setupCpuMs);
    std::printf("service peak RSS: %ld KiB; run %.0f ms\n", peakKiB, totalWallMs);
    std::printf("after kill -9: writes acknowledged %lld, stored %lld, acknowledged but lost %d\n",
                static_cast<long long>(acked), static_cast<long long>(stored), lost);
    std::printf("load average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    // The goal is reported but does not affect the exit status, which depends on lost writes
    // alone.
    const bool met = Percentile(mixedChats, 0.99) <= 5.0;
    std::printf("goal mixed chat fan-out p99 <= 5 ms: %s\n", met ? "met" : "missed");
    return lost == 0 ? 0 : 1;
}
