/*
 * Sets a scene's match state, fight type and display options by hand, runs HUD updates or renders,
 * and checks the counters, colours and queued vertices that result. HUD_Update moves the flash
 * countdown, the bar fills and the match state, while HUDFlashStep turns the countdown into blinks
 * and counts the negative, red one up. Checks on queued vertices need DebugDraw::StaticInit first
 * and a ClearDrawing before each measurement, so that a count belongs to one case. Hook doubles
 * answer for the shell and the UI while their Installation objects live.
 */
#include "include_Z/Scene/Scene.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/DebugDraw.h"
#include "system/ShellRollbackHooks.h"
#include "tests/include_Z/Scene/HeadlessFight.h"
#include "ui/views/manager/UIHudHooks.h"

TEST(SceneHUD, UpdateCountsAndMatchStates) {
    auto scene = std::make_unique<Scene>();
    constexpr size_t kFill1 = 8;
    constexpr size_t kFill2 = 9;
    scene->mFight.mMatchState = 6;  // the fight starts: white flash
    // One update in state 6 sets the countdown to its full 8 without taking a step off it, and
    // adds 0.0125, or 1/80, to the fill.
    scene->HUD_Update(true);
    EXPECT_EQ(8.0f, scene->mHud.flashCountdown);
    EXPECT_FLOAT_EQ(0.0125f, scene->mFight.mEffectValues[kFill1]);

    // The flash counts down and the life bars fill only on advancing steps, capped at 1.
    scene->mFight.mMatchState = 7;
    // The argument gates the fills but not the flash: this false step takes the countdown from 8
    // to 7 and leaves the second fill at a single step of 0.0125.
    scene->HUD_Update(false);
    EXPECT_EQ(7.0f, scene->mHud.flashCountdown);
    EXPECT_FLOAT_EQ(0.0125f, scene->mFight.mEffectValues[kFill2]);
    // A full bar takes 80 steps of 0.0125, so 100 more would carry the fill to 1.2625 without the
    // cap. The countdown runs out much sooner and has to rest at 0.
    for (int i = 0; i < 100; ++i) {
        scene->HUD_Update(true);
    }
    EXPECT_EQ(0.0f, scene->mHud.flashCountdown);
    EXPECT_EQ(1.0f, scene->mFight.mEffectValues[kFill1]);
    EXPECT_EQ(1.0f, scene->mFight.mEffectValues[kFill2]);

    // Training skips the round call straight into the fight.
    const struct {
        int fightType;
        int state;
        int after;
    } cases[] = {
        {Scene::FIGHT_TYPE_PRACTICE, 2, 7},
        {Scene::FIGHT_TYPE_TRIALS, 9, 7},
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, 2, 2},
        {Scene::FIGHT_TYPE_PRACTICE, 3, 3},
    };
    for (const auto& c : cases) {
        scene->mFightType = c.fightType;
        scene->mFight.mMatchState = c.state;
        // A non-zero frame count shows whether a new state was entered: the skip to 7 resets it to
        // 0, and a state left alone keeps the 5.
        scene->mFight.mMatchStateFrames = 5.0f;
        scene->HUD_Update(true);
        EXPECT_EQ(c.after, scene->mFight.mMatchState) << c.fightType << " " << c.state;
        EXPECT_EQ(c.after != c.state ? 0.0f : 5.0f, scene->mFight.mMatchStateFrames);
    }
}

