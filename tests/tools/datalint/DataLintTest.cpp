/*
 * Tests the data checker on packages in temporary folders: copies of the built ones with an entry
 * changed, and small ones packed by the test itself. A test changes or writes packages, loads the
 * folder into a DataLint, and searches the lines Check returns for the expected problem. BuiltData
 * holds such a copy and does the repacking, and Joined turns the lines into one text to search.
 * Two tests also run the datalint program on the same folder, so its exit code and error output
 * are covered too.
 */
#include "tools/datalint/DataLint.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <boost/function.hpp>

#include "morvane/file_streams.h"
#include "morvane/gfs.h"
#include "morvane/input_file.h"
#include "tests/common/TempDir.h"
#include "tests/tools/ToolRun.h"
#include "tools/gbsbuild/SceneBuilder.h"
#include "tools/gfs/GfsPacker.h"

namespace fs = std::filesystem;

namespace {

// A copy of the packages the build made, in which one entry can be removed, replaced or
// renamed by repacking its package.
class BuiltData {
public:
    // Copies the packages into this object's own temporary folder, so that Change rewrites the
    // copy and the build's packages stay as they are for the other tests.
    BuiltData() {
        for (const auto& file :
             fs::directory_iterator(std::string(VT_BINARY_DIR) + "/bin/data01")) {
            // Files with another extension are not copied; AddPackages is later given this folder
            // as a whole.
            if (file.path().extension() == ".gfs") {
                fs::copy_file(file.path(), mDir.file(file.path().filename().string()));
            }
        }
    }

    // Repacks `package` with `entry` left out, or stored under `newName` with `bytes` (its own
    // bytes when `bytes` is null).
    void Change(const std::string& package, const std::string& entry, const std::string* bytes,
                const std::string& newName) {
        const std::string path = mDir.file(package + ".gfs");
        std::vector<std::pair<std::string, std::string>> entries;
        // The whole package is read into memory first, because the entries are cut out of it by
        // offset and the same path is overwritten at the end.
        const std::string all = mDir.read(package + ".gfs");
        auto file = mv::file_input_file(path.c_str(), "rb");
        mv::gfs::parse_package(
            *file, [&](const char* name, unsigned long offset, unsigned long size, int) {
                // The offset counts from the start of the package file, so it indexes `all`
                // directly. The content is copied out, and nothing in `entries` depends on the
                // file once it is rewritten.
                entries.emplace_back(name, all.substr(offset, size));
            });
        GfsPacker packer;
        // Records whether `entry` was met. Without it, a misspelt entry would repack the package
        // unchanged and the test would then fail for a reason hard to see.
        bool found = false;
        for (const auto& [name, content] : entries) {
            if (name != entry) {
                packer.AddBytes(name, content);
            } else {
                found = true;
                // An empty `newName` adds nothing, which is how an entry is removed. The other
                // entries keep their names, bytes and order.
                if (!newName.empty()) {
                    packer.AddBytes(newName, bytes != nullptr ? *bytes : content);
                }
            }
        }
        // An ASSERT in a helper leaves only the helper: the calling test records the failure and
        // runs on. The check stands before Write, so the package on disk is untouched when the
        // entry is not found.
        ASSERT_TRUE(found) << entry << " is not in " << package;
        std::string error;
        ASSERT_TRUE(packer.Write(path, &error)) << error;
    }

    // Loads the folder into a new DataLint on each call, so the result reflects the changes made
    // up to then. It uses EXPECT because a gtest ASSERT cannot stand in a function that returns a
    // value.
    std::vector<std::string> Check() const {
        DataLint lint;
        std::string error;
        EXPECT_TRUE(lint.AddPackages(mDir.path(), &error)) << error;
        return lint.Check();
    }

    std::string Path() const { return mDir.path(); }

private:
    TempDir mDir;
};

// Ends each line with a newline and gives "" for no lines, so a test can compare with "" to
// require no problems at all, and the failure message then shows the whole report.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    return all;
}

}  // namespace

// Runs the check twice on unchanged packages, once through the class and once through the program.
// The other tests that start from BuiltData rely on this: a problem they find comes from their own
// change.
TEST(DataLint, TheBuiltDataPasses) {
    const BuiltData data;
    EXPECT_EQ(Joined(data.Check()), "");
    const ToolResult result = RunTool("datalint", {data.Path()});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
}

