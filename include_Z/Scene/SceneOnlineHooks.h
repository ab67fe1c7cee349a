#pragma once
// The scene's answers to the online manager (system/Network/NetworkManagerHooks.h): its UI
// manager's screens and messages, the switch into an online character select, the game options,
// the pending invite, the fight's random seed, and the peer link theRCS2. The game makes one for
// its scene and installs it for the scene's lifetime. Main thread only.

#include "system/Network/NetworkManagerHooks.h"

class Scene;

class SceneOnlineHooks final : public NetworkManagerHooks {
public:
    explicit SceneOnlineHooks(Scene* scene) : mScene(scene) {}
    SceneOnlineHooks(const SceneOnlineHooks&) = delete;
    SceneOnlineHooks& operator=(const SceneOnlineHooks&) = delete;

    void AddView(const char* view) override;
    void SendText(const char* view, int id, const std::string& text) override;
    void SetLabel(const char* view, const std::string& label, const std::string& text) override;
    void SendOptionCode(const char* view, int code, int value) override;
    void SendScoreState(int state) override;
    void ShowRoomList(const std::vector<RoomEntry>& rooms) override;
    void ScheduleRemoveView(int count, bool reinit) override;
    int NumHandlersFromTopToTarget(const char* view) override;

    void EnterOnlineCharacterSelect(bool resetEndOfMatchChoices) override;
    void ForgetHasInvite() override;
    OptionsContainer* GameOptions() override;
    void SetFightRandomSeed(int seed) override;

    void PeerLinkInit(uint64_t opponent, bool iAmPlayer1) override;
    void PeerLinkHangUp(bool skipKillPackets) override;
    void PeerLinkSendStatus(uint8_t status) override;
    bool PeerLinkConnected() override;
    bool PeerLinkKilled() override;
    uint8_t PeerLinkTheirStatus() override;
    bool PeerLinkDelivered() override;

private:
    Scene* mScene;
};
