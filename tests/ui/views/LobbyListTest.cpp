#include "ui/views/LobbyList.h"

#include <gtest/gtest.h>

namespace {

std::vector<ListedLobby> Open(int count) {
    std::vector<ListedLobby> lobbies(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        lobbies[static_cast<size_t>(i)].size = 4;
        lobbies[static_cast<size_t>(i)].searchIndex = i;
    }
    return lobbies;
}

}  // namespace

TEST(LobbyList, MetadataAndListingRule) {
    const ListedLobby lobby = LobbyList::FromMetadata({{"LobbyMyRegion", "Region_12"},
                                                       {"LobbyRegion", "Local"},
                                                       {"OwnerID", "76561197960287930"},
                                                       {"OwnerName", "Ria"},
                                                       {"LobbyName", "7"},
                                                       {"LobbyType_TrainingOrNot", "1"}},
                                                      4, 3, 2);
    EXPECT_EQ(lobby.regionNumber, 12);
    EXPECT_EQ(lobby.regionSetting, 1);
    EXPECT_EQ(lobby.ownerId, 76561197960287930LL);
    EXPECT_EQ(lobby.ownerName, "Ria");
    EXPECT_EQ(lobby.nameNumber, 7);
    EXPECT_EQ(lobby.type, 1);
    EXPECT_EQ(lobby.searchIndex, 2);
    EXPECT_EQ(LobbyList::FromMetadata({{"LobbyMyRegion", "Europe"}}, 4, 0, 0).regionNumber, 0);

    struct Case {
        int32_t size, players, privateSize;
        bool listed;
    };
    const Case cases[] = {{4, 3, 0, true}, {4, 2, 2, false}, {2, 0, 1, false}, {4, 4, 0, false}};
    for (const Case& c : cases) {
        ListedLobby l;
        l.size = c.size;
        l.players = c.players;
        l.privateSize = c.privateSize;
        EXPECT_EQ(LobbyList::IsListed(l), c.listed) << c.size << c.players << c.privateSize;
    }
    EXPECT_STREQ(LobbyList::CountKey(1), "LOBBY {1}");
    EXPECT_STREQ(LobbyList::CountKey(0), "LOBBIES {1}");
}

TEST(LobbyList, BoxesAndSelection) {
    LobbyList three;
    three.SetResults(Open(3));
    EXPECT_EQ(three.LobbyInBox(3, false), 2);
    EXPECT_EQ(three.LobbyInBox(4, false), -1);
    EXPECT_EQ(three.LobbyInBox(5, false), -1);
    three.Step(+1, false);
    three.Step(+1, false);
    EXPECT_FALSE(three.Step(+1, false));  // wraps to the first without scrolling
    EXPECT_EQ(three.Selected(), 0);

    LobbyList six;
    six.SetResults(Open(6));
    for (int i = 0; i < 4; ++i) {
        six.Step(+1, false);
    }
    EXPECT_EQ(six.Top(), 1);
    six.Step(+1, false);
    EXPECT_EQ(six.Top(), 2);
    EXPECT_EQ(six.LobbyInBox(1, false), 2);
    EXPECT_EQ(six.LobbyInBox(4, false), 5);
    EXPECT_EQ(six.LobbyInBox(5, false), 0);  // the list wraps
    EXPECT_TRUE(six.Step(+1, false));        // lobby 5 to lobby 0 scrolls
    EXPECT_EQ(six.Selected(), 0);
    EXPECT_EQ(six.Top(), 3);

    LobbyList clamped;
    clamped.SetResults(Open(2));
    EXPECT_FALSE(clamped.Step(-1, true));
    EXPECT_EQ(clamped.Selected(), 0);
    clamped.Step(+1, true);
    clamped.Step(+1, true);
    EXPECT_EQ(clamped.Selected(), 1);
    EXPECT_FLOAT_EQ(clamped.KnobPosition(), 1.0f);
}
