/*
 * Checks LobbyList, which turns a found lobby's metadata into a ListedLobby and keeps a list of
 * them with a selection and a scroll position. FromMetadata, ParseInt, IsListed, Enter and
 * DetailText work on single records or texts and need no list. The scrolling tests pass a vector
 * to SetResults first, then move with Step and read back Selected, Top and LobbyInBox, so an
 * expectation there depends on the steps made before it.
 */
#include "ui/views/LobbyList.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

// The searchIndex repeats the position in the vector. The count must not be negative, because the
// cast to size_t would turn -1 into a huge length.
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
    // The id is far above the 32-bit range, so it has to be kept in 64 bits from the text to the
    // field.
    EXPECT_EQ(lobby.ownerId, 76561197960287930LL);
    EXPECT_EQ(lobby.ownerName, "Ria");
    EXPECT_EQ(lobby.nameNumber, 7);
    EXPECT_EQ(lobby.type, 1);
    EXPECT_EQ(lobby.searchIndex, 2);
    // Without the "Region_" prefix there is no number to take, so the region number is 0.
    EXPECT_EQ(LobbyList::FromMetadata({{"LobbyMyRegion", "Europe"}}, 4, 0, 0).regionNumber, 0);

    struct Case {
        int32_t size, players, privateSize;
        bool listed;
    };
    // Private places count as taken: 3 + 0 of 4 leaves one free and is listed, while 2 + 2 of 4
    // leaves none. The third case also has one left, 2 - 0 - 1, yet is not listed, so free places
    // alone do not decide it.
    const Case cases[] = {{4, 3, 0, true}, {4, 2, 2, false}, {2, 0, 1, false}, {4, 4, 0, false}};
    for (const Case& c : cases) {
        ListedLobby l;
        l.size = c.size;
        l.players = c.players;
        l.privateSize = c.privateSize;
        EXPECT_EQ(LobbyList::IsListed(l), c.listed) << c.size << c.players << c.privateSize;
    }
    EXPECT_STREQ(LobbyList::CountKey(1), "LOBBY {1}");
    // Zero takes the plural text; only the singular case above differs.
    EXPECT_STREQ(LobbyList::CountKey(0), "LOBBIES {1}");
}

TEST(LobbyList, BoxesAndSelection) {
    LobbyList three;
    three.SetResults(Open(3));
    // Boxes count from 1, so with the top at 0 box 3 holds lobby 2. Three lobbies do not fill the
    // boxes, and those left over give -1 instead of wrapping.
    EXPECT_EQ(three.LobbyInBox(3, false), 2);
    EXPECT_EQ(three.LobbyInBox(4, false), -1);
    EXPECT_EQ(three.LobbyInBox(5, false), -1);
    // With false as the second argument the selection goes round: 0, 1, 2 and back to 0. Step
    // returns whether the list scrolled, not whether the selection moved.
    three.Step(+1, false);
    three.Step(+1, false);
    EXPECT_FALSE(three.Step(+1, false));  // wraps to the first without scrolling
    EXPECT_EQ(three.Selected(), 0);

    LobbyList six;
    six.SetResults(Open(6));
    // Four steps select lobby 4. The selection is kept within boxes 1 to 4, so the top moves to 1
    // to put lobby 4 in box 4.
    for (int i = 0; i < 4; ++i) {
        six.Step(+1, false);
    }
    EXPECT_EQ(six.Top(), 1);
    six.Step(+1, false);
    EXPECT_EQ(six.Top(), 2);
    EXPECT_EQ(six.LobbyInBox(1, false), 2);
    EXPECT_EQ(six.LobbyInBox(4, false), 5);
    // Top 2 plus four boxes is 6, which is lobby 0 again in a list of six.
    EXPECT_EQ(six.LobbyInBox(5, false), 0);  // the list wraps
    EXPECT_TRUE(six.Step(+1, false));        // lobby 5 to lobby 0 scrolls
    EXPECT_EQ(six.Selected(), 0);
    // Top 3 puts lobby 0 in box 4, as 3 + 3 = 6 wraps to 0.
    EXPECT_EQ(six.Top(), 3);

    LobbyList clamped;
    clamped.SetResults(Open(2));
    // With true as the second argument the selection stops at the ends: -1 from lobby 0 stays at
    // 0, and the second of the two steps below stays at 1, where the knob is at its far end.
    EXPECT_FALSE(clamped.Step(-1, true));
    EXPECT_EQ(clamped.Selected(), 0);
    clamped.Step(+1, true);
    clamped.Step(+1, true);
    EXPECT_EQ(clamped.Selected(), 1);
    EXPECT_FLOAT_EQ(clamped.KnobPosition(), 1.0f);
}

