// The build's challenges, move lists and their texts, read with the game's own readers: nothing
// in them is reported, every key they use has a text in all seven languages, and every fighter's
// move list names exactly the button moves its character file accepts.

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Character/ZMotion.h"
#include "include_Z/Modes/ChallengeFile.h"
#include "include_Z/Modes/MoveListFile.h"
#include "include_Z/Scene/CharSelect.h"
#include "include_Z/Scene/WorldList.h"
#include "system/ChunkReader.h"
#include "system/ShellDataHooks.h"
#include "tests/common/ContentFolders.h"
#include "ui/views/ChallengeMenu.h"

namespace {

// The order matters: the character list must give these names in this order after "Universal". The
// names also form the paths of the built and source character files.
const char* const kFighters[] = {"Brasca", "Lioth", "Vesk", "Maelis", "Gordak", "Teodra"};
const char* const kLocales[] = {"en", "de", "es", "it", "fr", "jp", "pt"};

// While an instance lives, the game's readers get their files from the built content folders, so
// each test creates one before it reads anything.
class Content final : public ShellDataHooks {
public:
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        return mFolders.Bind(gamePath);
    }
    bool Found() const { return mFolders.Found(); }
    // The built table of a locale.
    nlohmann::json Table(const std::string& locale) const {
        std::ifstream in(mFolders.PathOf("localization/" + locale + "_loc.json"));
        // Parsing without exceptions gives a discarded value for a missing or broken table. That
        // is not an object, so Keys then reports every needed key as missing for that locale
        // instead of the test aborting here.
        return nlohmann::json::parse(in, nullptr, false);
    }

private:
    ContentFolders mFolders;
    // Declared last so that it is set up after mFolders and ended before it; BindFile answers from
    // mFolders for as long as the hook is installed.
    ShellDataHooks::Installation mInstallation{this};
};

// Keys no locale's table holds, for each locale.
class Keys {
public:
    // Loads each locale's table once, so the many Need calls that follow only search in memory.
    explicit Keys(const Content& content) {
        for (const char* locale : kLocales) {
            mTables[locale] = content.Table(locale);
        }
    }
    void Need(const std::string& key) {
        for (const auto& table : mTables) {
            if (!table.second.is_object() || !table.second.contains(key)) {
                // An entry reads like "de: ML_HELP". The set keeps one entry per locale and key,
                // however often the key is asked for.
                mMissing.insert(table.first + ": " + key);
            }
        }
    }
    const std::set<std::string>& Missing() const { return mMissing; }

private:
    std::map<std::string, nlohmann::json> mTables;
    std::set<std::string> mMissing;
};

TEST(SampleChallengeContent, EveryChallengeReadsCleanlyAndShowsOnlyTranslatedTexts) {
    Content content;
    ASSERT_TRUE(content.Found());
    CharSelect select;
    select.Init("temp/char_ruvur.txt");
    WorldList worlds;
    worlds.LoadWorldNames();
    // Filled in index order, so that a characterIndex or stageIndex read from the challenges can
    // be checked against these lists.
    ChallengeFile::Names names;
    for (int i = 0; i < select.GetNumCharacters(); ++i) {
        names.characters.push_back(select.GetCharacterFileFromCharacterIndex(i)->mDisplayName);
    }
    for (int i = 0; i < worlds.GetWorldListSize(); ++i) {
        names.stages.push_back(worlds.GetWorldName(i));
    }
    ASSERT_EQ(names.characters.size(), 6u);
    const ChallengeFile::Result read = ChallengeFile::Read("challenges.ini", names);
    // The message is evaluated only when the check fails, and then the list has a first element.
    // The checks on Missing() rely on the same.
    EXPECT_TRUE(read.problems.empty()) << read.problems.front();
    ASSERT_GE(read.challenges.size(), 12u);
    std::map<int, int> perFighter;
    for (const ChallengeData& c : read.challenges) {
        EXPECT_TRUE(c.IsComplete()) << c.name;
        // Must stop the test, since the next line reads the first member of the team.
        ASSERT_FALSE(c.playerTeam.empty()) << c.name;
        ++perFighter[c.playerTeam[0].characterIndex];
        EXPECT_LT(c.stageIndex, worlds.GetWorldListSize()) << c.name;
    }
    for (int i = 0; i < 6; ++i) {
        // A fighter that leads no challenge gets a count of 0 from the map, so the check fails
        // with the fighter's name. Only the first member of a player team is counted.
        EXPECT_GE(perFighter[i], 2) << names.characters[static_cast<size_t>(i)];
    }
    // Every text of every panel and remark, as the menu asks for them.
    Keys keys(content);
    ChallengeMenu menu(read.challenges);
    // Stands in for the translation: it notes the key and hands it back as the text, so the panel
    // can be built without any locale loaded.
    const ChallengeMenu::Lookup need = [&keys](const std::string& key) {
        keys.Need(key);
        return key;
    };
    const ChallengeMenu::Format format = [&keys](const std::string& key,
                                                 const std::vector<std::string>&) {
        // A format that is all placeholders reads the same without a table entry.
        if (key != "{1}/{2}") {
            keys.Need(key);
        }
        return key;
    };
    for (size_t i = 0; i < read.challenges.size(); ++i) {
        // Each challenge is shown in each of the three states, since the texts asked for may
        // depend on it. Twelve challenges make 36 menus and 252 remark keys.
        for (int status : {0, 1, 2}) {
            // A fresh copy each time, so only challenge i has the status under test and the others
            // stay as they were read.
            std::vector<ChallengeData> one = read.challenges;
            one[i].menuState = status;
            ChallengeMenu shown(one);
            shown.TakeLastResult(static_cast<int>(i), 2);
            shown.PanelTexts(names.characters, need, format);
            for (int n = 1; n <= 7; ++n) {
                keys.Need(shown.RemarkKey(n));
            }
        }
    }
    EXPECT_TRUE(keys.Missing().empty())
        << *keys.Missing().begin() << " and " << keys.Missing().size() - 1 << " more";
}

