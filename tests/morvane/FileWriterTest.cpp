/*
 * Checks that a file writer passes its bytes on at a flush and leaves a stream supplied by the
 * caller open.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include "morvane/binary_writer.h"
#include "morvane/file_streams.h"
#include "tests/common/TempDir.h"

TEST(FileWriter, WritesAndFlushes) {
    TempDir dir;
    {
        auto writer = mv::file_writer(dir.file("out.bin"), "wb");
        EXPECT_EQ(writer->write("hello", 5), 5u);
        EXPECT_EQ(writer->write(nullptr, 0), 0u);
        writer->flush();
        // The writer still exists here, so the bytes reached the file through flush and not
        // through closing.
        EXPECT_EQ(dir.read("out.bin"), "hello");
    }
    EXPECT_EQ(dir.read("out.bin"), "hello");
}

TEST(FileWriter, CallerStreamStaysOpen) {
    TempDir dir;
    FILE* file = std::fopen(dir.file("out.bin").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    {
        auto writer = mv::file_writer(file);
        mv::write_bytes(*writer, "ab", 2);
    }
    // The caller's next byte lands after the writer's two, because both use the same stream
    // position.
    EXPECT_EQ(std::fputc('c', file), 'c');
    std::fclose(file);
    EXPECT_EQ(dir.read("out.bin"), "abc");
}
