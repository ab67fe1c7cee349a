#pragma once
// What the character-select screen asks of the game: the team slots it fills and the stage it
// chooses, the selection and stage list read-only for the screens that only show them, the
// match's set-up (a preset stage, tournament rules, the online seat and blind pick, a loaded
// challenge) and the steps on the way out (the computer's team, the run's team kept, games won
// reset, the input recording started), the announcer on a player's channel, and the save file's
// values and the saved teams' options written to it. This base
// answers as a game without a scene (nothing to choose, nothing changed); None() is that game.
// Main thread only.

#include <string>

class CharSelect;
class OptionsContainer;
class WorldList;

class CharSelectQueries {
public:
    CharSelectQueries() = default;
    CharSelectQueries(const CharSelectQueries&) = delete;
    CharSelectQueries& operator=(const CharSelectQueries&) = delete;

    // For the character-select screen alone: the scene's team slots it fills (with the character
    // list they choose from) and the stage list it sets the chosen stage on. Null without a
    // scene; the screen then shows nothing to choose. Every other screen reads SelectionShown()
    // and StagesShown().
    virtual CharSelect* TeamSlotsToFill();
    virtual WorldList* StageToChoose();
    // A fight file already chose the stage; local versus under tournament rules; online, this
    // machine plays player 2.
    virtual bool StagePreset() const;
    virtual bool TournamentMode() const;
    virtual bool LocalIsPlayer2() const;
    // Online, a ranked match's first selection: the opponent's choices stay unseen until the fight.
    virtual bool RankedBlindPick() const;
    // Arcade: side 2 gets the computer's team, as many members as side 1's.
    virtual void FillComputerTeam();
    // Arcade: when a run goes on to its next fight, side 1 gets back the team the run started
    // with (in the order its last round stood) and the answer is true; otherwise false.
    virtual bool KeepRunTeam();
    // A challenge is loaded for the next fight, and that fight is the same challenge again (its
    // end menu's retry). Without a scene: false.
    virtual bool ChallengeLoaded() const;
    virtual bool ChallengeRestarted() const;
    // Leaving character select backwards resets both players' games won; the way to the fight
    // starts the match's input recording.
    virtual void ResetGamesWon();
    virtual void StartInputRecording();
    // Plays sound `sound` of the announcer bank `bank` on local channel `channel` at position
    // `pan` (0 left .. 255 right). Without a scene: nothing.
    virtual void PlayAnnouncerOnChannel(const std::string& bank, const std::string& sound,
                                        int channel, int pan);
    // For the screens that only show them: the selection data and the stage list read-only, the
    // same objects as TeamSlotsToFill() and StageToChoose() (null without a scene).
    virtual const CharSelect* SelectionShown() const;
    virtual const WorldList* StagesShown() const;
    // The save file's value of `key` (story locks, unlocked colours and stages); "" when unset
    // and without a scene.
    virtual std::string SaveFileValue(const std::string& key) const;
    // Copies the saved options of `options` (the saved teams among them) into the save file and
    // writes it; the save file's answer. Without a scene nothing is written and the answer is
    // false.
    virtual bool SaveOptionsToFile(const OptionsContainer& options);

    // The answers of a game without a scene.
    static CharSelectQueries& None();

protected:
    ~CharSelectQueries() = default;
};