TEST(LobbyList, MetadataNumbersAreReadWholeOrKeepTheirDefaults) {
    struct Case {
        const char* text;
        bool reads;
        int32_t value;
    };
    // The whole text must be a number: a sign may lead, but a space, a letter or an empty text
    // fails. 2147483648 is one more than int32_t holds and fails too, while -2147483648 is the
    // lowest value that fits.
    const Case cases[] = {{"7", true, 7},
                          {"-3", true, -3},
                          {"+12", true, 12},
                          {"", false, 0},
                          {" 7", false, 0},
                          {"7x", false, 0},
                          {"x7", false, 0},
                          {"2147483648", false, 0},
                          {"-2147483648", true, INT32_MIN},
                          {"99999999999999999999999", false, 0}};
    for (const Case& c : cases) {
        int32_t value = 0;
        EXPECT_EQ(LobbyList::ParseInt(c.text, &value), c.reads) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        // The same text goes through three metadata fields, so a field that read only the leading
        // digits would show up with "7x". The region has its prefix removed first: "Region_-3"
        // gives -3.
        const ListedLobby lobby =
            LobbyList::FromMetadata({{"LobbyName", c.text},
                                     {"LobbyPrivateSize", c.text},
                                     {"LobbyMyRegion", std::string("Region_") + c.text}},
                                    4, 0, 0);
        EXPECT_EQ(lobby.nameNumber, c.reads ? c.value : 0) << c.text;
        EXPECT_EQ(lobby.privateSize, c.reads ? c.value : 0) << c.text;
        EXPECT_EQ(lobby.regionNumber, c.reads ? c.value : 0) << c.text;
    }
    // Starting from 5 shows that a failed read leaves the output untouched; from 0 it would look
    // the same as one set to zero.
    int64_t id = 5;
    EXPECT_FALSE(LobbyList::ParseInt64("76561197960287930junk", &id));
    EXPECT_EQ(id, 5);
    EXPECT_EQ(LobbyList::FromMetadata({{"OwnerID", "1e9"}}, 4, 0, 0).ownerId, 0);
}

TEST(LobbyList, EnteringAsPlayerOrSpectator) {
    struct Case {
        int32_t size, players, additional, spectators;
        bool spectator, enters;
        int32_t spectatorsAfter;
    };
    // A player needs players plus additional players to be below the size, so 3 + 1 of 4 is
    // refused. A spectator is held only to a limit of eight: the seventh becomes the eighth even
    // in a lobby full of players, and with eight there the next is refused although players are
    // few.
    const Case cases[] = {
        {4, 3, 0, 0, false, true, 0}, {4, 4, 0, 0, false, false, 0}, {4, 3, 1, 0, false, false, 0},
        {4, 4, 0, 7, true, true, 8},  {4, 1, 0, 8, true, false, 8},
    };
    for (const Case& c : cases) {
        ListedLobby lobby;
        lobby.size = c.size;
        lobby.players = c.players;
        lobby.additionalPlayers = c.additional;
        lobby.spectators = c.spectators;
        EXPECT_EQ(LobbyList::Enter(&lobby, c.spectator), c.enters)
            << c.players << "/" << c.size << " spectators " << c.spectators;
        EXPECT_EQ(lobby.spectators, c.spectatorsAfter);
    }
}

TEST(LobbyList, AvatarsGoToTheFirstLobbyOfAnOwnerAndIndicesAreChecked) {
    LobbyList list;
    std::vector<ListedLobby> found = Open(3);
    found[0].ownerId = 11;
    found[1].ownerId = 22;
    // Two lobbies share owner 22, so FindOwner has to settle on the earlier one.
    found[2].ownerId = 22;
    list.SetResults(found);
    // At gives access to the list's own entry, so the image written here is what
    // FirstWithAvatarImage searches.
    list.At(1)->avatarImage = 5;
    list.At(2)->avatarImage = 5;
    EXPECT_EQ(list.FirstWithAvatarImage(5), list.At(1));
    EXPECT_EQ(list.FirstWithAvatarImage(6), nullptr);
    EXPECT_EQ(list.FindOwner(22), list.At(1));
    EXPECT_EQ(list.FindOwner(33), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_EQ(list.At(3), nullptr);
    // Both arguments are out of range for three lobbies. The selection ends at 0, not at the last
    // lobby, 2.
    list.SetSelection(7, -2);
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_EQ(list.Top(), 0);
}

TEST(LobbyList, DetailTextCutsTheLocalisedTexts) {
    ListedLobby lobby;
    lobby.ownerName = "Ria";
    lobby.players = 2;
    lobby.size = 6;
    EXPECT_EQ(LobbyList::DetailText(lobby, "All Play", "Europe", "Fight Night"),
              "Room host: Ria\nType: All Play\nPlayers: 2/6\nRegion: Europe\nRoom Name: Fight "
              "Night");
    // Each text is longer than its own limit: 40 is cut to 31, 200 to 127 and 300 to 255.
    const std::string text = LobbyList::DetailText(lobby, std::string(40, 't'),
                                                   std::string(200, 'r'), std::string(300, 'n'));
    // The newline in the searched text fixes where the cut falls; a 32nd letter would make the
    // search fail.
    EXPECT_NE(text.find("Type: " + std::string(31, 't') + "\n"), std::string::npos);
    EXPECT_NE(text.find("Region: " + std::string(127, 'r') + "\n"), std::string::npos);
    // 11 is the length of "Room Name: ". The room name ends the text with no newline, so the rest
    // of the string must be exactly the cut name.
    EXPECT_EQ(text.substr(text.find("Room Name: ") + 11), std::string(255, 'n'));
}
