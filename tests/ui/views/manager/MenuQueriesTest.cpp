// The main menu's records in the save file through the menus family: the build it last started
// in (its patch notes follow a change) and the lobby browser's first visit.
#include "ui/views/manager/MenuQueries.h"

#include <string>

#include <gtest/gtest.h>

#include "system/SaveData.h"

TEST(MenuQueries, TheStartedBuildIsRecordedAndTheOneBeforeAnswered) {
    const struct {
        const char* recorded;
        const char* build;
        const char* before;
    } cases[] = {
        {"", "1.0.2", ""},
        {"1.0.1", "1.0.2", "1.0.1"},
        {"1.0.2", "1.0.2", "1.0.2"},
    };
    for (const auto& c : cases) {
        theSaveData.Set("PROTOCOL", c.recorded);
        EXPECT_EQ(MenuQueries::None().RecordStartedBuild(c.build), c.before) << c.recorded;
        EXPECT_EQ(theSaveData.Get("PROTOCOL"), c.build) << c.recorded;
    }
}

TEST(MenuQueries, OnlyTheLobbyBrowsersFirstVisitIsTaken) {
    theSaveData.Set("SET_LOBBY_OPTIONS", "");
    EXPECT_TRUE(MenuQueries::None().TakeFirstLobbyBrowserVisit());
    EXPECT_EQ(theSaveData.Get("SET_LOBBY_OPTIONS"), "true");
    EXPECT_FALSE(MenuQueries::None().TakeFirstLobbyBrowserVisit());
}
