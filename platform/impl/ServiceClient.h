#pragma once
// The game's one TCP connection to the platform service. Nothing blocks: the socket is
// non-blocking and Poll (called from the callback pump) connects, writes, reads and hands each
// answer to the handler its request named, and each notice to the handler of its type. A request
// made while the connection is down fails at once (Request returns 0); a connection that breaks
// fails every request still waiting (its handler gets a null reader) and is tried again a few
// seconds later. Internal to the platform library; main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/impl/ServiceEventSink.h"
#include "platformd/wire/Frame.h"
#include "platformd/wire/FrameSplitter.h"

class ServiceClient final {
public:
    struct Identity {
        uint64_t user = 0;
        std::string secret;
        std::string name;
        uint16_t udpPort = 0;
        // Gives the secret when `secret` is empty, once a service has been reached: a game that
        // never meets a service never writes one. An empty answer keeps the client refused.
        std::function<std::string()> secretSource;
    };
    // Gets the answer's reader, or null when the request failed without one (connection lost).
    using ReplyHandler = std::function<void(const frame::Header& header, WireReader* reader)>;
    using NoticeHandler = std::function<void(WireReader* reader)>;
    using ClockMs = int64_t (*)();

    enum class State { kOffline, kConnecting, kGreeting, kReady, kRefused };

    // `address` is "host:port" (an IPv4 address or "localhost"). Nothing happens until Start.
    ServiceClient(std::string address, Identity identity, ServiceEventSink* sink);
    // Starts connecting. `udpPort`, when given, is asked for the game's UDP port at every
    // (re)connection, so lobby members learn where to send peer packets.
    void Start(std::function<uint16_t()> udpPort = nullptr);
    ~ServiceClient();
    ServiceClient(const ServiceClient&) = delete;
    ServiceClient& operator=(const ServiceClient&) = delete;

    static bool ParseAddress(const std::string& text, uint32_t* ip, uint16_t* port);

    State GetState() const { return mState; }
    // Connected, or on the way there: a request now is sent once the greeting is done.
    bool Usable() const {
        return mState == State::kConnecting || mState == State::kGreeting ||
               mState == State::kReady;
    }
    uint64_t User() const { return mIdentity.user; }
    const std::string& Name() const { return mIdentity.name; }
    ServiceEventSink* Sink() const { return mSink; }

    // Queues one request; its id, or 0 when the connection is down (nothing is queued).
    template <class Message>
    uint32_t Request(uint16_t type, const Message& message, ReplyHandler handler) {
        if (!Usable()) {
            return 0;
        }
        const uint32_t id = mNextRequest++;
        if (mNextRequest == 0) {
            mNextRequest = 1;
        }
        Queue(frame::Encode(type, id, message), id, std::move(handler));
        return id;
    }
    void OnNotice(uint16_t type, NoticeHandler handler) { mNotices[type] = std::move(handler); }
    // Called when the connection is lost (after the waiting requests failed).
    void OnDisconnect(std::function<void()> handler) { mOnDisconnect = std::move(handler); }

    // Does all the pending socket work; returns when it would block.
    void Poll();
    // Test hook: the clock that spaces reconnection attempts (null: a steady clock).
    static void SetClock(ClockMs clock);
    // Waits up to `timeoutMs` for the socket to have something to read or to finish connecting.
    bool Wait(int timeoutMs) const;

private:
    void Connect();
    // Puts the hello in front of whatever was queued while connecting; false when no secret.
    bool Greet();
    void Fail();
    void Queue(std::vector<uint8_t> frame, uint32_t id, ReplyHandler handler);
    void Flush();
    void ReadAll();
    void HandleBody(const std::vector<uint8_t>& body);

    std::string mAddress;
    Identity mIdentity;
    ServiceEventSink* mSink;
    int mSocket = -1;
    State mState = State::kOffline;
    int64_t mRetryAtMs = 0;
    uint32_t mNextRequest = 1;
    uint32_t mHelloRequest = 0;
    // The hello goes first, so requests queued behind it before its answer are served after it.
    std::vector<uint8_t> mOutput;
    FrameSplitter mSplitter;
    std::map<uint32_t, ReplyHandler> mPending;
    std::map<uint16_t, NoticeHandler> mNotices;
    std::function<void()> mOnDisconnect;
    std::function<uint16_t()> mUdpPort;
};
