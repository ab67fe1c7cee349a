// The sprite file reader without GL: round trips through the test writer, the header's rules,
// frames and definitions that reach outside the file, and damaged counts.

#include "qz/impl/sprite_reader.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "morvane/exception.h"
#include "morvane/iterator_reader.h"
#include "morvane/msb_reader.h"
#include "tests/common/QzFiles.h"

namespace {

using qz_files::SpriteFile;

// A valid file whose ranges end exactly at their limits, so the cases below can break one with a
// change of 1. Frame 0 takes tiles 0 and 1 (base 0, num 2) and frame 1 takes tile 2, the last of
// three; "idle" takes frames 0 and 1, and "Spark" takes frame 1, the last of two.
SpriteFile TwoSprites() {
    SpriteFile f;
    f.atlas = "sparks";
    f.palette_size = 16;
    f.tile_width = 32;
    f.tile_height = 16;
    f.tiles = {{0, 0, 0, 0}, {1, 0, 1, 0}, {2, 3, 7, 1}};
    f.frames = {{0, 2, 3, 4.5f, -2.0f}, {2, 1, 1, 0.0f, 0.0f}};
    f.sprites = {{"idle", 0, 2, 0, 1}, {"Spark", 1, 1, 0, 0}};
    return f;
}

// Parses straight from the caller's bytes; a reader failure passes through as an exception for the
// test to match.
qz::renderer_detail::sprite_file Read(const std::string& bytes) {
    mv::iterator_reader<const char*> source(bytes.data(), bytes.size());
    mv::msb_reader ar(source);
    return qz::renderer_detail::read_sprite_file(ar);
}

TEST(SpriteReader, RoundTripsEveryRecord) {
    // The expected text is built with an explicit length of 11 because it begins with zero bytes,
    // at which a plain C string would end.
    const std::string bytes = qz_files::Write(TwoSprites());
    // The version text leads: its 8-byte big-endian length, then "2.0".
    EXPECT_EQ(bytes.substr(0, 11), std::string("\0\0\0\0\0\0\0\x03"
                                               "2.0",
                                               11));
    const qz::renderer_detail::sprite_file f = Read(bytes);
    EXPECT_EQ(f.atlas, "sparks");
    EXPECT_EQ(f.palette_size, 16);
    EXPECT_EQ(f.tile_size.x, 32.0f);
    EXPECT_EQ(f.tile_size.y, 16.0f);
    ASSERT_EQ(f.tiles.size(), 3u);
    EXPECT_EQ(f.tiles[2].tile_x, 2);
    EXPECT_EQ(f.tiles[2].tile_y, 3);
    EXPECT_EQ(f.tiles[2].tile_u, 7);
    EXPECT_EQ(f.tiles[2].tile_v, 1);
    ASSERT_EQ(f.frames.size(), 2u);
    EXPECT_EQ(f.frames[0].num, 2);
    EXPECT_EQ(f.frames[0].repeat, 3);
    EXPECT_EQ(f.frames[0].center_x, 4.5f);
    EXPECT_EQ(f.frames[0].center_y, -2.0f);
    ASSERT_EQ(f.defs.size(), 2u);
    // Names compare without regard to case, while text keeps the spelling from the file.
    EXPECT_EQ(f.defs[1].name, mv::name("SPARK"));
    EXPECT_EQ(f.defs[1].name.text, "Spark");
    EXPECT_EQ(f.defs[0].num_frames, 2);
    EXPECT_EQ(f.defs[0].loop_end, 1);
}

TEST(SpriteReader, RefusesBadFilesWithTheirFailure) {
    struct Case {
        const char* what;
        std::function<void(SpriteFile&)> damage;
        bool data_failure;  // else short data
    };
    // True marks contents the reader must reject, false a count that is plausible by itself but
    // runs past the end of the bytes. The range cases overstep by one: base 3 with num 1 ends at 4
    // of 3 tiles, and first frame 1 with 2 frames ends at 3 of 2.
    const Case cases[] = {
        {"version 2.1", [](SpriteFile& f) { f.version = "2.1"; }, true},
        {"empty atlas", [](SpriteFile& f) { f.atlas.clear(); }, true},
        {"tile width 1", [](SpriteFile& f) { f.tile_width = 1; }, true},
        {"tile height 1", [](SpriteFile& f) { f.tile_height = 1; }, true},
        {"no sprites", [](SpriteFile& f) { f.sprites.clear(); }, true},
        {"no frames", [](SpriteFile& f) { f.num_frames = 0; }, true},
        {"count of -1 in 32 bits", [](SpriteFile& f) { f.num_vertices = 0xFFFFFFFFl; }, true},
        {"frame of 0 tiles", [](SpriteFile& f) { f.frames[1].num = 0; }, true},
        {"frame before the tiles", [](SpriteFile& f) { f.frames[0].base = -1; }, true},
        {"frame past the tiles", [](SpriteFile& f) { f.frames[1].base = 3; }, true},
        {"frame overflowing int",
         [](SpriteFile& f) {
             // Base 2 plus num 0x7FFFFFFF does not fit in an int. A check that simply added them
             // could wrap to a negative end and let the frame through.
             f.frames[1] = {2, 0x7FFFFFFF, 1, 0, 0};
         },
         true},
        {"sprite past the frames", [](SpriteFile& f) { f.sprites[1].num_frames = 2; }, true},
        {"sprite before the frames", [](SpriteFile& f) { f.sprites[0].first_frame = -1; }, true},
        {"sprite of -1 frames", [](SpriteFile& f) { f.sprites[1].num_frames = -1; }, true},
        {"huge tile count", [](SpriteFile& f) { f.num_vertices = 0x7FFFFFFF; }, false},
        {"huge sprite count", [](SpriteFile& f) { f.num_sprites = 0x7FFFFFFF; }, false},
        {"more sprites than written", [](SpriteFile& f) { f.num_sprites = 3; }, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one damage never hides another.
        SpriteFile f = TwoSprites();
        c.damage(f);
        const std::string bytes = qz_files::Write(f);
        if (c.data_failure) {
            EXPECT_THROW(Read(bytes), mv::x_data) << c.what;
        } else {
            // The huge counts must also end as short data: an allocation failure from reserving
            // room for 0x7FFFFFFF records up front would be a different exception and fail here.
            EXPECT_THROW(Read(bytes), mv::x_eof) << c.what;
        }
    }
}

TEST(SpriteReader, EveryTruncationIsShortData) {
    const std::string bytes = qz_files::Write(TwoSprites());
    // Stops one byte before the full length, since the whole file is valid.
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_THROW(Read(bytes.substr(0, n)), mv::x_eof) << n;
    }
}

TEST(SpriteReader, AcceptsTheSmallestValidHeaderAndFrame) {
    SpriteFile f;
    f.tiles = {{0, 0, 0, 0}};
    f.frames = {{0, 1, 1, 0, 0}};
    // A sprite with no frames and loop values outside it is kept as written.
    f.sprites = {{"a", 0, 1, 5, -3}, {"b", 1, 0, 0, 0}};
    // The tile width was left at its default and reads back as 2, one above the refused 1. Sprite
    // "b" starts at frame 1 of 1 with no frames: 1 + 0 does not pass the end, so the empty range
    // is accepted.
    const qz::renderer_detail::sprite_file read = Read(qz_files::Write(f));
    EXPECT_EQ(read.tile_size.x, 2.0f);
    EXPECT_EQ(read.defs[0].loop_start, 5);
    EXPECT_EQ(read.defs[1].num_frames, 0);
}

TEST(SpriteReader, AWrongTileLayoutIsBadData) {
    SpriteFile tag = TwoSprites();
    tag.vertex_tag = "unsigned char tile_x, tile_y, tile_u, tile_v;";
    // Damaged in a separate file, so the text and the size of the layout are each shown to be
    // checked without the other's help.
    SpriteFile size = TwoSprites();
    size.vertex_size = 5;
    EXPECT_THROW(Read(qz_files::Write(tag)), mv::x_data);
    EXPECT_THROW(Read(qz_files::Write(size)), mv::x_data);
}

}  // namespace
