/*
 * Answers and collects pings over one UDP socket, with a worker thread that blocks in poll. Run
 * reads datagrams and passes them to TakeIn, which looks up the sender by address, answers a PING
 * directly and queues a PONG with its arrival time. The main thread sends through Send and empties
 * the queue with TakeArrivals. The peer maps, queue and counters are shared between the threads
 * under mLock. Stop wakes the worker through a pipe and joins it before closing any descriptor.
 */
#include "system/Network/PingService.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include "system/Network/PingClock.h"
#include "system/ZOutput.h"

namespace {

// This platform never reports a wireless link (the shell's AreWeOnWifi answers false).
constexpr bool kLocalLinkIsWireless = false;

}  // namespace

PingService::~PingService() {
    Stop();
}

PingService& PingService::Shared() {
    static PingService service;
    static std::once_flag started;
    // Start runs once per process through this path, so a failed start is not tried again by later
    // calls to Shared.
    std::call_once(started, [] {
        const char* bind = std::getenv("VANTORELLE_NET_BIND");
        service.Start(bind != nullptr && bind[0] != '\0' ? bind : "127.0.0.1");
    });
    return service;
}

bool PingService::Start(const char* bindIp) {
    if (IsRunning()) {
        return true;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    address.sin_port = 0;
    if (bindIp == nullptr || inet_pton(AF_INET, bindIp, &address.sin_addr) != 1) {
        ZOutputFunc("PingService::Start: '%s' is no IPv4 address\n", bindIp ? bindIp : "");
        return false;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        ZOutputFunc("PingService::Start: no socket (%s)\n", std::strerror(errno));
        return false;
    }
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe2(mWakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        ZOutputFunc("PingService::Start: cannot bind %s (%s)\n", bindIp, std::strerror(errno));
        close(fd);
        return false;
    }
    // The socket, port and stop flag are set before the thread exists, because Run uses them from
    // its first pass.
    mSocket = fd;
    mPort = ntohs(address.sin_port);
    mStop.store(false);
    mThread = std::thread([this] { Run(); });
    pthread_setname_np(mThread.native_handle(), "pingThread");
    return true;
}

void PingService::Stop() {
    if (!IsRunning()) {
        return;
    }
    // The flag goes up before the byte is written, so the thread finds it set when poll returns.
    // Poll has no time-out, so without the byte a quiet socket could keep join waiting forever.
    mStop.store(true);
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = write(mWakePipe[1], &wake, 1);
    // The join comes before the closes, otherwise the thread could still be polling or reading a
    // descriptor number that the system has given to something else.
    mThread.join();
    close(mSocket);
    close(mWakePipe[0]);
    close(mWakePipe[1]);
    mSocket = -1;
    mWakePipe[0] = mWakePipe[1] = -1;
    mPort = 0;
}

void PingService::SetPeerAddress(uint64_t user, uint32_t ipv4, uint16_t port) {
    std::lock_guard<std::mutex> lock(mLock);
    // mPeers and mUserAt mirror each other, so both halves of the old entry go before a new one is
    // made. If user 7 is at an address and user 8 claims it, user 7 loses its entry in mPeers and
    // the address then names user 8.
    const auto old = mPeers.find(user);
    if (old != mPeers.end()) {
        mUserAt.erase(old->second);
        mPeers.erase(old);
    }
    if (port == 0 || ipv4 == 0) {
        return;
    }
    const Address address{ipv4, port};
    // An address belongs to one user: a later claim moves it.
    const auto taken = mUserAt.find(address);
    if (taken != mUserAt.end()) {
        mPeers.erase(taken->second);
    }
    mPeers[user] = address;
    mUserAt[address] = user;
}

void PingService::ForgetPeer(uint64_t user) {
    SetPeerAddress(user, 0, 0);
}

bool PingService::HasPeer(uint64_t user) const {
    std::lock_guard<std::mutex> lock(mLock);
    return mPeers.count(user) != 0;
}

void PingService::Send(uint64_t target, const PingPacket& packet, bool) {
    Address address;
    {
        // The address is copied out so that the lock is not held during the system call.
        std::lock_guard<std::mutex> lock(mLock);
        const auto found = mPeers.find(target);
        if (found == mPeers.end()) {
            return;
        }
        address = found->second;
    }
    SendTo(address, packet);
}

void PingService::SendTo(const Address& address, const PingPacket& packet) {
    if (mSocket < 0) {
        return;
    }
    uint8_t bytes[PingPacket::kBytes];
    PingPacket outgoing = packet;
    // Overwrites the port in every outgoing packet. A PONG is built from the received PING and
    // would otherwise carry the peer's port back to it.
    outgoing.pingPort = mPort;
    outgoing.Encode(bytes);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address.ipv4);
    to.sin_port = htons(address.port);
    // Unreliable by design: a lost packet is a failed ping.
    sendto(mSocket, bytes, sizeof bytes, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void PingService::TakeArrivals(std::vector<Arrival>* out) {
    std::lock_guard<std::mutex> lock(mLock);
    out->insert(out->end(), mQueue.begin(), mQueue.end());
    mQueue.clear();
}

bool PingService::WaitForArrival(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mLock);
    // The predicate covers spurious wake-ups and returns at once when a PONG is already queued.
    return mArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [this] { return !mQueue.empty(); });
}

