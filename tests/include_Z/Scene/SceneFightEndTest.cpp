// The end-of-fight states and the match end seen from played and from re-simulated frames, on a
// one-round match of Dummies decided by a knock-out.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Scene/Scene.h"
#include "render/DebugDraw.h"
#include "system/GameOptions.h"
#include "system/SaveData.h"
#include "tests/include_Z/Scene/DummyFight.h"

using namespace FighterSlots;

namespace {

constexpr int kDoPose = 135;

// A savestate of the scene, given back when it goes.
struct Saved {
    explicit Saved(Scene* s) : scene(s) {
        EXPECT_TRUE(scene->createSaveState(&buffer, &length, &checksum, 0));
    }
    ~Saved() { scene->freeSaveStateBuffer(buffer); }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;
    void Load() const { ASSERT_TRUE(scene->loadSaveState(buffer, length)); }

    Scene* scene;
    unsigned char* buffer = nullptr;
    int length = 0;
    int checksum = 0;
};

// Side 1 knocks side 2 out early in the round; the fighters leave their poses as a round-over
// state does. Steps until `until` holds or the scene leaves the fight.
template <class Until>
void RunMatch(DummyFight* f, Until until) {
    for (int i = 0; i < 5000 && f->scene.mSceneState == Scene::SCENE_FIGHT && !until(); ++i) {
        if (f->scene.mFight.mMatchState == Scene::MATCH_STATE_FIGHT) {
            f->At(3).SetSlot(LIFEBAR, 0.0f);
        }
        if (f->scene.mFight.mMatchState == Scene::MATCH_STATE_ROUND_OVER) {
            f->At(0).SetSlot(kDoPose, 0.0f);
            f->At(3).SetSlot(kDoPose, 0.0f);
        }
        f->Step();
    }
}

// A one-round match stopped a few frames before it ends.
void RunToJustBeforeTheEnd(DummyFight* f) {
    f->scene.mNumRoundsSetting = 1;
    f->Load({0, 3});
    RunMatch(f, [f]() {
        return f->scene.mFight.mMatchState == Scene::MATCH_STATE_ABORTED &&
               f->scene.mFight.mMatchStateFrames >= 50.0f;
    });
    ASSERT_EQ(f->scene.mSceneState, Scene::SCENE_FIGHT);
    ASSERT_EQ(f->scene.mFight.mMatchState, Scene::MATCH_STATE_ABORTED);
}

}  // namespace

TEST(SceneFightEnd, EndOfFightStatesKeepTheFinishedFightRunning) {
    DummyFight f;
    f.scene.mNumRoundsSetting = 1;
    f.Load({0, 3});
    RunMatch(&f, []() { return false; });
    ASSERT_EQ(f.scene.mSceneState, Scene::SCENE_QUICK_RESTART);
    ASSERT_TRUE(f.scene.mStateJustEntered);
    ASSERT_EQ(f.scene.mFight.mRoundResult, Scene::ROUND_RESULT_P1_KO);
    const Saved ended(&f.scene);

    const struct {
        Scene::SceneState_Enum state;
        int32_t roundResult;
        int steps;
    } cases[] = {
        {Scene::SCENE_QUICK_RESTART, Scene::ROUND_RESULT_P1_KO, 30},
        {Scene::SCENE_ARCADE_FIGHT_END, Scene::ROUND_RESULT_P1_KO, 30},
        {Scene::SCENE_TRAINING_FIGHT_END, Scene::ROUND_RESULT_P2_TIMEOUT, 30},
        // With nothing to post it waits for a button (a disconnect would leave for the menu).
        {Scene::SCENE_ONLINE_FIGHT_END, Scene::ROUND_RESULT_P1_KO, 30},
        // A match ended from the pause menu has no result: the fight stands still.
        {Scene::SCENE_QUICK_RESTART, Scene::ROUND_RESULT_NONE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        ended.Load();
        f.scene.mSceneState = c.state;
        f.scene.mFight.mRoundResult = c.roundResult;
        const int32_t frame = f.scene.mFight.mFightFrameNumber;
        // The entry frame belongs to the state alone: no step, so no round set-up either.
        f.Step();
        EXPECT_EQ(f.scene.mFight.mFightFrameNumber, frame);
        EXPECT_FALSE(f.scene.mStateJustEntered);
        for (int i = 0; i < 30; ++i) {
            f.Step();
        }
        EXPECT_EQ(f.scene.mFight.mFightFrameNumber, frame + c.steps);
        EXPECT_EQ(f.scene.mSceneState, c.state);
        EXPECT_EQ(f.scene.mFight.mMatchState, Scene::MATCH_STATE_FINISHED);
        EXPECT_EQ(f.scene.mFight.mRoundResult, c.roundResult);
        EXPECT_EQ(f.scene.mFight.mRoundsWon, (std::array<int32_t, 2>{{1, 0}}));
    }
}

TEST(SceneFightEnd, AFrameFromBeforeTheMatchEndRunsItsEndAgainTheSame) {
    DummyFight f;
    RunToJustBeforeTheEnd(&f);
    const Saved before(&f.scene);
    std::vector<int> sums;
    for (int i = 0; i < 40; ++i) {
        f.Step();
        sums.push_back(Saved(&f.scene).checksum);
    }
    ASSERT_EQ(f.scene.mSceneState, Scene::SCENE_QUICK_RESTART);

    // The match end left its restart action in the options; the frame before it had none.
    before.Load();
    EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_FIGHT);
    EXPECT_NE(GameOptions::GetAsString(f.scene.mGameOptions, "OPT_STR_RESTARTACTION", ""),
              "EndGame");
    std::vector<int> again;
    for (int i = 0; i < 40; ++i) {
        f.Step();
        again.push_back(Saved(&f.scene).checksum);
    }
    EXPECT_EQ(again, sums);
    // The match end ran again and asked for the end-of-fight menu, which the end state opened.
    EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_QUICK_RESTART);
    EXPECT_EQ(GameOptions::GetAsString(f.scene.mGameOptions, "OPT_STR_RESTARTACTION", ""),
              "inrestartmenu");
}

