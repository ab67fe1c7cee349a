/*
 * Runs the typing mode frame by frame against a fake scene and a fake fight and checks what it
 * asks of them. Both fakes are put in place through Installation objects, so the mode returned by
 * GetInstance asks them instead of a running game. The scene fake says whether the mode may run
 * and which key is down; the fight fake supplies the super flash that starts a word and records
 * the sparks, sounds, HUD data and clipboard text that follow. The mode object is not owned by the
 * fixtures, so each test restarts it before and after use.
 */
#include "include_Z/Modes/TypingOfTheVants.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Answers from plain fields that a test sets between calls. The defaults describe a fight in which
// the mode is enabled, so a test changes just the field it is about.
class FakeTypingScene final : public TypingOfTheVants::SceneQueries {
public:
    bool IsSwitchOn() const override { return on; }
    bool HasScene() const override { return true; }
    bool IsOnlineMatch() const override { return online; }
    bool HasTrainingOptions() const override { return training; }
    int GetSceneState() const override { return sceneState; }
    int GetMatchState() const override { return matchState; }
    bool IsPaused() const override { return paused; }
    // One field holds the key, so a single code can match at a time. At 0 a query for a nonzero
    // code answers false.
    bool WasRawKeyPressed(int key) const override { return key == pressedKey; }
    // Writes the field IsSwitchOn reads, so an entered activation code is seen by the mode itself
    // and by the test.
    void SwitchOn() override { on = true; }

    // The one key down this frame (Windows-style code); 0 for none.
    int pressedKey = 0;
    bool on = true;
    bool online = false;
    bool training = false;
    // The mode is enabled with scene state 4 and match state 7 together; scene state 1 or match
    // state 5 turns it off.
    int sceneState = 4;
    int matchState = 7;
    bool paused = false;
};

class TypingOfTheVantsTest : public ::testing::Test {
protected:
    // The fake goes in before the restart, so the mode has answers to ask for from its first call.
    void SetUp() override {
        mInstalled.emplace(&mScene);
        mMode->Restart();
    }
    // The restart ends a running word while the fake is still installed; only then is the
    // installation given up.
    void TearDown() override {
        mMode->Restart();
        mInstalled.reset();
    }

    FakeTypingScene mScene;
    // Holds a pointer to mScene, so it is declared after it: members are destroyed in reverse
    // order and the scene outlives the installation.
    std::optional<TypingOfTheVants::SceneQueries::Installation> mInstalled;
    TypingOfTheVants* mMode = TypingOfTheVants::GetInstance();
    // StartWord takes a pointer, so the word lives as long as the fixture.
    const std::string mWord = "rollback";
};

TEST_F(TypingOfTheVantsTest, EnabledOnlyInARunningOfflineFight) {
    struct Case {
        std::string name;
        bool on;
        bool online;
        bool training;
        int sceneState;
        int matchState;
        bool paused;
        bool enabled;
    };
    // Each row after the first changes one field of the running fight, so a failing row points at
    // one condition.
    const std::vector<Case> cases = {
        {"running fight", true, false, false, 4, 7, false, true},
        {"switch off", false, false, false, 4, 7, false, false},
        {"online", true, true, false, 4, 7, false, false},
        {"training options", true, false, true, 4, 7, false, false},
        {"paused", true, false, false, 4, 7, true, false},
        {"between rounds", true, false, false, 4, 5, false, false},
        {"menu", true, false, false, 1, 7, false, false},
    };
    // One word is started for the whole loop, so a false IsEnteringAWord comes from the scene's
    // answers and not from a missing word.
    mMode->StartWord(&mWord);
    for (const Case& c : cases) {
        mScene.on = c.on;
        mScene.online = c.online;
        mScene.training = c.training;
        mScene.sceneState = c.sceneState;
        mScene.matchState = c.matchState;
        mScene.paused = c.paused;
        EXPECT_EQ(mMode->IsEnabled(), c.enabled) << c.name;
        EXPECT_EQ(mMode->IsEnteringAWord(), c.enabled) << c.name;
    }
}

