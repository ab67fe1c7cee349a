#pragma once
// The two players' end-of-fight choices after a match and the result they agree on: each
// player's menu writes a choice word into the game options ("OPT_STR_RESTARTCHOICE0" and "1");
// Take reads one player's word into the pair, and Resolve turns a made pair into what happens
// next. Pure logic: the scene reads the options, opens the menus and carries the result out.
// Main thread only.

#include <array>
#include <cstdint>
#include <string>

class EndOfFightChoices final {
public:
    // The end-of-fight choice; the peer link carries it as a signed byte.
    enum EoFChoice : int32_t {
        kNone = -1,
        kAgain = 0,
        kChangeCharacter = 1,
        kChangeStage = 2,
        kPlayRecording = 3,
        kSaveRecording = 4,  // saves the replay, then counts as kAgain
        kToMain = 5,
        kToLobby = 6,
    };

    // The word of a value 0..6; "" for anything else.
    static std::string EoFChoiceNumToString(int32_t choice);
    // The value of one of the seven words; kNone for anything else.
    static int32_t EoFStringToChoiceNum(const std::string& text);

    // What the scene needs to know while a player's word is taken.
    struct Facts {
        // Local versus and online: each player chooses for themselves.
        bool eachPlayerChooses = false;
        // A replay of this fight can be saved now (for kSaveRecording).
        bool canSaveReplay = false;
        // Tournament local versus: a player's gamepad from the controller assignment is gone,
        // which sends the players to the main menu unless the word is "Again".
        bool tournamentPadLost = false;
    };
    // What taking a word asks the scene to do.
    struct Effects {
        bool saveReplay = false;
    };

    // Back to nothing chosen (the state's entry).
    void Reset();
    // Reads player `player`'s menu word. A made choice is read again only after "Reopened"; in a
    // lobby restart the cursors stay as the lobby set them. Outside versus the first made choice
    // decides for both.
    Effects Take(int player, const std::string& word, const Facts& facts);
    bool BothMade() const { return mMade[0] && mMade[1]; }
    // Makes `player`'s choice `choice` (a choice forced on the players: the opponent gone).
    void Force(int player, int32_t choice);

    // The quit shortcut (leaving asked for elsewhere) for the players whose choice is still
    // open: in a lobby of exactly two with an opponent the player goes back to the lobby
    // (player 1 only outside a quarters lobby); in any other lobby both players go back to it
    // at once (a lobby restart); outside a lobby the player goes to the main menu.
    struct Shortcut {
        // The word written for each open player; "" for a player whose choice stands.
        std::array<std::string, 2> words;
        // Both choices were made "ToLobby" and the lobby restart set (ForceLobbyRestart).
        bool bothToLobby = false;
    };
    static Shortcut QuitShortcut(const std::array<bool, 2>& open, int numInLobby, bool opponent,
                                 bool quarters);
    // Both players back to the lobby, both made.
    void ForceLobbyRestart();

    // What the match's end asks: "TrainingRestart" after a trial; in a lobby of exactly two with
    // an opponent and no quarters lobby, "LobbyRestart"; outside a lobby, "QuickRestart"; in any
    // other lobby nobody is asked ("", everyone goes back to the lobby).
    static const char* RestartMenu(bool trials, int numInLobby, bool opponent, bool quarters);

    struct Result {
        EoFChoice result = kAgain;
        // Neither player chose to leave.
        bool rematch = true;
    };
    // The agreed result of a made pair: leaving or a character or stage change wins over a
    // replay, which wins over a rematch. A "ToMain" leads to the character select, which sends
    // the players on to the main menu.
    Result Resolve() const;
    // Whether the music goes on into the next fight: every made choice a rematch on a fixed stage.
    bool KeepsMusic(bool randomStage) const;
    // True when a player chose to leave for the main menu.
    bool AnyChose(EoFChoice choice) const { return mCursor[0] == choice || mCursor[1] == choice; }

    std::array<int32_t, 2> mCursor{{0, 0}};
    std::array<bool, 2> mMade{{false, false}};
    bool mLobbyRestart = false;
};
