#pragma once
// The typing mini-game: a hidden code typed on the start-up screens switches it on; from then on,
// in offline fights, each super flash brings up a word from the word list, the fight slows to one
// frame in nine while the word's timer runs, the keys typed go to the word instead of the
// fighters, and how the word went decides the super's damage. Normal hits do less damage, the
// round timer runs slower and the point characters gain meter over time. A second hidden code
// asks the stage loader to flip the alternate stage music.
//
// The mode's switch and the scene's state come through SceneQueries, which the shell's driver
// installs (without it the mode is off and no key is down); the fight's side (super flash, meter,
// sparks, the HUD record) through FightHooks, which the scene installs (without it no super flash
// starts or ends a word, and nothing reaches the fight). Both are seams of the system/Seam.h
// shape. Created on first use, never destroyed. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "system/Seam.h"
#include "system/ZRNG.h"

class TypingOfTheVants final {
public:
    // The defaults are those of a game that has not started: switch off, no scene.
    class SceneQueries {
    public:
        // GameState::TheTypingOfTheVantsEnabled: on for the rest of the process once set.
        virtual bool IsSwitchOn() const { return false; }
        virtual bool HasScene() const { return false; }
        virtual bool IsOnlineMatch() const { return false; }
        virtual bool HasTrainingOptions() const { return false; }
        virtual int GetSceneState() const { return 0; }
        virtual int GetMatchState() const { return 0; }
        virtual bool IsPaused() const { return false; }
        // Whether the raw keyboard key `key` (Windows-style code) was pressed this frame.
        virtual bool WasRawKeyPressed(int /*key*/) const { return false; }
        // GameState::EnableTheTypingOfTheVants(true).
        virtual void SwitchOn() {}

        // The installed answers, else those of a game not started; never null.
        static SceneQueries& Get();
        using Installation = Seam<SceneQueries>::Installation;

    protected:
        ~SceneQueries() = default;
    };

    // What the HUD shows of the current word. Phases: the timer runs; finished after a wrong
    // key; the time ran out (or the flash ended) unfinished; finished without a wrong key.
    enum Phase {
        kPhaseTyping = 0,
        kPhaseFinishedWithMistakes = 1,
        kPhaseFailed = 2,
        kPhasePerfect = 3
    };
    struct HudRecord {
        bool visible = false;
        std::string word;
        // Characters before the cursor that are not spaces (only while the timer runs).
        int32_t typedLetters = 0;
        int32_t phase = kPhaseTyping;
    };
    // The typing sparks.
    enum SparkKind { kSparkTyped = 0, kSparkWrongKey = 1, kSparkTimeout = 2 };

    // The fight's side of the mode. The defaults are those of no fight: no flash, no shadows, no
    // point in hitstun, and the requests change nothing.
    class FightHooks {
    public:
        // The character whose super flash freezes the fight, if any.
        struct Flash {
            bool exists = false;
            // The flash owner's identity (its object index); compared between frames.
            int32_t owner = -1;
            // Its SUPERFLASH slot.
            float superFlash = 0.0f;
            // Its state carries "SnapOut".
            bool snappingOut = false;
            // Its PLAYERNUM slot.
            int32_t playerNum = 0;
        };
        virtual Flash GetSuperFlash() const { return Flash(); }
        // Any character has its SUPERSHADOWS slot set.
        virtual bool AnySuperShadows() const { return false; }
        // Any character with ISPOINT set is in a state carrying "Hitstun".
        virtual bool AnyPointInHitstun() const { return false; }
        // Adds `amount` to SUPERBAR of each point (team slots 0 and 3) not in a "Zovodad" state.
        virtual void AddPointMeter(float /*amount*/) {}
        // Raises CHECKFRAMES of the point in `teamSlot` (0 or 3) to at least `atLeast`.
        virtual void RaisePointCheckFrames(int /*teamSlot*/, float /*atLeast*/) {}
        virtual void CreateTypingSpark(SparkKind /*kind*/, float /*strength*/) {}
        virtual void CopyWordToClipboard(const std::string& /*word*/) {}
        virtual void SendHudRecord(const HudRecord& /*record*/) {}
        // The announcer's menu sound `event` (volume arguments 0 and 128).
        virtual void PlayAnnouncer(const char* /*event*/) {}

        // The installed answers, else those of no fight; never null.
        static FightHooks& Get();
        // A fight's side is installed: only then do super flashes start and end words.
        static bool IsInstalled() { return Seam<FightHooks>::IsInstalled(); }
        using Installation = Seam<FightHooks>::Installation;

    protected:
        ~FightHooks() = default;
    };

    // The two activation codes.
    static constexpr const char* kFirstCode = "swiftkeyslide!";
    static constexpr const char* kSecondCode = "bravemorphs";
    static constexpr const char* kWordListPath = "temp/wordlist.ini";
    static constexpr const char* kBuiltInWord = "I love this job";

