#include "platform/impl/ServiceClient.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platformd/wire/Messages.h"

namespace {

constexpr int64_t kRetryDelayMs = 3000;

ServiceClient::ClockMs gClock = nullptr;

int64_t NowMs() {
    if (gClock != nullptr) {
        return gClock();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void ServiceClient::SetClock(ClockMs clock) {
    gClock = clock;
}

bool ServiceClient::ParseAddress(const std::string& text, uint32_t* ip, uint16_t* port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) {
        return false;
    }
    std::string host = text.substr(0, colon);
    if (host == "localhost") {
        host = "127.0.0.1";
    }
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) {
        return false;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str() + colon + 1, &end, 10);
    if (*end != '\0' || value == 0 || value > 65535) {
        return false;
    }
    *ip = ntohl(address.s_addr);
    *port = static_cast<uint16_t>(value);
    return true;
}

ServiceClient::ServiceClient(std::string address, Identity identity, ServiceEventSink* sink)
    : mAddress(std::move(address)),
      mIdentity(std::move(identity)),
      mSink(sink),
      mSplitter(frame::kMaxServiceBodyBytes) {}

void ServiceClient::Start(std::function<uint16_t()> udpPort) {
    mUdpPort = std::move(udpPort);
    Connect();
}

ServiceClient::~ServiceClient() {
    if (mSocket >= 0) {
        close(mSocket);
    }
}

void ServiceClient::Connect() {
    uint32_t ip = 0;
    uint16_t port = 0;
    mRetryAtMs = NowMs() + kRetryDelayMs;
    if (!ParseAddress(mAddress, &ip, &port)) {
        mState = State::kOffline;
        return;
    }
    mSocket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (mSocket < 0) {
        mState = State::kOffline;
        return;
    }
    const int one = 1;
    setsockopt(mSocket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(ip);
    target.sin_port = htons(port);
    const int result = connect(mSocket, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
    if (result != 0 && errno != EINPROGRESS) {
        // Refused at once (nothing listens): every request fails until the next attempt.
        close(mSocket);
        mSocket = -1;
        mState = State::kOffline;
        return;
    }
    mState = State::kConnecting;
    mSplitter = FrameSplitter(frame::kMaxServiceBodyBytes);
    mOutput.clear();
    if (result == 0 && Greet()) {
        mState = State::kGreeting;
    }
}

bool ServiceClient::Greet() {
    if (mIdentity.secret.empty() && mIdentity.secretSource) {
        mIdentity.secret = mIdentity.secretSource();
    }
    if (mIdentity.secret.empty()) {
        // Without a secret the service cannot know this user: nothing online until restarted.
        mState = State::kRefused;
        Fail();
        return false;
    }
    msg::Hello hello;
    hello.user = mIdentity.user;
    hello.secret = mIdentity.secret;
    hello.name = mIdentity.name;
    hello.udpPort = mUdpPort ? mUdpPort() : mIdentity.udpPort;
    mHelloRequest = mNextRequest++;
    if (mNextRequest == 0) {
        mNextRequest = 1;
    }
    const std::vector<uint8_t> bytes = frame::Encode(msg::kHello, mHelloRequest, hello);
    mOutput.insert(mOutput.begin(), bytes.begin(), bytes.end());
    return true;
}

void ServiceClient::Fail() {
    if (mSocket >= 0) {
        close(mSocket);
        mSocket = -1;
    }
    if (mState != State::kRefused) {
        mState = State::kOffline;
    }
    mRetryAtMs = NowMs() + kRetryDelayMs;
    mOutput.clear();
    // Moved out first: a handler may start a new request, which must fail at once.
    std::map<uint32_t, ReplyHandler> pending;
    pending.swap(mPending);
    for (auto& [id, handler] : pending) {
        frame::Header header;
        header.request = id;
        handler(header, nullptr);
    }
    if (mOnDisconnect) {
        mOnDisconnect();
    }
}

void ServiceClient::Queue(std::vector<uint8_t> frame, uint32_t id, ReplyHandler handler) {
    mOutput.insert(mOutput.end(), frame.begin(), frame.end());
    mPending[id] = std::move(handler);
    Flush();
}

void ServiceClient::Flush() {
    if (mSocket < 0 || mState == State::kConnecting) {
        return;
    }
    size_t sent = 0;
    while (sent < mOutput.size()) {
        const ssize_t written =
            send(mSocket, mOutput.data() + sent, mOutput.size() - sent, MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                break;
            }
            mOutput.erase(mOutput.begin(), mOutput.begin() + static_cast<std::ptrdiff_t>(sent));
            Fail();
            return;
        }
        sent += static_cast<size_t>(written);
    }
    mOutput.erase(mOutput.begin(), mOutput.begin() + static_cast<std::ptrdiff_t>(sent));
}

void ServiceClient::Poll() {
    if (mState == State::kOffline) {
        if (NowMs() >= mRetryAtMs) {
            Connect();
        }
        if (mState == State::kOffline) {
            return;
        }
    }
    if (mSocket < 0) {
        return;
    }
    if (mState == State::kConnecting) {
        pollfd entry{mSocket, POLLOUT, 0};
        if (poll(&entry, 1, 0) <= 0) {
            return;
        }
        int error = 0;
        socklen_t length = sizeof(error);
        if (getsockopt(mSocket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            Fail();
            return;
        }
        if (!Greet()) {
            return;
        }
        mState = State::kGreeting;
    }
    Flush();
    if (mSocket >= 0) {
        ReadAll();
    }
}

void ServiceClient::ReadAll() {
    uint8_t buffer[16 * 1024];
    for (;;) {
        const ssize_t got = recv(mSocket, buffer, sizeof(buffer), 0);
        if (got == 0) {
            Fail();
            return;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                Fail();
            }
            break;
        }
        mSplitter.Append(buffer, static_cast<size_t>(got));
    }
    std::vector<uint8_t> body;
    while (mSocket >= 0 && mSplitter.Next(&body)) {
        HandleBody(body);
    }
    if (mSplitter.Failed() && mSocket >= 0) {
        Fail();
    }
}

void ServiceClient::HandleBody(const std::vector<uint8_t>& body) {
    WireReader reader(body.data(), body.size());
    frame::Header header;
    if (!frame::ReadHeader(&reader, &header)) {
        Fail();
        return;
    }
    if (header.type == msg::kHelloResult && header.request == mHelloRequest) {
        msg::HelloResult result;
        if (!frame::DecodeBody(&reader, &result)) {
            Fail();
            return;
        }
        if (result.result == msg::kOk) {
            mState = State::kReady;
        } else if (result.result == msg::kBadSecret || result.result == msg::kInvalidParam) {
            // Another secret is bound to this id (or the id is none): trying again cannot help.
            mState = State::kRefused;
            Fail();
        } else {
            // Throttled, or the service's database away for a moment: offline, and later again.
            Fail();
        }
        return;
    }
    if (header.request == 0) {
        const auto notice = mNotices.find(header.type);
        if (notice != mNotices.end()) {
            notice->second(&reader);
        }
        return;
    }
    const auto pending = mPending.find(header.request);
    if (pending == mPending.end()) {
        return;  // an answer nobody waits for (its request already failed)
    }
    ReplyHandler handler = std::move(pending->second);
    mPending.erase(pending);
    handler(header, &reader);
}

bool ServiceClient::Wait(int timeoutMs) const {
    if (mSocket < 0) {
        return false;
    }
    pollfd entry{mSocket, static_cast<short>(mState == State::kConnecting ? POLLOUT : POLLIN), 0};
    return poll(&entry, 1, timeoutMs) > 0;
}