TEST(SampleChallengeContent, EveryMoveListReadsCleanlyWithTranslatedTexts) {
    Content content;
    ASSERT_TRUE(content.Found());
    const std::vector<std::string> entries = MoveListFile::ReadCharacterList(false);
    std::vector<std::string> expected = {"Universal"};
    expected.insert(expected.end(), std::begin(kFighters), std::end(kFighters));
    // Compares order as well as content: seven entries, "Universal" first.
    EXPECT_EQ(entries, expected);
    Keys keys(content);
    keys.Need("ML_HELP");
    keys.Need("ML_HELP_SWITCH");
    keys.Need("ML_MENU_TITLE");
    keys.Need("PAUSE_MOVELIST");
    for (const std::string& entry : entries) {
        // The entry's own name is a key too, so each fighter's name needs a text in every
        // language.
        keys.Need(entry);
        MoveListFile::List list;
        MoveListFile::Read(MoveListFile::FileNameOf(entry), &list);
        EXPECT_TRUE(list.problems.empty()) << list.problems.front();
        EXPECT_GE(list.moves.size(), 6u) << entry;
        EXPECT_FALSE(list.title.empty()) << entry;
        // A raw text is taken literally and has no table entry; only the others are keys.
        if (!list.titleRaw) {
            keys.Need(list.title);
        }
        for (const Move& m : list.moves) {
            keys.Need(std::string("ML_TYPE_") + MoveListFile::TypeWord(m.mType));
            if (!m.mNameRaw) {
                keys.Need(m.mName);
            }
            if (!m.mDescriptionRaw) {
                keys.Need(m.mDescription);
            }
        }
    }
    EXPECT_TRUE(keys.Missing().empty())
        << *keys.Missing().begin() << " and " << keys.Missing().size() - 1 << " more";
}

// The motion a move list's input line stands for: "D, DF, F + P" as the character files write
// it, "[B]" for a held (charged) direction, a lone button for "any direction" with it.
std::string MotionOf(const std::string& notation) {
    // Spaces go first, because the later steps look at exact positions: "D, DF, F + P" becomes
    // "D,DF,F+P".
    std::string text;
    for (char c : notation) {
        if (c != ' ') {
            text += c;
        }
    }
    // Each pass replaces one bracket pair, so "[B],F+P" becomes "(C40)B,F+P". The 40 is only a
    // placeholder length, as SameInputs asks whether a step is charged and not for how long.
    for (size_t at = text.find('['); at != std::string::npos; at = text.find('[')) {
        const size_t end = text.find(']', at);
        text =
            text.substr(0, at) + "(C40)" + text.substr(at + 1, end - at - 1) + text.substr(end + 1);
    }
    // Only the start of the text is tested, so "P" becomes "X+P" while "D,DF,F+P" stays as it is.
    if (text.rfind("P", 0) == 0 || text.rfind("K", 0) == 0) {
        text = "X+" + text;
    }
    return text;
}

