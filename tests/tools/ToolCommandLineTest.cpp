// Runs every command-line tool under tools/ the way a newcomer would: asking for help, and giving
// it wrong arguments or files it cannot use.

#include "tools/ToolCommandLine.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/tools/ToolRun.h"

namespace {

// Every folder under tools/ with a main.cpp is a tool, so a tool added later is held to the same
// manners without editing this test.
std::vector<std::string> ToolNames() {
    // The path is built from VT_SOURCE_DIR, so the listing does not depend on the folder the test
    // is started from.
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VT_SOURCE_DIR) + "/tools")) {
        // A folder without a main.cpp, or a plain file lying in tools/, is passed over because it
        // has no program to run.
        if (std::filesystem::exists(entry.path() / "main.cpp")) {
            names.push_back(entry.path().filename().string());
        }
    }
    // Directory order is unspecified, so sorting keeps the order of runs and failures steady.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ToolCommandLine, EveryToolAnswersHelpWithItsUsage) {
    const std::vector<std::string> tools = ToolNames();
    // These five guard the listing itself: if ToolNames came back empty, the loop below would
    // check nothing and still pass.
    for (const char* known : {"datasign", "gfsls", "gfspack", "huffman", "vote"}) {
        EXPECT_NE(std::find(tools.begin(), tools.end(), known), tools.end()) << known;
    }
    for (const std::string& tool : tools) {
        // The last call puts --help after a meaningless argument, so the request for help has to
        // win over complaints about the rest.
        const std::vector<std::vector<std::string>> asks = {{"-h"}, {"--help"}, {"x", "--help"}};
        for (const std::vector<std::string>& args : asks) {
            const ToolResult result = RunTool(tool, args);
            EXPECT_EQ(result.exitCode, 0) << tool << " " << args.back();
            // Searching backwards from position 0 can match only at the very start, so this is a
            // starts-with test: for vote the output must begin with "usage: vote ".
            EXPECT_EQ(result.output.rfind("usage: " + tool + " ", 0), 0u)
                << tool << " " << args.back() << ":\n"
                << result.output;
            EXPECT_NE(result.output.find("-h, --help"), std::string::npos) << tool;
            EXPECT_EQ(result.errors, "") << tool;
        }
    }
}

TEST(ToolCommandLine, UsagesDocumentTheInputFormats) {
    struct Case {
        const char* tool;
        const char* mentions;
    };
    // Each row is one phrase that a tool's help must contain word for word, so rewording a usage
    // text may mean changing its row too. A tool with several rows is run once for each.
    const Case cases[] = {
        {"datasign", "NAME:BYTES=FILE"},
        {"datasign", "NAME="},
        {"datasign", "letters, digits"},
        {"gfspack", "relative to <folder>"},
        {"gfspack", "GLOB=N"},
        {"gfsls", "offset"},
        {"gbsbuild", "tools/gbsbuild/README.md"},
        {"huffman", "1024 bytes"},
        {"huffman", "0xFFFFFFFF"},
        {"vote", "first line names the candidates"},
        {"vote", "1,2,3"},
        {"charasm", "PICTURE set colour.png"},
        {"charasm", "line based"},
        {"sfxsynth", "NOISE start length amplitude"},
        {"picgen", "BONE name parent length width index angle"},
        {"datalint", "localization/en_loc.json"},
    };
    for (const Case& c : cases) {
        const ToolResult result = RunTool(c.tool, {"--help"});
        EXPECT_NE(result.output.find(c.mentions), std::string::npos)
            << c.tool << ": " << c.mentions;
    }
}