TEST(SceneFightEnd, AMatchEndCountsItsWinOnceHoweverOftenItsFrameIsReSimulated) {
    DummyFight f;
    RunToJustBeforeTheEnd(&f);
    const ZSprite* winner = f.scene.GetPlayerByNum(0);
    ASSERT_NE(winner, nullptr);
    ASSERT_NE(winner->mData, nullptr);
    const std::string key = winner->mData->getNameString() + "Wins";
    const std::string kept = theSaveData.Get(key);
    theSaveData.Set(key, "0");
    const Saved before(&f.scene);
    int toEnd = 0;
    while (f.scene.mSceneState == Scene::SCENE_FIGHT && toEnd < 100) {
        f.Step();
        ++toEnd;
    }
    ASSERT_EQ(f.scene.mSceneState, Scene::SCENE_QUICK_RESTART);
    const auto run = [&f](int frames, bool rollback) {
        f.files.rollback = rollback;
        for (int i = 0; i < frames; ++i) {
            f.Step();
        }
        f.files.rollback = false;
    };
    EXPECT_EQ(theSaveData.Get(key), "1");
    run(5, false);
    EXPECT_EQ(theSaveData.Get(key), "1");

    // The same end re-simulated, then played on: counted already.
    before.Load();
    run(toEnd + 5, true);
    run(5, false);
    EXPECT_EQ(theSaveData.Get(key), "1");

    // Played frames find the match going on again (a rollback undid the end); the end then
    // comes first in a re-simulation and is counted by the next played frame.
    before.Load();
    run(toEnd - 1, false);
    run(1, true);
    ASSERT_EQ(f.scene.mSceneState, Scene::SCENE_QUICK_RESTART);
    EXPECT_EQ(theSaveData.Get(key), "1");
    run(1, false);
    EXPECT_EQ(theSaveData.Get(key), "2");
    run(5, false);
    EXPECT_EQ(theSaveData.Get(key), "2");
    theSaveData.Set(key, kept);
}

// The arcade and training ends fade by their closing wipe and dim; the online end only dims.
TEST(SceneFightEnd, ArcadeAndOnlineEndsDimTheFinishedFight) {
    auto scene = std::make_unique<Scene>();
    DebugDraw::StaticInit();
    scene->mStoryRuns.menu.fade = 0.5f;
    for (const bool arcade : {false, true}) {
        SCOPED_TRACE(arcade);
        DebugDraw::ClearDrawing();
        scene->RenderFinishedFightDimmed(arcade);
        // Two full-screen rectangles of two triangles each.
        EXPECT_EQ(DebugDraw::QueuedScreenVertices(), 12);
        EXPECT_EQ(DebugDraw::QueuedFadeVertices() > 0, arcade);
    }
    DebugDraw::ClearDrawing();
}
