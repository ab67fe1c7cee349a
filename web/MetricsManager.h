#pragma once
// Analytics events to the web service. One global, gMetricsManager.

// TODO: minimal analytics: the game-launch event is not sent until the web subsystem exists.
class MetricsManager final {
public:
    // Sends the game-launch event; once at the end of start-up.
    void LogGameStart() { mGameStartLogged = true; }
    bool WasGameStartLogged() const { return mGameStartLogged; }

private:
    bool mGameStartLogged = false;
};

extern MetricsManager gMetricsManager;
