// Message data read through the id table: the id's own type comes back, any other type, an
// unknown id or a message without data come back null, and a refusal is logged.
#include "ui/views/manager/UIMessageData.h"

#include <gtest/gtest.h>

#include "system/LogManager.h"
#include "tests/common/TempDir.h"
#include "tests/system/WorkingDirectory.h"

TEST(UIMessageData, OnlyTheTypeItsIdCarriesIsHandedOut) {
    const UIMessagePair pair{"StayBanner1", "WAITING"};
    const UITimerMessage timer{"TimerEOF", 120};
    const std::string word = "reset";

    const UIMessage banner = MakeUIMessage<UIMSG_BANNER>(pair);
    ASSERT_NE(UIMessageData<UIMessagePair>(banner), nullptr);
    EXPECT_EQ(UIMessageData<UIMessagePair>(banner)->text, "WAITING");
    EXPECT_EQ(UIMessageData<std::string>(MakeUIMessage<UIMSG_COMMAND>(word)), &word);
    EXPECT_EQ(UIMessageData<UITimerMessage>(MakeUIMessage<UIMSG_TIMER>(timer))->value, 120);

    TempDir dir;
    WorkingDirectory cwd(dir.path());
    ASSERT_TRUE(cwd.Changed());
    gLogManager.SetEnabled(true);
    // A reader asking for another type than the id's, an id past the table, no data at all.
    EXPECT_EQ(UIMessageData<UIMessagePair>(MakeUIMessage<UIMSG_TIMER>(timer)), nullptr);
    EXPECT_EQ(UIMessageData<std::string>(MakeUIMessage<UIMSG_BANNER>(pair)), nullptr);
    EXPECT_EQ(UIMessageData<std::string>(UIMessage{61, &word}), nullptr);
    EXPECT_EQ(UIMessageData<UIMessagePair>(UIMessage{UIMSG_BANNER, nullptr}), nullptr);
    gLogManager.SetEnabled(false);
    const std::string log = dir.read("vantorelle.log");
    for (const char* id : {"message 46 ", "message 47 ", "message 61 "}) {
        EXPECT_NE(log.find(id), std::string::npos) << id << "\n" << log;
    }
}

TEST(UIMessageData, IdsWithoutDataBuildEmptyMessages) {
    const UIMessage hide = MakeUIMessage<UIMSG_HIDE_PLAYER_DATA>();
    EXPECT_EQ(hide.id, static_cast<uint32_t>(UIMSG_HIDE_PLAYER_DATA));
    EXPECT_EQ(hide.data, nullptr);
}
