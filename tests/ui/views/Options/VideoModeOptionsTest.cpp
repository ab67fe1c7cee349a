/*
 * Checks the way of a video mode choice from the display's mode list to the stored settings.
 * BuildLists makes a windowed and a fullscreen list, AddChoices copies their texts into the menus,
 * SeedChoices picks the starting entries, and Store writes the chosen ones back. The menu entries
 * refer to the lists by position, so the same two lists must be passed through all the steps.
 */
#include "ui/views/Options/VideoModeOptions.h"

#include <gtest/gtest.h>

#include "system/OptionsContainer.h"
#include "ui/views/Options/PlayerMenuData.h"

namespace {

// Keeps order and duplicates, so two fullscreen entries of one size with different refresh rates
// still show up as two texts.
std::vector<std::string> Texts(const std::vector<VideoResInfo>& list) {
    std::vector<std::string> texts;
    for (const VideoResInfo& entry : list) {
        texts.push_back(entry.text);
    }
    return texts;
}

using Modes = std::vector<VideoModeOptions::DisplayMode>;
using Names = std::vector<std::string>;

TEST(VideoModeOptions, ListsOfferEachModeOnceInOrder) {
    // Windowed sizes are 16:9 at the mode's width: 1280x1024 gives 1280 * 9 / 16 = 720, and
    // 1440x1000 gives 1440x810. 1366 has no whole height (768.375) and is expected only in the
    // fullscreen list. The two 800x600 modes share one windowed entry, 800x450. The equal pixel
    // counts are 1600 * 900 = 1440 * 1000 = 1,440,000.
    const struct {
        Modes modes;
        Names windowed;
        Names fullscreen;
    } cases[] = {
        {{{60, 1920, 1080}, {60, 1366, 768}, {60, 1280, 720}},
         {"1280x720", "1920x1080"},
         {"1280x720", "1366x768", "1920x1080"}},
        {{{60, 1280, 1024}}, {"1280x720"}, {"1280x1024"}},
        // Same pixel count: 16:9 first, whatever the list order.
        {{{60, 1600, 900}, {60, 1440, 1000}}, {"1440x810", "1600x900"}, {"1600x900", "1440x1000"}},
        // Fullscreen entries of one size: the lower refresh rate first.
        {{{75, 800, 600}, {60, 800, 600}}, {"800x450"}, {"800x600", "800x600"}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<VideoResInfo> windowed, fullscreen;
        VideoModeOptions::BuildLists(c.modes, &windowed, &fullscreen);
        EXPECT_EQ(Texts(windowed), c.windowed);
        EXPECT_EQ(Texts(fullscreen), c.fullscreen);
    }
    std::vector<VideoResInfo> windowed, fullscreen;
    // Modes 0 and 2 are equal, so three modes give two fullscreen entries, sorted smallest first:
    // 1280x720, then 1920x1080.
    VideoModeOptions::BuildLists({{60, 1920, 1080}, {60, 1280, 720}, {60, 1920, 1080}}, &windowed,
                                 &fullscreen);
    ASSERT_EQ(fullscreen.size(), 2u);
    EXPECT_EQ(fullscreen[1].modeIndex, 0);  // the first of equal modes keeps its index
    EXPECT_EQ(fullscreen[0].refresh, 60);
    EXPECT_FALSE(windowed[0].fullscreen);
    // A windowed entry belongs to no display mode, which -1 marks.
    EXPECT_EQ(windowed[0].modeIndex, -1);
}

// The tests address these entries by position: 0 screen mode, 1 fullscreen size, 2 windowed size,
// 3 backgrounds. Keep that order when adding entries. The two size entries start without choices,
// which AddChoices fills in.
PlayerMenuData VideoMenu() {
    PlayerMenuData menu;
    auto add = [&](const std::string& key, std::vector<std::string> choices) {
        Option option;
        option.type = OPTION_TYPE_VIDEOSETTING;
        option.keyword = key;
        option.choices = std::move(choices);
        option.choiceIndex = 0;
        menu.Options.push_back(option);
    };
    add("OPT_INT_VIDEO_SCREEN_MODE", {"Windowed", "Fullscreen", "FullscreenWindow"});
    add("OPT_STR_VIDEO_RESOLUTION", {});
    add("OPT_STR_WINDOWED_VIDEO_RESOLUTION", {});
    add("OPT_STR_USE_2D_BACKGROUNDS", {"2D", "3D"});
    return menu;
}

TEST(VideoModeOptions, SeedsChoicesFromTheModeInUseAndTheStoredSettings) {
    std::vector<VideoResInfo> windowed, fullscreen;
    VideoModeOptions::BuildLists({{60, 1920, 1080}, {60, 1280, 720}, {60, 1600, 900}}, &windowed,
                                 &fullscreen);
    std::vector<PlayerMenuData> menus = {VideoMenu()};
    VideoModeOptions::AddChoices(windowed, fullscreen, &menus);
    EXPECT_EQ(menus[0].Options[1].choices, Texts(fullscreen));
    EXPECT_EQ(menus[0].Options[2].choices, Texts(windowed));

    // Windowed 1600x900, nothing stored: the smallest fullscreen entry, the 3D backgrounds.
    OptionsContainer settings;
    // The windowed list is 1280x720, 1600x900, 1920x1080, so the size in use must select entry 1.
    VideoModeOptions::CurrentMode windowedNow{-1, 0, 1600.0f, 900.0f};
    VideoModeOptions::SeedChoices(windowed, fullscreen, windowedNow, settings, &menus);
    EXPECT_EQ(menus[0].Options[0].choiceIndex, 0);
    EXPECT_EQ(menus[0].Options[1].choiceIndex, 0);
    EXPECT_EQ(menus[0].Options[2].CurrentChoice(), "1600x900");
    // VideoMenu starts this entry at index 0, "2D", so "3D" shows that seeding sets the default
    // itself.
    EXPECT_EQ(menus[0].Options[3].CurrentChoice(), "3D");

    // Stored choices win where the mode in use says nothing.
    settings.SetOptionString("OPT_STR_VIDEO_RESOLUTION", "1920x1080");
    settings.SetOptionString("OPT_STR_USE_2D_BACKGROUNDS", "2D");
    VideoModeOptions::SeedChoices(windowed, fullscreen, windowedNow, settings, &menus);
    EXPECT_EQ(menus[0].Options[1].CurrentChoice(), "1920x1080");
    EXPECT_EQ(menus[0].Options[3].CurrentChoice(), "2D");

    // Fullscreen on mode 1 (1280x720): the windowed size comes from the stored width and height.
    settings.SetOptionInt("OPT_INT_VIDEO_WINDOWED_WIDTH", 1920);
    settings.SetOptionInt("OPT_INT_VIDEO_WINDOWED_HEIGHT", 1080);
    // Mode 1 is a position in the modes given to BuildLists, not in the sorted list, where
    // 1280x720 is entry 0. The mode in use also wins over the stored "1920x1080".
    VideoModeOptions::SeedChoices(windowed, fullscreen, {1, 1, 1280.0f, 720.0f}, settings, &menus);
    EXPECT_EQ(menus[0].Options[0].choiceIndex, 1);
    EXPECT_EQ(menus[0].Options[1].CurrentChoice(), "1280x720");
    EXPECT_EQ(menus[0].Options[2].CurrentChoice(), "1920x1080");
}

TEST(VideoModeOptions, StoringWritesTheChosenEntriesValues) {
    std::vector<VideoResInfo> windowed, fullscreen;
    // Sorting puts 1280x720 (mode 1) first and 1920x1080 (mode 0) second, so a list position and
    // its mode index differ for both entries.
    VideoModeOptions::BuildLists({{75, 1920, 1080}, {60, 1280, 720}}, &windowed, &fullscreen);
    std::vector<PlayerMenuData> menus = {VideoMenu()};
    VideoModeOptions::AddChoices(windowed, fullscreen, &menus);
    menus[0].Options[0].choiceIndex = 1;
    menus[0].Options[1].choiceIndex = 1;  // 1920x1080, mode 0
    menus[0].Options[2].choiceIndex = 0;  // 1280x720
    OptionsContainer settings;
    const VideoModeOptions::Applied applied =
        VideoModeOptions::Store(menus[0], windowed, fullscreen, &settings);
    // Choice 1 of the fullscreen list must be translated to mode index 0; returning the position
    // itself would give 1.
    EXPECT_EQ(applied.modeIndex, 0);
    EXPECT_EQ(applied.windowedWidth, 1280);
    EXPECT_EQ(applied.windowedHeight, 720);
    int32_t value = 0;
    std::string text;
    ASSERT_TRUE(settings.GetOptionInt("OPT_INT_VIDEO_SCREEN_MODE", &value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(settings.GetOptionInt("OPT_INT_VIDEO_FULLSCREEN_REFRESH", &value));
    // The refresh rate comes from the chosen fullscreen entry, 75, and not from the 60 of the
    // other mode.
    EXPECT_EQ(value, 75);
    ASSERT_TRUE(settings.GetOptionString("OPT_STR_VIDEO_RESOLUTION", &text));
    EXPECT_EQ(text, "1920x1080");
    ASSERT_TRUE(settings.GetOptionString("OPT_STR_USE_2D_BACKGROUNDS", &text));
    EXPECT_EQ(text, "2D");

    // An empty container takes nothing; a menu without resolutions passes -1.
    OptionsContainer empty;
    empty.ResetOptions();
    set_videooption(&empty, "OPT_INT_VIDEO_SCREEN_MODE", "1");
    EXPECT_EQ(empty.EntryCount(), 0u);
    // Text that is not a number is stored as 0, replacing the 1 written by Store above.
    set_videooption(&settings, "OPT_INT_VIDEO_SCREEN_MODE", "fast");
    ASSERT_TRUE(settings.GetOptionInt("OPT_INT_VIDEO_SCREEN_MODE", &value));
    EXPECT_EQ(value, 0);
    // This menu has no entries at all, so although both lists are filled, nothing is chosen from
    // them.
    PlayerMenuData bare;
    const VideoModeOptions::Applied none =
        VideoModeOptions::Store(bare, windowed, fullscreen, &settings);
    EXPECT_EQ(none.modeIndex, -1);
    EXPECT_EQ(none.windowedWidth, -1);
}

}  // namespace