TEST(DataLint, AMissingOrBrokenFileIsNamedWithItsReference) {
    // Parses as JSON but holds no keys, so the language table loads and the fault shows up at the
    // scene that uses a key.
    const std::string empty = "{}";
    const std::string junk = "CSGG but nothing else";
    struct Case {
        const char* package;
        const char* entry;
        const std::string* bytes;  // null: its own bytes
        const char* newName;       // empty: removed
        const char* problem;
    };
    // Each row changes one entry and gives text the report must contain. The text may be the start
    // of a line, as in the junk Brasca.foit row, which leaves the reason open. The Yard.lvl row
    // passes null bytes with a new name: the content stays and only the letter case of the name
    // changes, which must be reported as a near match.
    const Case cases[] = {
        {"characters-ruvur", "temp/Lioth.foit", nullptr, "",
         "temp/char_ruvur.txt: names temp/Lioth.foit, which no package holds"},
        {"characters-ruvur", "temp/hitspark.foit", nullptr, "",
         "the game: names temp/hitspark.foit, which no package holds"},
        {"characters-ruvur", "temp/Lioth.snd-wav", nullptr, "",
         "temp/Lioth.foit: names temp/Lioth.snd-wav, which no package holds"},
        {"characters-ruvur", "temp/hitspark.snd-wav", &junk, "temp/hitspark.snd-wav",
         "temp/hitspark.snd-wav: does not load as a sound file"},
        {"characters-ruvur", "temp/Brasca.foit", &junk, "temp/Brasca.foit", "temp/Brasca.foit: "},
        {"levels", "temp/levels/Yard.lvl", nullptr, "temp/levels/yard.lvl",
         "temp/worlds.ini: names temp/levels/Yard.lvl, which no package holds "
         "(temp/levels/yard.lvl differs in case)"},
        {"levels-textures2d", "temp/levels/Yard/yard.dds", nullptr, "",
         "temp/levels/Yard.lvl: names temp/levels/Yard/yard.dds, which no package holds"},
        {"music-win", "temp/music/yard_loop.wav", nullptr, "",
         "temp/levels/Yard.lvl: names temp/music/yard_loop.wav, which no package holds"},
        {"levels-textures", "temp/levels/Foundry/background.qzi.msb", nullptr, "",
         "temp/levels/Foundry.lvl: names temp/levels/Foundry/background.qzi.msb, which no "
         "package holds"},
        {"ui-win", "localization/en_loc.json", &empty, "localization/en_loc.json",
         "temp/UI/Win/FlyingText.gbs: control \"InterruptTXT\" shows key NEW_CHALLENGER, which "
         "localization/en_loc.json does not hold"},
        {"ui-win", "temp/UI/Win/Help.gbs", &junk, "temp/UI/Win/Help.gbs",
         "temp/UI/Win/Help.gbs: the UI runtime refuses it"},
        {"sprites", "temp/true_color_sprites/character_select_lioth.spr.msb", nullptr, "",
         "temp/Lioth.foit: names temp/true_color_sprites/character_select_lioth.spr.msb, which "
         "no package holds"},
        {"sprites", "temp/true_color_sprites/character_select_vesk_p2.dds", nullptr, "",
         "temp/Vesk.foit: names temp/true_color_sprites/character_select_vesk_p2.dds, which no "
         "package holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // A new copy for each row keeps the changes apart; with a shared one, the entries removed
        // by earlier rows would still be gone in later rows.
        BuiltData data;
        data.Change(c.package, c.entry, c.bytes, c.newName);
        const std::string problems = Joined(data.Check());
        EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
    }
    // The tool fails the same way, naming the reference.
    BuiltData data;
    data.Change("music-win", "temp/music/yard_intro.wav", nullptr, "");
    const ToolResult result = RunTool("datalint", {data.Path()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find("temp/levels/Yard.lvl: names temp/music/yard_intro.wav"),
              std::string::npos)
        << result.errors;
}

// Packs one scene that refers to two font pages, a texture and a sound, and supplies only the
// first font page under the name looked for. The three other references must be reported with
// their full paths under the scene's folder. The JSON text "Textures\\panel.png" stands for a
// single backslash, and the report gives it as Textures/panel.dds, with a forward slash and the
// other extension.
TEST(DataLint, SceneTexturesFontPagesAndSoundsMustExist) {
    std::vector<uint8_t> scene;
    std::string error;
    ASSERT_TRUE(SceneBuilder::Build(
        R"({"fonts": [{"id": 1, "name": "Menu", "size": 24, "pageWidth": 64, "pageHeight": 64,
                       "ascent": 19, "pages": 2, "glyphs": []}],
            "textures": [{"id": 2, "file": "Textures\\panel.png"}],
            "sounds": [{"id": 3, "name": "UISound/move.wav"}],
            "views": [{"name": "V", "controls": [{"kind": "sprite", "name": "S", "texture": 2}]}]})",
        "t.json", &scene, &error))
        << error;
    TempDir dir;
    GfsPacker packer;
    // The scene's own path matters: its references are resolved from temp/UI/Win/, the folder it
    // is stored in.
    packer.AddBytes("temp/UI/Win/T.gbs", std::string(scene.begin(), scene.end()));
    // The font declares two pages, numbered from 0, so Menu_1.dds is the one left out.
    packer.AddBytes("temp/UI/Win/Fonts/Menu_0.dds", "page");
    // The renderer opens the DDS file of a picture's name: a file by the name as written is
    // not what it reads.
    packer.AddBytes("temp/UI/Win/Textures/panel.png", "png");
    ASSERT_TRUE(packer.Write(dir.file("ui.gfs"), &error)) << error;
    DataLint lint;
    ASSERT_TRUE(lint.AddPackages(dir.path(), &error)) << error;
    const std::string problems = Joined(lint.Check());
    // Each text ends with the comma after the path, so a longer file name would not match.
    for (const char* missing : {"temp/UI/Win/T.gbs: names temp/UI/Win/Textures/panel.dds,",
                                "temp/UI/Win/T.gbs: names temp/UI/Win/Fonts/Menu_1.dds,",
                                "temp/UI/Win/T.gbs: names temp/UI/Win/UISound/move.wav,"}) {
        EXPECT_NE(problems.find(missing), std::string::npos) << missing << "\n" << problems;
    }
    // The page that is packed must not be reported, which shows that the check looks up each page
    // and does not reject the whole font.
    EXPECT_EQ(problems.find("Menu_0"), std::string::npos) << problems;
    // Nothing was created under this name, so loading packages from it has to fail.
    EXPECT_FALSE(lint.AddPackages(dir.file("none"), &error));
}

