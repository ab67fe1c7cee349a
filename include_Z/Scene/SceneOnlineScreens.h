#pragma once
// The scene's answers to the online screens (ui/views/OnlineScreenPorts.h), over its online
// manager, its option appliers and its offline random source. The scene outlives it. Main thread
// only.

#include "ui/views/manager/OnlineScreenPorts.h"

class Scene;

class SceneOnlineScreens final : public OnlineScreenPorts {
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

private:
    Scene* mScene;
};
