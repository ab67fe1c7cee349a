/*
 * Supplies the answers for operations that a back end does not override. They read and keep no
 * state, so they are the same at any point of a session, and a back end with its own frame counter
 * must override the frame queries to expose it.
 */
#include "Libraries/ggpo/src/source/GGPOSession.h"

#include "morvane/poison_clock.h"

GGPOSession::~GGPOSession() = default;

GGPOErrorCode GGPOSession::Chat(const char*) {
    return GGPO_ERRORCODE_SUCCESS;
}

GGPOErrorCode GGPOSession::DisconnectPlayer(GGPOPlayerHandle) {
    return GGPO_ERRORCODE_SUCCESS;
}

GGPOErrorCode GGPOSession::GetNetworkStats(GGPONetworkStats*, GGPOPlayerHandle) {
    // Success here does not mean that the structure was filled: it is left as the caller passed
    // it.
    return GGPO_ERRORCODE_SUCCESS;
}

// The diagnostic log is discarded.
GGPOErrorCode GGPOSession::Logv(const char*, va_list) {
    return GGPO_ERRORCODE_SUCCESS;
}

GGPOErrorCode GGPOSession::SetFrameDelay(GGPOPlayerHandle, int) {
    return GGPO_ERRORCODE_NOT_SUPPORTED;
}

GGPOErrorCode GGPOSession::SetDisconnectTimeout(int) {
    return GGPO_ERRORCODE_NOT_SUPPORTED;
}

GGPOErrorCode GGPOSession::SetDisconnectNotifyStart(int) {
    return GGPO_ERRORCODE_NOT_SUPPORTED;
}

int GGPOSession::GetCurrentFrame() const {
    return -1;
}

int GGPOSession::GetLastConfirmedFrame() const {
    return -1;
}

bool GGPOSession::GetIsRollback() const {
    return false;
}

void GGPOSession::UseSteamP2PNetworking(bool) {}

bool GGPOSession::IsUsingSteamP2PNetworking() const {
    return true;
}
