#include "include_Z/Modes/EndOfFightChoices.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using C = EndOfFightChoices;

TEST(EndOfFightChoicesTest, WordsAndValuesMapBothWays) {
    for (int32_t c = C::kAgain; c <= C::kToLobby; ++c) {
        EXPECT_EQ(C::EoFStringToChoiceNum(C::EoFChoiceNumToString(c)), c);
    }
    EXPECT_EQ(C::EoFChoiceNumToString(-1), "");
    EXPECT_EQ(C::EoFChoiceNumToString(7), "");
    EXPECT_EQ(C::EoFStringToChoiceNum("again"), C::kNone);
    EXPECT_EQ(C::EoFStringToChoiceNum("Reopened"), C::kNone);
}

TEST(EndOfFightChoicesTest, PairsResolveToOneResult) {
    struct Case {
        std::string p1, p2;
        bool versus;
        C::EoFChoice result;
        bool rematch;
        bool keepsMusic;  // on a fixed stage
    };
    const std::vector<Case> cases = {
        {"Again", "Again", true, C::kAgain, true, true},
        {"ToMain", "", true, C::kChangeCharacter, false, false},
        {"", "ToMain", true, C::kChangeCharacter, false, false},
        {"ChangeStage", "PlayRecording", true, C::kChangeCharacter, true, false},
        {"PlayRecording", "Again", true, C::kPlayRecording, true, false},
        {"SaveRecording", "Again", true, C::kAgain, true, true},
        {"ChangeCharacter", "", false, C::kChangeCharacter, true, false},
        {"", "PlayRecording", false, C::kPlayRecording, true, false},
        {"ToLobby", "", true, C::kToLobby, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p1 + " / " + c.p2);
        C choices;
        C::Facts facts;
        facts.eachPlayerChooses = c.versus;
        facts.canSaveReplay = true;
        const C::Effects e1 = choices.Take(0, c.p1, facts);
        choices.Take(1, c.p2, facts);
        EXPECT_EQ(e1.saveReplay, c.p1 == "SaveRecording");
        ASSERT_TRUE(choices.BothMade());
        const C::Result r = choices.Resolve();
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.rematch, c.rematch);
        EXPECT_EQ(choices.KeepsMusic(false), c.keepsMusic);
        EXPECT_FALSE(choices.KeepsMusic(true)) << "a random stage stops the music";
    }
}

TEST(EndOfFightChoicesTest, VersusWaitsForBothAndAReopenedMenuChoosesAgain) {
    C choices;
    C::Facts versus;
    versus.eachPlayerChooses = true;
    choices.Take(0, "Again", versus);
    choices.Take(1, "Nothing", versus);
    EXPECT_FALSE(choices.BothMade());
    // A made choice is kept whatever the option says, until the menu is reopened.
    choices.Take(0, "ToMain", versus);
    EXPECT_EQ(choices.mCursor[0], C::kAgain);
    choices.Take(0, "Reopened", versus);
    EXPECT_FALSE(choices.mMade[0]);
    choices.Take(0, "PlayRecording", versus);
    choices.Take(1, "Again", versus);
    ASSERT_TRUE(choices.BothMade());
    EXPECT_EQ(choices.Resolve().result, C::kPlayRecording);

    C unsaved;
    const C::Effects effects = unsaved.Take(0, "SaveRecording", versus);
    EXPECT_FALSE(effects.saveReplay) << "nothing to save: it counts as a rematch";
    EXPECT_EQ(unsaved.mCursor[0], C::kAgain);
    EXPECT_TRUE(unsaved.mMade[0]);
}

}  // namespace
