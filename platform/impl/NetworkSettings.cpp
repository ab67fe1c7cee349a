#include "platform/impl/NetworkSettings.h"

#include <chrono>
#include <cstdlib>

namespace {

constexpr uint32_t kLoopbackIp = 0x7F000001;

}  // namespace

NetworkSettings& NetworkSettings::Get() {
    static NetworkSettings settings;
    return settings;
}

NetworkSettings::NetworkSettings() {
    ReadEnvironment();
}

void NetworkSettings::Reset() {
    mPeers.clear();
    mClock = nullptr;
    ReadEnvironment();
}

void NetworkSettings::ReadEnvironment() {
    mBindIp = kLoopbackIp;
    mPort = 0;
    uint32_t ip = 0;
    if (WireAddress::ParseIp(std::getenv("VANTORELLE_NET_BIND"), &ip)) {
        mBindIp = ip;
    }
    ParsePort(std::getenv("VANTORELLE_NET_PORT"), &mPort);
}

bool NetworkSettings::ParsePort(const char* text, uint16_t* port) {
    if (text == nullptr) {
        return false;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || value > 65535) {
        return false;
    }
    *port = static_cast<uint16_t>(value);
    return true;
}

void NetworkSettings::SetLocal(uint32_t bind_ip, uint16_t port) {
    mBindIp = bind_ip;
    mPort = port;
}

uint32_t NetworkSettings::NowMs() const {
    if (mClock != nullptr) {
        return mClock();
    }
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
