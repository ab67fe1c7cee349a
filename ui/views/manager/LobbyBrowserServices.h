#pragma once
// What the main menu's lobby browser asks of the online services: the social lobby helper that
// searches for and joins lobbies (asked afresh on every use; null when there is none), the
// online manager's search task, the matchmaking lobby's shutdown and a clock for the wait before
// a new search. The scene answers (include_Z/Scene/SceneLobbyBrowser.h). This base answers as a
// game without online services, never null: no helper (the browser finds nothing), no search
// started, a clock that stands at 0. Every call only starts work; outcomes are polled from the
// helper. Main thread only.

class LobbyHelper;
class OptionsContainer;

class LobbyBrowserServices {
public:
    virtual ~LobbyBrowserServices() = default;

    virtual LobbyHelper* SocialLobbyHelper();
    // Starts the online manager's lobby search with `filters`; false when it was not started.
    virtual bool PrepareLobbySearch(OptionsContainer& filters);
    // The matchmaking manager leaves its lobbies and forgets the search.
    virtual void ShutdownLobby();
    // Seconds on a clock that never goes back (the performance counter; a test's own clock).
    virtual double ClockSeconds();

    // The answers of a game without online services.
    static LobbyBrowserServices& None();
};
