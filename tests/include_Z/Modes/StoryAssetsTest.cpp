#include "include_Z/Modes/StoryAssets.h"

#include <gtest/gtest.h>

TEST(StoryAssets, SlotsServeNoTextureWhereNoneWasRead) {
    StoryAssets::CleanupDynamicAssets();
    EXPECT_EQ(StoryAssets::GetStoryTexByID(0), nullptr);  // nothing read yet

    // Two portraits and one shot: slots 0..3.
    StoryAssets::ResetSlots(4);
    EXPECT_EQ(StoryAssets::SlotCount(), 4);
    for (int id : {-1, 0, 3, 4, 100}) {
        EXPECT_EQ(StoryAssets::GetStoryTexByID(id), nullptr) << id;
    }
    EXPECT_EQ(StoryAssets::GetSlot(4), nullptr);
    EXPECT_EQ(StoryAssets::GetSlot(-1), nullptr);

    // A missing file or no path leaves the slot filled but without a texture.
    StoryAssets::Slot* slot = StoryAssets::GetSlot(1);
    ASSERT_NE(slot, nullptr);
    StoryAssets::CreateStoryTexture(slot, "temp/story_export_art/Textures/none.dds");
    EXPECT_TRUE(slot->filled);
    EXPECT_EQ(StoryAssets::GetStoryTexByID(1), nullptr);
    StoryAssets::CreateStoryTexture(StoryAssets::GetSlot(2), nullptr);
    EXPECT_TRUE(StoryAssets::GetSlot(2)->filled);

    // Without a voice package nothing loads.
    int sound = -1;
    EXPECT_EQ(StoryAssets::LoadVoice("temp/story_VO/lang_en/X_EN.wav", &sound), 0);
    EXPECT_EQ(sound, -1);

    StoryAssets::CleanupDynamicAssets();
    EXPECT_EQ(StoryAssets::SlotCount(), 0);
    EXPECT_TRUE(StoryAssets::Sounds().empty());
}