TEST_F(TypingOfTheVantsTest, OnlyARunningWordClaimsKeys) {
    EXPECT_FALSE(mMode->IsEnteringAWord());
    mMode->StartWord(&mWord);
    EXPECT_TRUE(mMode->IsEnteringAWord());
    mMode->StopWordTimer();
    EXPECT_FALSE(mMode->IsEnteringAWord());
    // The stop above ended the first word, so a second is needed to show that Restart ends one
    // too.
    mMode->StartWord(&mWord);
    mMode->Restart();
    EXPECT_FALSE(mMode->IsEnteringAWord());
    // The answers of a game not started: the mode is off.
    const TypingOfTheVants::SceneQueries::Installation none(nullptr);
    // A word is started here as well, so that the absent scene, and not an absent word, is what
    // keeps the mode off.
    mMode->StartWord(&mWord);
    EXPECT_FALSE(mMode->IsEnabled());
    EXPECT_FALSE(mMode->IsEnteringAWord());
}

TEST_F(TypingOfTheVantsTest, AWordInTypingSlowsTheFightAndTheTimerSkipsEveryThirdFrame) {
    std::vector<int> advanced;
    std::vector<int> timerHeld;
    // Update can clear the flag to hold the fight, so it is set again each frame. With no word
    // running it stays true while the timer is held on frames 3 and 6.
    for (int frame = 1; frame <= 6; ++frame) {
        bool advance = true;
        mMode->Update(advance);
        EXPECT_TRUE(advance) << frame;
        if (mMode->WantFreezeTimerThisFrame()) {
            timerHeld.push_back(frame);
        }
    }
    EXPECT_EQ(timerHeld, (std::vector<int>{3, 6}));
    // The six frames before the word do not shift the count: the first advance comes on the word's
    // own ninth frame. Eighteen frames make two rounds, so the count must also start over.
    mMode->StartWord(&mWord);
    for (int frame = 1; frame <= 18; ++frame) {
        bool advance = true;
        mMode->Update(advance);
        if (advance) {
            advanced.push_back(frame);
        }
    }
    // One frame in nine while the word's timer runs.
    EXPECT_EQ(advanced, (std::vector<int>{9, 18}));
    // Disabled, the mode neither counts nor holds the fight.
    mScene.paused = true;
    // This would be the first frame of a new round of nine and thus a held one, so a flag still
    // true shows that the pause switched the slow motion off.
    bool advance = true;
    mMode->Update(advance);
    EXPECT_TRUE(advance);
}

// The fight side of a typing test: a super flash that can be switched on and off, and what the
// mode asked of the fight.
class FakeTypingFight final : public TypingOfTheVants::FightHooks {
public:
    Flash GetSuperFlash() const override { return flash; }
    bool AnySuperShadows() const override { return false; }
    bool AnyPointInHitstun() const override { return false; }
    void AddPointMeter(float amount) override { meter += amount; }
    void RaisePointCheckFrames(int teamSlot, float atLeast) override {
        checkFramesSlot = teamSlot;
        checkFrames = atLeast;
    }
    void CreateTypingSpark(TypingOfTheVants::SparkKind kind, float strength) override {
        sparks.push_back({kind, strength});
    }
    void CopyWordToClipboard(const std::string& word) override { clipboard = word; }
    void SendHudRecord(const TypingOfTheVants::HudRecord& record) override { hud = record; }
    void PlayAnnouncer(const char* event) override { announced.push_back(event); }

    Flash flash;
    float meter = 0.0f;
    // Stays -1 until RaisePointCheckFrames is called, which tells no call from a call for slot 0.
    int checkFramesSlot = -1;
    float checkFrames = 0.0f;
    // Kept in order of creation, so back() is the spark of the latest key or timeout.
    std::vector<std::pair<TypingOfTheVants::SparkKind, float>> sparks;
    std::string clipboard;
    TypingOfTheVants::HudRecord hud;
    std::vector<std::string> announced;
};

class TypingOfTheVantsWordTest : public TypingOfTheVantsTest {
protected:
    void SetUp() override {
        TypingOfTheVantsTest::SetUp();
        mFightInstalled.emplace(&mFight);
    }
    // Undoes SetUp in reverse. The empty text leaves the built-in word alone in the list, so no
    // test inherits another's words, and the base class restarts the mode last.
    void TearDown() override {
        mFightInstalled.reset();
        mMode->SetWordListText("");
        TypingOfTheVantsTest::TearDown();
    }

