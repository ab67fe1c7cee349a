/*
 * Tests the XML reader in two ways: text made by the XML writer is read back and compared, and
 * handwritten text pins down what is accepted, how it converts and which failure it raises. The
 * reader is a forward stream, so reads must follow the order of the writes and name the same
 * elements. WriteXml and ReadXml build the whole chain over memory for each call, so no reader
 * state passes from one text to the next. ReadToken and ExpectFailure wrap this for single values
 * and for failures.
 */
#include "morvane/xml_reader.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/exception/errinfo_at_line.hpp>
#include <boost/exception/get_error_info.hpp>

#include "morvane/archive_read.h"
#include "morvane/archive_write.h"
#include "morvane/exception.h"
#include "morvane/float_types.h"
#include "morvane/name.h"
#include "morvane/text_failures.h"
#include "tests/morvane/TestXml.h"

namespace {

// The text must hold a character after the token, such as a space or '<', because a number that
// runs into the end of input raises x_eof.
template <class T>
T ReadToken(const std::string& text) {
    T value{};
    ReadXml(text, [&value](mv::xml_reader& in) { in.read(value); });
    return value;
}

// The failure `calls` raise on `text`; fails the test when none is raised.
template <class Failure>
void ExpectFailure(const std::string& text, const std::function<void(mv::xml_reader&)>& calls,
                   const std::string& from_string = std::string(), int line = 0) {
    // An exception of an unrelated type is not caught here and reaches the test framework. An
    // empty from_string or a line of 0 means that detail is not checked.
    try {
        ReadXml(text, calls);
        ADD_FAILURE() << "no failure for: " << text;
    } catch (const Failure& failure) {
        if (!from_string.empty()) {
            const std::string* token = boost::get_error_info<mv::xt_from_string>(failure);
            // A failed ASSERT returns from this helper only, so the calling test goes on with its
            // next case.
            ASSERT_NE(token, nullptr);
            EXPECT_EQ(*token, from_string);
        }
        if (line > 0) {
            const int* at = boost::get_error_info<boost::errinfo_at_line>(failure);
            ASSERT_NE(at, nullptr);
            EXPECT_EQ(*at, line);
        }
    }
}

}  // namespace

