/*
 * Feeds menu texts through the steps that build an option list and checks the entries, choices and
 * messages that come out. Parsing turns the text into options, a title, a confirm flag and
 * messages. Filtering then drops or rewrites entries by what the offers say the game has, and adds
 * its own messages to the same list. Completing comes last, because it needs the confirm flag from
 * parsing to decide whether a closing entry is added. The accepted action keywords are checked
 * separately.
 */
#include "ui/views/Options/OptionMenuFile.h"

#include <gtest/gtest.h>

namespace {

struct Parsed {
    std::vector<Option> options;
    std::string top;
    bool hasConfirm = false;
    std::vector<std::string> messages;
};

// Both steps get the same offers, since each depends on them: parsing decides which choice lines
// count, filtering which entries stay. With the default offers there are no Japanese voices and no
// character lookup is supplied.
Parsed ParseAndFilter(const std::string& text, const OptionMenuFile::Offers& offers = {}) {
    Parsed p;
    OptionMenuFile::Parse("test.ini", text, offers, &p.options, &p.top, &p.hasConfirm, &p.messages);
    OptionMenuFile::Filter(offers, &p.options, &p.messages);
    return p;
}

TEST(OptionMenuFile, ReadsEntriesWithTheirKindsChoicesAndKeywords) {
    const Parsed p = ParseAndFilter(
        "TopText: Game  Options # the title\r\n"
        "Option: anything here\n"
        "Type: Setting\n"
        "Text: MusicVolume\n"
        "Choice: 0\n"
        "DefaultChoice: 100\n"
        "Keyword: OPT_INT_MUSIC\n"
        "Restart: yes\n"
        "\n"
        "Option:\n"
        "DefaultChoice: Off\n"
        "Type: Setting\n"
        "Choice: On\n"
        "Restart: Yes\n"
        "Keyword: NOT_AN_ACTION\n"
        "Description: raw  text\n"
        "Option:\n"
        "Type: Submenu\n"
        "Keyword: voiceSettings.ini\n"
        "Option:\n"
        "Type: Sideways\n"
        "Keyword: OPT_STR_CHARVOICE_BRASCA_NONJP\n");
    // The comment after the hash and the carriage return are gone, and the double space has become
    // one. The description below has its spaces collapsed in the same way.
    EXPECT_EQ(p.top, "Game Options");
    ASSERT_EQ(p.options.size(), 3u);  // the voice entry goes: no Japanese voices
    EXPECT_EQ(p.options[0].type, OPTION_TYPE_SETTING);
    EXPECT_EQ(p.options[0].text, "MusicVolume");
    // The DefaultChoice line adds its value to the choices as well as selecting it: "100" follows
    // "0", so the index becomes 1.
    EXPECT_EQ(p.options[0].choices, (std::vector<std::string>{"0", "100"}));
    EXPECT_EQ(p.options[0].choiceIndex, 1);
    EXPECT_FALSE(p.options[0].restart);      // only "Yes" exactly
    EXPECT_EQ(p.options[1].choiceIndex, 0);  // the Type line reset the earlier default
    EXPECT_TRUE(p.options[1].restart);
    // An unknown keyword does not remove the entry; it stays in the list with a replacement
    // keyword.
    EXPECT_EQ(p.options[1].keyword, "ACT_INVALID");
    EXPECT_EQ(p.options[1].description, "raw text");
    // Without the Japanese voices a submenu's file name gains a suffix before its extension, so
    // voiceSettings.ini leads to the other voice menu.
    EXPECT_EQ(p.options[2].keyword, "voiceSettings_nonJP.ini");
    ASSERT_EQ(p.messages.size(), 1u);
    // Entries are counted from 1 in the order they are read. The fourth one is reported even
    // though filtering removes it afterwards.
    EXPECT_EQ(p.messages[0], "Parsing test.ini: Bad value for Type on Option 4: Sideways");
    EXPECT_FALSE(p.hasConfirm);
}

TEST(OptionMenuFile, JapaneseVoiceLinesNeedTheVoices) {
    const std::string text =
        "Option:\nType: Setting\nKeyword: OPT_STR_CHARVOICE_LIOTH_NONJP\nChoice: English\n"
        "Choice_JPVoice: Japanese\nDefaultChoice_JPVoice: Both\n";
    EXPECT_TRUE(ParseAndFilter(text).options.empty());
    OptionMenuFile::Offers voices;
    voices.jpCharacterVoices = true;
    const Parsed p = ParseAndFilter(text, voices);
    ASSERT_EQ(p.options.size(), 1u);
    // With the voices on offer, both _JPVoice lines add a choice to "English", making three. The
    // default line adds "Both" but does not select it, so the index stays 0.
    EXPECT_EQ(p.options[0].choices.size(), 3u);
    EXPECT_EQ(p.options[0].choiceIndex, 0);
}

TEST(OptionMenuFile, FiltersWhatTheGameCannotOffer) {
    OptionMenuFile::Offers offers;
    // The lookup answers 0 for Brasca, 1 for Secret and -1 for a name it does not know. Nobody and
    // Ghost get -1 and are removed with a message each.
    offers.character = [](const std::string& name) {
        return name == "Brasca" ? 0 : name == "Secret" ? 1 : -1;
    };
    const Parsed p = ParseAndFilter(
        "Option:\nKeyword: ACT_HELPSCREENINGAME\n"
        "Option:\nKeyword: ACT_HELPSCREENINGAME\n"
        "Option:\nType: Setting\nKeyword: OPT_STR_DUMMYACTION\nChoice: Stand\n"
        "Option:\nKeyword: OPT_INT_OFFLINE_FRAME_DELAY\n"
        "Option:\nKeyword: OPT_STR_STORY_AUTOPLAY\n"
        "Option:\nKeyword: OPT_STR_SELECTBUTTON\nText: Select_360\n"
        "Option:\nKeyword: ACT_MOVELIST\nText: Nobody\n"
        "Option:\nKeyword: ACT_MOVELIST\nText: Ghost\n"
        "Option:\nKeyword: ACT_MOVELIST\nText: Brasca\n"
        "Option:\nKeyword: ACT_MOVELIST\nText: Secret\nBetaOnly\n"
        "Option:\nKeyword: ACT_MOVELIST\nText: Universal\n",
        offers);
    std::vector<std::string> kept;
    for (const Option& o : p.options) {
        kept.push_back(o.keyword + ":" + o.text);
    }
    // Five of the eleven entries remain. The repeated help screen is kept once, while move lists
    // may share a keyword. Secret goes without a message, and Universal stays although the lookup
    // would answer -1 for it. The text Select_360 loses its ending.
    EXPECT_EQ(kept, (std::vector<std::string>{"ACT_HELPSCREENINGAME:", "OPT_STR_DUMMYACTION:",
                                              "OPT_STR_SELECTBUTTON:Select", "ACT_MOVELIST:Brasca",
                                              "ACT_MOVELIST:Universal"}));
    // The dummy's action gains a "None" choice after the ones in the text.
    EXPECT_EQ(p.options[1].choices, (std::vector<std::string>{"Stand", "None"}));
    EXPECT_EQ(p.messages,
              (std::vector<std::string>{"Removing unplayable character movelist Nobody\n",
                                        "Removing unplayable character movelist Ghost\n"}));
}

TEST(OptionMenuFile, TheClosingEntryDependsOnTheMenu) {
    // Writes the entries in list order, so each expected string also checks whether the closing
    // entry stands first or last.
    auto keywords = [](const std::vector<Option>& options) {
        std::string all;
        for (const Option& o : options) {
            all += o.text + "/" + o.keyword + " ";
        }
        return all;
    };
    // Complete changes the list in place, so every case starts from a new one. The entry has no
    // keyword, which shows that completing fills in ACT_NOTHING.
    auto one = [] {
        Option o;
        o.text = "Entry";
        return std::vector<Option>{o};
    };
    std::vector<Option> options = one();
    OptionMenuFile::Complete("ACT_BACK", false, false, false, &options);
    EXPECT_EQ(keywords(options), "Entry/ACT_NOTHING BackOption/ACT_BACK ");
    options = one();
    // With this flag set the closing entry goes to the front as ResumeGame, ahead of the menu's
    // own entries.
    OptionMenuFile::Complete("ACT_CLOSE", true, false, false, &options);
    EXPECT_EQ(keywords(options), "ResumeGame/ACT_CLOSE Entry/ACT_NOTHING ");
    options = one();
    OptionMenuFile::Complete("ACT_BACK", false, true, false, &options);
    EXPECT_EQ(keywords(options), "Entry/ACT_NOTHING LastMenuOption/ACT_BACK ");
    options = one();
    // This keyword suppresses the closing entry, but the entries already there still get their
    // missing keywords filled in.
    OptionMenuFile::Complete("donotinclude", false, false, false, &options);
    EXPECT_EQ(keywords(options), "Entry/ACT_NOTHING ");

    // A Confirm entry: no Back entry, the last choice first, slots 1 and 3.
    Parsed p = ParseAndFilter(
        "TopText: ExitGame\nOption:\nType: Confirm\nText: ExitGameQ\nChoice: Yes\nChoice: No\n"
        "Keyword: OPT_STR_EXITGAME_NO_SAVE\n");
    ASSERT_TRUE(p.hasConfirm);
    OptionMenuFile::Complete("ACT_BACK", false, false, p.hasConfirm, &p.options);
    ASSERT_EQ(p.options.size(), 1u);
    // Of "Yes" at 0 and "No" at 1 the last is preselected, so accepting at once answers "No". That
    // second choice is shown in the third text slot, not the second.
    EXPECT_EQ(p.options[0].choiceIndex, 1);
    ASSERT_EQ(p.options[0].choiceData.size(), 2u);
    EXPECT_EQ(p.options[0].choiceData[1].label, "ChoiceTxt3");
}

TEST(OptionMenuFile, ValidActionsTakeEveryVoicedCharacterKey) {
    EXPECT_TRUE(OptionMenuFile::IsValidAction("OPT_INT_MUSIC"));
    EXPECT_TRUE(OptionMenuFile::IsValidAction("OPT_STR_CHARVOICE_VAVORUZI_NONJP"));
    // A voice key needs a name between its prefix and its suffix; with nothing there it is
    // refused.
    EXPECT_FALSE(OptionMenuFile::IsValidAction("OPT_STR_CHARVOICE__NONJP"));
    EXPECT_FALSE(OptionMenuFile::IsValidAction("ACT_EXIT"));
    // Letter case counts, so an action written in lower case is not recognised.
    EXPECT_FALSE(OptionMenuFile::IsValidAction("act_back"));
}

}  // namespace
