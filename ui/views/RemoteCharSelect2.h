#pragma once
// The peer link: one small shared record kept in step with the opponent. One global, theRCS2.

// TODO: minimal peer link: never connected and without platform sockets; the rollback subsystem
// replaces it.
class RemoteCharSelect2 final {
public:
    // Once per frame keeps the shared record in step.
    void Tick();
    // The link's two platform sockets; all bits set while there are none.
    void GetSteamSockets(unsigned& listenSocket, unsigned& connectSocket) const;
    // Marks the link as hung up and no longer live.
    void HangUp(bool skipClosingPackets, bool);
    // The link's quality as the HUD's connection bars show it: poor networking, or traffic going
    // through the platform's packet relay. Both false while the link has no sockets.
    bool IsUsingBadNetworking() const { return mBadNetworking; }
    bool IsUsingP2PPacketRelay() const { return mUsingPacketRelay; }

    bool mFirstPacketReceived = false;
    bool mLinkLive = false;
    bool mHungUp = false;
    bool mBadNetworking = false;
    bool mUsingPacketRelay = false;
};

extern RemoteCharSelect2 theRCS2;