TEST(XmlReader, RoundTripsEveryValueType) {
    const unsigned char block16[16] = {1, 2, 3, 250, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF};
    unsigned char block32[32] = {};
    block32[0] = 0x5A;
    const double doubles[] = {DBL_MAX, -DBL_MIN, -0.25, std::numeric_limits<double>::infinity()};
    const std::string text = WriteXml([&](mv::xml_writer& w) {
        w.element_begin("Morvane  Root");
        w.element_begin("scalars");
        w.write(true);
        w.write(wchar_t(0x10FFFF));
        w.write('z');
        w.write(char(-3));
        w.write((signed char)-100);
        w.write((unsigned char)200);
        w.write(short(-32768));
        w.write((unsigned short)65535);
        // The lowest int is written as a subtraction because 2147483648 does not fit an int
        // literal. The lowest long below is built the same way.
        w.write(-2147483647 - 1);
        w.write(4294967295u);
        w.write(-9223372036854775807L - 1);
        // This value and the lowest long above need a 64-bit long.
        w.write(18446744073709551615ul);
        w.write(-FLT_MIN);
        w.write(1.5f);
        w.element_end();
        w.element_begin("doubles");
        w.write_array(doubles, 4);
        w.element_end();
        mv::write_size(w, 3, "count");
        // The string mixes markup characters with blanks at both ends, so it returns intact only
        // if it is escaped and never trimmed.
        mv::write(w, std::string(" lead & <tail>\t\n "));
        mv::write(w, std::wstring(L"\u00e9\u20ac\U0001F600"));
        w.element_begin("blocks");
        w.write(1);
        mv::write(w, block16);
        mv::write(w, block32);
        w.element_end();
        mv::write_text(w, "\"'<>&", 5, "raw");
        w.element_begin("wide");
        w.write_text(L"\u00e9<\U0001F600", 3);
        w.element_end();
        w.element_end();
    });

    ReadXml(text, [&](mv::xml_reader& in) {
        // Each read below mirrors one write above, in the same order and with the same type. A
        // skipped or swapped read would take the next value's text.
        in.element_begin("Morvane  Root");
        in.element_begin("scalars");
        bool b = false;
        wchar_t wc = 0;
        char c1 = 0, c2 = 0;
        signed char sc = 0;
        unsigned char uc = 0;
        short s = 0;
        unsigned short us = 0;
        int i = 0;
        unsigned int ui = 0;
        long l = 0;
        unsigned long ul = 0;
        float f1 = 0, f2 = 0;
        in.read(b);
        in.read(wc);
        in.read(c1);
        in.read(c2);
        in.read(sc);
        in.read(uc);
        in.read(s);
        in.read(us);
        in.read(i);
        in.read(ui);
        in.read(l);
        in.read(ul);
        in.read(f1);
        in.read(f2);
        EXPECT_TRUE(b);
        EXPECT_EQ(wc, wchar_t(0x10FFFF));
        EXPECT_EQ(c1, 'z');
        EXPECT_EQ(c2, char(-3));
        EXPECT_EQ(sc, -100);
        EXPECT_EQ(uc, 200);
        EXPECT_EQ(s, -32768);
        EXPECT_EQ(us, 65535);
        EXPECT_EQ(i, -2147483647 - 1);
        EXPECT_EQ(ui, 4294967295u);
        EXPECT_EQ(l, -9223372036854775807L - 1);
        EXPECT_EQ(ul, 18446744073709551615ul);
        EXPECT_EQ(f1, -FLT_MIN);
        EXPECT_EQ(f2, 1.5f);
        in.element_end();
        in.element_begin("doubles");
        double read_doubles[4] = {};
        in.read_array(read_doubles, 4);
        for (int k = 0; k < 4; ++k) {
            // Exact comparison works because none of the values is NaN and infinity equals itself.
            EXPECT_EQ(read_doubles[k], doubles[k]);
        }
        in.element_end();
        EXPECT_EQ(mv::read_size(in, "count"), 3u);
        std::string str;
        mv::read(in, str);
        EXPECT_EQ(str, " lead & <tail>\t\n ");
        std::wstring wide;
        mv::read(in, wide);
        EXPECT_EQ(wide, std::wstring(L"\u00e9\u20ac\U0001F600"));
        in.element_begin("blocks");
        int one = 0;
        in.read(one);
        EXPECT_EQ(one, 1);
        unsigned char got16[16] = {};
        unsigned char got32[32] = {};
        mv::read(in, got16);
        // The block writer separates the two blocks by one space, which is content here.
        char space = 0;
        // Reading a char with read would parse a decimal number, so the single space is taken as
        // text.
        in.read_text(&space, 1);
        EXPECT_EQ(space, ' ');
        mv::read(in, got32);
        EXPECT_EQ(std::vector<unsigned char>(got16, got16 + 16),
                  std::vector<unsigned char>(block16, block16 + 16));
        EXPECT_EQ(std::vector<unsigned char>(got32, got32 + 32),
                  std::vector<unsigned char>(block32, block32 + 32));
        in.element_end();
        char raw[5];
        // The count is of decoded characters. A bare '<' in text is a failure, so it arrives
        // escaped and still counts as one of the 5.
        mv::read_text(in, raw, 5, "raw");
        EXPECT_EQ(std::string(raw, 5), "\"'<>&");
        in.element_begin("wide");
        wchar_t wide_text[3];
        // Three wide characters are counted, not bytes: the first takes two bytes in UTF-8 and the
        // last takes four.
        in.read_text(wide_text, 3);
        EXPECT_EQ(std::wstring(wide_text, 3), std::wstring(L"\u00e9<\U0001F600"));
        in.element_end();
        in.element_end();
    });
}

