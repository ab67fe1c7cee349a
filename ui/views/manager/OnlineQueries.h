#pragma once
// What the online screens ask of the game: the online confirm, searching, loader and ping screens'
// ports, the main menu's lobby browser, the social lobby's services, its announcer voices, the
// post-match leave choice, a spectator's launch, the leaderboards, joining a listed room and
// this machine's side of an online match. This base answers as a game without a scene (ports
// and services that start nothing, nothing taken or joined); None() is that game. Main thread
// only.

#include "ui/views/manager/ScoreboardOnline.h"

class LobbyBrowserServices;
class LobbyHelper;
class LobbyRoomServices;
class OnlineScreenPorts;
class ScoreboardManager_STEAM;

class OnlineQueries {
public:
    OnlineQueries() = default;
    OnlineQueries(const OnlineQueries&) = delete;
    OnlineQueries& operator=(const OnlineQueries&) = delete;

    // What the social lobby screen needs of the online services (system/Network/LobbyRoomPorts.h);
    // never null: without a scene, services that find no lobby (ui/views/LobbyNoServices.h; the
    // screen then shows an empty lobby), one object every caller shares, so the lobby screen
    // keeps its own in a game without a scene.
    virtual LobbyRoomServices& LobbyServices();
    // The social lobby screen comes in: the announcer's voice set the game wants is loaded
    // (nothing without a scene).
    virtual void LoadAnnouncerVoices();
    // Takes the post-match choice "leave the lobby after the match" (both choices cleared when
    // taken); false without a scene or when no such choice stands.
    virtual bool TakeLeaveLobbyAfterMatch();
    // A spectator's launch: the two teams and the stage the lobby's spectator data carry become
    // the next fight's, as an online fight. False (nothing changed) without a scene.
    virtual bool SetSpectatedFight(LobbyHelper* helper);
    // What the online confirm, searching, loader and ping screens ask of the online manager
    // (ui/views/OnlineScreenPorts.h); never null: without a scene, OnlineScreenPorts::None()
    // (those screens then start nothing).
    virtual OnlineScreenPorts& OnlineScreens();
    // What the main menu's lobby browser asks of the online services
    // (ui/views/LobbyBrowserServices.h); never null: without a scene,
    // LobbyBrowserServices::None() (the browser then finds nothing).
    virtual LobbyBrowserServices& LobbyBrowser();
    // The leaderboard manager the leaderboard screen drives (null without a scene: the screen
    // then shows its loader and starts nothing), and the online manager's hooks around it
    // (empty without a scene). Both live as long as the game.
    virtual ScoreboardManager_STEAM* Scoreboards();
    virtual ScoreboardOnline ScoreboardHooks();
    // Joins room `index` of the last unranked room search; false when refused, and without a
    // scene.
    virtual bool JoinListedRoom(int index);
    // This machine hosts its online room (it is not the second player); true without a scene.
    virtual bool HostsOnlineRoom() const;
    // This machine's side of the online match: 0 for the room's host, 1 for the guest; -1
    // without a scene.
    virtual int OnlinePlayerNumber() const;

    // The answers of a game without a scene.
    static OnlineQueries& None();

protected:
    ~OnlineQueries() = default;
};
