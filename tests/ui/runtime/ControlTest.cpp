/*
 * Loads a small control tree from JSON and checks its geometry, lookup, editing, key frames and
 * masks. A point in a control is carried to the screen by the control's own transform and then by
 * those of its ancestors, and hit testing and ScreenToLocal go the opposite way. The fixture loads
 * the scene anew for each test, so a test may disable, move or reparent controls freely.
 */
#include "ui/runtime/Control.h"

#include <gtest/gtest.h>

#include "tests/ui/runtime/SceneFixture.h"
#include "ui/runtime/Vector4.h"

namespace {

using uitest::Runtime;

// Outer is scaled 2x at (100, 50); Inner sits at (10, 0) inside it.
const char* const kScene = R"({"views": [{"name": "V", "size": [1280, 720], "controls": [
    {"kind": "group", "name": "Outer", "position": [100, 50], "size": [200, 200], "children": [
        {"kind": "group", "name": "Inner", "position": [10, 0], "size": [20, 20]},
        {"kind": "group", "name": "", "size": [0, 5]}]},
    {"kind": "group", "name": "Pivoted", "position": [500, 500], "center": [10, 10],
     "size": [20, 20], "rotation": 90, "anchor": ["left", "right"]}]}]})";

// Treats (x, y) as a point: w is 1, so the translation in the matrix takes effect.
VectorMath::Vector4 Apply(const VectorMath::Matrix4& m, float x, float y) {
    return m * VectorMath::Vector4{x, y, 0, 1};
}

// The controls are borrowed from the loaded scene and are not released here. Each test starts with
// Outer already at double scale.
class ControlTree : public ::testing::Test {
protected:
    void SetUp() override {
        scene = rt.Load(kScene);
        view = scene->GetView("V");
        outer = view->GetControl("Outer");
        inner = view->GetControl("Inner");
        outer->SetScaleFactors({2, 2}, 0, 0);
    }
    Runtime rt;
    Dodov::Scene* scene = nullptr;
    Dodov::View* view = nullptr;
    Dodov::Control* outer = nullptr;
    Dodov::Control* inner = nullptr;
};

TEST_F(ControlTree, FullTransformAppliesTheControlFirstThenItsAncestors) {
    // Inner's (0, 0) is at (10, 0) in Outer, which doubles and moves it to (120, 50).
    const VectorMath::Vector4 p = Apply(inner->GetFullTransform(), 0, 0);
    EXPECT_FLOAT_EQ(p.x, 120.0f);
    EXPECT_FLOAT_EQ(p.y, 50.0f);
    Dodov::Point local;
    // The way back: (140 - 100) / 2 - 10 = 10 across and (70 - 50) / 2 = 10 down.
    inner->ScreenToLocal({140, 70}, local);
    EXPECT_FLOAT_EQ(local.x, 10.0f);
    EXPECT_FLOAT_EQ(local.y, 10.0f);
}

TEST_F(ControlTree, HitsTheDeepestEnabledControlIncludingItsFarEdges) {
    Dodov::Point localOut = {0, 0};
    Dodov::Point edge = {160, 90};  // Inner's (20, 20)
    // The far corner still counts as inside, so the bounds are inclusive on that side.
    EXPECT_EQ(view->GetControl(edge, &localOut, false), inner);
    EXPECT_FLOAT_EQ(localOut.x, 20.0f);
    inner->mEnabled = false;
    // A disabled child lets the hit fall through to its parent, which also covers the point.
    EXPECT_EQ(view->GetControl(edge, &localOut, false), outer);
    outer->mTouchEnabled = false;
    // With true as the last argument a control whose mTouchEnabled is off is passed over, which
    // leaves the view itself.
    EXPECT_EQ(view->GetControl(edge, &localOut, true), view);
}

