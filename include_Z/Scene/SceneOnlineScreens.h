#pragma once
// The scene's answers to the online screens: the confirm, searching, loader and ping screens'
// ports (ui/views/OnlineScreenPorts.h) over its online manager, its option appliers and its
// offline random source, and the online family (ui/views/OnlineQueries.h): those ports, the main
// menu's lobby browser, the social lobby's services (made on first use), its announcer voices,
// the post-match leave choice, a spectator's launch, the leaderboards, joining a listed room and
// this machine's side of a match. A component of the scene, which owns it and outlives it. Main
// thread only.

#include <memory>

#include "include_Z/Scene/SceneLobbyBrowser.h"
#include "system/Network/NetworkLobbyServices.h"
#include "ui/views/manager/OnlineQueries.h"
#include "ui/views/manager/OnlineScreenPorts.h"

class Scene;

class SceneOnlineScreens final : public OnlineScreenPorts, public OnlineQueries {
public:
    explicit SceneOnlineScreens(Scene* scene) : mScene(scene) {}

    bool HasMyTrueSkill() const override;
    double MyTrueSkillMean() const override;
    double MyTrueSkillSigma() const override;
    void QueryMyTrueSkill() override;
    void FindRankedMatch() override;
    void PrepareUnrankedRoom(const OptionsContainer& options) override;
    void PrepareUnrankedSearch(const OptionsContainer& options) override;
    void JoinLobbyByInvite() override;
    void LoaderButtonPressed() override;
    int OpponentPing(unsigned* pingMs) override;
    unsigned OpponentJitter() override;
    bool OpponentOnWifi() override;
    bool RankedMatch() const override;
    int DrawPingOffsetMs() override;
    void ApplyInputDelaySetting() override;
    int NumInLobby() override;

    // The online family's answers.
    LobbyRoomServices& LobbyServices() override;
    void LoadAnnouncerVoices() override;
    bool TakeLeaveLobbyAfterMatch() override;
    bool SetSpectatedFight(LobbyHelper* helper) override;
    OnlineScreenPorts& OnlineScreens() override { return *this; }
    LobbyBrowserServices& LobbyBrowser() override { return mLobbyBrowser; }
    ScoreboardManager_STEAM* Scoreboards() override;
    ScoreboardOnline ScoreboardHooks() override;
    bool JoinListedRoom(int index) override;
    bool HostsOnlineRoom() const override;
    int OnlinePlayerNumber() const override;

private:
    Scene* mScene;
    // Made on first use; lives as long as the scene's answers.
    std::unique_ptr<NetworkLobbyServices> mLobbyServices;
    SceneLobbyBrowser mLobbyBrowser{mScene};
};
