/*
 * Copies the controls an animation moves and plays the animation on the copies, leaving the
 * originals in place. CloneFromAnimation fills a remap object that leads from control names and
 * channels to the ids of the copies, and playing with that remap sends the movement there. How the
 * play was started, and whether it ran out or was stopped, decides if the copies outlive it.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tests/ui/runtime/SceneFixture.h"

namespace {

using uitest::Runtime;

// Entry (a group) holds Text (a group inside it); "Pop" animates both, Entry first.
const char* const kScene = R"({"views": [{"name": "List", "controls": [
    {"kind": "group", "name": "Entry", "id": 50, "size": [100, 20], "children": [
        {"kind": "group", "name": "Text", "id": 57, "size": [80, 20]}]}],
  "animations": [{"name": "Pop", "length": 3, "channels": [
      {"control": "Entry", "keys": [{"frame": 0, "position": [0, 0]},
                                    {"frame": 2, "position": [0, 40]}]},
      {"control": "Text", "keys": [{"frame": 0, "position": [5, 0]}]}]}]}]})";

class ViewClones : public ::testing::Test {
protected:
    void SetUp() override {
        scene = rt.Load(kScene);
        view = scene->GetView("List");
    }
    Runtime rt;
    Dodov::Scene* scene = nullptr;
    Dodov::View* view = nullptr;
};

TEST_F(ViewClones, CopiesEachAnimatedSubtreeOnceAndMapsNamesIntoIt) {
    // The largest id in the scene is 57. Asking for a new id does not reserve it, since the first
    // copy still gets 58 below.
    EXPECT_EQ(view->GenerateNewID(), 58);
    Dodov::RemapDataPtr remap;
    view->CloneFromAnimation("Pop", remap);
    ASSERT_TRUE(remap);
    // Both controls have a channel, but "Text" already comes along inside the copy of "Entry". The
    // view therefore gains one control and not two.
    ASSERT_EQ(view->GetNumControls(), 2u);
    Dodov::Control* copy = view->GetControlAtIndex(1);
    EXPECT_EQ(copy->GetID(), 58u);
    EXPECT_STREQ(copy->GetName(), "Entry");
    ASSERT_EQ(copy->GetNumControls(), 1u);
    EXPECT_EQ(copy->GetControlAtIndex(0)->GetID(), 59u);
    EXPECT_EQ(remap->GetID("Entry"), 58);
    EXPECT_EQ(remap->GetID("Text"), 59);
    // The channel ids follow the order of the animation's channels, "Entry" first and "Text"
    // second.
    EXPECT_EQ(remap->mChannelIDs[0], 58u);
    EXPECT_EQ(remap->mChannelIDs[1], 59u);

    Dodov::RemapDataPtr second;
    view->CloneFromAnimation("Pop", second);
    EXPECT_EQ(second->GetID("Entry"), 60);
    EXPECT_EQ(second->GetID("Text"), 61);
    // A second set of copies gets its own remap and ids, and the first remap must go on pointing
    // at the first set.
    EXPECT_EQ(remap->GetID("Entry"), 58);
}

TEST_F(ViewClones, PlayingMovesTheCopiesAndNotTheOriginals) {
    Dodov::RemapDataPtr remap;
    view->CloneFromAnimation("Pop", remap);
    const uint32_t id =
        view->PlayAnimationOnClones("Pop", 0, 0, false, remap, VectorMath::Matrix4());
    view->Update(1.0f);
    // After one update the time is 1, halfway between the keys at 0 and 2, so y is half of 40. The
    // original with id 50 does not move.
    EXPECT_FLOAT_EQ(view->GetControl(58u)->GetPosition().y, 20.0f);
    EXPECT_FLOAT_EQ(view->GetControl(50u)->GetPosition().y, 0.0f);
    // For a play on copies, the name leads to the copy and not to the original of the same name.
    EXPECT_EQ(view->GetControlInAnimation(id, "Text"), view->GetControl(59u));
    EXPECT_EQ(view->GetControlInAnimation(id, "Other"), nullptr);
}

TEST_F(ViewClones, CopiesStayAfterAPlayOnClonesButGoWithAPlainPlay) {
    struct Case {
        bool onClones;
        bool stopped;
        bool copiesRemain;
    };
    // Running out keeps the copies of a play on clones but removes those of a plain play that was
    // given a remap. Stopping removes them even for a play on clones.
    const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        // A new runtime for each case makes the ids start at 58 again, which the checks below rely
        // on.
        Runtime local;
        Dodov::Scene* s = local.Load(kScene);
        Dodov::View* v = s->GetView("List");
        Dodov::RemapDataPtr remap;
        v->CloneFromAnimation("Pop", remap);
        const uint32_t id =
            c.onClones ? v->PlayAnimationOnClones("Pop", 0, 0, false, remap, VectorMath::Matrix4())
                       : v->PlayAnimation("Pop", 0, 0, false, false, remap, VectorMath::Matrix4());
        if (c.stopped) {
            v->StopAnimation(id);
        } else {
            // "Pop" is three frames long, so the third update ends it.
            for (int i = 0; i < 3; ++i) {
                v->Update(1.0f);
            }
        }
        EXPECT_EQ(v->GetActiveAnimation(id), nullptr);
        EXPECT_EQ(v->GetControl(58u) != nullptr, c.copiesRemain) << c.onClones << c.stopped;
        EXPECT_EQ(v->GetControl(59u) != nullptr, c.copiesRemain) << c.onClones << c.stopped;
        EXPECT_NE(v->GetControl(50u), nullptr);
        v->DestroyClonesFromAnimation("Pop", remap);  // copies already gone are skipped
        // Whichever way the play ended, the original "Entry" is the single control left at the top
        // of the view.
        EXPECT_EQ(v->GetNumControls(), 1u);
    }
}

TEST(ViewClonesIds, ACopyTakesAFreeIdWhenTheLargestIsUsed) {
    Runtime rt;
    Dodov::Scene* scene = rt.Load(R"({"views": [{"name": "List", "id": 3, "controls": [
        {"kind": "group", "name": "Entry", "id": 1, "size": [100, 20], "children": [
            {"kind": "group", "name": "Text", "id": 2147483646, "size": [80, 20]}]}],
      "animations": [{"name": "Pop", "length": 3, "channels": [
          {"control": "Entry", "keys": [{"frame": 0, "position": [0, 0]}]}]}]}]})");
    ASSERT_NE(scene, nullptr);
    Dodov::View* view = scene->GetView("List");
    // The largest id used is 2147483646, so one number is left above it. The call does not use it
    // up, and the copy of "Entry" can still take it.
    EXPECT_EQ(view->GenerateNewID(), INT32_MAX);
    Dodov::RemapDataPtr remap;
    view->CloneFromAnimation("Pop", remap);
    ASSERT_NE(remap, nullptr);
    // Entry's copy takes the last id; the copy of Text inside it the smallest free one, 2.
    EXPECT_EQ(remap->GetID("Entry"), INT32_MAX);
    EXPECT_EQ(view->GetControl(INT32_MAX)->GetControlAtIndex(0)->GetID(), 2u);
    // By now 1 and 2 belong to controls and 3 to the view itself, so the search for the smallest
    // free id must count the view's own id as used.
    EXPECT_EQ(view->GenerateNewID(), 4);
}

}  // namespace
