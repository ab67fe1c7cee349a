/*
 * Runs short sequences of calls against an XML writer and compares the complete text they produce.
 * Each case pairs a function that receives a writer with the text expected from it; WriteXml runs
 * the function and hands back the output, so spacing, line breaks and indentation are checked byte
 * for byte. The tests go from layout to the text of single values, then to escaping, byte blocks
 * and refused calls. Cases share no state, so one can be added or moved without touching the
 * others.
 */
#include "morvane/xml_writer.h"

#include <cfloat>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morvane/exception.h"
#include "tests/morvane/TestXml.h"

namespace {

// One row of a table test. The calls run when the loop passes them to WriteXml, not when the table
// is built, and the label goes into SCOPED_TRACE so that a failure names its row.
struct Case {
    const char* label;
    std::function<void(mv::xml_writer&)> calls;
    std::string text;
};

}  // namespace

// What is written between two items depends on the item before. A value after a value gets one
// space; a value or opening tag after a child's closing tag starts a line with one tab per open
// element; a closing tag gets its own line after a child but follows a value directly.
TEST(XmlWriter, Layout) {
    const std::vector<Case> cases = {
        {"values, elements and a run after a child",
         [](mv::xml_writer& w) {
             w.element_begin("root");
             w.element_begin("a");
             w.write(1);
             w.write(2);
             w.element_end();
             w.write(3);
             w.element_begin("b");
             w.element_end();
             w.element_end();
         },
         "<root>\n\t<a>1 2</a>\n\t3\n\t<b></b>\n</root>\n"},
        {"empty element",
         [](mv::xml_writer& w) {
             w.element_begin("a");
             w.element_end();
         },
         "<a></a>\n"},
        {"nothing at construction", [](mv::xml_writer&) {}, ""},
        {"name written as given",
         [](mv::xml_writer& w) {
             w.element_begin("Two  spaces&<");
             w.element_end();
         },
         "<Two  spaces&<></Two  spaces&<>\n"},
        {"nested indentation",
         [](mv::xml_writer& w) {
             w.element_begin("a");
             w.element_begin("b");
             // Two elements are open here, so c is indented by two tabs. Its value stays on the
             // tag's line, while b and a, which end after a child, close on lines of their own.
             w.element_begin("c");
             w.write(true);
             w.element_end();
             w.element_end();
             w.element_end();
         },
         "<a>\n\t<b>\n\t\t<c>1</c>\n\t</b>\n</a>\n"},
        {"array separated by single spaces",
         [](mv::xml_writer& w) {
             const int values[] = {7, -8, 9};
             w.element_begin("a");
             w.write_array(values, 3);
             // A count of 0 writes nothing, not even a separator, so the output still ends in 9
             // with no space after it.
             w.write_array(values, 0);
             w.element_end();
         },
         "<a>7 -8 9</a>\n"},
        {"empty text after a value is one space",
         [](mv::xml_writer& w) {
             w.element_begin("a");
             w.write(4);
             // The separator is written although the text has no characters: 4, a space, nothing,
             // a space and 5 give two spaces in a row.
             w.write_text("", 0);
             w.write(5);
             w.element_end();
         },
         "<a>4  5</a>\n"},
        {"text after a closing tag is not indented",
         [](mv::xml_writer& w) {
             w.element_begin("r");
             w.element_begin("a");
             w.element_end();
             // Unlike write(3) in the first case, write_text adds no tab after the child's line
             // break, and the closing tag of r then follows xy directly.
             w.write_text("xy", 2);
             w.element_end();
         },
         "<r>\n\t<a></a>\nxy</r>\n"},
        {"sized element", [](mv::xml_writer& w) { mv::write_size(w, 12, "size"); },
         "<size>12</size>\n"},
        {"empty string", [](mv::xml_writer& w) { mv::write(w, std::string()); },
         "<string></string>\n"},
        {"named text", [](mv::xml_writer& w) { mv::write_text(w, "a b", 3, "t"); }, "<t>a b</t>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WriteXml(c.calls), c.text);
    }
}

// Character types are written as numbers, so 'A' gives 65. The -23 for char(233), from 233 - 256,
// holds where char is signed; the long and wchar_t rows likewise need a 64-bit long and a wchar_t
// wider than 16 bits. The largest, smallest normal and infinite floating values become signed
// words. Other floating values get six decimals, so 1e-7 prints as zero, and -1e-7 keeps its minus
// sign.
TEST(XmlWriter, ValueTexts) {
    const std::vector<Case> cases = {
        {"bool", [](mv::xml_writer& w) { w.write(false); }, "0"},
        {"char A", [](mv::xml_writer& w) { w.write('A'); }, "65"},
        {"char 233", [](mv::xml_writer& w) { w.write(char(233)); }, "-23"},
        {"signed char", [](mv::xml_writer& w) { w.write((signed char)-128); }, "-128"},
        {"unsigned char", [](mv::xml_writer& w) { w.write((unsigned char)233); }, "233"},
        {"short", [](mv::xml_writer& w) { w.write(short(-300)); }, "-300"},
        {"unsigned short", [](mv::xml_writer& w) { w.write((unsigned short)65535); }, "65535"},
        {"unsigned int", [](mv::xml_writer& w) { w.write(4294967295u); }, "4294967295"},
        {"long", [](mv::xml_writer& w) { w.write(-5000000000L); }, "-5000000000"},
        {"unsigned long", [](mv::xml_writer& w) { w.write(18446744073709551615ul); },
         "18446744073709551615"},
        {"wchar_t", [](mv::xml_writer& w) { w.write(wchar_t(0x1F600)); }, "128512"},
        {"size", [](mv::xml_writer& w) { w.write_size(size_t(1) << 40); }, "1099511627776"},
        {"float 0.1", [](mv::xml_writer& w) { w.write(0.1f); }, "0.100000"},
        {"float max", [](mv::xml_writer& w) { w.write(FLT_MAX); }, "+max"},
        {"float -max", [](mv::xml_writer& w) { w.write(-FLT_MAX); }, "-max"},
        {"float min", [](mv::xml_writer& w) { w.write(FLT_MIN); }, "+min"},
        {"float -min", [](mv::xml_writer& w) { w.write(-FLT_MIN); }, "-min"},
        {"float tiny", [](mv::xml_writer& w) { w.write(1e-7f); }, "0.000000"},
        {"float -tiny", [](mv::xml_writer& w) { w.write(-1e-7f); }, "-0.000000"},
        {"float inf", [](mv::xml_writer& w) { w.write(std::numeric_limits<float>::infinity()); },
         "+inf"},
        {"float -inf", [](mv::xml_writer& w) { w.write(-std::numeric_limits<float>::infinity()); },
         "-inf"},
        {"double max", [](mv::xml_writer& w) { w.write(DBL_MAX); }, "+max"},
        {"double min", [](mv::xml_writer& w) { w.write(DBL_MIN); }, "+min"},
        // FLT_MAX is no special word for a double.
        {"double of FLT_MAX", [](mv::xml_writer& w) { w.write(double(FLT_MAX)); },
         "340282346638528859811704183484516925440.000000"},
        {"double", [](mv::xml_writer& w) { w.write(-2.5); }, "-2.500000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WriteXml(c.calls), c.text);
    }
}

// The number has 301 digits before the point; the point and six decimals add 7. The digits
// themselves are not compared, because the double nearest to 1e300 is not exactly a 1 followed by
// zeros.
TEST(XmlWriter, LargestDoublesAreWrittenInFull) {
    const std::string text = WriteXml([](mv::xml_writer& w) { w.write(1e300); });
    EXPECT_EQ(text.size(), 301u + 7u);
    EXPECT_EQ(text.substr(text.size() - 7), ".000000");
}

// The length argument ends the text, not a terminator, so a zero byte can be passed and comes out
// as a numeric reference. Wide text is turned into UTF-8; the length 3 in that row counts the last
// character as one wchar_t, which needs a 32-bit type.
TEST(XmlWriter, TextEscaping) {
    const std::vector<Case> cases = {
        {"markup", [](mv::xml_writer& w) { w.write_text("\"&'<>", 5); },
         "&quot;&amp;&apos;&lt;&gt;"},
        {"controls", [](mv::xml_writer& w) { w.write_text("a\tb\n\x7f", 5); }, "a&#9;b&#10;&#127;"},
        {"zero byte", [](mv::xml_writer& w) { w.write_text("\0", 1); }, "&#0;"},
        {"utf-8 passes", [](mv::xml_writer& w) { w.write_text("\xC3\xA9 ~", 4); }, "\xC3\xA9 ~"},
        {"wide text", [](mv::xml_writer& w) { w.write_text(L"\u00e9<\U0001F600", 3); },
         "\xC3\xA9&lt;\xF0\x9F\x98\x80"},
        {"wide string", [](mv::xml_writer& w) { mv::write(w, std::wstring(L"\u20ac")); },
         "<string>\xE2\x82\xAC</string>\n"},
        {"two texts",
         [](mv::xml_writer& w) {
             w.write_text("a", 1);
             w.write_text("b", 1);
         },
         "a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WriteXml(c.calls), c.text);
    }
}

TEST(XmlWriter, BlocksAreHexLastByteFirst) {
    unsigned char block16[16];
    for (int i = 0; i < 16; ++i) {
        // Byte i holds i, so a wrong order shows at once: byte 15 comes first as 0F and byte 0
        // last as 00.
        block16[i] = static_cast<unsigned char>(i);
    }
    EXPECT_EQ(WriteXml([&](mv::xml_writer& w) { mv::write(w, block16); }),
              "0F0E0D0C0B0A09080706050403020100");
    // The initialiser sets byte 0 and leaves the other 31 at zero. Once byte 31 is C4, 30 zero
    // bytes remain between the two, which are the 60 digits expected below.
    unsigned char block32[32] = {0xAB};
    block32[31] = 0xC4;
    EXPECT_EQ(WriteXml([&](mv::xml_writer& w) { mv::write(w, block32); }),
              "C4" + std::string(60, '0') + "AB");
}

TEST(XmlWriter, RefusesBadCalls) {
    EXPECT_THROW(WriteXml([](mv::xml_writer& w) { w.element_end(); }), mv::x_argument);
    // 0xD800 is a surrogate, which has no UTF-8 form by itself, so the conversion fails instead of
    // writing bytes.
    EXPECT_THROW(WriteXml([](mv::xml_writer& w) { w.write_text(L"\xD800", 1); }),
                 mv::x_utf8_code_position);
}
