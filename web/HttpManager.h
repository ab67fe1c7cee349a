#pragma once
// The HTTP transport to the game's web service. One instance, GameState::pHttpManager.

// TODO: minimal HTTP manager: Init, Tick and Shutdown do nothing in this build anyway; the web
// subsystem adds requests and the platform's HTTP call result.
class HttpManager final {
public:
    explicit HttpManager(int timeoutSeconds) : mTimeoutSeconds(timeoutSeconds) {}
    void Init() {}
    void Tick() {}
    void Shutdown() {}
    int GetTimeoutSeconds() const { return mTimeoutSeconds; }

private:
    int mTimeoutSeconds;
};
