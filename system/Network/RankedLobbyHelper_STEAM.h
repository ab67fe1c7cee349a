#pragma once
// The ranked-room helper: rooms of two marked "Ranked" that carry the host's rating, regions,
// protocol and a random seed. A search (and a wider second one when the first finds nothing)
// fills the owner's ranked room list; creation writes the room's data; the guest learns its
// opponent on entry, the host from the member change; a member change naming someone who is not
// in the room ends it. Main thread only.

#include "system/Network/LobbyHelper_STEAM.h"

class RankedLobbyHelper_STEAM final : public LobbyHelper_STEAM {
public:
    explicit RankedLobbyHelper_STEAM(LobbyHelperOwner* owner);
    ~RankedLobbyHelper_STEAM() override;

    bool SearchForLobby(OptionsContainer& options) override;
    void Update() override;
    void Shutdown() override;
    void LeaveCurrentLobby() override;
    bool IsHostOfLobby() override { return mIsHost; }
    using LobbyHelper_STEAM::IsHostOfLobby;
    void SetSteamMatchmakingFilters() override;
    void InternalOnLobbyChatUpdate(LobbyChatUpdate_t* update) override;
    void InternalOnLobbyCreated(LobbyCreated_t* result, bool ioFailure) override;
    void InternalOnLobbyMatchList(LobbyMatchList_t* list, bool ioFailure) override;
    void InternalOnLobbyEntered(LobbyEnter_t* enter, bool ioFailure) override;

    // This player's rating, written to "LobbyMu" / "LobbySigma" when a room is created.
    virtual void SetTrueskill(float mu, float sigma);

    // Ratings beyond this size are no TrueSkill value a game writes.
    static constexpr double kMaxRating = 10000.0;
    // A room's "LobbyMu" or "LobbySigma" text (a deviation is never negative): absent reads as
    // 0; false for text that is not a finite number within kMaxRating, and the room is refused.
    static bool ReadRating(const char* text, bool deviation, double* value);
    virtual int GetRandSeed() const { return mRandSeed; }

private:
    bool mSecondSearch = false;
    float mMu = 0.0f;
    float mSigma = 0.0f;
};