TEST(SceneHUD, FlashBlinksTwoOnTwoOffWhileTheCountdownRuns) {
    auto scene = std::make_unique<Scene>();
    struct Case {
        int matchState;
        float countdown;  // set directly when the match state sets none
        Color32BGRA colour;
    };
    const Case cases[] = {
        {6, 0.0f, Color32BGRA(255, 255, 255, 0xc0)},  // the fight starts: white
        {7, -8.0f, Color32BGRA(255, 0, 0, 0x80)},     // red, counted up by the drawing
    };
    for (const Case& c : cases) {
        scene->mFight.mMatchState = c.matchState;
        scene->mHud.flashCountdown = c.countdown;
        scene->mHud.flashPhase = 0.0f;
        std::string blinks;
        for (int frame = 0; frame < 12; ++frame) {
            scene->HUD_Update(true);
            // Only the first update sees state 6, so the white countdown starts once at 8 and then
            // runs out. In the red case the state is 7 throughout.
            scene->mFight.mMatchState = 7;
            Color32BGRA colour;
            const bool on =
                Scene::HUDFlashStep(&scene->mHud.flashCountdown, &scene->mHud.flashPhase, &colour);
            blinks += on ? '#' : '.';
            if (on) {
                EXPECT_EQ(colour.r, c.colour.r);
                EXPECT_EQ(colour.g, c.colour.g);
                EXPECT_EQ(colour.b, c.colour.b);
                EXPECT_EQ(colour.a, c.colour.a);
            }
        }
        // Both countdowns last eight frames, white from 8 down to 1 and red from -8 up to -1. The
        // phase starts halfway through a lit pair, so frames 0, 3, 4 and 7 are lit and the last
        // four stay dark.
        EXPECT_EQ(blinks, "#..##..#....") << c.matchState;
        EXPECT_EQ(scene->mHud.flashCountdown, 0.0f);
    }
}

TEST(SceneHUD, ConnectionBars) {
    struct Case {
        bool bad, relay;
        size_t bars;
        uint32_t colour;  // ARGB
    };
    const Case cases[] = {
        {false, false, 3, 0xcc00ff00u},
        {true, false, 2, 0xccffff00u},
        {false, true, 1, 0xccff0000u},
        {true, true, 1, 0xccff0000u},
    };
    for (const Case& c : cases) {
        // The list holds three opaque black boxes first and then one coloured box per bar, so a
        // good direct link gives 6 boxes and a relayed one 4, whether or not it is also bad.
        const std::vector<Scene::ScreenBox> boxes = Scene::ConnectionBarBoxes(c.bad, c.relay);
        ASSERT_EQ(boxes.size(), 3 + c.bars) << c.bad << c.relay;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(boxes[i].colour.a, 255);
            EXPECT_EQ(boxes[i].colour.r + boxes[i].colour.g + boxes[i].colour.b, 0);
        }
        // The shortest bar stays filled longest.
        EXPECT_FLOAT_EQ(boxes[3].x0, 0.45f);
        EXPECT_FLOAT_EQ(boxes[3].y1, 0.1f);
        for (size_t i = 3; i < boxes.size(); ++i) {
            const Color32BGRA& k = boxes[i].colour;
            // Alpha is widened before the shift because 0xcc moved up 24 bits does not fit a
            // signed 32-bit int.
            EXPECT_EQ(static_cast<uint32_t>(k.a) << 24 | k.r << 16 | k.g << 8 | k.b, c.colour);
        }
    }

    // Drawn in an online fight until it is under way.
    DebugDraw::StaticInit();
    auto scene = std::make_unique<Scene>();
    // Display type 1 hides the life bar parts, so vertices queued here can be put down to the
    // connection bars; the local versus case confirms that nothing else is queued.
    scene->mHud.displayType = 1;
    scene->mSceneState = Scene::SCENE_FIGHT;
    const struct {
        int fightType;
        int matchState;
        bool drawn;
    } shown[] = {
        {Scene::FIGHT_TYPE_ONLINE, 4, true},
        {Scene::FIGHT_TYPE_SCOREBOARD, 2, true},
        {Scene::FIGHT_TYPE_ONLINE, 7, false},
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, 4, false},
    };
    for (const auto& s : shown) {
        DebugDraw::ClearDrawing();
        scene->mFightType = s.fightType;
        scene->mFight.mMatchState = s.matchState;
        scene->HUD_Render();
        EXPECT_EQ(DebugDraw::QueuedScreenVertices() > 0, s.drawn) << s.fightType << s.matchState;
    }
    DebugDraw::StaticDeInit();
}

namespace {

class CountingHud final : public UIHudHooks {
public:
    void RenderLifeBarBits(const HudState&) override { ++renders; }
    int renders = 0;
};

}  // namespace

