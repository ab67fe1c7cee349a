/*
 * Tests the DDS reader from header to pixel data, using files built in memory. Opening a source
 * checks the header, picks a format number and leaves the source at the first level. The level
 * queries then describe the next unread level, and each read delivers it, moves the shared state
 * on and returns whether another follows. Queries for a level must therefore come before its read.
 * Bad header values and truncated level data raise x_data, while a truncated header raises x_eof.
 */
#include "morvane/dds.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "morvane/dds_read_wrapper.h"
#include "morvane/exception.h"
#include "tests/common/DdsPicture.h"
#include "tests/morvane/TestStreams.h"

namespace {

constexpr uint32_t kAlphaFlag = 0x1;
constexpr uint32_t kFourCCFlag = 0x4;

// Packs four characters with the first in the lowest byte, the order in which a little-endian file
// stores them, so DXT1 becomes 0x31545844. The casts through uint8_t prevent sign extension of
// characters above 127. The string must have at least four characters.
uint32_t FourCC(const char* code) {
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 |
           uint32_t(uint8_t(code[2])) << 16 | uint32_t(uint8_t(code[3])) << 24;
}

DdsHeader Compressed(const char* code) {
    DdsHeader h;
    h.flags = kFourCCFlag;
    h.fourcc = FourCC(code);
    return h;
}

DdsHeader Masks(uint32_t flags, uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    DdsHeader h;
    h.flags = flags;
    h.bits = bits;
    h.red = r;
    h.green = g;
    h.blue = b;
    h.alpha = a;
    return h;
}

// Level bytes that differ from level to level.
std::string LevelBytes(int level, int size) {
    std::string bytes(static_cast<size_t>(size), '\0');
    for (int i = 0; i < size; ++i) {
        // The cast keeps the low 8 bits. Level 0 starts at 0, level 1 at 31 and level 2 at 62, so
        // data taken from the wrong level or offset shows up as a mismatch.
        bytes[static_cast<size_t>(i)] = static_cast<char>(level * 31 + i);
    }
    return bytes;
}

}  // namespace