TEST(XmlReader, TokenConversions) {
    // A number too large for unsigned char wraps: 300 - 256 = 44. The same text fits a short,
    // where a value out of range fails instead, as 70000 does in the next test.
    EXPECT_EQ(ReadToken<unsigned char>("300 "), 44);
    EXPECT_EQ(ReadToken<short>("300 "), 300);
    EXPECT_EQ(ReadToken<bool>("0<"), false);
    EXPECT_EQ(ReadToken<bool>(" \r\n\t1 "), true);
    // Conversion stops at the first character that is not part of the number, and the rest of the
    // token is dropped without a failure.
    EXPECT_EQ(ReadToken<int>("12abc "), 12);
    // A negative number wraps for an unsigned type: 4294967296 - 1.
    EXPECT_EQ(ReadToken<unsigned int>("-1 "), 4294967295u);
    EXPECT_EQ(ReadToken<wchar_t>("233<"), wchar_t(233));
    EXPECT_EQ(ReadToken<char>("65 "), 'A');
    // After the first character an entity is decoded as part of the token: 50 is the code of '2',
    // so the token is "42".
    EXPECT_EQ(ReadToken<long>("4&#50; "), 42);
    // A token's first character is taken as it is, even an '&'.
    EXPECT_THROW(ReadToken<long>("&#52;2 "), mv::x_data);
    // The names max and min need a sign in front. The next test shows that a bare "max" fails.
    EXPECT_EQ(ReadToken<float>("+max "), FLT_MAX);
    EXPECT_EQ(ReadToken<double>("-min "), -DBL_MIN);
    // 1e39 is beyond the float range and becomes infinity rather than a failure.
    EXPECT_EQ(ReadToken<float>("1e39 "), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ReadToken<float>("-1e39 "), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(ReadToken<float>("0.1 "), 0.1f);
    // NaN compares unequal to everything, itself included, so an equality check could not pass.
    EXPECT_TRUE(std::isnan(ReadToken<float>("nan ")));
    EXPECT_EQ(ReadToken<double>("2.5xyz "), 2.5);
}

TEST(XmlReader, BadTokensFailWithTheToken) {
    const auto read_short = [](mv::xml_reader& in) {
        short v;
        in.read(v);
    };
    const auto read_bool = [](mv::xml_reader& in) {
        bool v;
        in.read(v);
    };
    const auto read_float = [](mv::xml_reader& in) {
        float v;
        in.read(v);
    };
    const auto read_int = [](mv::xml_reader& in) {
        int v;
        in.read(v);
    };
    ExpectFailure<mv::x_data>("70000 ", read_short, "70000");
    ExpectFailure<mv::x_data>("2 ", read_bool, "2");
    ExpectFailure<mv::x_data>("max ", read_float, "max");
    ExpectFailure<mv::x_data>("\n\nabc\nnext", read_int, "abc", 4);
    // Only decimal character codes are understood, and the failure carries the code text "x41"
    // rather than the token begun before it.
    ExpectFailure<mv::x_data>("1&#x41; ", read_int, "x41");
    ExpectFailure<mv::x_data>("1&nbsp; ", read_int);
    ExpectFailure<mv::x_eof>("5", read_int);
    ExpectFailure<mv::x_eof>("   ", read_int);
}

TEST(XmlReader, ValueFollowedByClosingTag) {
    ReadXml("<a>5</a><b>6</b>", [](mv::xml_reader& in) {
        int v = 0;
        in.element_begin("a");
        in.read(v);
        EXPECT_EQ(v, 5);
        // The '<' that ended the number must still be available, or the closing tag could not be
        // matched.
        in.element_end();
        in.element_begin("b");
        in.read(v);
        in.element_end();
        EXPECT_EQ(v, 6);
    });
}

TEST(XmlReader, StringElements) {
    struct Case {
        std::string text;
        std::string value;
    };
    // Blanks before the opening tag are skipped, while blanks inside it are content. A character
    // code is cut to one byte, so 321 - 256 = 65 gives 'A'.
    const std::vector<Case> cases = {
        {"<string></string>", ""},
        {"\n\t<string>  a b  </string>", "  a b  "},
        {"<string>&#65;&lt;&gt;&amp;&quot;&apos;</string>", "A<>&\"'"},
        {"<string>&#321;</string>", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ReadXml(c.text, [&c](mv::xml_reader& in) {
            // The old content shows that a read replaces the string, even with an empty one.
            std::string s = "old";
            mv::read(in, s);
            EXPECT_EQ(s, c.value);
        });
    }
}

TEST(XmlReader, MalformedDocumentsFail) {
    struct Case {
        std::string text;
        std::function<void(mv::xml_reader&)> calls;
    };
    const auto begin_a = [](mv::xml_reader& in) { in.element_begin("a"); };
    const auto begin_end_a = [](mv::xml_reader& in) {
        in.element_begin("a");
        in.element_end();
    };
    const auto string = [](mv::xml_reader& in) {
        std::string s;
        mv::read(in, s);
    };
    const auto wstring = [](mv::xml_reader& in) {
        std::wstring s;
        mv::read(in, s);
    };
    const auto text3 = [](mv::xml_reader& in) {
        char t[3];
        in.read_text(t, 3);
    };
    const auto wide3 = [](mv::xml_reader& in) {
        wchar_t t[3];
        in.read_text(t, 3);
    };
    const auto block = [](mv::xml_reader& in) {
        unsigned char b[16];
        mv::read(in, b);
    };
    // Attributes and self-closing tags are refused, and only blanks may stand before a closing
    // tag. A 16-byte block is 32 hex digits in upper case, so the lower-case 'f' is enough to fail
    // the first block case.
    const std::vector<Case> data_failures = {
        {"x<a>", begin_a},
        {"<b>", begin_a},
        {"<a b=\"1\">", begin_a},
        {"<a/>", begin_a},
        {"<a>x</a>", begin_end_a},
        {"<a><a>", begin_end_a},
        {"<a></b>", begin_end_a},
        {"<str>x</str>", string},
        {"x", string},
        {"<string>x<string>", string},
        {"<string>x</strin>", string},
        {"<string>&bogus;</string>", string},
        {"ab<", text3},
        {"a<b", wide3},
        {"0f0E0D0C0B0A09080706050403020100", block},
        {"0F0E0D0C0B0A0908070605040302010G", block},
        {"0F0E0D0C0B0A09080706050403020<00", block},
    };
    for (const Case& c : data_failures) {
        SCOPED_TRACE(c.text);
        ExpectFailure<mv::x_data>(c.text, c.calls);
    }
    // These are an overlong form, a surrogate, a value past 10FFFF, a lone continuation byte, and
    // a lead byte whose string ends before its continuation.
    const std::vector<Case> utf8_failures = {
        {"\xC0\x80xx", wide3},
        {"\xED\xA0\x80", wide3},
        {"\xF4\x90\x80\x80", wide3},
        {"\x80xx", wide3},
        {"<string>\xC3</string>", wstring},
    };
    for (const Case& c : utf8_failures) {
        SCOPED_TRACE(c.text);
        ExpectFailure<mv::x_utf8_code_position>(c.text, c.calls);
    }
    // Here the input itself ends too early. E2 82 therefore raises x_eof, while the C3 above was
    // cut short by a closing tag with input still left.
    const std::vector<Case> truncated = {
        {"", begin_a},         {"<a", begin_a},         {"<a>  ", begin_end_a},
        {"<a><", begin_end_a}, {"<string>abc", string}, {"<string>&amp", string},
        {"ab", text3},         {"\xE2\x82", wide3},     {"0F0E", block},
    };
    for (const Case& c : truncated) {
        SCOPED_TRACE(c.text);
        ExpectFailure<mv::x_eof>(c.text, c.calls);
    }
}

TEST(XmlReader, FixedTextStartsRightAfterThePreviousCharacter) {
    const std::string text = WriteXml([](mv::xml_writer& w) {
        w.element_begin("r");
        w.element_begin("a");
        w.element_end();
        w.write_text("xy", 2);
        w.element_end();
    });
    ReadXml(text, [](mv::xml_reader& in) {
        in.element_begin("r");
        in.element_begin("a");
        in.element_end();
        char got[2];
        // Fixed text skips no blanks, so the 'y' and the closing tag of "r" stay unread, which is
        // allowed.
        in.read_text(got, 2);
        // The line break after the closing tag comes first.
        EXPECT_EQ(std::string(got, 2), "\nx");
    });
}

TEST(XmlReader, EntityInWideTextIsASignedByte) {
    ReadXml("&#233;A", [](mv::xml_reader& in) {
        wchar_t got[2];
        in.read_text(got, 2);
        // The code 233 passes through a signed byte, 233 - 256 = -23, and is then widened. The
        // number token "233" and the UTF-8 bytes C3 A9 both give 233 instead.
        EXPECT_EQ(got[0], wchar_t(-23));
        EXPECT_EQ(got[1], L'A');
    });
}

TEST(XmlReader, FailuresNameTheReaderAndTheLine) {
    try {
        ReadXml("<a>\n\n<b>", [](mv::xml_reader& in) {
            in.element_begin("a");
            EXPECT_EQ(in.line(), 1);
            in.element_begin("c");
        });
        FAIL() << "mismatched name accepted";
    } catch (const mv::x_data& failure) {
        const char* const* file = boost::get_error_info<boost::throw_file>(failure);
        ASSERT_NE(file, nullptr);
        // Only part of the path is compared, so the build directory and the file extension do not
        // matter.
        EXPECT_NE(std::string(*file).find("morvane/impl/xml_reader"), std::string::npos);
        const int* at = boost::get_error_info<boost::errinfo_at_line>(failure);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(*at, 3);
    }
}

TEST(XmlReader, ElementEndWithoutOpenElementIsRefused) {
    // The closing tag in the text is well formed. The call itself is wrong because no element is
    // open, hence x_argument and not x_data.
    ExpectFailure<mv::x_argument>("</a>", [](mv::xml_reader& in) { in.element_end(); });
}

TEST(XmlReader, SharedSerialisationCodeReadsBack) {
    const mv::name bone("Spine 01");
    const std::vector<int> counts = {3, -1, 7};
    // These fractions are exact in binary, so the values read back can be compared with plain
    // equality.
    const std::vector<float> weights = {0.5f, 0.25f};
    const mv::float3 offset{1.0f, -2.0f, 0.125f};
    const std::string text = WriteXml([&](mv::xml_writer& w) {
        w.element_begin("pose");
        mv::write(w, bone);
        mv::write(w, counts);
        mv::write(w, weights);
        mv::write(w, offset);
        w.element_end();
    });
    ReadXml(text, [&](mv::xml_reader& in) {
        mv::name got_bone;
        std::vector<int> got_counts;
        std::vector<float> got_weights;
        mv::float3 got_offset{};
        in.element_begin("pose");
        mv::read(in, got_bone);
        // The vector starts empty and no count is passed, so its length has to come from the text.
        mv::read(in, got_counts);
        mv::read(in, got_weights);
        mv::read(in, got_offset);
        in.element_end();
        EXPECT_EQ(got_bone.text, bone.text);
        EXPECT_EQ(got_counts, counts);
        EXPECT_EQ(got_weights, weights);
        EXPECT_EQ(got_offset.x, offset.x);
        EXPECT_EQ(got_offset.y, offset.y);
        EXPECT_EQ(got_offset.z, offset.z);
    });
}
