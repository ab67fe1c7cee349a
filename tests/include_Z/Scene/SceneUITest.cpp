// The scene's UI frame: the overlay and the start-up screen added as the install state ends, the
// UI update after the scene's own (skipped in re-simulated online frames, draw-only for a side
// without input), the disconnect notice and the two UI render groups. Screens are fakes that
// record their updates and messages.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Scene/Scene.h"
#include "system/ShellRollbackHooks.h"
#include "tests/include_Z/Scene/SaveDataReady.h"
#include "ui/views/manager/UIHandler.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UIViewTable.h"

namespace {

// What the fake screens saw.
struct Seen {
    std::vector<std::string> updates;
    std::vector<std::string> timers;
};

class FakeScreen final : public UIHandler {
public:
    FakeScreen(const UIScreenContext& context, const std::string& name, Seen* seen)
        : UIHandler(context, nullptr), mSeen(seen) {
        mName = name;
    }
    void Update(ZInput*) override { mSeen->updates.push_back(mName); }
    void PassMsg(UIMessage message) override {
        if (message.id == UIMSG_TIMER) {
            const UITimerMessage* timer = UIMessageData<UITimerMessage>(message);
            mSeen->timers.push_back(timer->name + "=" + std::to_string(timer->value));
        }
    }

private:
    Seen* mSeen;
};

// The shell's answers on rollback: whether the running frame is re-simulated, and the pre-fight
// wait counter.
class FakeShell final : public ShellRollbackHooks {
public:
    FakeShell() = default;
    FakeShell(const FakeShell&) = delete;
    FakeShell& operator=(const FakeShell&) = delete;

    bool GGPOIsRollback() override { return rollback; }
    int GGPOPreFightDiscoCounter() override { return discoCounter; }

    bool rollback = false;
    int discoCounter = 0;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellRollbackHooks::Installation mRollbackInstallation{this};
};

class SceneUITest : public ::testing::Test {
protected:
    SceneUITest() {
        for (const char* name : {"Global", "Startup", "Menu"}) {
            mViews.Register(
                name, UIViewTable::Row{[this, name](const UIScreenContext& context, Dodov::View*) {
                                           return std::make_unique<FakeScreen>(context, name,
                                                                               &mSeen);
                                       },
                                       false, false});
        }
    }

    // A scene settled past its install state, with a menu screen on top of the overlay and no
    // updates recorded yet.
    std::unique_ptr<Scene> MenuScene() {
        auto scene = std::make_unique<Scene>();
        scene->mUI.SetViewTable(&mViews);
        // The second frame runs the splash state's entry.
        scene->Update(true, mInputs);
        scene->Update(true, mInputs);
        scene->mUI.AddView("Menu");
        mSeen = Seen();
        return scene;
    }

