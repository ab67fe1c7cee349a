/*
 * Loads small scenes from inline JSON through the Runtime fixture and checks how a View builds,
 * orders, draws and feeds input to its controls. Results are mostly read back from what the
 * fixture records: the plug-in's log of draws and pointer events, its count of destroyed controls,
 * and the sound back end's list of plays. The drawing and pointer tests activate the view and go
 * through the system; the ordering and sound tests call the view directly.
 */
#include "ui/runtime/View.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/runtime/SceneFixture.h"

namespace {

using uitest::Runtime;

// The tag must be one the fixture's plug-in creates controls for; the creation test shows that a
// tag of 1 yields no control. The text has no braces, so that Probe can add more members after it.
const char* const kProbe = R"("kind": "custom", "tag": 1161974352)";

// The extra text is pasted in just before the closing brace, so it has to bring its own leading
// comma.
std::string Probe(const char* name, const char* extra = "") {
    return std::string("{") + kProbe + R"(, "name": ")" + name + R"(", "size": [1280, 720])" +
           extra + "}";
}

TEST(View, ScalesItsDrawingAboutTheScreenCentre) {
    Runtime rt;
    Dodov::Scene* scene =
        rt.Load(R"({"views": [{"name": "Hud", "controls": [)" + Probe("Full") + "]}]}");
    ASSERT_EQ(scene->ActivateView("Hud"), 1);
    Dodov::View* view = scene->GetView("Hud");
    struct Case {
        float scale;
        const char* drawn;
    };
    // Each corner moves towards the centre (640,360) by the scale. At 0.5 the left edge is 640 -
    // 640 * 0.5 = 320 and the top is 360 - 360 * 0.5 = 180.
    const Case cases[] = {
        {0.5f, "0:Full (320,180)-(960,540)"},
        {0.75f, "0:Full (160,90)-(1120,630)"},
        {1.0f, "0:Full (0,0)-(1280,720)"},
    };
    for (const Case& c : cases) {
        view->SetExtraScale(c.scale);
        // Emptied for each case, so that the size check below counts this draw alone.
        rt.plugin.log.clear();
        rt.system.Update(0.0f);  // each frame's drawing follows an update
        rt.system.Draw();
        ASSERT_EQ(rt.plugin.log.size(), 1u);
        EXPECT_EQ(rt.plugin.log[0], c.drawn) << c.scale;
    }
    EXPECT_EQ(view->GetExtraTransform(), VectorMath::Matrix4());
}

TEST(View, CreatesKnownKindsAndPluginKindsAndSkipsTheRest) {
    Runtime rt;
    Dodov::Scene* scene = rt.Load(R"({"views": [{"name": "V", "controls": [
        {"kind": "sprite", "name": "S", "children": [
            {"kind": "group", "name": "S1"}, {"kind": "group", "name": "S2"}]},
        {"kind": "custom", "tag": 1, "name": "Unknown"},
        )" + Probe("P") + R"(]}]})");
    Dodov::View* view = scene->GetView("V");
    // Only top-level controls count: the sprite and P. The sprite's two groups are counted on the
    // sprite, and the unknown tag leaves no gap, so P, third in the JSON, sits at index 1.
    ASSERT_EQ(view->GetNumControls(), 2u);
    Dodov::Control* sprite = view->GetControl("S");
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->GetNumControls(), 2u);
    EXPECT_STREQ(sprite->GetControlAtIndex(0)->GetName(), "S1");
    EXPECT_STREQ(sprite->GetControlAtIndex(1)->GetName(), "S2");
    EXPECT_EQ(view->GetControl("Unknown"), nullptr);
    EXPECT_STREQ(view->GetControlAtIndex(1)->GetName(), "P");
    rt.system.UnloadAllScenes();
    EXPECT_EQ(rt.plugin.destroyed, 1);  // the plug-in's control went back to it
}

