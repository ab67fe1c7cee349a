/*
 * Checks that BufferedWriter collects bytes in memory and puts them in the file on the first Flush
 * or, failing that, in its destructor. Flush also ends the writer's use: IO_OK turns false and
 * later writes are lost.
 */
#include "system/BufferedWriter.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"

TEST(BufferedWriter, FlushPadsToTheBlock) {
    struct Case {
        uint32_t written;
        uint32_t block;
        size_t length;
    };
    // A non-zero block always adds padding, even to an aligned length: 8 bytes with block 4 get 4
    // - 8 % 4 = 4 zeros and become 12, and 9 get 3. Block 0 adds none.
    const Case cases[] = {{8, 4, 12}, {9, 4, 12}, {8, 0, 8}, {0, 16, 16}, {5, 1, 6}};
    for (const Case& c : cases) {
        TempDir dir;
        BufferedWriter writer(dir.file("out.bin"), 4, false);
        ASSERT_TRUE(writer.IO_OK());
        const std::string payload(c.written, 'x');
        writer.Write(payload.data(), c.written);
        EXPECT_TRUE(writer.Flush(c.block));
        EXPECT_FALSE(writer.IO_OK());
        const std::string content = dir.read("out.bin");
        EXPECT_EQ(content.size(), c.length) << c.written << " bytes, block " << c.block;
        EXPECT_EQ(content.substr(0, c.written), payload);
        EXPECT_EQ(content.substr(c.written), std::string(c.length - c.written, '\0'));
    }
}

TEST(BufferedWriter, NothingReachesTheFileBeforeFlush) {
    TempDir dir;
    BufferedWriter writer(dir.file("out.bin"), 0, true);
    writer.Write("abc", 3);
    writer.Write("de", 2);
    EXPECT_EQ(dir.read("out.bin"), "");
    writer.Flush(0);
    EXPECT_EQ(dir.read("out.bin"), "abcde");
}

TEST(BufferedWriter, WritesAfterFlushAreDropped) {
    TempDir dir;
    {
        // The inner scope runs the destructor before the file is read, so it too must not bring
        // "cd" back.
        BufferedWriter writer(dir.file("out.bin"), 2, false);
        writer.Write("ab", 2);
        writer.Flush(0);
        writer.Write("cd", 2);
    }
    EXPECT_EQ(dir.read("out.bin"), "ab");
}

TEST(BufferedWriter, DestructorWritesWhatIsPending) {
    TempDir dir;
    {
        BufferedWriter writer(dir.file("out.bin"), 1, false);
        // 1000 writes of 10 bytes go far past the 1 given to the constructor, so the buffer has to
        // grow without losing data.
        for (int i = 0; i < 1000; ++i) {
            writer.Write("0123456789", 10);
        }
    }
    const std::string content = dir.read("out.bin");
    ASSERT_EQ(content.size(), 10000u);
    EXPECT_EQ(content.substr(9990), "0123456789");
}

TEST(BufferedWriter, UnopenableFileIgnoresEverything) {
    TempDir dir;
    BufferedWriter writer(dir.file("missing/folder/out.bin"), 16, true);
    EXPECT_FALSE(writer.IO_OK());
    writer.Write("abc", 3);
    EXPECT_FALSE(writer.Flush(4));
}