    FakeShell mShell;
    // The install state moves on once the save data is ready.
    SaveDataReady mSaveDataReady;
    UIViewTable mViews;
    Seen mSeen;
    ZInput mInputs[2] = {ZInput(8, false), ZInput(8, false)};
};

TEST_F(SceneUITest, LeavingInstallPutsUpTheOverlayAndTheStartupScreenOnce) {
    Scene scene;
    scene.mUI.SetViewTable(&mViews);
    scene.Update(true, mInputs);
    EXPECT_EQ(scene.mSceneState, Scene::SCENE_SPLASH);
    EXPECT_EQ(scene.mUI.GetAllUIHandlerNames(), "Global Startup ");
    scene.Update(true, mInputs);
    EXPECT_EQ(scene.mUI.GetAllUIHandlerNames(), "Global Startup ");
    scene.mUI.DeinitViews();
}

TEST_F(SceneUITest, TheUIFrameFollowsTheScenesUpdate) {
    const struct {
        const char* name;
        bool runFrame;
        bool zeroFilled;
        int fightType;
        bool rollback;
        std::vector<std::string> updates;
        int networkUpdates;
    } cases[] = {
        {"running frame",
         true,
         false,
         Scene::FIGHT_TYPE_LOCAL_VERSUS,
         false,
         {"Menu", "Global"},
         1},
        {"held frame", false, false, Scene::FIGHT_TYPE_LOCAL_VERSUS, false, {}, 1},
        {"side without input", true, true, Scene::FIGHT_TYPE_LOCAL_VERSUS, false, {"Global"}, 1},
        {"re-simulated online frame", true, false, Scene::FIGHT_TYPE_ONLINE, true, {}, 0},
        {"online frame", true, false, Scene::FIGHT_TYPE_ONLINE, false, {"Menu", "Global"}, 1},
        // Offline, the rollback report is not asked for.
        {"offline with a rollback report",
         true,
         false,
         Scene::FIGHT_TYPE_LOCAL_VERSUS,
         true,
         {"Menu", "Global"},
         1},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Scene> scene = MenuScene();
        scene->mFightType = c.fightType;
        mShell.rollback = c.rollback;
        ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
        if (c.zeroFilled) {
            unsigned char bytes[ZInput::kSerializedSize] = {};
            unsigned char* cursor = bytes;
            inputs[1].Deserialize(cursor);
        }
        const int network = scene->mNetworkManager.mUpdates;
        scene->Update(c.runFrame, inputs);
        EXPECT_EQ(mSeen.updates, c.updates) << c.name;
        EXPECT_EQ(scene->mNetworkManager.mUpdates, network + c.networkUpdates) << c.name;
        scene->mUI.DeinitViews();
    }
}

TEST_F(SceneUITest, DisconnectNoticeEndsTheFightAndStopsTheOverlayTimer) {
    const struct {
        const char* name;
        bool kicked;
        int fightType;
        bool unspoolHeld;
        bool acceptingInvite;
        bool notice;
    } cases[] = {
        {"kicked from the lobby", true, Scene::FIGHT_TYPE_LOCAL_VERSUS, false, false, true},
        {"online, leaving for another screen", false, Scene::FIGHT_TYPE_ONLINE, true, false, true},
        {"offline, leaving for another screen", false, Scene::FIGHT_TYPE_LOCAL_VERSUS, true, false,
         false},
        {"online, staying", false, Scene::FIGHT_TYPE_ONLINE, false, false, false},
        {"kicked while accepting an invite", true, Scene::FIGHT_TYPE_ONLINE, true, true, false},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Scene> scene = MenuScene();
        scene->mFightType = c.fightType;
        scene->mFight.mMusicStarted = true;
        scene->mFightEndMenuValues = {{1, 1}};
        scene->mFightEndMenuFlags = {{false, false}};
        scene->mAcceptingInvite = c.acceptingInvite;
        scene->mUI.SetKickedFromLobby(c.kicked);
        if (c.unspoolHeld) {
            // Asked during a fight, the unspool is held until the fight is left.
            scene->mSceneState = Scene::SCENE_FIGHT;
            scene->mUI.SetUnspool("Menu");
            scene->Update(true, mInputs);
            ASSERT_FALSE(scene->mUI.IsUnspoolIdle()) << c.name;
        }
        scene->Update(true, mInputs);
        EXPECT_EQ(scene->mFight.mRoundResult, c.notice ? 7 : 0) << c.name;
        EXPECT_EQ(scene->mFight.mFightEndFlags[0], c.notice) << c.name;
        EXPECT_EQ(scene->mFightEndMenuValues[1], c.notice ? 5 : 1) << c.name;
        EXPECT_EQ(scene->mFightEndMenuFlags[1], c.notice) << c.name;
        EXPECT_EQ(scene->mFight.mMusicStarted, !c.notice) << c.name;
        // Deferred, it reaches the overlay in the same frame's UI update.
        EXPECT_EQ(mSeen.timers,
                  c.notice ? std::vector<std::string>{"TimerEOF=0"} : std::vector<std::string>{})
            << c.name;
        scene->mUI.DeinitViews();
    }
}

TEST_F(SceneUITest, TheUIDrawsInTwoGroupsTheSecondOverEverythingWhileOnlyTheOverlayShows) {
    const struct {
        const char* name;
        bool globalOnlyBanner;
        int discoCounter;
        float depth;
    } cases[] = {
        {"menu", false, 0, 11.0f},
        {"overlay only", true, 0, 10002.0f},
        {"waiting for the opponent", false, 30, 10002.0f},
        {"gave up waiting", false, -1, 11.0f},
    };
    for (const auto& c : cases) {
        Scene scene;
        mShell.discoCounter = c.discoCounter;
        if (c.globalOnlyBanner) {
            scene.mUI.ShowStayBanner("WAITING_FOR_OPPONENT", false, true);
            scene.mUI.UpdateStayBanner();
        }
        ASSERT_EQ(scene.mUI.DrawGlobalOnly(), c.globalOnlyBanner) << c.name;
        scene.mRenderSceneState = Scene::SCENE_MAIN_MENU;
        scene.Render();
        const RenderGroup& below = scene.mRenderGroups[Scene::kFirstUIRenderGroup];
        const RenderGroup& above = scene.mRenderGroups[Scene::kFirstUIRenderGroup + 1];
        EXPECT_EQ(below.sortKey, 7.0f) << c.name;
        EXPECT_EQ(above.sortKey, c.depth) << c.name;
        for (const RenderGroup* group : {&below, &above}) {
            ASSERT_EQ(group->renderables.size(), 1u) << c.name;
            EXPECT_EQ(group->renderables[0], &scene.mUI) << c.name;
            EXPECT_FALSE(group->clearColor) << c.name;
            EXPECT_TRUE(group->clearDepth) << c.name;
            EXPECT_EQ(group->renderTarget, nullptr) << c.name;
        }
        // Every frame refills the groups rather than adding to them.
        scene.Render();
        EXPECT_EQ(above.renderables.size(), 1u) << c.name;
    }
}

}  // namespace
