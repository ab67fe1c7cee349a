#pragma once
// The social lobby as this member's lobby screen runs it, with no scene, window or UI runtime:
// the member slots kept in step with the platform lobby (readiness timed on the lobby clock, the
// host found, wins, king streaks), the host's decisions (start and stop the countdown, pair the
// players, send them into their matches) sent as lobby messages and acted on by every member on
// receipt, the countdown, lock and ping confirmation, lobby creation with its presets, an
// accepted invite's hand-over, and the state of leaving for a match and coming back.
//
// Lobby messages come from other players: a host-only message is taken only when its sender is
// the lobby's owner, and each is checked for its exact length and sane values before use
// (LobbyScreenMessages.h); anything else is logged and dropped.
//
// The lobby clock is ClockSeconds() since the room first started it, plus a base the host's
// "QOTH" may set. Everything reaches the lobby through LobbyRoomServices and is shown through
// LobbyRoomView (LobbyRoomPorts.h); both outlive the room. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "system/Network/LobbyCountdown.h"
#include "system/Network/LobbyOption.h"
#include "system/Network/LobbyPairing.h"
#include "system/Network/LobbyRoomPorts.h"
#include "system/Network/NetworkCommon.h"

class LobbyChatMessage;
class UserId;

class LobbyRoom final {
public:
    // Lose-crown delay after the king unreadies, seconds.
    static constexpr double kCrownDelaySeconds = 20.0;
    // A member readying again this soon after unreadying keeps his ready time (quarters).
    static constexpr double kReadyKeepSeconds = 5.0;
    // Lobby creation stages.
    enum CreationStage : int32_t { kIdle = 0, kCreating = 1, kFailed = 2, kCreated = 3 };

    LobbyRoom(LobbyRoomServices* services, LobbyRoomView* view);

    // Entering the screen: starts the lobby clock once; resets the lobby unless it is kept.
    void Enter();
    // One frame in the lobby, in the screen's order: creation progress, messages, the member
    // refresh, the lose-crown delay and the countdown. The spectator launch and the ping refresh
    // are the screen's (they need its scene and timers).
    void Update();

    // Member list and readiness.
    // True when the number of lobby members changed in this call.
    bool UpdateLobbyPlayers();
    UserId* GetSelf();
    void SetReady();
    void CheckReady();
    bool CheckReadyAllplay();
    bool CheckReadyQuarters();
    void CheckForIngameFix();
    bool TooLateToSetReady() const { return mCountdown.TooLateToSetReady(); }
    bool TooLateToChange() const;
    bool IsQuarters() const { return mLobby.lobbyType == LOBBY_TYPE_QUARTERS; }
    bool IsTraining() const { return mLobby.lobbyType == LOBBY_TYPE_TRAINING; }
    // Kicks the member shown in `box` (0-7); nothing for an empty box or without a helper.
    void KickPlayer(int box);
    // The box order of the pairing rules; marks slots that move into a box dirty.
    void SortAssets();

    // Messages.
    void HandleLobbyMessages();
    void SendQuarterSync(UserId* addressee);
    // Host only: sends a type-only message.
    void SendHostMessage(uint32_t type);
    // The main menu's lobby record (null: the eight slots emptied).
    void SendData(const LobbyOption* data);

    // Countdown, lock and ping confirmation.
    void StartCountdown();
    void StopCountdown();
    void TimerFinished();
    void Unlock();
    // Host only: pairs the ready members and sends "MINF" and "SPEC".
    void SendAllMatchInfos();
    void ShowPingConfirm();
    void HidePingConfirm();
    // The ping confirmation's texts for the member of `slot`.
    LobbyRoomView::PingConfirm PingConfirmFor(int slot);
    // Option code 27: the helper named this player's opponent.
    void LockForMatch();

    // A code of UI message 6 from the lobby's option menus: 0 create, the settings, 23 toggle
    // ready (refused while paired or locked), 27 lock for the match, 29 entry failed, 31 kick
    // the member in box `value`, 32 kicked, 36 leave the ping confirmation. False for a code the
    // screen handles itself (22 redraw) or ignores.
    bool OptionCode(int code, int value);

    // Creation, presets and invites.
    // A host's setting from the lobby's option menus (codes 2 name, 16 region, 17 size, 18 private
    // places, 19 skill, 20 type), stored as a preset; false for other codes. The private places
    // never exceed the size: the size grows to them (a training lobby keeps at most 2 private).
    bool ApplySetting(int code, int value);
    void StartLobby();
    void SavePresets();
    void ProcessInvite();
    void ClearInvite();

