#pragma once
// One client's TCP connection to the service: cuts the stream into frames, hands each body to the
// service, and writes what the service sends in order. A frame the service rejects, a stream that
// breaks the framing, or output piling up past the limit closes this connection only.
// Runs on the service's event thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <boost/asio/ip/tcp.hpp>

#include "platformd/wire/FrameSplitter.h"

class ServiceSession final : public std::enable_shared_from_this<ServiceSession> {
public:
    // Takes one body; false closes the connection.
    using BodyHandler = std::function<bool(ServiceSession*, const std::vector<uint8_t>&)>;
    using CloseHandler = std::function<void(ServiceSession*, bool malformed)>;

    ServiceSession(boost::asio::ip::tcp::socket socket, size_t maxQueuedBytes, BodyHandler onBody,
                   CloseHandler onClose);

    void Start();
    void Send(std::vector<uint8_t> frame);
    void Close(bool malformed);
    bool IsOpen() const { return mOpen; }

    uint64_t user = 0;  // 0 until the hello bound an id
    uint32_t peerIp = 0;
    uint16_t udpPort = 0;

private:
    void Read();
    void WriteNext();

    boost::asio::ip::tcp::socket mSocket;
    FrameSplitter mSplitter;
    std::vector<uint8_t> mReadBuffer;
    std::deque<std::vector<uint8_t>> mOutput;
    size_t mQueuedBytes = 0;
    size_t mMaxQueuedBytes;
    bool mWriting = false;
    bool mOpen = true;
    BodyHandler mOnBody;
    CloseHandler mOnClose;
};
