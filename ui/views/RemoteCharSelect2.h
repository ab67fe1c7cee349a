#pragma once
// The peer link: one small shared record kept in step with the opponent. One global, theRCS2.

// TODO: minimal peer link: never connected; the rollback subsystem replaces it.
class RemoteCharSelect2 final {
public:
    // Once per frame keeps the shared record in step.
    void Tick();

    bool mFirstPacketReceived = false;
    bool mLinkLive = false;
};

extern RemoteCharSelect2 theRCS2;