    // Leaving for a match and coming back.
    void BeginExit(bool toMatch);
    void ReInit();
    // The screen's leave animation ended: true when the screen removes itself (not a match exit).
    bool ExitFinished();

    // Lobby clock now, seconds.
    double LobbyClock();

    // The ping refresh, once a frame outside fights (`scrolling`: a scroll animation runs, and
    // the boxes are not to be touched). Every 4 s the other members' first line flips between
    // location (page 1) and record (page 0) and every box is drawn again; otherwise, once a
    // second, each slot takes its member's ping and jitter, a change marks the slot dirty, and a
    // change of colour lights it again (pingValid). Times on the services' clock.
    void RefreshPings(bool scrolling);
    int32_t InfoPage() const { return mInfoPage; }
    // Ctrl+C: the lobby's link to the clipboard (false without a lobby or a platform).
    bool CopyLobbyLink();

    LobbyOption& Lobby() { return mLobby; }
    const LobbyOption& Lobby() const { return mLobby; }
    const LobbyCountdown& Countdown() const { return mCountdown; }
    const LobbyBoxOrder& BoxSlots() const { return mBoxSlot; }
    const LobbyCrown& Crown() const { return mCrown; }
    bool InGame() const { return mInGame; }
    bool ExitedToMatch() const { return mExitedToMatch; }
    bool SpectateLaunch() const { return mSpectateLaunch; }
    bool PingConfirmShown() const { return mPingConfirmShown; }
    bool JoinFailed() const { return mJoinFailed; }
    bool Kicked() const { return mKicked; }
    void SetKicked() { mKicked = true; }
    void SetJoinFailed() { mJoinFailed = true; }
    bool CrownTimerRunning() const { return mCrownTimerRunning; }
    bool QuarterSynced() const { return mQuarterSynced; }
    int32_t CreationStage() const { return mCreationStage; }
    // The host's join time for this player that a "QOTH" carried (0 before one).
    double ClockBase() const { return mClockBase; }
    // A "SPEC" naming this player arrived: the spectator path of the screen's update.
    void ClearSpectateLaunch() { mSpectateLaunch = false; }
    // The spectator's part of the frame, while this player spectates and is not in a match:
    // kLaunch once the watched fight's data arrived and the helper finds the players in their
    // game (the screen then sets that fight up, BeginExit(true)s and loads it); data it does not
    // accept, or the players' game starting while the notice is still up, undo the launch.
    enum class SpectatorStep { kNone, kLaunch, kCancelled };
    SpectatorStep UpdateSpectator();
    // A spectator launch that cannot happen: the notice goes, the match information is reset and
    // the lock lifted.
    void CancelSpectating();
    // The social lobby helper now (null when there is none).
    LobbyHelper* Helper() { return mServices->SocialLobbyHelper(); }

private:
    LobbySlotMask Eligible();
    UserId* SelfMember();
    UserId* SelfOpponent();
    bool SelfMetaIs(const char* key, const char* value);
    void SetSelfMeta(const char* key, const std::string& value);
    void UpdateSlot(int slot, int membersChanged,
                    const std::array<LobbyPlayer, LobbyOption::kShownSlots>& before,
                    bool* hostChanged, std::vector<UserId*>* newcomers);
    void UpdateCreation();
    void UpdateCrownDelay();
    void TickCountdown();
    void HandleMessage(const LobbyChatMessage& message, bool* stop);
    void TakeQuarterSync(const struct QuarterSync_STEAM& sync);
    void ShowDigits(bool start);

    LobbyRoomServices* mServices;
    LobbyRoomView* mView;
    LobbyOption mLobby;
    LobbyCountdown mCountdown;
    LobbyCrown mCrown;
    LobbyBoxOrder mBoxSlot;
    double mClockStart = 0.0;
    double mClockBase = 0.0;
    double mCrownTimerStart = 0.0;
    double mPingRefreshAt = -1.0;
    double mInfoPageAt = -1.0;
    int32_t mInfoPage = 1;
    int32_t mCreationStage = kIdle;
    bool mClockStarted = false;
    bool mCrownTimerRunning = false;
    bool mQuarterSynced = false;
    bool mProtocolChecked = false;
    bool mSelfSeen = false;
    bool mInGame = false;
    bool mExitedToMatch = false;
    bool mKeepLobbyData = false;
    bool mEnteredByInvite = false;
    bool mSpectateLaunch = false;
    bool mPingConfirmShown = false;
    bool mJoinFailed = false;
    bool mKicked = false;
};
