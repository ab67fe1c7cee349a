#pragma once
// The main menu's action words: what choosing an entry or a sub-screen option does. The
// dispatcher tests the word against its list in order and asks the menu (through Host, which
// the screen handler implements) to open a sub-screen or a screen, start a mode, start online
// work or quit; a word it does not know does nothing. Main thread only.

#include <string>

#include "system/Network/LobbyOption.h"

class OptionsContainer;

class MainMenuActions final {
public:
    // Scene states and fight types the actions hand to the game.
    enum FightType {
        kFightLocalVersus = 0,
        kFightOnline = 1,
        kFightStory = 4,
        kFightArcade = 5,
        kFightQuickMatch = 6,
        kFightTrials = 7,
        kFightPractice = 8,
        kFightScoreboard = 9,
        kFightCredits = 10,
        kFightNone = 13,
    };
    enum RemapState {
        kRemapForVersus = 18,
        // The main menu with pads connected.
        kRemapAtStart = 19,
        kRemapFromOptions = 20,
    };

    // What the menu does for an action; every call is one effect the menu carries out.
    class Host {
    public:
        virtual void OpenSubscreen(const std::string& file) = 0;
        // The sub-screen with the lobby browser.
        virtual void OpenLobbyBrowser() = 0;
        virtual void CloseSubscreen() = 0;
        // Opens a screen on top; false when it could not open (the menu stays as it is).
        virtual bool AddView(const std::string& view) = 0;
        virtual bool AddView(const std::string& view, const std::string& parameter) = 0;
        // Character select next frame with this fight type; the menu leaves (Deinit).
        virtual void StartMode(int fightType) = 0;
        // The screen just opened replaces the menu: set the fight type, leave (Deinit).
        virtual void LeaveFor(int fightType) = 0;
        virtual void OpenControllerRemap(int sceneState, bool tournament) = 0;
        // Platform connection (opens the "NoSteam" dialog itself when false).
        virtual bool IsConnected(bool banCheck) = 0;
        virtual bool OnlineAllowed() = 0;
        virtual bool LeaderboardsAllowed() = 0;
        virtual bool ReplaysEnabled() = 0;
        virtual bool HasArtGallery() = 0;
        // A lobby search runs or a join answer is awaited.
        virtual bool LobbyBusy() = 0;
        // Work the menu carries out itself for the word: the online searches, the leaderboards,
        // survival and the extra story chapter (each needs the game's mode helpers).
        virtual void RunSpecial(const std::string& word) = 0;
        virtual void OpenAchievements() = 0;
        virtual void LoadReplay() = 0;
        virtual void HandleInvite() = 0;
        virtual void LobbySearch() = 0;
        virtual void LobbyCreate() = 0;
        virtual void SetBeta(bool beta) = 0;
        virtual void Quit() = 0;

    protected:
        ~Host() = default;
    };

    // Runs `word` (already resolved from the empty word by the caller); false when nothing ran.
    static bool Dispatch(const std::string& word, Host* host);
    // The record the lobby screen opens a new lobby from: the creation flag and the settings
    // last chosen in the lobby's menus, each with its default when none was stored.
    static LobbyOption CreateLobbyRecord(const OptionsContainer& options);
};
