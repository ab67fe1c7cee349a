#pragma once
// The ping thread and its socket. One UDP socket, bound at start, and one worker thread
// ("pingThread") that waits on it: every PING from a known peer is answered at once with a PONG,
// and every PONG is stamped with its arrival time (PingClock) and queued for the main thread,
// which hands it to the user's ping state. So a round trip is measured within about a
// millisecond of the packet's arrival, whatever the frame rate.
//
// The thread touches only the socket, the peer table and the queue, each under this object's
// lock; ping states stay on the main thread. Datagrams from addresses no peer was registered at
// are dropped (and counted): a PONG names its user by the address it came from.
// Start, Stop and peer registration: main thread. Send and TakeArrivals: main thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "system/Network/PingPacket.h"
#include "system/Network/PingTransport.h"

class PingService final : public PingTransport {
public:
    struct Arrival {
        uint64_t sender = 0;
        PingPacket packet;
        // PingClock time at which the ping thread read it.
        double arrivalMs = 0.0;
    };
    struct Counters {
        int pingsAnswered = 0;
        int pongsQueued = 0;
        int droppedUnknownSender = 0;
        int droppedMalformed = 0;
    };
    static constexpr size_t kMaxQueued = 1024;

    PingService() = default;
    ~PingService();
    PingService(const PingService&) = delete;
    PingService& operator=(const PingService&) = delete;

    // The process's service, started on first use on the platform's bind address
    // (VANTORELLE_NET_BIND, default 127.0.0.1). Its socket may have failed to open: Port() 0.
    static PingService& Shared();

    // Binds `bindIp`:0 and starts the thread; false (logged) when the socket cannot be opened.
    bool Start(const char* bindIp);
    // Ends the thread and closes the socket.
    void Stop();
    bool IsRunning() const { return mSocket >= 0; }
    // The bound port; 0 while not running.
    uint16_t Port() const { return mPort; }

    // Where `user`'s ping service listens (IPv4 and port in host order). Port 0 forgets.
    void SetPeerAddress(uint64_t user, uint32_t ipv4, uint16_t port);
    void ForgetPeer(uint64_t user);
    bool HasPeer(uint64_t user) const;

    // Sends to the user's registered address; nothing when none is registered.
    void Send(uint64_t target, const PingPacket& packet, bool reliable) override;
    // Moves every queued PONG into `out` (appended), oldest first.
    void TakeArrivals(std::vector<Arrival>* out);
    // Blocks up to `timeoutMs` until a PONG is queued; true when one is. For tests.
    bool WaitForArrival(int timeoutMs);
    Counters GetCounters() const;

private:
    struct Address {
        uint32_t ipv4 = 0;
        uint16_t port = 0;
        bool operator<(const Address& other) const {
            return ipv4 != other.ipv4 ? ipv4 < other.ipv4 : port < other.port;
        }
    };

    void Run();
    void SendTo(const Address& address, const PingPacket& packet);
    void TakeIn(const uint8_t* data, size_t size, const Address& from);

    int mSocket = -1;
    uint16_t mPort = 0;
    int mWakePipe[2] = {-1, -1};
    std::thread mThread;
    std::atomic<bool> mStop{false};

    mutable std::mutex mLock;
    std::map<uint64_t, Address> mPeers;
    std::map<Address, uint64_t> mUserAt;
    std::vector<Arrival> mQueue;
    std::condition_variable mArrived;
    Counters mCounters;
};