TEST(DataLint, ProgressionSeedsNameStagesAndPalettesThatExist) {
    // One copy serves all the rows, since the seeds are handed to the checker as text and the
    // packages are not changed.
    const BuiltData data;
    struct Case {
        const char* seed;
        const char* problem;  // "" when the seed is sound
    };
    // Brasca_Pal1 is accepted while Brasca_Pal0 and Brasca_Pal4 are reported, so palettes count
    // from 1 and the number must exist for that fighter. An empty seed is valid. In the last row
    // the first pair reads and the second does not, because a line end follows its equals sign
    // where a space is needed; the message quotes the pair that failed.
    const Case cases[] = {
        {"Yard = U\nBrasca_Pal1 = U\nLioth_Pal3 = U\n", ""},
        {"", ""},
        {"Yrad = U\n", "P.txt: seeds Yrad, which is neither a stage"},
        {"Brasca_Pal4 = U\n", "P.txt: seeds Brasca_Pal4,"},
        {"Brasca_Pal0 = U\n", "P.txt: seeds Brasca_Pal0,"},
        {"Nobody_Pal1 = U\n", "P.txt: seeds Nobody_Pal1,"},
        {"Brasca_Pal = U\n", "P.txt: seeds Brasca_Pal,"},
        // The game stops reading at a pair without its " = ": what follows would be lost.
        {"Yard=U\nLioth_Pal1 = U\n", "P.txt: the pair starting at \"Yard=U\" does not read"},
        {"Yard = U\nLioth_Pal1 =\n", "P.txt: the pair starting at \"Lioth_Pal1\" does not read"},
    };
    for (const Case& c : cases) {
        // A seed belongs to one DataLint, so each row loads the packages again, sets its seed and
        // only then calls Check.
        DataLint lint;
        std::string error;
        ASSERT_TRUE(lint.AddPackages(data.Path(), &error)) << error;
        lint.SetProgressionSeed("P.txt", c.seed);
        const std::string problems = Joined(lint.Check());
        // A sound seed must leave the report empty, which is stricter than the search for one text
        // used for the faulty rows.
        if (*c.problem == '\0') {
            EXPECT_EQ(problems, "") << c.seed;
        } else {
            EXPECT_NE(problems.find(c.problem), std::string::npos) << c.seed << "\n" << problems;
        }
    }
}

