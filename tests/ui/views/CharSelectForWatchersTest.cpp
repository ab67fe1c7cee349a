/*
 * Checks the character-select table sent to a lobby's spectators. Build copies the slots of a
 * CharSelect into lobby records, coding each chosen slot's voice on the way and leaving out the
 * character file. Send puts such a table into the lobby only when there is a lobby, it is enabled
 * and it has spectators. The first case fills slots from a table of voices and reads the same rows
 * back; the second turns the conditions on one by one against a fake lobby.
 */
#include "ui/views/CharSelectForWatchers.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/system/Network/LobbyScreenFakes.h"
#include "tests/ui/views/CharSelectFixture.h"

namespace {

// Slots of character select and the voice each reaches the spectators with. "Aster" and "Cster"
// have Japanese voices in use; the others do not.
struct VoiceCase {
    // `voice` is what the slot holds before Build and `sent` what the spectators' table must hold
    // after it; a `character` of -1 means none is chosen.
    int side, member;
    int state, character;
    uint8_t voice;
    uint8_t sent;
    const char* what;
};

// The coded values are 128 for the default voice, 129 when Japanese is in use for it and 130 for
// the alternate one. The last row shows that the alternate voice wins: Cster has Japanese, yet 1
// becomes 130. A value of 0x82 is 130 already and must not be coded twice.
const VoiceCase kVoices[] = {
    {0, 0, 8, 0, 0, 129, "default voice, Japanese in use"},
    {0, 1, 8, 1, 1, 130, "alternate voice"},
    {0, 2, 8, 3, 0, 128, "default voice, no Japanese"},
    {1, 0, 8, 2, 0x82, 0x82, "coded by the peer already"},
    {1, 1, 0, 1, 0, 0, "an empty slot is left alone"},
    {1, 2, 8, -1, 0, 0, "no character chosen"},
    {2, 0, 5, 2, 1, 130, "a slot of the other sides is coded too"},
};

// The fixture names its characters Aster, Bster and so on, so this is true for indices 0 and 2.
bool SpeaksJapanese(const std::string& name) {
    return name == "Aster" || name == "Cster";
}

TEST(CharSelectForWatchers, TheWholeTableGoesWithEachVoiceCoded) {
    CharSelectFixture fixture;
    for (const VoiceCase& c : kVoices) {
        CharSelect::InfoStruct& slot = *fixture.select.GetInfo(c.side, c.member);
        slot.mState = c.state;
        slot.mCharacterIndex = c.character;
        // Gives the slots a real file, so that the null check on the sent record shows Build
        // dropping it.
        slot.mCharacterFile = fixture.select.GetCharacterFileFromCharacterIndex(c.character);
        slot.mVoiceChoice = c.voice;
        slot.mColor = 3;
        slot.mAssistIndex = 1;
        slot.mAssistValue = 22;
        slot.mRandomFlag = 1;
        slot.mFirstOfCharacter = 1;
    }
    LobbyCharSelectInfo table[LobbyMessages::kSides][LobbyMessages::kMembersPerSide];
    CharSelectForWatchers::Build(fixture.select, &SpeaksJapanese, table);
    for (const VoiceCase& c : kVoices) {
        const LobbyCharSelectInfo& sent = table[c.side][c.member];
        EXPECT_EQ(sent.mVoiceChoice, c.sent) << c.what;
        EXPECT_EQ(sent.mState, static_cast<uint32_t>(c.state)) << c.what;
        EXPECT_EQ(sent.mCharacterIndex, c.character) << c.what;
        EXPECT_EQ(sent.mColor, 3) << c.what;
        EXPECT_EQ(sent.mAssistIndex, 1) << c.what;
        EXPECT_EQ(sent.mAssistValue, 22) << c.what;
        EXPECT_EQ(sent.mRandomFlag, 1) << c.what;
        EXPECT_EQ(sent.mFirstOfCharacter, 1) << c.what;
        EXPECT_EQ(sent.mCharacterFile, nullptr) << "a file never travels: " << c.what;
    }
    // A slot nobody chose goes as character select holds it.
    const CharSelect::InfoStruct& unused = *fixture.select.GetInfo(3, 2);
    EXPECT_EQ(table[3][2].mState, static_cast<uint32_t>(unused.mState));
    EXPECT_EQ(table[3][2].mCharacterIndex, unused.mCharacterIndex);
    EXPECT_EQ(table[3][2].mAssistIndex, unused.mAssistIndex);
    // Without a voice test nobody speaks Japanese.
    CharSelectForWatchers::Build(fixture.select, nullptr, table);
    // The same slot went out as 129 above, when the voice test was given.
    EXPECT_EQ(table[0][0].mVoiceChoice, 128);
}

TEST(CharSelectForWatchers, SentOnlyWhenTheLobbyIsOnAndSomebodyWatches) {
    CharSelectFixture fixture;
    CharSelect::InfoStruct& point = *fixture.select.GetInfo(1, 0);
    point.mState = 8;
    point.mCharacterIndex = 2;
    lobbyfake::Lobby lobby;
    EXPECT_FALSE(CharSelectForWatchers::Send(nullptr, fixture.select, 1, nullptr));
    EXPECT_FALSE(CharSelectForWatchers::Send(&lobby, fixture.select, 1, nullptr)) << "nobody";
    lobby.numSpectators = 2;
    lobby.enabled = false;
    EXPECT_FALSE(CharSelectForWatchers::Send(&lobby, fixture.select, 1, nullptr)) << "disabled";
    // Checked before the send that succeeds, so a table stored by a refused call would show up
    // here.
    EXPECT_TRUE(lobby.tablesSent.empty());
    lobby.enabled = true;
    ASSERT_TRUE(CharSelectForWatchers::Send(&lobby, fixture.select, 2, nullptr));
    // One table for the helper, which sends it to each of its spectators.
    ASSERT_EQ(lobby.tablesSent.size(), 1u);
    // The stage passed to Send travels with the table unchanged.
    EXPECT_EQ(lobby.tablesSent[0].stage, 2);
    EXPECT_EQ(lobby.tablesSent[0].table[1][0].mCharacterIndex, 2);
    EXPECT_EQ(lobby.tablesSent[0].table[1][0].mVoiceChoice, 128);
}

}  // namespace
