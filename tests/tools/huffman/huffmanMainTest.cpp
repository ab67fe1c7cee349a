/*
 * Runs the huffman tool as a user would, with files and arguments, and checks exit codes, both
 * output streams and the files written. Encoding makes a table and a stream, and decoding needs
 * both of them to restore the input.
 */
#include <string>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/tools/ToolRun.h"

TEST(huffmanMain, EncodesAndDecodesFiles) {
    TempDir dir;
    std::string text;
    // Lines that differ in their number alone use few byte values, so the stream is shorter than
    // the text. The table is not counted in that comparison.
    for (int i = 0; i < 200; ++i) {
        text += "round " + std::to_string(i) + ": fight!\n";
    }
    const std::string input = dir.write("input.txt", text);
    const ToolResult encoded =
        RunTool("huffman", {"encode", input, dir.file("table.bin"), dir.file("stream.bin")});
    ASSERT_EQ(encoded.exitCode, 0) << encoded.output;
    EXPECT_EQ(dir.read("table.bin").size(), 1024u);
    EXPECT_LT(dir.read("stream.bin").size(), text.size());

    const ToolResult decoded = RunTool("huffman", {"decode", dir.file("table.bin"),
                                                   dir.file("stream.bin"), dir.file("output.txt")});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.output;
    EXPECT_EQ(dir.read("output.txt"), text);
    // Decoding reports nothing; the decoder's diagnostics belong to the developer trace.
    EXPECT_EQ(decoded.output, "");
    EXPECT_EQ(decoded.errors, "");
}

TEST(huffmanMain, RefusesBrokenTablesAndStreams) {
    TempDir dir;
    const std::string input = dir.write("input.txt", "abracadabra");
    ASSERT_EQ(RunTool("huffman", {"encode", input, dir.file("table.bin"), dir.file("stream.bin")})
                  .exitCode,
              0);
    // One good pair is made first and then damaged, so each case differs from working input in one
    // place.
    const std::string table = dir.read("table.bin");
    const std::string stream = dir.read("stream.bin");
    struct Case {
        const char* what;
        std::string table;
        std::string stream;
    };
    // The zero code overwrites the entry of byte 0, the short table keeps 1000 of its 1024 bytes,
    // and the last case keeps just three bytes of the stream.
    const Case cases[] = {
        {"zero code", std::string(4, '\0') + table.substr(4), stream},
        {"short table", table.substr(0, 1000), stream},
        {"short stream", table, stream.substr(0, stream.size() - 2)},
        {"no count", table, stream.substr(0, 3)},
    };
    for (const Case& c : cases) {
        const ToolResult result =
            RunTool("huffman", {"decode", dir.write("bad-table.bin", c.table),
                                dir.write("bad-stream.bin", c.stream), dir.file("output.txt")});
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_EQ(result.output, "") << c.what;
        // Both damaged files have names starting with "bad-", so the message has to name one of
        // them.
        EXPECT_NE(result.errors.find("bad-"), std::string::npos) << c.what << result.errors;
    }
    EXPECT_EQ(RunTool("huffman", {"unknown"}).exitCode, 1);
}

// The frequencies come first and the codes second, here on the tool's standard output.
TEST(huffmanMain, StatsPrintFrequenciesAndCodes) {
    TempDir dir;
    const ToolResult result = RunTool("huffman", {"stats", dir.write("input.txt", "aab")});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output,
              "97: 2 (66.667 pct)\n98: 1 (33.333 pct)\nTotal 3\n"
              "97: 2 (66.667%)\n  Code: 1\n98: 1 (33.333%)\n  Code: 01\n"
              "Total bytes 3, Huffman bytes 1, savings 0\n");
}
