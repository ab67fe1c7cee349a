/*
 * Checks the string class against literal byte sequences: its two sizes, appending, ordering and
 * conversion to and from code points. Both sizes include the terminator, so an empty string has
 * one byte and one character, and appending must drop one of the two terminators.
 */
#include "ui/runtime/UTF8String.h"

#include <gtest/gtest.h>

namespace {

using Dodov::UTF8String;

TEST(UTF8String, CountsBytesAndCodePoints) {
    struct Case {
        const char* text;
        uint32_t count;
        unsigned len;
    };
    // Two accented letters and a t take 5 bytes plus the terminator, 6, but 3 characters plus the
    // terminator, 4. Malformed text still has a byte count, while its character count is 0, which
    // no valid string gives.
    const Case cases[] = {
        {"", 1, 1},
        {"abcd", 5, 5},
        {"\xC3\xA9t\xC3\xA9", 6, 4},  // é t é
        {"\xE3\x81\x82", 4, 2},       // one three-byte character
        {"\x80", 2, 0},               // lone continuation byte
        {"a\xE3\x81", 4, 0},          // cut multi-byte character
    };
    for (const Case& c : cases) {
        const UTF8String s(c.text);
        EXPECT_EQ(s.ByteCount(), c.count) << c.text;
        EXPECT_EQ(s.StrLen(), c.len) << c.text;
        EXPECT_EQ(Dodov::UTF8StrLen(reinterpret_cast<const unsigned char*>(c.text)), c.len);
    }
    EXPECT_EQ(UTF8String(static_cast<const char*>(nullptr)).ByteCount(), 1u);
}

TEST(UTF8String, AppendsInPlaceOfTheTerminator) {
    UTF8String ab("ab");
    ab += UTF8String("cd");
    EXPECT_EQ(ab.ByteCount(), 5u);
    EXPECT_EQ(ab.StrLen(), 5u);
    // Three bytes and three bytes make five, as one terminator goes, and the capacity grows to
    // exactly that.
    EXPECT_EQ(ab.ByteCapacity(), 5u);
    EXPECT_TRUE(ab == UTF8String("abcd"));
    // Source and target are the same object here, so the append must cope with its source buffer
    // growing under it.
    ab += ab;
    EXPECT_STREQ(ab.CStr(), "abcdabcd");
    UTF8String empty;
    empty += UTF8String();
    EXPECT_EQ(empty.ByteCount(), 1u);
}

TEST(UTF8String, OrdersLikeZeroTerminatedBytes) {
    EXPECT_LT(UTF8String("ab"), UTF8String("abc"));
    EXPECT_GT(UTF8String("b"), UTF8String("abc"));
    // The first byte 0xC3 is 195 unsigned and sorts after 'z' at 122. As a signed char it would be
    // -61 and sort before it.
    EXPECT_GT(UTF8String("\xC3\xA9"), UTF8String("z"));  // bytes compare unsigned
    EXPECT_NE(UTF8String("ab"), UTF8String("ab "));
    EXPECT_LE(UTF8String("ab"), UTF8String("ab"));
}

TEST(UTF8String, ConvertsCodePointsBothWays) {
    const UTF8String wide(L"A\u00E9\u3042");
    EXPECT_STREQ(wide.CStr(), "A\xC3\xA9\xE3\x81\x82");
    EXPECT_EQ(wide.StrLen(), 4u);
    Dodov::Array<unsigned> points;
    // The terminator is delivered as a final code point 0, hence four entries for three
    // characters.
    EXPECT_TRUE(wide.GetUnicodeChars(points));
    ASSERT_EQ(points.Count(), 4u);
    EXPECT_EQ(points[0], 0x41u);
    EXPECT_EQ(points[1], 0xE9u);
    EXPECT_EQ(points[2], 0x3042u);
    EXPECT_EQ(points[3], 0u);
    Dodov::Array<unsigned> bad;
    EXPECT_FALSE(UTF8String("a\x80").GetUnicodeChars(bad));
    // Decoding stops at the malformed byte, but its error value is stored after the 'a', so a
    // failed call still leaves entries in the array.
    ASSERT_EQ(bad.Count(), 2u);
    EXPECT_GT(bad[1], 0x7FFFFFFFu);  // the decoder's negative error
}

}  // namespace