TEST(Dds, FormatsAreDecoded) {
    struct Case {
        const char* label;
        DdsHeader header;
        int format;
    };
    // Several rows pin down precedence. A known FourCC wins even without its flag, while an
    // unknown one without the flag is ignored in favour of the masks. A stray alpha mask does not
    // disturb the 24-bit format. With 16 bits and 5-5-5 colour masks, the alpha flag alone is not
    // enough: mask 0x8000 gives format 7, but 0x0001 gives 9.
    const std::vector<Case> cases = {
        {"DXT1", Compressed("DXT1"), 0},
        {"DXT2", Compressed("DXT2"), 1},
        {"DXT3", Compressed("DXT3"), 2},
        {"DXT4", Compressed("DXT4"), 3},
        {"DXT5", Compressed("DXT5"), 4},
        {"DXT5 without the FourCC flag",
         [] {
             DdsHeader h = Compressed("DXT5");
             h.flags = 0;
             return h;
         }(),
         4},
        {"A8R8G8B8", Masks(kAlphaFlag, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), 5},
        {"A4R4G4B4", Masks(kAlphaFlag, 16, 0x0F00, 0x00F0, 0x000F, 0xF000), 6},
        {"A1R5G5B5", Masks(kAlphaFlag, 16, 0x7C00, 0x03E0, 0x001F, 0x8000), 7},
        {"R8G8B8", Masks(0, 24, 0xFF0000, 0xFF00, 0xFF, 0x12345678), 8},
        {"X1R5G5B5", Masks(0, 16, 0x7C00, 0x03E0, 0x001F, 0), 9},
        {"X1R5G5B5 despite an alpha flag", Masks(kAlphaFlag, 16, 0x7C00, 0x03E0, 0x001F, 0x0001),
         9},
        {"R5G6B5", Masks(0, 16, 0xF800, 0x07E0, 0x001F, 0), 10},
        {"8-bit", Masks(0, 8, 0xFF, 0, 0, 0), 11},
        {"unknown FourCC without its flag falls to the masks",
         [] {
             DdsHeader h = Masks(0, 8, 0, 0, 0, 0);
             h.fourcc = FourCC("ATI2");
             return h;
         }(),
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingReader source(c.header.Build());
        const mv::dds_read_info info = mv::dds_open(source);
        EXPECT_EQ(info.format, c.format);
        // The magic takes 4 bytes and the header 124, so level data starts at offset 128.
        EXPECT_EQ(source.position(), 128u);
    }
}

TEST(Dds, BadHeadersAreRefused) {
    struct Case {
        const char* label;
        std::string bytes;
    };
    DdsHeader refused_flag = Compressed("DXT1");
    // Adding the bit keeps the FourCC flag set, so the extra bit is the sole reason for refusal.
    refused_flag.flags |= 0x200;
    // Compressed sets the FourCC flag, so this unknown code cannot fall back to the masks as it
    // does in the format test.
    DdsHeader other_fourcc = Compressed("ATI2");
    DdsHeader pixel_format_size = Compressed("DXT1");
    pixel_format_size.pixel_format_size = 31;
    DdsHeader no_alpha_mask = Masks(kAlphaFlag, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    // These are the masks of format 5, but without the alpha flag the combination matches no
    // format.
    DdsHeader argb_without_flag = Masks(0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    DdsHeader wide = Masks(0, 8, 0, 0, 0, 0);
    // This value turns negative when held in a signed 32-bit integer.
    wide.width = 0x80000000u;
    DdsHeader too_wide = Masks(0, 8, 0, 0, 0, 0);
    too_wide.width = 65537;
    DdsHeader no_height = Compressed("DXT1");
    no_height.height = 0;
    DdsHeader too_large = Masks(kAlphaFlag, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    // Each side is within the limit, but 65536 * 65536 * 4 is 2 to the power 34, far beyond
    // INT_MAX.
    too_large.width = 65536;
    too_large.height = 65536;
    DdsHeader fixed_too_large = Compressed("DXT1");
    fixed_too_large.fixed_level_size = 0x80000000u;
    DdsHeader mipmaps = Compressed("DXT1");
    mipmaps.mipmaps = 0xFFFFFFFFu;
    std::string magic = Compressed("DXT1").Build();
    magic[3] = 'X';
    const std::vector<Case> cases = {
        {"refused flag", refused_flag.Build()},
        {"unsupported compression", other_fourcc.Build()},
        {"pixel format size", pixel_format_size.Build()},
        {"32 bits without alpha mask", no_alpha_mask.Build()},
        {"alpha masks without the flag", argb_without_flag.Build()},
        {"negative width", wide.Build()},
        {"width past the limit", too_wide.Build()},
        {"zero height", no_height.Build()},
        {"level past INT_MAX", too_large.Build()},
        {"fixed size past INT_MAX", fixed_too_large.Build()},
        {"mip-map count", mipmaps.Build()},
        {"magic", magic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingReader source(c.bytes);
        EXPECT_THROW(mv::dds_open(source), mv::x_data);
    }
    const std::string header = Compressed("DXT1").Build();
    // Cut inside the 128-byte header, this source raises x_eof, unlike the complete but invalid
    // headers above.
    RecordingReader truncated(header.substr(0, 100));
    EXPECT_THROW(mv::dds_open(truncated), mv::x_eof);
}

TEST(Dds, MipLevelSizes) {
    struct Level {
        int width;
        int height;
        int size;
    };
    struct Case {
        const char* label;
        DdsHeader header;
        // For block formats the first level's sides are rounded up to multiples of 4 and later
        // levels halve those rounded sides. The size still counts whole blocks: 250 by 100 starts
        // as 252 by 100, then becomes 126 by 50, which needs 32 by 13 blocks of 16 bytes.
        std::vector<Level> levels;
    };
    // Takes the header by value, so the caller's copy keeps its own dimensions.
    const auto sized = [](DdsHeader h, uint32_t width, uint32_t height, uint32_t mipmaps) {
        h.width = width;
        h.height = height;
        h.mipmaps = mipmaps;
        return h;
    };
    // Halving stops at 1 for a side while the other is still larger, so 10 by 3 goes to 5 by 1 and
    // then 2 by 1. Once both sides would reach 0 the chain ends, whatever the header claims: the 2
    // by 2 picture announces 10 levels and yields two. A mip count of 0 still means one level.
    // Compressed levels smaller than a block occupy a full one, hence 8 bytes for 1 by 1 in DXT1.
    const std::vector<Case> cases = {
        {"DXT1 256x256",
         sized(Compressed("DXT1"), 256, 256, 9),
         {{256, 256, 32768},
          {128, 128, 8192},
          {64, 64, 2048},
          {32, 32, 512},
          {16, 16, 128},
          {8, 8, 32},
          {4, 4, 8},
          {2, 2, 8},
          {1, 1, 8}}},
        {"DXT5 250x100",
         sized(Compressed("DXT5"), 250, 100, 3),
         {{252, 100, 25200}, {126, 50, 32 * 13 * 16}, {63, 25, 16 * 7 * 16}}},
        {"DXT3 8x4",
         sized(Compressed("DXT3"), 8, 4, 4),
         {{8, 4, 32}, {4, 2, 16}, {2, 1, 16}, {1, 1, 16}}},
        {"DXT2 and DXT4 use 16-byte blocks", sized(Compressed("DXT4"), 5, 5, 1), {{8, 8, 64}}},
        {"A8R8G8B8 with no mip count",
         sized(Masks(kAlphaFlag, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), 64, 64, 0),
         {{64, 64, 16384}}},
        {"A4R4G4B4 16x8",
         sized(Masks(kAlphaFlag, 16, 0x0F00, 0x00F0, 0x000F, 0xF000), 16, 8, 5),
         {{16, 8, 256}, {8, 4, 64}, {4, 2, 16}, {2, 1, 4}, {1, 1, 2}}},
        {"R8G8B8 10x3",
         sized(Masks(0, 24, 0xFF0000, 0xFF00, 0xFF, 0), 10, 3, 3),
         {{10, 3, 90}, {5, 1, 15}, {2, 1, 6}}},
        {"R5G6B5 stops when both sides reach 0",
         sized(Masks(0, 16, 0xF800, 0x07E0, 0x001F, 0), 2, 2, 10),
         {{2, 2, 8}, {1, 1, 2}}},
        {"8-bit 4x1", sized(Masks(0, 8, 0, 0, 0, 0), 4, 1, 3), {{4, 1, 4}, {2, 1, 2}, {1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string file = c.header.Build();
        for (size_t i = 0; i < c.levels.size(); ++i) {
            // Levels follow one another without padding, largest first.
            file += LevelBytes(static_cast<int>(i), c.levels[i].size);
        }
        RecordingReader source(file);
        mv::dds_read_info info = mv::dds_open(source);
        for (size_t i = 0; i < c.levels.size(); ++i) {
            SCOPED_TRACE(i);
            const Level& level = c.levels[i];
            ASSERT_EQ(mv::dds_next_mipmap_width(info), level.width);
            ASSERT_EQ(mv::dds_next_mipmap_height(info), level.height);
            ASSERT_EQ(mv::dds_next_mipmap_size(info), level.size);
            std::string got(static_cast<size_t>(level.size), '\0');
            // A pitch of 0 asks for tightly packed data. The call also advances info to the next
            // level, which is why the three queries stand above it.
            const bool more = mv::dds_read_next_mipmap(info, 0, &got[0], 0);
            EXPECT_EQ(got, LevelBytes(static_cast<int>(i), level.size));
            EXPECT_EQ(more, i + 1 < c.levels.size());
        }
        // Every byte of the file must be consumed, so a level read too short or too long is caught
        // even after its contents matched.
        EXPECT_EQ(source.position(), file.size());
    }
}

TEST(Dds, OpeningReportsTheHeader) {
    DdsHeader h = Compressed("DXT5");
    h.width = 250;
    h.height = 100;
    h.mipmaps = 0;
    h.fixed_level_size = 7;
    auto source = boost::make_shared<RecordingReader>(h.Build());
    const mv::dds_read_info info = mv::dds_open(source);
    // The reported width is the header's own 250, while the level query for the same picture gives
    // the rounded 252.
    EXPECT_EQ(info.width, 250);
    EXPECT_EQ(info.height, 100);
    EXPECT_EQ(info.format, 4);
    // A header count of 0 is reported as one level.
    EXPECT_EQ(info.mipmap_count, 1);
    EXPECT_EQ(info.fixed_level_size, 7u);
    EXPECT_EQ(info.state->reader, source);
    EXPECT_EQ(info.state->level, 0);
}

TEST(Dds, FixedLevelSizeServesEveryLevel) {
    DdsHeader h = Compressed("DXT1");
    h.width = 64;
    h.height = 64;
    h.mipmaps = 3;
    // Computed sizes would start at 16 * 16 * 8 = 2048 bytes for 64 by 64. The fixed size
    // overrides them for all three levels.
    h.fixed_level_size = 100;
    RecordingReader source(h.Build() + LevelBytes(0, 100) + LevelBytes(1, 100) +
                           LevelBytes(2, 100));
    mv::dds_read_info info = mv::dds_open(source);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mv::dds_next_mipmap_size(info), 100);
        std::string got(100, '\0');
        EXPECT_EQ(mv::dds_read_next_mipmap(info, 0, &got[0], 0), i < 2);
        EXPECT_EQ(got, LevelBytes(i, 100));
    }
}

TEST(Dds, RowsGoToThePitch) {
    DdsHeader h = Masks(0, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    h.width = 100;
    h.height = 3;
    const std::string level = LevelBytes(0, 900);
    RecordingReader source(h.Build() + level);
    mv::dds_read_info info = mv::dds_open(source);
    // Rows are 100 * 3 = 300 bytes, placed 1024 apart. The filler shows that the 724 bytes after
    // each row stay untouched.
    std::string dest(3 * 1024, '#');
    EXPECT_FALSE(mv::dds_read_next_mipmap(info, 0, &dest[0], 1024));
    for (size_t row = 0; row < 3; ++row) {
        EXPECT_EQ(dest.substr(row * 1024, 300), level.substr(row * 300, 300));
        EXPECT_EQ(dest.substr(row * 1024 + 300, 724), std::string(724, '#'));
    }

    // A pitch equal to the row length reads the level in one piece.
    RecordingReader whole(h.Build() + level);
    mv::dds_read_info same = mv::dds_open(whole);
    std::string got(900, '\0');
    mv::dds_read_next_mipmap(same, 0, &got[0], 300);
    EXPECT_EQ(got, level);
    // The last request covers all 900 bytes, so the rows were not read one by one.
    EXPECT_EQ(whole.requests.back(), 900u);
}

TEST(Dds, LevelDataShorterThanClaimedIsADataFailure) {
    DdsHeader h = Compressed("DXT1");
    h.width = 16;
    h.height = 16;
    h.mipmaps = 2;
    // Level 1 is 8 by 8, which is 2 by 2 blocks of 8 bytes, or 32 bytes, but the file supplies 10.
    RecordingReader source(h.Build() + LevelBytes(0, 128) + LevelBytes(1, 10));
    mv::dds_read_info info = mv::dds_open(source);
    std::string first(128, '\0');
    EXPECT_TRUE(mv::dds_read_next_mipmap(info, 0, &first[0], 0));
    // The 4 extra bytes act as a guard behind the 32 the level may fill.
    std::string second(static_cast<size_t>(mv::dds_next_mipmap_size(info)) + 4, '#');
    // Running out inside a level counts as bad data, so the failure is x_data rather than x_eof.
    // Bytes that did arrive stay in the destination.
    EXPECT_THROW(mv::dds_read_next_mipmap(info, 0, &second[0], 0), mv::x_data);
    EXPECT_EQ(second.substr(0, 10), LevelBytes(1, 10));
    EXPECT_EQ(second.substr(32), "####");
}

TEST(Dds, BitsPerPixel) {
    // Entry format + 1 belongs to a format, so the outer two cover the invalid numbers -1 and 12.
    // Format 0 has 4 bits because an 8-byte block holds 16 pixels.
    const int expected[] = {-1, 4, 8, 8, 8, 8, 32, 16, 16, 24, 16, 16, 8, -1};
    for (int format = -1; format <= 12; ++format) {
        EXPECT_EQ(mv::dds_format_bpp(format), expected[format + 1]) << format;
    }
}
