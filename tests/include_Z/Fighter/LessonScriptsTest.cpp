// The tutorials' and trials' objective scripts as the build packs them: every lesson of the two
// training tables names a script, and each loads with the computer opponent's reader, lists its
// objectives from its init, strikes only entries of that list, and runs frames over a fight of
// plain fighters without logging a failure; every objective text is in all seven languages.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/ScriptUIHost.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "system/GamePaths.h"
#include "system/ShellDataHooks.h"
#include "system/ZOutput.h"
#include "tests/common/ContentFolders.h"
#include "tests/common/RunLogLock.h"
#include "tests/include_Z/Fighter/AIScriptFiles.h"
#include "tests/include_Z/Fighter/FightFixture.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The built content, bound for a scope (the tables are read through it).
class ContentFiles final : public ShellDataHooks {
public:
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        return content.Bind(gamePath);
    }
    ContentFolders content;
    ShellDataHooks::Installation installation{this};
};

// The objective list a script builds: its entries' keys, the count it shows and what it strikes.
class Objectives final : public ScriptUIHost {
public:
    const ScriptUIHost::Installation mInstalled{this};
    void SetMaxToDisplay(int n) override { shown = n; }
    void AddNew(const std::string& key) override { keys.push_back(key); }
    void SetComplete(int index, bool) override { struck.push_back(index); }
    void ClearAll() override { keys.clear(); }
    std::string Localized(const std::string& key, const std::vector<std::string>&) override {
        return key;
    }
    int shown = -1;
    std::vector<std::string> keys;
    std::vector<int> struck;
};

// The "LuaFile" a fight description names; "" when none.
std::string LuaFileOf(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("LuaFile ", 0) == 0) {
            return line.substr(8);
        }
    }
    return "";
}

TEST(LessonScripts, EveryLessonsScriptLoadsListsItsObjectivesAndRunsCleanly) {
    std::map<std::string, std::string> scripts;  // game path -> the lesson naming it
    std::string movesModule;
    std::string trialModule;
    std::string objectivesModule;
    std::map<std::string, std::string> tables;  // language -> its packed text table
    {
        ContentFiles files;
        ASSERT_TRUE(files.content.Found()) << "the sample content is built with the game";
        for (const bool trials : {false, true}) {
            StoryModeHelper helper;
            helper.LoadTrainingMode(trials);
            ASSERT_FALSE(helper.GetTimelines().empty());
            for (const auto& timeline : helper.GetTimelines()) {
                int scripted = 0;
                for (const auto& node : timeline.second.nodes) {
                    const std::string fight = files.content.PathOf("temp/" + node.second.fileName);
                    ASSERT_NE(fight, "") << node.second.fileName;
                    const std::string lua = LuaFileOf(ReadAll(fight));
                    if (!lua.empty()) {
                        scripts[lua] = node.second.fileName;
                        ++scripted;
                    }
                }
                // Every tutorial has its script; every fighter has at least one scripted trial.
                if (trials) {
                    EXPECT_GE(scripted, 1) << timeline.first;
                } else {
                    EXPECT_EQ(scripted, static_cast<int>(timeline.second.nodes.size()))
                        << timeline.first;
                }
            }
        }
        movesModule = ReadAll(files.content.PathOf("temp/AI/Moves.lua"));
        trialModule = ReadAll(files.content.PathOf("temp/AI/Tutorials/Trial.lua"));
        objectivesModule = ReadAll(files.content.PathOf("temp/AI/Tutorials/Objectives.lua"));
        for (const char* lang : {"en", "de", "es", "it", "fr", "jp", "pt"}) {
            tables[lang] =
                ReadAll(files.content.PathOf(std::string("localization/") + lang + "_loc.json"));
            EXPECT_FALSE(tables[lang].empty()) << lang;
        }
        // Read the scripts while the content is bound; the reader then sees only these.
        for (auto& entry : scripts) {
            const std::string path = files.content.PathOf("temp/" + entry.first);
            ASSERT_NE(path, "") << entry.first;
            entry.second = ReadAll(path);
        }
    }
    ASSERT_GE(scripts.size(), 11u);
    ASSERT_FALSE(movesModule.empty());
    ASSERT_FALSE(trialModule.empty());
    ASSERT_FALSE(objectivesModule.empty());

    const RunLogLock sharedLog;
    const std::string log = GamePaths::GetLogFilePath();
    for (const auto& entry : scripts) {
        SCOPED_TRACE(entry.first);
        FightGlobals globals;
        const FightGlobals::Installation globalsInstalled{&globals};
        AIScriptFiles files;
        files.files["temp/" + entry.first] = entry.second;
        files.files["temp/AI/Moves.lua"] = movesModule;
        files.files["temp/AI/Tutorials/Trial.lua"] = trialModule;
        files.files["temp/AI/Tutorials/Objectives.lua"] = objectivesModule;
        AIHost host;
        Objectives list;
        FightFixture fight;
        SlotScene scene;
        scene.players[0] = fight.Spawn(false, {100, 0});
        scene.players[1] = fight.Spawn(false, {60, 0});
        scene.players[3] = fight.Spawn(true, {300, 0});
        std::remove(log.c_str());
        EnableZOutputLogToFile(true);
        AIController ai;
        ai.Init(nullptr);
        ai.ParseLuaFile(entry.first);
        const bool loaded = ai.IsLuaLoaded();
        ai.Binding().FightInit();
        for (int i = 0; i < 120; ++i) {
            ai.Binding().Update();
        }
        EnableZOutputLogToFile(false);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(ReadAll(log), "") << "nothing logged while the script ran";
        ASSERT_GE(list.keys.size(), 2u);
        EXPECT_EQ(list.shown, static_cast<int>(list.keys.size()));
        // Scripts number their objectives from 1.
        for (const int index : list.struck) {
            EXPECT_GE(index, 1);
            EXPECT_LE(index, static_cast<int>(list.keys.size()));
        }
        // Nobody has done anything yet: the lesson is not over.
        EXPECT_EQ(host.matchEnd, 0);
        for (const std::string& key : list.keys) {
            for (const auto& table : tables) {
                EXPECT_NE(table.second.find("\"" + key + "\""), std::string::npos)
                    << key << " in " << table.first;
            }
        }
    }
}

}  // namespace
