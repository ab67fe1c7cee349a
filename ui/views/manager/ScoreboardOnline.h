#pragma once
// What the leaderboard screen's session needs of the online manager around its leaderboard
// manager: a hook each, any of which may be left empty (nothing done; no shutdown under way; no
// error text). Main thread only.

#include <functional>
#include <string>

struct ScoreboardOnline {
    std::function<void()> takeOver;          // hand the manager the online notice and error text
    std::function<bool()> shuttingDown;      // a shutdown is still under way
    std::function<std::string()> errorText;  // the online manager's last error
    std::function<void()> requestShutdown;
};
