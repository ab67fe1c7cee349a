#pragma once
// What the online screens (the confirm dialog, the searching screen, the loader pop-up and the
// ping confirmation) ask of the online manager: the player's own rating, the tasks they start,
// the loader's attack buttons, the opponent's ping figures for the ping dialog and the social
// lobby's head count. The scene answers (include_Z/Scene/SceneOnlineScreens.h); a game without a
// scene has none (UISceneQueries::OnlineScreens answers null) and the screens then start nothing.
// Every call only starts work; outcomes arrive through the manager's messages. Main thread only.

#include <cstdint>

class OptionsContainer;

class OnlineScreenPorts {
public:
    virtual ~OnlineScreenPorts() = default;

    // The rating has been read or defaulted; its mean and standard deviation, unchanged.
    virtual bool HasMyTrueSkill() const = 0;
    virtual double MyTrueSkillMean() const = 0;
    virtual double MyTrueSkillSigma() const = 0;
    // The tasks; each opens the loader pop-up. Refused (nothing happens) while a task runs.
    virtual void QueryMyTrueSkill() = 0;
    virtual void FindRankedMatch() = 0;
    virtual void PrepareUnrankedRoom(const OptionsContainer& options) = 0;
    virtual void PrepareUnrankedSearch(const OptionsContainer& options) = 0;
    virtual void JoinLobbyByInvite() = 0;
    // An attack button of the loader: acts only while an unranked room waits for an opponent.
    virtual void LoaderButtonPressed() = 0;

    // The ping dialog. OpponentPing answers the matchmaking result (0 success); the jitter is 0
    // and the link not wireless when they cannot be read.
    virtual int OpponentPing(unsigned* pingMs) = 0;
    virtual unsigned OpponentJitter() = 0;
    virtual bool OpponentOnWifi() = 0;
    // The current match is a ranked one.
    virtual bool RankedMatch() const = 0;
    // A fresh offset of -5..5 ms from the game's offline random source.
    virtual int DrawPingOffsetMs() = 0;
    // Applies the rollback input-delay option.
    virtual void ApplyInputDelaySetting() = 0;
    // Players in the current social lobby; 0 without one.
    virtual int NumInLobby() = 0;
};