TEST(DataLint, EveryLanguageTableHoldsEveryKey) {
    // The built table of `locale` without `key`.
    auto without = [](const std::string& locale, const std::string& key) {
        const std::string path = std::string(VT_BINARY_DIR) +
                                 "/content/packages/ui-win/localization/" + locale + "_loc.json";
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        nlohmann::json table = nlohmann::json::parse(text.str());
        // erase returns how many keys it removed. Requiring 1 shows that the table held the key
        // before, since otherwise the row would change nothing.
        EXPECT_EQ(table.erase(key), 1u) << locale << " holds no " << key;
        return table.dump();
    };
    struct Case {
        const char* locale;
        const char* key;  // null: the whole table is left out
        const char* problem;
    };
    // The first two rows drop one key from a table and the last drops a whole table. The scene row
    // uses pt where an earlier test used en, so the key check is shown to cover more than one
    // language.
    const Case cases[] = {
        // A key only the other tables hold is named with one that holds it.
        {"jp", "CharSelectYes",
         "localization/jp_loc.json: lacks key CharSelectYes, which localization/de_loc.json "
         "holds"},
        // A key a scene shows is named for the table that lacks it, whatever the language.
        {"pt", "NEW_CHALLENGER",
         "temp/UI/Win/FlyingText.gbs: control \"InterruptTXT\" shows key NEW_CHALLENGER, which "
         "localization/pt_loc.json does not hold"},
        {"es", nullptr, "the game: names localization/es_loc.json, which no package holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        BuiltData data;
        const std::string entry = std::string("localization/") + c.locale + "_loc.json";
        // Kept in a named variable because Change receives its address. With a null key it stays
        // empty and is not used: null bytes and an empty new name remove the entry.
        const std::string bytes = c.key != nullptr ? without(c.locale, c.key) : std::string();
        data.Change("ui-win", entry, c.key != nullptr ? &bytes : nullptr,
                    c.key != nullptr ? entry : "");
        const std::string problems = Joined(data.Check());
        EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
    }
}

// A fighter of the character list whose HUD or character-select pictures the scenes do not list
// is named; a fighter whose pictures they list is not.
TEST(DataLint, EveryListedFighterHasItsHudAndCharacterSelectPictures) {
    // Builds a scene that lists the given pictures and has no views. Ids are given from 1 upwards
    // in list order, so they are unique within the scene.
    const auto scene = [](const std::vector<std::string>& files) {
        nlohmann::json source = {{"views", nlohmann::json::array()}};
        source["textures"] = nlohmann::json::array();
        int id = 1;
        for (const std::string& file : files) {
            source["textures"].push_back({{"id", id++}, {"file", file}});
        }
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(SceneBuilder::Build(source.dump(), "s.json", &bytes, &error)) << error;
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string hud = "Textures/HUD/";
    const std::string select = "Textures/charselect/";
    TempDir dir;
    GfsPacker packer;
    // Brasca gets all the pictures and Vesk only some, so a single report shows both outcomes. The
    // list writes the names with a capital, while the picture names hold them in lower case.
    packer.AddBytes("temp/char_ruvur.txt", "Brasca\nVesk\n");
    // Vesk has three of the four HUD pictures that Brasca has; the eyes picture is the one left
    // out.
    packer.AddBytes(
        "temp/UI/Win/InGame.gbs",
        scene({hud + "character_brasca01.png", hud + "eyes_brasca01.png", hud + "name_brasca.png",
               hud + "character_symbol_brasca01.png", hud + "character_vesk01.png",
               hud + "name_vesk.png", hud + "character_symbol_vesk01.png"}));
    // Only Brasca's character-select pictures are listed, so Vesk's portrait must be reported.
    packer.AddBytes("temp/UI/Win/Charselect.gbs",
                    scene({select + "charselect_select_icons_brasca01.png",
                           select + "charselect_portraits_brasca01.png",
                           select + "charselect_portrait_name_brasca01.png",
                           select + "charselect_pedestal_name_brasca01.png",
                           select + "data_charcoin_brasca_glow01.png"}));
    std::string error;
    ASSERT_TRUE(packer.Write(dir.file("ui.gfs"), &error)) << error;
    DataLint lint;
    ASSERT_TRUE(lint.AddPackages(dir.path(), &error)) << error;
    const std::string problems = Joined(lint.Check());
    EXPECT_NE(problems.find("temp/UI/Win/InGame.gbs: lists no Textures/HUD/eyes_vesk01.png for "
                            "Vesk of temp/char_ruvur.txt"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find("temp/UI/Win/Charselect.gbs: lists no "
                            "Textures/charselect/charselect_portraits_vesk01.png for Vesk"),
              std::string::npos)
        << problems;
    // A listed picture of a fighter who lacks others must not be reported: the check is made for
    // each picture.
    EXPECT_EQ(problems.find("lists no Textures/HUD/name_vesk"), std::string::npos) << problems;
    EXPECT_EQ(problems.find("for Brasca"), std::string::npos) << problems;
}

TEST(DataLint, ChallengesAndMoveListsNameWhatExists) {
    BuiltData data;
    const std::string challenges =
        "ChalName: Challenge01\nPlayerTeam: Brasca, Nobody\nEnemyTeam: Lioth\nWorld: Moon\n"
        "AIFile: AI/none.lua\nAILevel: 3\nChalName: ChallengeXX\n";
    // The three calls repack the same package one after another, each starting from the result of
    // the one before, so all three changes are present when Check runs. The new name equals the
    // old one, which replaces the bytes in place.
    data.Change("ui", "temp/UI/Common/MainMenu/challenges.ini", &challenges,
                "temp/UI/Common/MainMenu/challenges.ini");
    // Each Text value is used twice: as a key to show and as part of the name of a move list file.
    // Ghost therefore causes two of the expected problems.
    const std::string menu = "Option:\nText: Brasca\nOption:\nText: Ghost\n";
    data.Change("ui", "temp/UI/Common/Options/movelists.ini", &menu,
                "temp/UI/Common/Options/movelists.ini");
    const std::string moves = "RAWTopText: Brasca\nMove:\nType: Super9\nText: ML_MISSING\n";
    data.Change("ui", "temp/UI/Common/Options/movelist_Brasca.ini", &moves,
                "temp/UI/Common/Options/movelist_Brasca.ini");
    const std::string problems = Joined(data.Check());
    const char* const expected[] = {
        "temp/UI/Common/MainMenu/challenges.ini:2: names the fighter Nobody, whom the "
        "character "
        "list does not hold",
        "temp/UI/Common/MainMenu/challenges.ini:4: names no stage of the stage list",
        "temp/UI/Common/MainMenu/challenges.ini:5: names temp/AI/none.lua, which no package "
        "holds",
        "temp/UI/Common/MainMenu/challenges.ini:7: shows key ChallengeXX, which "
        "localization/de_loc.json does not hold",
        "temp/UI/Common/Options/movelists.ini: names "
        "temp/UI/Common/Options/movelist_Ghost.ini, "
        "which no package holds",
        "temp/UI/Common/Options/movelists.ini: shows key Ghost, which localization/en_loc.json "
        "does not hold",
        "temp/UI/Common/Options/movelist_Brasca.ini:3: the move type Super9 is none of the "
        "list",
        "temp/UI/Common/Options/movelist_Brasca.ini:4: shows key ML_MISSING, which "
        "localization/pt_loc.json does not hold",
    };
    for (const char* problem : expected) {
        EXPECT_NE(problems.find(problem), std::string::npos) << problem << "\n" << problems;
    }
    EXPECT_EQ(problems.find("challenges.ini:1:"), std::string::npos) << problems;
}
