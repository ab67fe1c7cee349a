#include "include_Z/Modes/TypingOfTheVants.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class FakeTypingScene final : public TypingOfTheVants::SceneQueries {
public:
    bool IsSwitchOn() const override { return on; }
    bool HasScene() const override { return true; }
    bool IsOnlineMatch() const override { return online; }
    bool HasTrainingOptions() const override { return training; }
    int GetSceneState() const override { return sceneState; }
    int GetMatchState() const override { return matchState; }
    bool IsPaused() const override { return paused; }

    bool on = true;
    bool online = false;
    bool training = false;
    int sceneState = 4;
    int matchState = 7;
    bool paused = false;
};

class TypingOfTheVantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypingOfTheVants::Install(&mScene);
        mMode->Restart();
    }
    void TearDown() override {
        mMode->Restart();
        TypingOfTheVants::Install(nullptr);
    }

    FakeTypingScene mScene;
    TypingOfTheVants* mMode = TypingOfTheVants::GetInstance();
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
    const std::vector<Case> cases = {
        {"running fight", true, false, false, 4, 7, false, true},
        {"switch off", false, false, false, 4, 7, false, false},
        {"online", true, true, false, 4, 7, false, false},
        {"training options", true, false, true, 4, 7, false, false},
        {"paused", true, false, false, 4, 7, true, false},
        {"between rounds", true, false, false, 4, 5, false, false},
        {"menu", true, false, false, 1, 7, false, false},
    };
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
    mMode->StartWord(&mWord);
    mMode->Restart();
    EXPECT_FALSE(mMode->IsEnteringAWord());
    TypingOfTheVants::Install(nullptr);
    mMode->StartWord(&mWord);
    EXPECT_FALSE(mMode->IsEnabled());
    EXPECT_FALSE(mMode->IsEnteringAWord());
}

TEST_F(TypingOfTheVantsTest, AWordInTypingSlowsTheFightAndTheTimerSkipsEveryThirdFrame) {
    std::vector<int> advanced;
    std::vector<int> timerHeld;
    for (int frame = 1; frame <= 6; ++frame) {
        bool advance = true;
        mMode->Update(advance);
        EXPECT_TRUE(advance) << frame;
        if (mMode->WantFreezeTimerThisFrame()) {
            timerHeld.push_back(frame);
        }
    }
    EXPECT_EQ(timerHeld, (std::vector<int>{3, 6}));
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
    bool advance = true;
    mMode->Update(advance);
    EXPECT_TRUE(advance);
}

}  // namespace
