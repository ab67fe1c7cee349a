#include "system/Network/NetworkManager.h"

#include <cstdint>
#include <cstring>

namespace {

void CopyPeer(const NetworkManager::PeerInfo& peer, char* address, int& localPort,
              int& remotePort) {
    std::memcpy(address, peer.address, NetworkManager::kAddressBytes);
    address[NetworkManager::kAddressBytes - 1] = '\0';
    localPort = peer.localPort;
    remotePort = peer.remotePort;
}

}  // namespace

void NetworkManager::InitializeNetwork() {
    mShowNotice = false;
    mErrorText = "An Error Occured";
}

int NetworkManager::NextSeed(int seed) {
    // In 64 bits, so a seed near the ends of the int range cannot overflow on the way.
    const int64_t old = seed;
    int64_t next = old + (old + 563) % 71;
    while (next > 1000000) {
        next -= 1000000;
    }
    while (next < 1) {
        next += 1000000;
    }
    if (next == old) {
        next += 181;
    }
    return static_cast<int>(next);
}

void NetworkManager::AdvanceSeed() {
    mConnection.seed = NextSeed(mConnection.seed);
}

bool NetworkManager::GetConnectionInformation(char* address, int& localPort, int& remotePort,
                                              bool& iAmPlayer2, int& seed) const {
    if (!mConnection.known) {
        return false;
    }
    CopyPeer(mConnection.peer, address, localPort, remotePort);
    iAmPlayer2 = mConnection.iAmPlayer2;
    seed = mConnection.seed;
    return true;
}

void NetworkManager::GetSpectatorConnectionInformationByIndex(int i, char* address, int& localPort,
                                                              int& remotePort, int& seed) const {
    constexpr int kStored = sizeof(mConnection.spectators) / sizeof(mConnection.spectators[0]);
    if (i < 0 || i >= kStored) {
        return;
    }
    CopyPeer(mConnection.spectators[i], address, localPort, remotePort);
    seed = mConnection.seed;
}

void NetworkManager::GetSpectatorTargetConnectionInformation(char* address, int& localPort,
                                                             int& remotePort, int& seed) const {
    CopyPeer(mConnection.peer, address, localPort, remotePort);
    seed = mConnection.seed;
}