PingService::Counters PingService::GetCounters() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mCounters;
}

void PingService::TakeIn(const uint8_t* data, size_t size, const Address& from) {
    PingPacket packet;
    std::unique_lock<std::mutex> lock(mLock);
    // The sender is checked before the content, so droppedMalformed counts only datagrams from
    // registered addresses.
    const auto sender = mUserAt.find(from);
    if (sender == mUserAt.end()) {
        ++mCounters.droppedUnknownSender;
        return;
    }
    if (!PingPacket::Decode(data, size, &packet)) {
        ++mCounters.droppedMalformed;
        return;
    }
    if (packet.kind == PingPacket::Kind::Ping) {
        ++mCounters.pingsAnswered;
        // Released before sending: SendTo needs no lock, and the main thread need not wait for the
        // system call.
        lock.unlock();
        PingPacket pong = packet;
        pong.kind = PingPacket::Kind::Pong;
        pong.wireless = kLocalLinkIsWireless;
        SendTo(from, pong);
        return;
    }
    if (mQueue.size() >= kMaxQueued) {
        // The main thread stopped draining (no frame is running): old answers are worthless.
        mQueue.erase(mQueue.begin());
    }
    mQueue.push_back({sender->second, packet, PingClock::NowMs()});
    ++mCounters.pongsQueued;
    lock.unlock();
    mArrived.notify_all();
}

void PingService::Run() {
    uint8_t buffer[512];
    while (!mStop.load()) {
        pollfd fds[2] = {{mSocket, POLLIN, 0}, {mWakePipe[0], POLLIN, 0}};
        // Waits without a time-out on both the socket and the wake pipe. The pipe's byte is not
        // read, as it only has to end the wait so that the loop condition is tested again.
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            ZOutputFunc("PingService: poll failed (%s)\n", std::strerror(errno));
            return;
        }
        // Drains the non-blocking socket until recvfrom fails, normally because nothing is left,
        // so one wake-up handles a whole burst.
        for (;;) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            // MSG_TRUNC makes recvfrom return the datagram's full length even when the buffer is
            // smaller. A 900-byte datagram gives 900, which is cut to the 512 bytes actually held
            // before TakeIn sees it.
            const ssize_t got = recvfrom(mSocket, buffer, sizeof buffer, MSG_TRUNC,
                                         reinterpret_cast<sockaddr*>(&from), &length);
            if (got < 0) {
                break;
            }
            const size_t kept =
                static_cast<size_t>(got) < sizeof buffer ? static_cast<size_t>(got) : sizeof buffer;
            TakeIn(buffer, kept, {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)});
        }
    }
}
