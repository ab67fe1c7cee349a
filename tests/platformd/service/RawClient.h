#pragma once
// A client of the service that speaks the wire form itself over a blocking loopback socket, from
// a source address of its choosing (127.0.0.2 and up are loopback too), so a test can play an
// attacker from one address and a player from another, send half a frame, or sit idle. Every
// wait is on the socket with a generous deadline.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platformd/wire/Frame.h"
#include "platformd/wire/FrameSplitter.h"
#include "platformd/wire/Messages.h"

class RawClient final {
public:
    static constexpr int kDeadlineMs = 60000;

    // Connects from `from` (an IPv4 loopback address) to 127.0.0.1:`port`; Connected() says if.
    RawClient(uint16_t port, const char* from = "127.0.0.1") {
        mFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (mFd < 0) {
            return;
        }
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, from, &source.sin_addr);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
        const int one = 1;
        setsockopt(mFd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (bind(mFd, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
            connect(mFd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
            close(mFd);
            mFd = -1;
        }
    }
    ~RawClient() {
        if (mFd >= 0) {
            close(mFd);
        }
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return mFd >= 0; }

    // Frames an Await read past, (type, request) in order.
    std::vector<std::pair<uint16_t, uint32_t>> passed;

    static uint64_t IdFor(uint32_t account) {
        return uint64_t{account} | (uint64_t{1} << 32) | (uint64_t{1} << 52) | (uint64_t{1} << 56);
    }

    // Sends raw bytes (part of a frame, say); false when the socket is gone.
    bool SendBytes(const std::vector<uint8_t>& bytes) {
        size_t sent = 0;
        while (mFd >= 0 && sent < bytes.size()) {
            const ssize_t n = send(mFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<size_t>(n);
        }
        return mFd >= 0;
    }
    template <class Message>
    uint32_t Send(uint16_t type, const Message& message) {
        const uint32_t request = mNext++;
        SendBytes(frame::Encode(type, request, message));
        return request;
    }
    // The greeting of `account` (its own secret unless one is given).
    static msg::Hello Hello(uint32_t account, const std::string& secret = "") {
        msg::Hello hello;
        hello.user = IdFor(account);
        hello.secret = secret.empty() ? "raw-secret-of-user-" + std::to_string(account) : secret;
        hello.name = "Raw" + std::to_string(account);
        return hello;
    }

    // Signs in; the hello's result code (0 when none came).
    int32_t SignIn(uint32_t account, const std::string& secret = "") {
        const uint32_t request = Send(msg::kHello, Hello(account, secret));
        msg::HelloResult result;
        result.result = 0;
        return Await(msg::kHelloResult, request, &result) ? result.result : 0;
    }

    // Reads frames until one of `type` answers `request` (0: any notice of that type); false on
    // end of stream or the deadline.
    template <class Message>
    bool Await(uint16_t type, uint32_t request, Message* message) {
        std::vector<uint8_t> body;
        while (Read(&body)) {
            WireReader reader(body.data(), body.size());
            frame::Header header;
            if (frame::ReadHeader(&reader, &header) && header.type == type &&
                header.request == request) {
                return frame::DecodeBody(&reader, message);
            }
            passed.push_back({header.type, header.request});
        }
        return false;
    }
    // The result code of a plain result reply to `request`; 0 when none came.
    int32_t AwaitResult(uint32_t request) {
        msg::ResultReply reply;
        reply.result = 0;
        return Await(msg::kResult, request, &reply) ? reply.result : 0;
    }

    // True once the service closed the connection (anything it still sent is read and dropped);
    // false if it is still open at the deadline.
    bool AwaitClosed() {
        std::vector<uint8_t> body;
        while (Read(&body)) {
        }
        return mClosed;
    }

private:
    // The next whole frame body; false at end of stream (mClosed) or the deadline.
    bool Read(std::vector<uint8_t>* body) {
        for (int waited = 0; mFd >= 0 && !mClosed;) {
            if (mSplitter.Next(body)) {
                return true;
            }
            pollfd entry{mFd, POLLIN, 0};
            const int ready = poll(&entry, 1, 100);
            if (ready <= 0) {
                waited += 100;
                if (waited >= kDeadlineMs) {
                    return false;
                }
                continue;
            }
            uint8_t buffer[4096];
            const ssize_t got = recv(mFd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                mClosed = true;
                return false;
            }
            mSplitter.Append(buffer, static_cast<size_t>(got));
        }
        return false;
    }

    int mFd = -1;
    bool mClosed = false;
    uint32_t mNext = 2;
    FrameSplitter mSplitter{frame::kMaxServiceBodyBytes};
};
