/*
 * Runs the mv stream wrappers against real files in a TempDir and against one pipe. The tests
 * check the byte counts and positions the wrappers return, or the Boost error info carried by what
 * they throw. Streams are held by shared_ptr, so the inner scopes decide when the last holder lets
 * go.
 */
#include "morvane/stdio.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>
#include <boost/weak_ptr.hpp>

#include "morvane/exception.h"
#include "tests/common/TempDir.h"

TEST(Stdio, OpenOfMissingFileCarriesDetails) {
    TempDir dir;
    const std::string path = dir.file("missing.bin");
    try {
        mv::fopen(path.c_str(), "rb");
        FAIL();
    } catch (const mv::x_file_open& failure) {
        EXPECT_EQ(*boost::get_error_info<boost::errinfo_file_name>(failure), path);
        EXPECT_EQ(*boost::get_error_info<boost::errinfo_file_open_mode>(failure), "rb");
        EXPECT_STREQ(*boost::get_error_info<boost::errinfo_api_function>(failure), "fopen");
        EXPECT_EQ(*boost::get_error_info<boost::errinfo_errno>(failure), ENOENT);
    }
}

TEST(Stdio, ReadCountsBytesNotItems) {
    TempDir dir;
    const std::string path = dir.write("thirty.bin", std::string(30, 'a'));
    auto file = mv::fopen(path.c_str(), "rb");
    char buffer[40];
    // The call asks for 40 bytes as 10 items of 4, but the file holds 30. The result is 30, not
    // the 7 whole items that C fread would report.
    EXPECT_EQ(mv::fread(buffer, 4, 10, file), 30u);
    EXPECT_EQ(mv::fread(buffer, 4, 10, file), 0u);
}

TEST(Stdio, WriteOfItemsAndBytesAlike) {
    TempDir dir;
    const std::string path = dir.file("out.bin");
    {
        auto file = mv::fopen(path.c_str(), "wb");
        mv::fwrite("abcd", 1, 4, file);
        mv::fwrite("efgh", 4, 1, file);
        mv::fflush(file);
        EXPECT_EQ(mv::ftell(file), 8u);
    }
    EXPECT_EQ(dir.read("out.bin"), "abcdefgh");
}

TEST(Stdio, WriteToReadOnlyStreamFails) {
    TempDir dir;
    const std::string path = dir.write("ro.bin", "x");
    auto file = mv::fopen(path.c_str(), "rb");
    try {
        mv::fwrite("abcd", 1, 4, file);
        // Buffering may delay the error of a small write, so the flush shares the try block and
        // either call may raise it.
        mv::fflush(file);
        FAIL();
    } catch (const mv::x_file& failure) {
        // The error info holds a weak handle, which can be locked because file is still in scope.
        const auto* handle = boost::get_error_info<boost::errinfo_file_handle>(failure);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->lock(), file);
    }
}

TEST(Stdio, PositionOfAPipeFails) {
    FILE* pipe = popen("true", "r");
    ASSERT_NE(pipe, nullptr);
    {
        // The deleter does nothing because a popen stream must be closed with pclose, which runs
        // below.
        boost::shared_ptr<FILE> stream(pipe, [](FILE*) {});
        EXPECT_THROW(mv::ftell(stream), mv::x_file_position);
        EXPECT_THROW(mv::fseek(stream, 4, SEEK_SET), mv::x_file_seek);
    }
    pclose(pipe);
}

TEST(Stdio, LastHolderClosesTheStream) {
    TempDir dir;
    const std::string path = dir.write("a.bin", "x");
    boost::weak_ptr<FILE> weak;
    {
        auto file = mv::fopen(path.c_str(), "rb");
        weak = file;
        EXPECT_FALSE(weak.expired());
    }
    EXPECT_TRUE(weak.expired());
}
