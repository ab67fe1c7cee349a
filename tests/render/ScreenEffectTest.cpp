/*
 * Checks without a GL context that a multipass effect queues its passes' groups as one block in
 * the renderer's list. The effect's key places the block among other groups, and each pass's
 * position orders it inside the block.
 */
#include "render/MultipassScreenEffect.h"

#include <vector>

#include <gtest/gtest.h>

#include "render/Background_ScreenEffect.h"
#include "render/Renderer.h"

namespace {

TEST(MultipassScreenEffect, PassesDrawInListOrderAtTheEffectsKey) {
    Renderer renderer;
    RenderGroup before;
    before.sortKey = 1.0f;
    RenderGroup after;
    after.sortKey = 3.0f;
    // The later group is added first, so only the sort keys can bring the list into the wanted
    // order.
    renderer.AddRenderGroup(&after);
    renderer.AddRenderGroup(&before);

    // Without a GL context the passes cannot build their quad, but they still queue their groups.
    Background_ScreenEffect first;
    Background_ScreenEffect second;
    Background_ScreenEffect third;
    EXPECT_FALSE(first.Init());
    EXPECT_TRUE(first.group.renderables.empty());
    MultipassScreenEffect effect;
    effect.passes = {&third, &first, &second};
    effect.Render();

    const std::vector<const RenderGroup*> want = {&before, &third.group, &first.group,
                                                  &second.group, &after};
    const std::vector<const RenderGroup*> got(renderer.GetRenderList().begin(),
                                              renderer.GetRenderList().end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(second.group.sortKey, 2.0f);
    // The pass named second stands at index 2 of the list, and that index becomes its subSortKey.
    EXPECT_EQ(second.group.subSortKey, 2.0f);

    renderer.ClearRenderGroups();
    MultipassScreenEffect empty;
    empty.Render();
    EXPECT_TRUE(renderer.GetRenderList().empty());
}

}  // namespace