TEST(View, ReordersChildrenById) {
    Runtime rt;
    Dodov::Scene* scene = rt.Load(R"({"views": [{"name": "V", "controls": [
        {"kind": "group", "name": "A"}, {"kind": "group", "name": "B"},
        {"kind": "group", "name": "C"}]}]})");
    Dodov::View* view = scene->GetView("V");
    // Joins the names by index. The last index is the front and index 0 the back.
    auto order = [&]() {
        std::string names;
        for (unsigned i = 0; i < view->GetNumControls(); ++i) {
            names += view->GetControlAtIndex(i)->GetName();
        }
        return names;
    };
    view->BringToFront(view->GetControl("C"));
    EXPECT_EQ(order(), "ABC");
    // Moving one child keeps the others in their relative order, so ABC becomes BCA, not CBA.
    view->BringToFront(view->GetControl("A"));
    EXPECT_EQ(order(), "BCA");
    view->SendToBack(view->GetControl("A"));
    EXPECT_EQ(order(), "ABC");
    view->BringToFront(nullptr);
    EXPECT_EQ(order(), "ABC");
}

TEST(View, PointerUpStopsAtTheFirstControlThatTakesIt) {
    Runtime rt;
    Dodov::Scene* scene = rt.Load(R"({"views": [{"name": "V", "controls": [
        {"kind": "custom", "tag": 1161974352, "name": "Btn", "position": [100, 100],
         "size": [50, 50]}]}]})");
    ASSERT_EQ(scene->ActivateView("V"), 1);
    // The button spans 100 to 150 on both axes, and the edge at 150 still counts as a hit.
    Dodov::Point twice[2] = {{110, 110}, {149, 150}};  // the second on the bottom-right edge
    rt.system.OnPointsDown(twice, 2);
    rt.system.OnPointsUp(twice, 2);
    // Both points are delivered going down, but the up pass ends as soon as the button takes the
    // first one, hence a single "up".
    EXPECT_EQ(rt.plugin.log, (std::vector<std::string>{"down Btn", "down Btn", "up Btn"}));
    rt.plugin.log.clear();
    // x = 151 is one past the right edge, while y = 100 lies on the top edge, so x alone makes
    // this a miss.
    Dodov::Point outside[1] = {{151, 100}};
    rt.system.OnPointsDown(outside, 1);
    rt.system.OnPointsUp(outside, 1);
    EXPECT_TRUE(rt.plugin.log.empty());
}

TEST(View, SoundActionsNeedTheSoundAndTheBackEnd) {
    Runtime rt;
    Dodov::Scene* scene = rt.Load(R"({"sounds": [{"id": 5, "name": "a.wav"}],
        "views": [{"name": "V", "animations": [{"name": "Go", "length": 2,
          "frames": [{"frame": 0, "actions": [{"sound": 5, "parameter": 3}]}]}]}]})");
    Dodov::View* view = scene->GetView("V");
    view->PlayAnimation("Go", 0, 0, false, false, nullptr, VectorMath::Matrix4());
    // The step carries the animation past frame 0, which fires the action there: sound 5 with its
    // parameter 3.
    view->Update(1.0f);
    EXPECT_EQ(rt.sound.plays, (std::vector<std::pair<unsigned, float>>{{5u, 3.0f}}));
    // Without a back end the same action must pass quietly, so the count below stays at the one
    // play from the first half.
    rt.system.SetSoundSystem(nullptr);
    Dodov::Scene* silent = rt.Load(R"({"sounds": [{"id": 5, "name": "a.wav"}],
        "views": [{"name": "V", "animations": [{"name": "Go", "length": 2,
          "frames": [{"frame": 0, "actions": [{"sound": 5}]}]}]}]})");
    silent->GetView("V")->PlayAnimation("Go", 0, 0, false, false, nullptr, VectorMath::Matrix4());
    silent->GetView("V")->Update(1.0f);
    EXPECT_EQ(rt.sound.plays.size(), 1u);
}

}  // namespace
