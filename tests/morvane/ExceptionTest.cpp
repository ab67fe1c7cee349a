/*
 * Checks what a failure raised through MV_FAIL carries to its handler and how what() renders it as
 * text. RaiseFileOpen gives the first test a failure site with a known function name and four
 * Boost details; the other tests raise or build their failures in place. Handlers catch by a base
 * type and then look for the dynamic type, the typed details through boost::get_error_info, and
 * the lines of the text. The text checks rely on the layout of Boost's diagnostic information.
 */
#include "morvane/exception.h"

#include <cerrno>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include "morvane/gfs_failures.h"
#include "morvane/riff_failures.h"
#include "morvane/text_failures.h"
#include "morvane/warp/failures.h"

namespace {

std::string WhatOf(const std::exception& e) {
    return e.what();
}

void RaiseFileOpen() {
    // The whole chain of details is attached before the throw leaves this statement, which is why
    // the handler finds all four of them.
    MV_FAIL(mv::x_file_open()) << boost::errinfo_errno(ENOENT)
                               << boost::errinfo_api_function("fopen")
                               << boost::errinfo_file_name("missing.bin")
                               << boost::errinfo_file_open_mode("rb");
}

}  // namespace

TEST(Exception, SinkThrowsTheDynamicTypeWithDetails) {
    try {
        RaiseFileOpen();
        FAIL() << "the failure site returned";
    } catch (const mv::x_file& failure) {
        // The handler names the base class, so this cast succeeds only if the throw kept the
        // derived type instead of slicing it to x_file.
        EXPECT_NE(dynamic_cast<const mv::x_file_open*>(&failure), nullptr);
        ASSERT_NE(boost::get_error_info<boost::errinfo_file_name>(failure), nullptr);
        EXPECT_EQ(*boost::get_error_info<boost::errinfo_file_name>(failure), "missing.bin");
        EXPECT_EQ(*boost::get_error_info<boost::errinfo_errno>(failure), ENOENT);
        const std::string text = WhatOf(failure);
        EXPECT_NE(text.find("ExceptionTest.cpp("), std::string::npos) << text;
        // The function line names the failing function; compilers spell its anonymous
        // namespace differently, so only the parts that mean something are checked.
        const size_t function = text.find("Throw in function ");
        ASSERT_NE(function, std::string::npos) << text;
        // Cuts out just the function line, from its start up to the newline, so that the name
        // cannot be matched somewhere else in the text.
        const std::string functionLine =
            text.substr(function, text.find('\n', function) - function);
        EXPECT_NE(functionLine.find("RaiseFileOpen()"), std::string::npos) << text;
        EXPECT_NE(text.find("Dynamic exception type: "), std::string::npos) << text;
        EXPECT_NE(text.find("x_file_open"), std::string::npos) << text;
        // The bracket before and the newline after pin the whole value, while the tag's name,
        // whose spelling depends on the compiler, stays out of the check.
        EXPECT_NE(text.find("] = missing.bin\n"), std::string::npos) << text;
        EXPECT_NE(text.find("] = rb\n"), std::string::npos) << text;
        EXPECT_NE(text.find("] = fopen\n"), std::string::npos) << text;
        // The error number is followed by its quoted message; only the number and the opening
        // quote are compared, because the message differs between platforms.
        EXPECT_NE(text.find(std::to_string(ENOENT) + ", \""), std::string::npos) << text;
    }
}

TEST(Exception, StatementAfterFailureSiteNeverRuns) {
    bool reached = false;
    EXPECT_THROW(
        {
            MV_FAIL(mv::x_data());
            reached = true;
        },
        mv::x_data);
    EXPECT_FALSE(reached);
}

TEST(Exception, UnrecordedLocationText) {
    const mv::x_exception failure;
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with"
    // without searching the rest of the text.
    EXPECT_EQ(
        WhatOf(failure).rfind("Throw location unknown (consider using BOOST_THROW_EXCEPTION)\n", 0),
        0u);
}

