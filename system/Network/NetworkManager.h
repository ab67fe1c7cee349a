#pragma once
// The online task and status machine. Member of the scene.

// TODO: minimal network manager: no lobbies or matchmaking yet, and the connection data of a
// match is whatever was put into `mConnection` (nothing by default); the online services replace
// it.
class NetworkManager final {
public:
    static constexpr int kAddressBytes = 32;

    // One peer of the coming match.
    struct PeerInfo {
        char address[kAddressBytes] = {};
        int localPort = -1;
        int remotePort = -1;
    };
    struct ConnectionData {
        bool known = false;
        bool spectating = false;
        bool iAmPlayer2 = false;
        int seed = -1;
        // The opponent, or the host to watch while spectating.
        PeerInfo peer;
        int numSpectators = 0;
        PeerInfo spectators[64];
    };

    // Resets the notice flags and error text; once at start-up.
    void InitializeNetwork();
    void ShutdownNetwork() {}
    // One step of the online services.
    void Update() { ++mUpdates; }

    bool IsSpectating() const { return mConnection.spectating; }
    // The opponent's address (32 bytes), the two ports, the local player's side and the shared
    // seed; false when no connection data is known.
    bool GetConnectionInformation(char* address, int& localPort, int& remotePort, bool& iAmPlayer2,
                                  int& seed) const;
    int GetNumSpectators() const { return mConnection.numSpectators; }
    void GetSpectatorConnectionInformationByIndex(int i, char* address, int& localPort,
                                                  int& remotePort, int& seed) const;
    void GetSpectatorTargetConnectionInformation(char* address, int& localPort, int& remotePort,
                                                 int& seed) const;
    // Steps the seed both sides share to its next value, the same way on both, so that they keep
    // sharing it: never to the same value, always within 1..1000000 (a seed already past that
    // range lands in it after one step), plus 181 where the step would give the seed back.
    void AdvanceSeed();
    // The stepping rule alone.
    static int NextSeed(int seed);

    // Reads the online settings file into the connection data.
    void ParseOnlineSettingsFile() {}

    ConnectionData mConnection;
    int mUpdates = 0;

private:
    bool mShowNotice = false;
    const char* mErrorText = "An Error Occured";
};
