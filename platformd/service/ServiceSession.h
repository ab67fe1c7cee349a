#pragma once
// One client's TCP connection to the service: cuts the stream into frames, hands each body to the
// service, and writes what the service sends in order. A frame the service rejects, a stream that
// breaks the framing, or output piling up past the limit closes this connection only. So does
// time: a connection must sign in within its sign-in time-out, a frame begun must be whole within
// the frame time-out (a frame dribbled a byte at a time), and a signed-in connection that the
// service lets idle (in no lobby) is closed after the idle time-out without a frame.
// Runs on the service's event thread.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "platformd/wire/FrameSplitter.h"

class ServiceSession final : public std::enable_shared_from_this<ServiceSession> {
public:
    using Clock = std::chrono::steady_clock;
    enum class Close {
        kPeer,           // the client closed or the socket failed
        kMalformed,      // a frame the service cannot accept
        kOverflow,       // output left unread past the limit
        kSignInTimeout,  // not signed in in time
        kFrameTimeout,   // a frame begun and not finished in time
        kIdle,           // nothing sent for the idle time-out
        kReplaced,       // the same user signed in on another connection
        kStopping,       // the service stops
    };
    enum class Next {
        kContinue,
        kPause,  // deliver no further body until Resume (an answer is awaited from the store)
        kClose,  // malformed
    };
    struct Timeouts {
        int64_t signInMs = 10000;
        int64_t frameMs = 10000;
        int64_t idleMs = 600000;
    };
    using BodyHandler = std::function<Next(ServiceSession*, const std::vector<uint8_t>&)>;
    using CloseHandler = std::function<void(ServiceSession*, Close why)>;
    // True when the connection may be closed for idling (the service says, e.g. in no lobby).
    using IdlePolicy = std::function<bool(const ServiceSession*)>;

    // `address`: the peer's, as the service counted it.
    ServiceSession(boost::asio::ip::tcp::socket socket, boost::asio::ip::address address,
                   size_t maxQueuedBytes, Timeouts timeouts, BodyHandler onBody,
                   CloseHandler onClose, IdlePolicy mayIdle);

    void Start();
    void Send(std::vector<uint8_t> frame);
    void Shut(Close why);
    bool IsOpen() const { return mOpen; }
    // Delivers the bodies held back since a kPause, then reads on.
    void Resume();
    const boost::asio::ip::address& Address() const { return mAddress; }

    uint64_t user = 0;  // 0 until the hello bound an id
    uint32_t peerIp = 0;
    uint16_t udpPort = 0;

    Clock::time_point Opened() const { return mOpened; }

private:
    void Read();
    // Hands out complete bodies; false when the connection closed on the way.
    bool Deliver();
    void WriteNext();
    Clock::time_point Deadline(Close* why) const;
    void ArmTimer(Clock::time_point at);

    boost::asio::ip::tcp::socket mSocket;
    boost::asio::steady_timer mTimer;
    boost::asio::ip::address mAddress;
    FrameSplitter mSplitter;
    std::vector<uint8_t> mReadBuffer;
    std::deque<std::vector<uint8_t>> mOutput;
    size_t mQueuedBytes = 0;
    size_t mMaxQueuedBytes;
    Timeouts mTimeouts;
    Clock::time_point mOpened;
    Clock::time_point mLastFrame;
    Clock::time_point mPartialSince;
    bool mPartial = false;
    Clock::time_point mTimerAt = Clock::time_point::max();
    bool mWriting = false;
    bool mOpen = true;
    bool mPaused = false;
    bool mReading = false;
    BodyHandler mOnBody;
    CloseHandler mOnClose;
    IdlePolicy mMayIdle;
};
