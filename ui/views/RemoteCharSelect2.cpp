/*
 * Defines the global peer link and its teardown: HangUp logs when no link is live, but updates
 * both flags either way.
 */
#include "ui/views/RemoteCharSelect2.h"

#include "system/LogManager.h"

RemoteCharSelect2 theRCS2;

void RemoteCharSelect2::Tick() {}

void RemoteCharSelect2::GetSteamSockets(unsigned& listenSocket, unsigned& connectSocket) const {
    listenSocket = ~0u;
    connectSocket = ~0u;
}

void RemoteCharSelect2::HangUp(bool /*skipClosingPackets*/, bool) {
    if (!mLinkLive) {
        gLogManager.Log("RemoteCharSelect2::HangUp: not connected");
    }
    mHungUp = true;
    mLinkLive = false;
}