    // One fight frame with `key` down; whether the fight advanced.
    bool Frame(int key = 0) {
        // The key is set before Update and cleared after Render, so it counts for one frame and is
        // not typed again by the next.
        mScene.pressedKey = key;
        bool advance = true;
        mMode->Update(advance);
        mMode->Render();
        mScene.pressedKey = 0;
        return advance;
    }
    // Changes just the fake; the mode notices at the next Frame. playerNum is the side whose word
    // it becomes and whose damage factors are asked for later.
    void Flash(bool on, int playerNum = 1) {
        mFight.flash.exists = on;
        mFight.flash.owner = on ? 7 : -1;
        mFight.flash.superFlash = on ? 1.0f : 0.0f;
        mFight.flash.playerNum = playerNum;
    }

    FakeTypingFight mFight;
    std::optional<TypingOfTheVants::FightHooks::Installation> mFightInstalled;
};

}  // namespace

TEST_F(TypingOfTheVantsWordTest, AKeyScriptCompletesTheWordOfASuperFlash) {
    // A one-entry list (besides the built-in one): the flash picks whichever comes first.
    mMode->SetWordListText(
        "  one!\n\n\xC3\xA9"
        "AB   CD\n");
    ASSERT_EQ(mMode->GetWordList().size(), 3u);
    Flash(true);
    Frame();
    ASSERT_NE(mMode->GetCurrentWord(), nullptr);
    const std::string word = *mMode->GetCurrentWord();
    EXPECT_EQ(mFight.clipboard, word);
    EXPECT_EQ(mMode->GetTimeLimit(), TypingOfTheVants::TimeLimitFor(word));
    EXPECT_TRUE(mFight.hud.visible);
    EXPECT_EQ(mFight.hud.phase, TypingOfTheVants::kPhaseTyping);
    // Keys for each character: letters by their capital's code, '!' by the 1 key, spaces
    // skipped (a typed space right after a skip is taken without effect).
    std::vector<int> keys;
    for (const char c : word) {
        if (c == '!') {
            keys.push_back('1');
        } else if (c == ' ') {
            keys.push_back(32);
        } else {
            // The cast is needed because toupper is undefined for negative values other than EOF,
            // and a plain char may be negative.
            keys.push_back(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    int advanced = 0;
    for (const int key : keys) {
        advanced += Frame(key) ? 1 : 0;
    }
    // Skipped spaces are included in the count, so it reaches the full length of the word.
    EXPECT_EQ(mMode->GetTypedCount(), static_cast<int>(word.size()));
    // Results are indexed from 0, so the flash's player 1 is index 0 here and player 2 is index 1
    // in the next test.
    EXPECT_TRUE(mMode->WordCompleted(0));
    EXPECT_TRUE(mMode->NoWrongKey(0));
    EXPECT_FALSE(mMode->IsEnteringAWord());
    ASSERT_FALSE(mFight.sparks.empty());
    EXPECT_EQ(mFight.sparks.back().second, 4.0f);
    EXPECT_EQ(mFight.hud.phase, TypingOfTheVants::kPhasePerfect);
    // The slow motion held the fight on all but one frame in nine.
    EXPECT_LE(advanced, 1);
    // The flash ends: the word scores, the opponent's point is staggered longer.
    Flash(false);
    Frame();
    EXPECT_EQ(mFight.checkFramesSlot, 3);
    EXPECT_FLOAT_EQ(mFight.checkFrames, 0.8f);
    EXPECT_FALSE(mFight.hud.visible);
    float factor = 0.0f;
    ASSERT_TRUE(mMode->GetDamageMultFor(true, false, 1, factor));
    EXPECT_EQ(factor, 1.5f);
    ASSERT_TRUE(mMode->GetDamageMultFor(false, false, 1, factor));
    EXPECT_EQ(factor, 0.33f);
}

TEST_F(TypingOfTheVantsWordTest, WrongKeysAndTimeOutsScoreTheSuper) {
    mMode->SetWordListText("");
    ASSERT_EQ(mMode->GetWordList().size(), 1u);
    Flash(true, 2);
    Frame();
    ASSERT_NE(mMode->GetCurrentWord(), nullptr);
    EXPECT_EQ(*mMode->GetCurrentWord(), "I love this job");
    // Wrong because the built-in word begins with I.
    Frame('Q');
    EXPECT_FALSE(mMode->NoWrongKey(1));
    EXPECT_EQ(mFight.sparks.back().first, TypingOfTheVants::kSparkWrongKey);
    // Nothing more typed: the timer runs out, the word stays unfinished.
    for (int i = 0; i < mMode->GetTimeLimit() + 2 && mMode->IsEnteringAWord(); ++i) {
        // Frames without a key let the timer run down. The loop's bound, two frames past the
        // limit, keeps a timer that never ends from hanging the test.
        Frame();
    }
    EXPECT_FALSE(mMode->IsEnteringAWord());
    EXPECT_EQ(mFight.sparks.back().first, TypingOfTheVants::kSparkTimeout);
    EXPECT_EQ(mFight.hud.phase, TypingOfTheVants::kPhaseFailed);
    Flash(false);
    Frame();
    float factor = 0.0f;
    // Side 2's word failed: its human super does a tenth, the computer's one and a half times.
    ASSERT_TRUE(mMode->GetDamageMultFor(true, false, 2, factor));
    EXPECT_EQ(factor, 0.1f);
    ASSERT_TRUE(mMode->GetDamageMultFor(true, true, 2, factor));
    EXPECT_EQ(factor, 1.5f);
    // The same call gave a factor just above, so the refusal comes from the match now being
    // online.
    mScene.online = true;
    EXPECT_FALSE(mMode->GetDamageMultFor(true, true, 2, factor));
}

TEST_F(TypingOfTheVantsWordTest, TimeLimitsAndTheListsEnd) {
    // The four results fit a cost by position: 75 covers the first three characters, the 4th to
    // 6th add 22 each, the 7th to 14th add 14 and the 15th adds 19, with nothing for a space. In
    // abc def the space is the 4th, d and e add 22 each and f, the 7th, adds 14, which makes 133.
    EXPECT_EQ(TypingOfTheVants::TimeLimitFor("abcdef"), 75 + 22 * 3);
    EXPECT_EQ(TypingOfTheVants::TimeLimitFor("ab"), 75);
    EXPECT_EQ(TypingOfTheVants::TimeLimitFor("abc def"), 75 + 22 * 2 + 14);
    EXPECT_EQ(TypingOfTheVants::TimeLimitFor(std::string(15, 'x')), 75 + 66 + 14 * 8 + 19);
    // Every word of the list comes once before any comes again.
    mMode->SetWordListText("alpha\nbeta\ngamma\n");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        Flash(true);
        // A new owner makes it a new flash, so a word is drawn in each round without a frame
        // between them in which the flash is off.
        mFight.flash.owner = i;
        Frame();
        seen.push_back(*mMode->GetCurrentWord());
    }
    std::vector<std::string> sorted(seen.begin(), seen.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"I love this job", "alpha", "beta", "gamma"}));
}

