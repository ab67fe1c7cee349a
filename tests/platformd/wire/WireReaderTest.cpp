#include "platformd/wire/WireReader.h"

#include <gtest/gtest.h>

#include "platformd/wire/Messages.h"
#include "platformd/wire/WireWriter.h"

TEST(WireReader, ARecordReadsBackAsWritten) {
    msg::Lobby lobby;
    lobby.lobby = 0x0186000400000001ull;
    lobby.owner = 77;
    lobby.joinable = false;
    lobby.memberLimit = 8;
    lobby.data = {{"Region", "eu"}, {"Ranked", "1"}};
    msg::Member member;
    member.user = 77;
    member.name = "Ålice";
    member.ip = 0x7F000001;
    member.udpPort = 4000;
    member.data = {{"IsReady", "true"}};
    lobby.members = {member};
    WireWriter writer;
    writer(lobby);
    WireReader reader(writer.Bytes().data(), writer.Bytes().size());
    msg::Lobby back;
    reader(back);
    ASSERT_TRUE(reader.AtEnd());
    EXPECT_EQ(back.lobby, lobby.lobby);
    EXPECT_FALSE(back.joinable);
    EXPECT_EQ(back.data, lobby.data);
    ASSERT_EQ(back.members.size(), 1u);
    EXPECT_EQ(back.members[0].name, "Ålice");
    EXPECT_EQ(back.members[0].data, member.data);
}

TEST(WireReader, LengthsAndCountsAreCheckedAgainstWhatArrived) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"text longer than the body", {0xFF, 0x00, 0x00, 0x00, 'a'}},
        {"huge text length", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"list count above the bytes left", {0x10, 0x00, 0x00, 0x00, 0x00}},
        {"cut inside a number", {0x01, 0x00}},
    };
    for (const Case& test : cases) {
        WireReader reader(test.bytes.data(), test.bytes.size());
        msg::ListLobbies list;  // starts with a list of string filters
        msg::SendChat chat;     // a number then a text
        if (std::string(test.name).rfind("list", 0) == 0) {
            reader(list);
        } else {
            WireReader text(test.bytes.data(), test.bytes.size());
            EXPECT_TRUE(text.Text().empty());
            EXPECT_FALSE(text.Ok()) << test.name;
            reader(chat);
        }
        EXPECT_FALSE(reader.Ok()) << test.name;
    }
    // A bool is 0 or 1; any other byte is no bool we wrote.
    const uint8_t two = 2;
    WireReader reader(&two, 1);
    bool value = false;
    reader(value);
    EXPECT_FALSE(reader.Ok());
}