TEST(SceneHUD, LifeBarFragmentsAreDrawnWithTheHUD) {
    CountingHud hud;
    const UIHudHooks::Installation installed(&hud);
    auto scene = std::make_unique<Scene>();
    scene->mFight.mMatchState = 7;
    scene->mHud.displayType = 0;
    scene->HUD_Render();
    EXPECT_EQ(hud.renders, 1);
    scene->mHud.displayType = 1;
    scene->HUD_Render();
    EXPECT_EQ(hud.renders, 1) << "hidden HUD";
}

TEST(SceneHUD, InputDisplaysFollowTheOptions) {
    HeadlessFight fight;
    ASSERT_TRUE(fight.files.Found());
    while (fight.frame < 80) {
        fight.Step();
    }
    Scene& scene = fight.scene;
    ASSERT_NE(scene.GetPlayerByNum(0), nullptr);
    ASSERT_NE(scene.GetPlayerByNum(3), nullptr);
    DebugDraw::StaticInit();
    const auto used = [&](int side) {
        return scene.mTrainingModeHelpers[static_cast<size_t>(side)].IsListUsed();
    };
    // Returns the vertices queued by one update with the given display type per side. HUD_Update
    // is what draws these displays, and its false argument does not hold them back.
    const auto drawn = [&](std::array<int32_t, 2> types) {
        DebugDraw::ClearDrawing();
        scene.mTrainingModeOptions.inputDisplayType[0] = types[0];
        scene.mTrainingModeOptions.inputDisplayType[1] = types[1];
        scene.HUD_Update(false);
        return DebugDraw::QueuedScreenVertices();
    };

    // Practice, "Both" on side 2 and off on side 1: only the second helper lists and draws.
    scene.mFightType = Scene::FIGHT_TYPE_PRACTICE;
    const int listOnly = drawn({0, 1});
    const int both = drawn({0, 3});
    EXPECT_FALSE(used(0));
    EXPECT_TRUE(used(1));
    EXPECT_GT(both, listOnly) << "the stick display too";
    EXPECT_EQ(drawn({3, 0}), both) << "the same for side 1 alone";
    EXPECT_TRUE(used(0));

    // Nothing shown clears the helpers that listed inputs.
    EXPECT_EQ(drawn({0, 0}), 0);
    EXPECT_FALSE(used(0));
    EXPECT_FALSE(used(1));

    // Trials: the first player's displays from the tutorial flags.
    scene.mFightType = Scene::FIGHT_TYPE_TRIALS;
    scene.SetTutorialInputDisplay(true, true);
    EXPECT_GT(drawn({3, 3}), 0);
    EXPECT_TRUE(used(0));
    EXPECT_FALSE(used(1));
    // No update runs between this call and the check, so the setter itself clears the list, even
    // though the first flag is still on.
    scene.SetTutorialInputDisplay(true, false);
    EXPECT_FALSE(used(0)) << "switching the stick off clears both";

    // A versus fight without replay playback leaves the displays alone.
    scene.mFightType = Scene::FIGHT_TYPE_LOCAL_VERSUS;
    EXPECT_EQ(drawn({3, 3}), 0);
    DebugDraw::StaticDeInit();
}

namespace {

// A shell with the rollback debug switch on and one pending error.
class DebugErrorShell final : public ShellRollbackHooks {
public:
    DebugErrorShell() = default;
    DebugErrorShell(const DebugErrorShell&) = delete;
    DebugErrorShell& operator=(const DebugErrorShell&) = delete;
    bool TakeGGPODebugError() override {
        const bool had = pending;
        pending = false;
        return had;
    }
    bool pending = true;

private:
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellRollbackHooks::Installation mRollbackInstallation{this};
};

}  // namespace

TEST(SceneHUD, RollbackDebugErrorBlinksRedOnce) {
    DebugErrorShell shell;
    auto scene = std::make_unique<Scene>();
    scene->mFight.mMatchState = 7;
    // State 7 starts no white flash, so the countdown of -8 comes from the error, which this
    // update takes from the shell.
    scene->HUD_Update(true);
    EXPECT_EQ(-8.0f, scene->mHud.flashCountdown);
    EXPECT_FALSE(shell.pending);
    // The error is taken once: the red countdown is left to the drawing to count up.
    scene->HUD_Update(true);
    EXPECT_EQ(-8.0f, scene->mHud.flashCountdown);
}
