// The sample story as the build packs it: every cutscene script reads without a problem with the
// game's own reader, its voices, portraits and scenes are in the packages, and every text and
// speaker name it shows is in all seven localisation tables.

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "system/LineByLineReader.h"
#include "tests/common/ContentFolders.h"
#include "ui/views/StoryScriptReader.h"

namespace {

// Each code is the start of a table's file name: "en" is looked up as localization/en_loc.json.
constexpr const char* kLocales[] = {"en", "de", "es", "it", "fr", "jp", "pt"};

// A file that cannot be opened gives an empty string and no error, so the path has to be checked
// beforehand.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The scripts the build copied into the packages, by file name.
std::vector<std::string> StoryScripts(const ContentFolders& content) {
    std::vector<std::string> names;
    // The intro script serves to find the folder: its parent is what gets listed. Without it the
    // list stays empty, and the size checks at the start of both tests turn that into a failure.
    const std::string intro = content.PathOf("temp/story/intro.txt");
    if (intro.empty()) {
        return names;
    }
    // The directory is listed in no particular order, so nothing may depend on which script comes
    // first.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(intro).parent_path())) {
        if (entry.path().extension() == ".txt") {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// voicesAsked keeps every path the reader asked for, found or not. A filled list shows that the
// script has a voiced line; a missing file has to show up in the script's problems.
struct ReadScript {
    StoryScript script;
    std::vector<std::string> voicesAsked;
};

ReadScript Read(const ContentFolders& content, const std::string& name) {
    ReadScript read;
    // The loader decodes no audio. It answers 0 for a missing file and otherwise the size in
    // bytes, and numbers the sounds by how many paths were asked for so far, starting at 1.
    StoryScriptReader reader("EN", [&](const std::string& path, int* sound) {
        read.voicesAsked.push_back(path);
        const std::string file = content.PathOf(path);
        if (file.empty()) {
            return 0;
        }
        *sound = static_cast<int>(read.voicesAsked.size());
        return static_cast<int>(std::filesystem::file_size(file));
    });
    auto lines = std::make_shared<line_by_line_reader>();
    lines->mText = ReadFile(content.PathOf("temp/story/" + name));
    reader.Read(lines, "temp/story/" + name, &read.script);
    return read;
}

}  // namespace

TEST(StoryContent, EveryScriptReadsCleanlyWithItsVoicesPortraitsAndScene) {
    const ContentFolders content;
    const std::vector<std::string> scripts = StoryScripts(content);
    // Without this check an empty list would skip the loop and the test would pass having read
    // nothing.
    ASSERT_GE(scripts.size(), 5u) << "the story's scripts were not built";
    for (const std::string& name : scripts) {
        SCOPED_TRACE(name);
        const ReadScript read = Read(content, name);
        // Indexing problems[0] in the message is fine because gtest evaluates the streamed part
        // only on failure, when the list has an entry.
        EXPECT_TRUE(read.script.problems.empty())
            << read.script.problems.size() << " problems, first: " << read.script.problems[0];
        EXPECT_FALSE(read.script.events.empty());
        EXPECT_FALSE(read.voicesAsked.empty()) << "no voiced line";
        EXPECT_FALSE(content.PathOf("temp/UI/Win/" + read.script.sceneName + ".gbs").empty())
            << read.script.sceneName;
        for (const StoryAssetInfo& portrait : read.script.portraitLoads) {
            EXPECT_FALSE(
                content
                    .PathOf(StoryScriptReader::PortraitPath(portrait.mFolder, portrait.mFileName))
                    .empty())
                << portrait.mFolder << "/" << portrait.mFileName;
        }
    }
}

TEST(StoryContent, EveryShownTextAndSpeakerIsInEveryLocale) {
    const ContentFolders content;
    const std::vector<std::string> scripts = StoryScripts(content);
    ASSERT_FALSE(scripts.empty());
    std::set<std::string> keys;
    for (const std::string& name : scripts) {
        // The range is a plain member of the returned ReadScript, so binding to it keeps the whole
        // temporary alive for the loop. A function returning a reference to the events would not.
        for (const StoryEvent& event : Read(content, name).script.events) {
            if (event.mType != DIALOGUE_EVENT) {
                continue;
            }
            // A raw line's text is the words themselves, so they too would have to be a key in
            // every table.
            keys.insert(event.mDialogue.mText);
            for (const std::string& header :
                 {event.mDialogue.mLeftHeader, event.mDialogue.mRightHeader}) {
                // The reader puts this marker on the side that has no speaker; it is not a key.
                if (header != "<empty>") {
                    keys.insert(header);
                }
            }
        }
    }
    ASSERT_GE(keys.size(), 20u);
    for (const char* locale : kLocales) {
        SCOPED_TRACE(locale);
        const std::string path =
            content.PathOf(std::string("localization/") + locale + "_loc.json");
        ASSERT_FALSE(path.empty());
        const nlohmann::json table = nlohmann::json::parse(ReadFile(path));
        for (const std::string& key : keys) {
            // This has to be an ASSERT: the table is const, and reading a missing key from it with
            // [] is undefined.
            ASSERT_TRUE(table.contains(key)) << key;
            EXPECT_FALSE(table[key].get<std::string>().empty()) << key;
        }
    }
}
