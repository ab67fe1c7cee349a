// The practice settings' two menu files as the option menus read them, checked against the
// practice's own reader: every choice of every row is a word the practice acts on (no two choices
// of a row leave the practice the same), each row starts on what the practice does while nothing
// is chosen, the dummy's extra "None" is offered, every caption and word has its text in all
// seven languages, and the pause menu's submenu holds the same rows as the main menu's screen,
// which alone ends with the row that starts practice.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "include_Z/Modes/TrainingModeOptions.h"
#include "system/OptionsContainer.h"
#include "ui/views/Options/OptionMenuFile.h"

namespace {

std::vector<Option> ReadMenu(const std::string& file, std::string* title = nullptr) {
    std::ifstream in(std::string(VT_SOURCE_DIR) + "/data/content/ui/options/" + file);
    EXPECT_TRUE(in.good()) << file;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Option> options;
    std::string top;
    bool confirm = false;
    std::vector<std::string> problems;
    const OptionMenuFile::Offers offers;
    OptionMenuFile::Parse(file, text, offers, &options, &top, &confirm, &problems);
    OptionMenuFile::Filter(offers, &options, &problems);
    EXPECT_TRUE(problems.empty()) << file << ": " << problems.front();
    if (title != nullptr) {
        *title = top;
    }
    return options;
}

// Everything the reader sets, as one text.
std::string Fingerprint(const TrainingModeOptions& o) {
    const TrainingModeRecord::Options& d = o.record.options;
    std::ostringstream out;
    out << o.showBoxes << o.showBoxDetail << o.showBoxDetail2 << o.showHitstunBar << ' '
        << o.meterLevel << ' ' << o.meterSetting << ' ' << o.lifeLevel << ' ' << o.lifeSetting
        << ' ' << o.deathAllowed << o.showAttackData << o.advancedAttackData << ' '
        << o.inputDisplayType[0] << o.inputDisplayType[1] << ' ' << o.selectButtonMode << ' '
        << o.slowMotion << ' ' << o.pushblockAfterHits << o.pushblockAlways << ' '
        << o.escapeInfinitesAfterHits << ' ' << o.burstDelay << ' ' << o.groundTech << ' '
        << o.playbackMode << o.playbackSideCorrection << o.playbackSlotChoice << ' '
        << o.staggerRecovery << o.hideSuperFlashes << o.showGrid << o.showCrossups << ' '
        << o.undizzy << ' ' << o.hungerLevel << ' ' << o.hungerMode << ' ' << d.dummyAction
        << d.blocking << d.blockType << d.throwTech << d.forcedCounterHit << d.parrying << ' '
        << o.record.currentSlot;
    return out.str();
}

// The practice as it reads `container` in a practice fight.
std::string Read(const OptionsContainer& container) {
    TrainingModeOptions o;
    o.Apply(&container, 8);
    return Fingerprint(o);
}

OptionsContainer With(const Option& row, const std::string& choice) {
    OptionsContainer c;
    // The style of the input display counts only while the display is on.
    c.SetOptionString("OPT_STR_INPUT_DISPLAY", "Both");
    if (row.keyword.find("OPT_INT") == 0) {
        c.SetOptionInt(row.keyword, std::stoi(choice));
    } else {
        c.SetOptionString(row.keyword, choice);
    }
    return c;
}

TEST(TrainingOptionMenus, EveryChoiceIsAWordThePracticeActsOn) {
    std::string title;
    const std::vector<Option> rows = ReadMenu("trainingopt.ini", &title);
    EXPECT_EQ(title, "TROPT_TITLE");
    ASSERT_GE(rows.size(), 20u);
    std::set<std::string> keys;
    for (const Option& row : rows) {
        if (row.type != OPTION_TYPE_SETTING) {
            continue;
        }
        SCOPED_TRACE(row.keyword);
        EXPECT_TRUE(keys.insert(row.keyword).second) << "twice";
        std::set<std::string> seen;
        for (const std::string& choice : row.choices) {
            EXPECT_TRUE(seen.insert(Read(With(row, choice))).second)
                << choice << " reads like an earlier choice";
        }
        // Nothing chosen yet: the screen shows what the practice does.
        OptionsContainer absent;
        absent.SetOptionString("OPT_STR_INPUT_DISPLAY", "Both");
        if (row.keyword == "OPT_STR_INPUT_DISPLAY") {
            absent = OptionsContainer();
        }
        EXPECT_EQ(Read(With(row, row.CurrentChoice())), Read(absent)) << row.CurrentChoice();
    }
    for (const char* key :
         {"OPT_STR_DUMMYACTION", "OPT_STR_BLOCKING", "OPT_STR_BLOCKTYPE", "OPT_STR_THROWTECH",
          "OPT_STR_GROUNDTECH", "OPT_STR_METERLEVEL", "OPT_STR_LIFEBAR_LEVEL", "OPT_STR_HITBOXES",
          "OPT_STR_INPUT_DISPLAY", "OPT_STR_TRAININGGRID", "OPT_STR_SLOWMOTION"}) {
        EXPECT_EQ(keys.count(key), 1u) << key;
    }
    EXPECT_EQ(rows.front().keyword, "OPT_STR_DUMMYACTION");
    EXPECT_EQ(rows.front().choices.back(), "None");
    EXPECT_EQ(rows.back().keyword, "ACT_PRACTICE");
    EXPECT_EQ(rows.back().type, OPTION_TYPE_ADVANCE);
}

TEST(TrainingOptionMenus, EveryCaptionAndWordHasItsTextInEveryLanguage) {
    std::vector<Option> rows = ReadMenu("trainingopt.ini");
    const std::vector<Option> pause = ReadMenu("pausemenutr.ini");
    rows.insert(rows.end(), pause.begin(), pause.end());
    for (const char* locale : {"en", "de", "es", "it", "fr", "jp", "pt"}) {
        SCOPED_TRACE(locale);
        // The game's table of a language joins its area files.
        nlohmann::json table = nlohmann::json::object();
        const std::filesystem::path folder =
            std::filesystem::path(VT_SOURCE_DIR) / "data/content/ui/loc" / locale;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path());
            table.update(nlohmann::json::parse(in));
        }
        for (const Option& row : rows) {
            EXPECT_TRUE(table.contains(row.text)) << row.text;
            for (const std::string& choice : row.choices) {
                // Numbers and percentages show as they stand.
                if (choice.find_first_not_of("0123456789%") != std::string::npos) {
                    EXPECT_TRUE(table.contains(choice)) << choice;
                }
            }
        }
        EXPECT_TRUE(table.contains("TROPT_TITLE"));
        if (locale == std::string("en")) {
            // The practice's "Random" is the same word as the stage chooser's.
            EXPECT_EQ(table.value("Random", ""), "Random");
        }
    }
}

TEST(TrainingOptionMenus, ThePauseMenusSubmenuHoldsTheSameRows) {
    std::vector<Option> screen = ReadMenu("trainingopt.ini");
    screen.pop_back();  // the row that starts practice
    const std::vector<Option> submenu = ReadMenu("trainingoptInGame.ini");
    ASSERT_EQ(submenu.size(), screen.size());
    for (size_t i = 0; i < screen.size(); ++i) {
        EXPECT_EQ(submenu[i].keyword, screen[i].keyword) << i;
        EXPECT_EQ(submenu[i].text, screen[i].text) << i;
        EXPECT_EQ(submenu[i].choices, screen[i].choices) << i;
        EXPECT_EQ(submenu[i].choiceIndex, screen[i].choiceIndex) << i;
    }
}

}  // namespace
