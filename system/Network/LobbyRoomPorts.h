#pragma once
// The two narrow sides of the lobby screen's logic (LobbyRoom). LobbyRoomServices is what it
// needs of the game: the social lobby helper (asked afresh on every use, as the matchmaking
// manager hands it out; null when there is none), the online manager's lobby work, the game
// options and a clock. LobbyRoomView is what it tells its screen to show; the screen handler
// implements it, tests record it. Main thread only.

#include <cstdint>
#include <string>

class LobbyHelper;
class OptionsContainer;

class LobbyRoomServices {
public:
    virtual ~LobbyRoomServices() = default;

    virtual LobbyHelper* SocialLobbyHelper() = 0;
    // Seconds on a clock that never goes back (the screen's stopwatch; a test's own clock).
    virtual double ClockSeconds() = 0;
    // Seed of the next pairing generator.
    virtual uint32_t GeneratorSeed() = 0;
    // This player's 64-bit platform id (0 when unknown).
    virtual uint64_t SelfPlatformId() = 0;
    // The scene's game options (presets and the region and skill settings).
    virtual OptionsContainer& GameOptions() = 0;
    virtual bool BannedFromOnline() = 0;
    // Starts the online manager's create-lobby task; false when it could not be started.
    virtual bool PrepareLobby(OptionsContainer& options, int lobbySize, int privateSize) = 0;
    // The online manager accepted an invite into a lobby, and forgetting it again.
    virtual bool JoinedByInvite() = 0;
    virtual void ForgetInvite() = 0;
    // Leaves the lobby for good: matchmaking shut down first unless `keepMatchmaking`, then the
    // platform lobby left and the online task ended.
    virtual void EndLobbyTask(bool keepMatchmaking) = 0;
    virtual std::string LobbyHostName() = 0;
};

class LobbyRoomView {
public:
    // What the ping confirmation shows.
    struct PingConfirm {
        std::string pingText;
        std::string delayText;
        std::string hostName;
        std::string opponentName;
    };

    virtual ~LobbyRoomView() = default;

    // A view animation or sound by name ("room_join_sfx", "Timer_Shine_On", ...).
    virtual void Play(const char* animation) = 0;
    // UI message 6 {code, value} to the lobby's option menus.
    virtual void SendMsgToOptions(int code, int value) = 0;
    // UI message 6 {code, value} to the main menu.
    virtual void SendMsgToMainMenu(int code, int value) = 0;
    // The lobby's labels, the boxes (whose records are dirty) or both need drawing again.
    virtual void MajorAssetsChanged() = 0;
    virtual void AssetsChanged() = 0;
    // The countdown's digits changed: the four digits, tens and ones before and after the flip.
    virtual void CountdownDigits(int32_t before_tens, int32_t before_ones, int32_t after_tens,
                                 int32_t after_ones) = 0;
    virtual void ShowPingConfirm(const PingConfirm& confirm) = 0;
    virtual void UpdatePingConfirm(const PingConfirm& confirm) = 0;
    virtual void HidePingConfirm() = 0;
    virtual void ShowSpecConfirm() = 0;
    virtual void ShowCrownConfirm() = 0;
    // Every notice down (ping confirmation, spectating soon, lose crown, the leave dialog).
    virtual void HideConfirms() = 0;
    // The creation's wait dialog, and the lobby's own menu once the lobby exists.
    virtual void ShowCreationWait() = 0;
    virtual void HideCreationWait() = 0;
    virtual void OpenLobbyMenu(bool host) = 0;
    // A notice with an OK button ("MorePrivate", "NoSteamFriends").
    virtual void OpenDialog(const char* name) = 0;
    // The screen plays its leave animation: into a match, or out of the lobby for good.
    virtual void Leaving(bool toMatch) = 0;
    // The member refresh saw this player for the first time: every box comes in.
    virtual void ForceBoxesIn() = 0;
};
