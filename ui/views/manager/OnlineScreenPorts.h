#pragma once
// What the online screens (the confirm dialog, the searching screen, the loader pop-up and the
// ping confirmation) ask of the online manager: the player's own rating, the tasks they start,
// the loader's attack buttons, the opponent's ping figures for the ping dialog and the social
// lobby's head count. The scene answers (include_Z/Scene/SceneOnlineScreens.h). This base answers
// as a game without online services, never null: no rating (0, 0), every task starts nothing, the
// opponent's ping cannot be read (1, 0 ms), no ranked match, no offset and no lobby. Every call
// only starts work; outcomes arrive through the manager's messages. Main thread only.

#include <cstdint>

class OptionsContainer;

class OnlineScreenPorts {
public:
    virtual ~OnlineScreenPorts() = default;

    // The rating has been read or defaulted; its mean and standard deviation, unchanged.
    virtual bool HasMyTrueSkill() const;
    virtual double MyTrueSkillMean() const;
    virtual double MyTrueSkillSigma() const;
    // The tasks; each opens the loader pop-up. Refused (nothing happens) while a task runs.
    virtual void QueryMyTrueSkill();
    virtual void FindRankedMatch();
    virtual void PrepareUnrankedRoom(const OptionsContainer& options);
    virtual void PrepareUnrankedSearch(const OptionsContainer& options);
    virtual void JoinLobbyByInvite();
    // An attack button of the loader: acts only while an unranked room waits for an opponent.
    virtual void LoaderButtonPressed();

    // The ping dialog. OpponentPing answers the matchmaking result (0 success); the jitter is 0
    // and the link not wireless when they cannot be read.
    virtual int OpponentPing(unsigned* pingMs);
    virtual unsigned OpponentJitter();
    virtual bool OpponentOnWifi();
    // The current match is a ranked one.
    virtual bool RankedMatch() const;
    // A fresh offset of -5..5 ms from the game's offline random source.
    virtual int DrawPingOffsetMs();
    // Applies the rollback input-delay option.
    virtual void ApplyInputDelaySetting();
    // Players in the current social lobby; 0 without one.
    virtual int NumInLobby();

    // The answers of a game without online services.
    static OnlineScreenPorts& None();
};
