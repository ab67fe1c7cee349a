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
    if (const char* port = std::getenv("VANTORELLE_NET_PORT")) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(port, &end, 10);
        if (end != port && *end == '\0' && value <= 65535) {
            mPort = static_cast<uint16_t>(value);
        }
    }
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