TEST(ToolCommandLine, BadArgumentsAndFilesEndWithOneLineAndExitCode1) {
    TempDir dir;
    // The name is handed out but no such file is made, so every row using it must fail on opening.
    const std::string missing = dir.file("missing.bin");
    const std::string text = dir.write("text.txt", "not what any tool reads\n");
    const std::string empty = dir.write("empty.txt", "");
    struct Case {
        const char* tool;
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {"charasm", {}, "--help"},
        {"charasm", {missing, dir.file("out.foit")}, "cannot open " + missing},
        {"charasm", {text, dir.file("out.foit")}, text + ":1: unknown or misplaced keyword not"},
        {"gfsls", {}, "--help"},
        {"gfsls", {text, text}, "--help"},
        {"gfsls", {missing}, "cannot open " + missing},
        {"gfsls", {dir.path()}, "not a regular file"},
        {"gfsls", {text}, text + " is not a valid package"},
        {"gfspack", {"--bogus", dir.path(), dir.file("out.gfs")}, "unknown option --bogus"},
        {"gfspack", {"--align"}, "--align needs a value"},
        {"gfspack", {"--align", "0", dir.path(), dir.file("out.gfs")}, "bad alignment 0"},
        {"gfspack", {"--align-pattern", "*.wav", dir.path(), dir.file("o.gfs")}, "*.wav"},
        {"gfspack", {dir.path()}, "--help"},
        {"gfspack", {missing, dir.file("out.gfs")}, missing},
        {"datasign", {}, "--help"},
        {"datasign", {"sign"}, "unknown command sign"},
        {"datasign", {"keygen"}, "--help"},
        {"datasign", {"keygen", "--group", "3", dir.file("k.der")}, "--group"},
        {"datasign", {"keygen", "--nope", dir.file("k.der")}, "unknown option --nope"},
        {"datasign", {"source", missing, dir.file("o.cpp")}, "cannot open " + missing},
        {"datasign", {"source", text, dir.file("o.cpp")}, text + " is not a private key"},
        {"huffman", {}, "--help"},
        {"huffman", {"unknown"}, "unknown command unknown"},
        {"huffman", {"encode", text}, "--help"},
        {"huffman", {"encode", missing, dir.file("t"), dir.file("s")}, "cannot open " + missing},
        {"huffman", {"decode", missing, text, dir.file("o")}, "cannot open " + missing},
        {"huffman", {"decode", text, text, dir.file("o")}, "not a usable code table"},
        {"huffman", {"stats", missing}, "cannot open " + missing},
        {"huffman", {"stats", empty}, empty + " is empty"},
        {"gbsbuild", {}, "--help"},
        {"gbsbuild", {"--bogus", text, dir.file("out.gbs")}, "unknown option --bogus"},
        {"gbsbuild", {missing, dir.file("out.gbs")}, "cannot open " + missing},
        {"gbsbuild", {text, dir.file("out.gbs")}, text + ": [json.exception.parse_error"},
        {"vote", {}, "--help"},
        {"vote", {missing}, "cannot open " + missing},
        {"vote", {dir.path()}, "not a regular file"},
        {"vote", {empty}, empty + " is empty"},
    };
    for (const Case& c : cases) {
        std::string call = c.tool;
        for (const std::string& arg : c.args) {
            call += " " + arg;
        }
        const ToolResult result = RunTool(c.tool, c.args);
        // Exactly 1, since other values mean something else went wrong: a shell reports 127 for a
        // program it cannot find, and RunTool gives -1 when there was no normal exit.
        EXPECT_EQ(result.exitCode, 1) << call;
        EXPECT_EQ(result.output, "") << call;
        EXPECT_EQ(result.errors.rfind(std::string(c.tool) + ": ", 0), 0u) << call << "\n"
                                                                          << result.errors;
        // The first newline has to be the last character, which allows one line and no more.
        // Errors with no text would pass here too, since find gives npos and 0 - 1 wraps to the
        // same value, but the prefix check before it refuses them.
        EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << call << "\n"
                                                                      << result.errors;
        EXPECT_NE(result.errors.find(c.mentions), std::string::npos) << call << "\n"
                                                                     << result.errors;
    }
    // Looked at once all rows have run, because several of them name the same output file: none of
    // these refused calls may leave one behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.gfs")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.foit")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.gbs")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("k.der")));
}

TEST(ToolCommandLine, ReadableFileCheckNamesTheProblem) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "a");
    struct Case {
        std::string path;
        bool readable;
        const char* mentions;
    };
    // The three failures differ: nothing at the path, a folder where a file is wanted, and a path
    // leading through a regular file as though it were a folder. The wording of the first and last
    // matches the system's own error texts.
    const Case cases[] = {
        {file, true, ""},
        {dir.file("absent"), false, "No such file"},
        {dir.path(), false, "not a regular file"},
        {file + "/below", false, "Not a directory"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(ToolCommandLine::CheckReadableFile(c.path, &problem), c.readable) << c.path;
        EXPECT_NE(problem.find(c.mentions), std::string::npos) << c.path << ": " << problem;
        if (!c.readable) {
            EXPECT_EQ(problem.rfind("cannot open " + c.path, 0), 0u) << problem;
        }
    }
}

}  // namespace
