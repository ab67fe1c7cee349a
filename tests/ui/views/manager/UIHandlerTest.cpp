// The screen-handler base: naming after its view, one event registration however often it is
// initialised, and what Deinit clears.
#include "ui/views/manager/UIHandler.h"

#include <gtest/gtest.h>

#include "tests/ui/runtime/SceneFixture.h"

namespace {

// Checks the life cycle of the handler base with a handler that counts the animation events
// reaching it. Init takes the name from the view and registers for its event, the test fires that
// event by hand, and Deinit ends the registration. Without a view, both calls must still work.
class CountingHandler final : public UIHandler {
public:
    // The base never reaches the game: no manager is needed.
    explicit CountingHandler(Dodov::View* view) : UIHandler(UIScreenContext(nullptr), view) {}
    void OnAnimationEnded(void*, uint32_t) override { ++ended; }
    int ended = 0;
};

TEST(UIHandler, InitNamesItAfterItsViewAndListensOnce) {
    uitest::Runtime runtime;
    Dodov::Scene* scene =
        runtime.Load(R"({"views": [{"name": "Menu"}, {"name": "HUD"}, {"name": "HUD"}]})");
    ASSERT_NE(scene, nullptr);
    Dodov::View* hud = UIHandler::GetViewByName("HUD", scene);
    ASSERT_NE(hud, nullptr);
    // Two views are called "HUD"; the lookup returns the first, at index 1, and it is
    // case-sensitive.
    EXPECT_EQ(hud, scene->GetView(1u));
    EXPECT_EQ(UIHandler::GetViewByName("hud", scene), nullptr);

    CountingHandler handler(hud);
    EXPECT_EQ(handler.GetName(), "");
    handler.Init();
    handler.Init();
    EXPECT_EQ(handler.GetName(), "HUD");
    EXPECT_TRUE(handler.IsInitialised());
    hud->mOnAnimationEnded(hud, 5);
    EXPECT_EQ(handler.ended, 1);

    handler.Deinit();
    hud->mOnAnimationEnded(hud, 5);
    // The event fired after Deinit must not arrive, so the count stays at 1.
    EXPECT_EQ(handler.ended, 1);
    EXPECT_TRUE(handler.IsSuspended());
    EXPECT_FALSE(handler.IsInitialised());
}

TEST(UIHandler, DeinitWithoutAViewKeepsTheSuspendedFlag) {
    CountingHandler handler(nullptr);
    handler.Init();
    EXPECT_FALSE(handler.IsSuspended());
    handler.Deinit();
    EXPECT_FALSE(handler.IsSuspended());
    EXPECT_FALSE(handler.IsInitialised());
    EXPECT_FALSE(handler.IsSceneReady());
}

}  // namespace
