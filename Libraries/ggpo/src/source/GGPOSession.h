#pragma once
// The session behind the `ggpo_` functions: one abstract class, one back end per kind of session
// (peer-to-peer, spectator and sync test, in backends/). The base
// answers for the operations a back end leaves alone: Chat, DisconnectPlayer, GetNetworkStats and
// Logv succeed and do nothing, the three setters are NOT_SUPPORTED, the frame queries answer -1,
// -1 and false, and the packet-path switch is ignored and reported on.

#include <cstdarg>

#include "Libraries/ggpo/src/source/ggpo.h"

class GGPOSession {
public:
    GGPOSession() = default;
    GGPOSession(const GGPOSession&) = delete;
    GGPOSession& operator=(const GGPOSession&) = delete;
    virtual ~GGPOSession();

    virtual GGPOErrorCode DoPoll(int timeout) = 0;
    virtual GGPOErrorCode AddPlayer(const GGPOPlayer* player, GGPOPlayerHandle* handle) = 0;
    virtual GGPOErrorCode AddLocalInput(GGPOPlayerHandle handle, const void* values, int size) = 0;
    virtual GGPOErrorCode SyncInput(void* values, int size, int* disconnect_flags) = 0;
    virtual GGPOErrorCode IncrementFrame() = 0;
    virtual GGPOErrorCode Chat(const char* text);
    virtual GGPOErrorCode DisconnectPlayer(GGPOPlayerHandle handle);
    virtual GGPOErrorCode GetNetworkStats(GGPONetworkStats* stats, GGPOPlayerHandle handle);
    virtual GGPOErrorCode Logv(const char* format, va_list args);
    virtual GGPOErrorCode SetFrameDelay(GGPOPlayerHandle handle, int frame_delay);
    virtual GGPOErrorCode SetDisconnectTimeout(int timeout_ms);
    virtual GGPOErrorCode SetDisconnectNotifyStart(int timeout_ms);
    virtual int GetCurrentFrame() const;
    virtual int GetLastConfirmedFrame() const;
    virtual bool GetIsRollback() const;
    virtual void UseSteamP2PNetworking(bool on);
    virtual bool IsUsingSteamP2PNetworking() const;
};
