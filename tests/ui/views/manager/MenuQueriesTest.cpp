// The main menu's records in the save file through the menus family: a game without a scene
// (the scene's own answers are tested with it) records nothing and answers as at a first start.
#include "ui/views/manager/MenuQueries.h"

#include <string>

#include <gtest/gtest.h>

#include "system/SaveData.h"

TEST(MenuQueries, WithoutASceneNothingIsRecorded) {
    const char* const recorded[] = {"", "1.0.1"};
    for (const char* before : recorded) {
        theSaveData.Set("PROTOCOL", before);
        theSaveData.Set("SET_LOBBY_OPTIONS", "");
        EXPECT_EQ(MenuQueries::None().RecordStartedBuild("1.0.2"), "") << before;
        EXPECT_EQ(theSaveData.Get("PROTOCOL"), before);
        EXPECT_FALSE(MenuQueries::None().TakeFirstLobbyBrowserVisit()) << before;
        EXPECT_EQ(theSaveData.Get("SET_LOBBY_OPTIONS"), "");
    }
    theSaveData.Set("PROTOCOL", "");
}