    static TypingOfTheVants* GetInstance();

    // Once per object: loads the word list (through the game's files), appends the built-in
    // entry, shuffles and clears every word and phase field.
    void Init();
    // Replaces the word list with the entries of `text` (one a line, tokens joined by single
    // spaces, blank lines skipped) and the built-in entry, shuffled; starts at the first.
    void SetWordListText(const std::string& text);
    // The start-up screens' check: true when this frame's key advanced either code.
    bool UpdateActivationCode();

    // The switch is on, the match is not online, the fight has no training options, the scene
    // is in the fight (4) with the fight running (7) and the game is not paused.
    bool IsEnabled() const;
    // IsEnabled, and a current word whose timer runs.
    bool IsEnteringAWord() const;

    // At the start of each fight frame, while the mode is enabled: meter, starting and ending
    // words with the super flashes, typing, and the one-frame-in-nine pacing (`advance` cleared
    // on the held frames).
    void Update(bool& advance);
    // The dimming, the timer bars and the side marker while a word is typed, and the HUD record.
    void Render();
    // The damage factor of a hit or throw: false (no factor) unless enabled.
    bool GetDamageMultFor(bool isSuper, bool computerAttacker, int attackerPlayerNum,
                          float& factor) const;
    // The round timer skips every third active frame.
    bool WantFreezeTimerThisFrame() const { return mActiveFrames % 3 == 0; }
    // Round start: no current word, no phase, counters at zero; the list and its place stay.
    void Restart();
    // The typed character this frame (0 none); `second` is always -1.
    void GetCharsTyped(int& typed, int& second) const;
    // Reshuffles the list and starts at its first word.
    void RestartDictionary();
    // Empties the list.
    void DeInit();
    void ClearCharsTypedSinceLastCheck() {}
    // 0 .. n-1 from the word list's generator.
    static int DictionaryRNG(int n);

    // The second code was typed: the next stage load flips the alternate stage music option.
    bool IsSecondCodeEntered() const { return mAlternateMusic; }
    void SetSecondCodeEntered() { mAlternateMusic = true; }

    // Test and display access.
    const std::vector<std::string>& GetWordList() const { return mWords; }
    const std::string* GetCurrentWord() const { return mCurrentWord; }
    int GetTypedCount() const { return mTypedCount; }
    int GetTimeLimit() const { return mTimeLimit; }
    int GetTickCounter() const { return mTickCounter; }
    bool IsWordPhaseActive() const { return mPhaseActive; }
    bool WordCompleted(int side) const { return mWordCompleted[side & 1]; }
    bool NoWrongKey(int side) const { return mNoWrongKey[side & 1]; }
    const HudRecord& GetHudRecord() const { return mHud; }
    std::array<int, 2> GetCodePositions() const { return mCodePositions; }
    // The time limit in ticks of `word`: 75, plus 22 for each non-space at positions 3-5, 14 at
    // 6-13 and 19 from 14 on.
    static int TimeLimitFor(const std::string& word);
    // Starts a word phase with `word` for `playerNum`'s side, as a super flash does.
    void StartWord(const std::string* word, int playerNum = 1);
    // The word's timer stops (finished or out of time); it may still be shown but claims no keys.
    void StopWordTimer();

private:
    static constexpr int kRunningTickPeriod = 9;

    TypingOfTheVants() = default;
    void EndWordPhase();
    void Type();
    void Shuffle();
    // Index 0 for PLAYERNUM 1, else 1.
    static int SideOf(int playerNum) { return playerNum == 1 ? 0 : 1; }
    int OwnerSide() const { return SideOf(mOwnerPlayerNum); }
    bool WordFinished() const {
        return mCurrentWord != nullptr && mTypedCount >= static_cast<int>(mCurrentWord->size());
    }

    bool mInitialised = false;
    bool mAlternateMusic = false;
    std::vector<std::string> mWords;
    int mNextWord = 0;
    bool mSkipSpaces = true;
    bool mSkipPunctuation = false;
    bool mSpaceJustSkipped = false;
    // Copies, so a reshuffled list never moves a word being typed.
    std::string mCurrentWordText;
    std::string mPreviousWord;
    std::string mWordBefore;
    const std::string* mCurrentWord = nullptr;
    int mTypedCount = 0;
    int mActiveFrames = 0;
    int mTickPeriod = 0;
    int mTickCounter = 0;
    int mTimeLimit = 0;
    int32_t mOwner = -1;
    int32_t mOwnerPlayerNum = 1;
    bool mPhaseActive = false;
    std::array<bool, 2> mWordCompleted{};
    std::array<bool, 2> mNoWrongKey{};
    std::array<int, 2> mCodePositions{};
    HudRecord mHud;
};
