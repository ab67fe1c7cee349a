#pragma once
// The typing mini-game's singleton, as far as fight input needs it: whether the mode acts on this
// frame and whether a word is being typed, when the fighters lose the keyboard. The mode's switch
// and the scene's state come through TypingOfTheVants::SceneQueries, which the shell's driver
// installs; without it the mode is off. Created on first use, never destroyed. Main thread only.

#include <string>

// TODO: least form of the typing mode: the switch, the two queries, the current word with its
// timer state and the fight frame's pacing (the active-frame count and the slow ticks of a word
// being typed); the word list, starting words on a super flash, the typing itself, the meter gain,
// the words' drawing and scoring come with the rest of the mode.
class TypingOfTheVants final {
public:
    class SceneQueries {
    public:
        // GameState::TheTypingOfTheVantsEnabled: on for the rest of the process once set.
        virtual bool IsSwitchOn() const = 0;
        virtual bool HasScene() const = 0;
        virtual bool IsOnlineMatch() const = 0;
        virtual bool HasTrainingOptions() const = 0;
        virtual int GetSceneState() const = 0;
        virtual int GetMatchState() const = 0;
        virtual bool IsPaused() const = 0;

    protected:
        ~SceneQueries() = default;
    };

    // `queries` stays owned by the caller, who installs null before destroying it.
    static void Install(SceneQueries* queries);
    static TypingOfTheVants* GetInstance();

    // The switch is on, the match is not online, the fight has no training options, the scene
    // is in the fight (4) with the fight running (7) and the game is not paused.
    bool IsEnabled() const;
    // IsEnabled, and a current word whose timer runs.
    bool IsEnteringAWord() const;

    // A word from the word list (which outlives the mode) starts with its timer running.
    void StartWord(const std::string* word);
    // The word was finished or its time ran out; it may still be shown but claims no keys.
    void StopWordTimer();
    // No current word, timer stopped, no frame counted.
    void Restart();
    // At the start of each fight frame, while the mode is enabled: counts the frame, and while a
    // word is being typed lets the fight advance only one frame in nine (`advance` is cleared on
    // the others).
    void Update(bool& advance);
    // The round timer skips every third active frame.
    bool WantFreezeTimerThisFrame() const { return mActiveFrames % 3 == 0; }
    // The second hidden activation code was typed: the next stage load flips the alternate stage
    // music option. Stays set for the process.
    bool IsSecondCodeEntered() const { return mSecondCodeEntered; }
    void SetSecondCodeEntered() { mSecondCodeEntered = true; }

private:
    static constexpr int kRunningTickPeriod = 9;

    TypingOfTheVants() = default;

    const std::string* mCurrentWord = nullptr;
    int mTickPeriod = 0;
    int mTickCounter = 0;
    int mActiveFrames = 0;
    bool mSecondCodeEntered = false;
};