TEST(Exception, FileWithoutLineHasNoParentheses) {
    mv::x_exception failure;
    // Attaches a file and a function but no line number. The file name then runs straight into
    // "Throw in function", without the "(" that follows the name in a text with a line.
    failure << boost::throw_file("some/file.cpp") << boost::throw_function("void f()");
    EXPECT_EQ(WhatOf(failure).rfind("some/file.cppThrow in function void f()\n", 0), 0u)
        << WhatOf(failure);
}

TEST(Exception, SameTagTwiceKeepsTheLaterValue) {
    try {
        MV_FAIL(mv::x_data()) << mv::xt_from_string("first") << mv::xt_from_string("second");
    } catch (const mv::x_data& failure) {
        const std::string text = WhatOf(failure);
        EXPECT_EQ(text.find("first"), std::string::npos);
        // The first and the last occurrence coincide, so the tag is listed once: the second value
        // replaced the first and was not added beside it.
        EXPECT_EQ(text.find("xt_from_string"), text.rfind("xt_from_string"));
        EXPECT_EQ(*boost::get_error_info<mv::xt_from_string>(failure), "second");
    }
}

TEST(Exception, TwoParentsShareOneRoot) {
    const mv::gfs::x_gfs_format format;
    // This conversion compiles only if x_exception is an unambiguous base, so both parents must
    // share a single root object. The casts below then reach each parent from that root.
    const mv::x_exception& root = format;
    EXPECT_NE(dynamic_cast<const mv::gfs::x_gfs*>(&root), nullptr);
    EXPECT_NE(dynamic_cast<const mv::x_data*>(&root), nullptr);
    const mv::x_file_read read;
    const mv::x_exception& read_root = read;
    EXPECT_NE(dynamic_cast<const mv::x_file*>(&read_root), nullptr);
    EXPECT_NE(dynamic_cast<const mv::x_read*>(&read_root), nullptr);
    const mv::warp::x_duplicate_joint duplicate;
    const mv::x_exception& duplicate_root = duplicate;
    EXPECT_NE(dynamic_cast<const mv::x_already_exists*>(&duplicate_root), nullptr);
}

TEST(Exception, ThrowXDataCarriesTheText) {
    try {
        mv::from_string_detail::throw_x_data("12a");
    } catch (const mv::x_data& failure) {
        EXPECT_EQ(*boost::get_error_info<mv::xt_from_string>(failure), "12a");
    }
}

TEST(Exception, DetailValuesAreWrittenAsTheirText) {
    try {
        // The tag's bytes are written lowest first: 0x66, 0x6d, 0x74, 0x20 give "fmt" and a blank,
        // and the blank must survive in the text.
        MV_FAIL(mv::riff::x_data())
            << mv::riff::xt_expected_tag(0x20746d66u) << mv::warp::xt_track_name(mv::name("Idle"))
            << mv::warp::xt_duration(0.5f);
    } catch (const mv::x_exception& failure) {
        const std::string text = WhatOf(failure);
        EXPECT_NE(text.find("] = fmt \n"), std::string::npos) << text;
        EXPECT_NE(text.find("] = Idle\n"), std::string::npos) << text;
        EXPECT_NE(text.find("] = 0.5\n"), std::string::npos) << text;
    }
}

TEST(Exception, StandardFailuresGoThroughTheSink) {
    try {
        // enable_error_info wraps the standard exception in a type that also derives from
        // boost::exception, so a handler for std::length_error still matches and what() keeps its
        // own words.
        MV_FAIL(boost::enable_error_info(std::length_error("too long")));
    } catch (const std::length_error& failure) {
        EXPECT_STREQ(failure.what(), "too long");
        EXPECT_NE(dynamic_cast<const boost::exception*>(&failure), nullptr);
    }
}

TEST(Exception, FailureWithoutCloneWrapperStillThrowsItsDetails) {
    mv::x_data plain;
    try {
        // Despite the function's name, this statement throws once the detail is attached; FAIL()
        // is reached only if it returns.
        mv::do_not_throw(plain) << mv::xt_from_string("kept");
        FAIL();
    } catch (const mv::x_exception& failure) {
        EXPECT_EQ(*boost::get_error_info<mv::xt_from_string>(failure), "kept");
    }
}
