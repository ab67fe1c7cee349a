#pragma once
// The online task and status machine. Member of the scene.

// TODO: minimal network manager: no lobbies or matchmaking yet; the online services replace it.
class NetworkManager final {
public:
    // Resets the notice flags and error text; once at start-up.
    void InitializeNetwork();
    void ShutdownNetwork() {}
    // One step of the online services.
    void Update() {}

private:
    bool mShowNotice = false;
    const char* mErrorText = "An Error Occured";
};