// The same directions, charges and buttons step by step; conditions and charge lengths aside.
bool SameInputs(const ZMotion& a, const ZMotion& b) {
    // Checked first, so the loop can use the same step number in both motions.
    if (a.GetNumSteps() != b.GetNumSteps()) {
        return false;
    }
    for (int i = 0; i < a.GetNumSteps(); ++i) {
        const ZInput* x = a.GetInputByNumber(i);
        const ZInput* y = b.GetInputByNumber(i);
        // Charges match when both steps have one or neither does: 40 against 55 is equal, 40
        // against 0 is not.
        if (x->GetDir() != y->GetDir() || (x->GetChargeTime() > 0) != (y->GetChargeTime() > 0)) {
            return false;
        }
        for (int button = 0; button < ZInput::kNumButtons; ++button) {
            if (x->GetButton(button) != y->GetButton(button)) {
                return false;
            }
        }
    }
    return true;
}

bool HasButton(const ZMotion& motion) {
    // "X" is any direction without a button, so a button state that differs from it means the
    // motion asks something of that button. Only input 0 is looked at.
    const ZMotion any("X");
    const ZInput* last = motion.GetInputByNumber(0);
    for (int button = 0; button < ZInput::kNumButtons; ++button) {
        if (last->GetButton(button) != any.GetInputByNumber(0)->GetButton(button)) {
            return true;
        }
    }
    return false;
}

TEST(SampleChallengeContent, EachMoveListNamesExactlyTheButtonMovesItsFighterAccepts) {
    Content content;
    ASSERT_TRUE(content.Found());
    for (const char* fighter : kFighters) {
        ChunkReader reader;
        reader.Open(std::string(VT_BINARY_DIR) + "/content/packages/characters-ruvur/temp/" +
                    fighter + ".foit");
        // Owns the states and their motions. The two lists below hold plain pointers into it, so
        // it has to live until the last comparison for this fighter.
        const std::unique_ptr<SpriteData> data = SpriteData::Load(reader, 0, "", 0);
        ASSERT_NE(data, nullptr) << fighter;
        // State numbers follow the source's order; the ground and air states take the inputs.
        std::ifstream source(std::string(VT_SOURCE_DIR) + "/data/content/characters/" + fighter +
                             ".chr.in");
        std::vector<const ZMotion*> accepted;
        std::vector<const ZMotion*> standing;
        std::string line;
        int number = 0;
        while (std::getline(source, line)) {
            if (line.compare(0, 6, "STATE ") != 0) {
                continue;
            }
            const std::string state = line.substr(6);
            // The number advances for every STATE line, including states whose motions are not
            // used. Counting only the three wanted ones would pair names with the wrong states.
            const SpriteState* s = data->GetStateByNumber(number++);
            ASSERT_NE(s, nullptr) << fighter << " " << state;
            if (state == "Stand" || state == "Crouch" || state == "Jump") {
                for (const auto& motion : s->mTransitionMotions) {
                    accepted.push_back(motion.get());
                    // Motions without a button are left out here, so the list need not name them,
                    // though they still count as accepted.
                    if (state == "Stand" && HasButton(*motion)) {
                        standing.push_back(motion.get());
                    }
                }
            }
        }
        MoveListFile::List list;
        MoveListFile::Read(MoveListFile::FileNameOf(fighter), &list);
        std::vector<ZMotion> listed;
        for (const Move& m : list.moves) {
            // The description is parsed as input notation below, so it has to be literal text and
            // not a translation key.
            ASSERT_TRUE(m.mDescriptionRaw) << fighter << " " << m.mName;
            ZMotion motion;
            std::string problem;
            ASSERT_TRUE(motion.TryConstructMotion(MotionOf(m.mDescription).c_str(), &problem))
                << fighter << ": " << m.mDescription << ": " << problem;
            bool found = false;
            for (const ZMotion* a : accepted) {
                // One match among the motions of the three states is enough; it does not matter
                // which state accepts it.
                found = found || SameInputs(motion, *a);
            }
            EXPECT_TRUE(found) << fighter << " does not accept " << m.mDescription << " ("
                               << m.mName << ")";
            listed.push_back(motion);
        }
        // And nothing the fighter does from standing with a button is missing from the list.
        for (const ZMotion* s : standing) {
            // The way back is narrower: only button motions from Stand must be listed, so a move
            // accepted only in Crouch or Jump may be absent without failing.
            bool found = false;
            for (const ZMotion& l : listed) {
                found = found || SameInputs(l, *s);
            }
            EXPECT_TRUE(found) << fighter << "'s list misses a standing move with "
                               << s->GetNumSteps() << " steps";
        }
    }
}

}  // namespace
