#pragma once
// The social-lobby helper: lobbies of several members who meet, chat through lobby messages and
// play each other in turn while others watch. It creates and searches social lobbies (type, size,
// skill and region filters, and a wider second search), keeps the "IsHost" member mark and the
// owner's data current, acts on the host's "MINF", "KICK" and "SPEC", copies the lobby link and
// drains the voice channel. Main thread only.

#include "system/Network/LobbyHelper_STEAM.h"

class SocialLobbyHelper_STEAM final : public LobbyHelper_STEAM {
public:
    // Peer-to-peer channel of the lobby's voice.
    static constexpr int kVoiceChannel = 43;

    explicit SocialLobbyHelper_STEAM(LobbyHelperOwner* owner);
    ~SocialLobbyHelper_STEAM() override;

    bool CreateLobby(OptionsContainer& options, int maxMembers, int privateSize) override;
    bool SearchForLobby(OptionsContainer& options) override;
    void Update() override;
    void InitiateGame() override;
    void Shutdown() override;
    void FinishSearch() override { mStatus = LOBBY_STATUS_IDLE; }
    // This player now owns the lobby: rewrite the owner's data. True when it is the owner.
    bool UpdateHost() override;
    bool CheckSpectatingValid() override;
    void ResetMatchInfo() override;
    bool CopyLobbyLinkToClipboard() override;
    void SetSteamMatchmakingFilters() override;
    bool HandleChatMessage(LobbyChatMessage_STEAM* message) override;
    void InternalOnLobbyChatUpdate(LobbyChatUpdate_t* update) override;
    void InternalOnLobbyCreated(LobbyCreated_t* result, bool ioFailure) override;
    void InternalOnLobbyMatchList(LobbyMatchList_t* list, bool ioFailure) override;
    void InternalOnLobbyEntered(LobbyEnter_t* enter, bool ioFailure) override;

    virtual void CheckPrivateStatus();
    virtual void StartVoice();
    virtual void StopVoice();
    virtual void VoiceStopped();
    virtual void UpdateVoice();

    // Each takes a decoded message whose sender was checked to be the lobby's owner.
    void HandleKickMsg(const LobbyKick_STEAM* kick);
    void HandleMatchInfo(const MatchInfo_STEAM* info);
    // True when this player is the spectator named.
    bool HandleSpectateInfo(const SpectateInfo_STEAM* watch);

    // "steam://joinlobby/<app>/<lobby>/<user>", at most 99 bytes.
    static std::string FormatLobbyLink(uint32_t app, uint64_t lobby, uint64_t user);

    bool WasMatchInfoReceived() const { return mMatchInfoReceived; }
    bool IsPlayerOne() const { return mIsPlayerOne; }
    int GetMatchSeed() const { return mMatchSeed; }
    // The online manager's shared seed replaces the one the host sent.
    void SetMatchSeed(int32_t seed) { mMatchSeed = seed; }

private:
    bool mMatchInfoReceived = false;
    bool mIsPlayerOne = false;
    bool mSecondSearch = false;
    bool mLocalRegionOnly = true;
    bool mVoiceRecording = false;
    int32_t mMatchSeed = 0;
};