TEST_F(TypingOfTheVantsWordTest, TheHiddenCodesSwitchTheModeOnAndTheMusic) {
    mScene.on = false;
    const std::string first = TypingOfTheVants::kFirstCode;
    // A wrong key restarts the code while the mode is off.
    mScene.pressedKey = 'S';
    EXPECT_TRUE(mMode->UpdateActivationCode());
    mScene.pressedKey = 'Q';
    EXPECT_FALSE(mMode->UpdateActivationCode());
    // The S had moved the first code on; the wrong Q puts it back to its start.
    EXPECT_EQ(mMode->GetCodePositions()[0], 0);
    for (const char c : first) {
        // The exclamation mark is typed with the 1 key, whose code is 49, and letters with the
        // code of their capital.
        mScene.pressedKey = c == '!' ? 49 : std::toupper(static_cast<unsigned char>(c));
        EXPECT_TRUE(mMode->UpdateActivationCode()) << c;
    }
    EXPECT_TRUE(mScene.on);
    // Checked before the second code is typed, since its keys may add sounds of their own.
    EXPECT_EQ(mFight.announced.front(), "WhiffedHit");
    EXPECT_EQ(mFight.announced.back(), "HeavyHit");
    EXPECT_FALSE(mMode->IsSecondCodeEntered());
    for (const char c : std::string(TypingOfTheVants::kSecondCode)) {
        mScene.pressedKey = std::toupper(static_cast<unsigned char>(c));
        mMode->UpdateActivationCode();
    }
    EXPECT_TRUE(mMode->IsSecondCodeEntered());
    mScene.pressedKey = 0;
}