TEST_F(ControlTree, ScaleFactorsAndOffsetsMoveTheControl) {
    // An offset alone is enough to set the flag, though the scale is 1: x becomes 10 - 18 = -8.
    // Unit scale with zero offsets clears it again.
    inner->SetScaleFactors({1, 1}, -18, 0);
    EXPECT_TRUE(inner->mHasScaleFactors);
    EXPECT_FLOAT_EQ(Apply(inner->GetTransform(), 0, 0).x, -8.0f);
    inner->SetScaleFactors({1, 1}, 0, 0);
    EXPECT_FALSE(inner->mHasScaleFactors);
    Dodov::Control* pivoted = view->GetControl("Pivoted");
    // Rotated 90 degrees about its centre: its corner (0, 0) lands at (510, 490).
    const VectorMath::Vector4 corner = Apply(pivoted->GetTransform(), 0, 0);
    EXPECT_NEAR(corner.x, 510.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 490.0f, 1e-4f);
}

TEST_F(ControlTree, FindsByNameAndIdAndMovesChildren) {
    // An empty name is matched like any other and finds the unnamed child.
    EXPECT_EQ(view->GetControl(""), outer->GetControlAtIndex(1));
    EXPECT_EQ(view->GetControl(inner->GetID()), inner);
    EXPECT_EQ(view->GetControl(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(inner->GetParentView(), view);
    // The absolute position adds up positions without Outer's scale: 100 + 10, where the full
    // transform gives 120.
    EXPECT_FLOAT_EQ(inner->GetAbsolutePosition().x, 110.0f);
    EXPECT_EQ(outer->AddControl(inner), 1);  // re-adding moves it to the end
    EXPECT_EQ(outer->GetControlAtIndex(1), inner);
    EXPECT_EQ(outer->AddControl(nullptr), 17);
    // Inner is a child of Outer and not of the view itself, so removing it here is refused with
    // the same code as adding null.
    EXPECT_EQ(view->RemoveControl(inner), 17);
    EXPECT_EQ(Dodov::GetMaxID(view), 4);
}

TEST_F(ControlTree, AppliesKeyFramesWithAnchoringToTheParent) {
    Dodov::KeyFrameData from{};
    from.fourCC = Dodov::kTagKeyFrame;
    from.position = {30, 40};
    from.center = {10, 10};
    from.size = {20, 20};
    from.rightAbsolute = 100;
    Dodov::KeyFrameData to = from;
    to.position = {130, 40};
    to.rotation = 90;
    Dodov::Control* pivoted = view->GetControl("Pivoted");
    pivoted->ApplyKeyFrame(&from, nullptr, 0.7f);  // t is ignored without `to`
    // Left and right anchored: stretched from x 20 to the view's right edge less 100.
    EXPECT_FLOAT_EQ(pivoted->GetSize().x, 1160.0f);
    EXPECT_FLOAT_EQ(pivoted->GetCenter().x, 580.0f);
    EXPECT_FLOAT_EQ(pivoted->GetPosition().x, 600.0f);
    EXPECT_FLOAT_EQ(pivoted->GetRotation(), 0.0f);
    pivoted->ApplyKeyFrame(&from, &to, 0.5f);
    EXPECT_FLOAT_EQ(pivoted->GetRotation(), 45.0f);
    // Halfway the position is 80 and the left edge 70, so the width is 1280 - 100 - 70 = 1110.
    // Blending comes first, anchoring after it.
    EXPECT_FLOAT_EQ(pivoted->GetSize().x, 1110.0f);
    inner->ApplyKeyFrame(nullptr, &to, 0.5f);  // nothing without `from`
    EXPECT_FLOAT_EQ(inner->GetPosition().x, 10.0f);
}

TEST_F(ControlTree, MaskIdsResolveOnlyWithAParent) {
    inner->SetMask(static_cast<int>(outer->GetID()));
    EXPECT_EQ(inner->GetMaskControl(), outer);
    // An id that no control has gives no mask control.
    inner->SetMask(999);
    EXPECT_EQ(inner->GetMaskControl(), nullptr);
    // The view has no parent, so the id is not taken and the mask stays at -1.
    view->SetMask(static_cast<int>(outer->GetID()));
    EXPECT_EQ(view->GetMask(), -1);
}

}  // namespace
