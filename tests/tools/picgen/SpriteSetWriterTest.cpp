#include "tools/picgen/SpriteSetWriter.h"

#include <string>

#include <gtest/gtest.h>

#include "morvane/iterator_reader.h"
#include "morvane/msb_reader.h"
#include "qz/impl/sprite_reader.h"
#include "tools/charasm/SelectPaletteWriter.h"
#include "tools/picgen/PictureSource.h"

// A 40 x 20 picture with a mark in its top-left and bottom-right corners: the renderer's reader
// takes the set; only the tiles that hold colour are kept; the atlas's alpha bytes are the
// indices, the picture's rows stored bottom row first.
TEST(SpriteSetWriter, TheRenderersReaderTakesTheSetAndItsAtlasHoldsTheIndices) {
    IndexedPicture picture;
    picture.width = 40;
    picture.height = 20;
    picture.pixels.assign(40 * 20, 0);
    picture.pixels[0] = 5;             // top left
    picture.pixels[19 * 40 + 39] = 9;  // bottom right
    picture.palette[5] = 0x112233;
    int columns = 0;
    const std::string bytes = SpriteSetWriter::EncodeSprites(picture, 20, 19, "atlas", &columns);
    mv::iterator_reader<const char*> source(bytes.data(), bytes.size());
    mv::msb_reader ar(source);
    const qz::renderer_detail::sprite_file file = qz::renderer_detail::read_sprite_file(ar);
    EXPECT_EQ(file.atlas, "atlas");
    ASSERT_EQ(file.defs.size(), 1u);
    EXPECT_EQ(file.defs[0].name, mv::name("idle"));
    ASSERT_EQ(file.frames.size(), 1u);
    // Three tile columns and two rows cover 40 x 20; two tiles hold the marks.
    ASSERT_EQ(file.tiles.size(), 2u);
    EXPECT_EQ(file.frames[0].num, 2);
    EXPECT_FLOAT_EQ(file.frames[0].center_x, 20.0f);
    EXPECT_FLOAT_EQ(file.frames[0].center_y, 0.0f);  // the bottom row stands on the origin
    // Rows from the bottom: the bottom-right mark is in the first row of tiles.
    EXPECT_EQ(file.tiles[0].tile_x, 2);
    EXPECT_EQ(file.tiles[0].tile_y, 0);
    EXPECT_EQ(file.tiles[1].tile_x, 0);
    EXPECT_EQ(file.tiles[1].tile_y, 1);

    const std::string atlas = SpriteSetWriter::EncodeAtlas(picture);
    const size_t header = 128;
    const int width = 16 * SpriteSetWriter::kTileTexels;
    const auto alpha = [&](int x, int y) {
        return static_cast<uint8_t>(atlas[header + (static_cast<size_t>(y) * width + x) * 4 + 3]);
    };
    // Tile 0 (bottom right of the picture): the mark at its cell's top row, column 39 - 32 = 7.
    EXPECT_EQ(alpha(7, 0), 9);
    // Tile 1 (top left): the mark at picture row 0, which is the cell's row 19 - 16 = 3.
    EXPECT_EQ(alpha(SpriteSetWriter::kTileTexels + 0, 3), 5);
    EXPECT_EQ(alpha(1, 1), 0);
}

TEST(SelectPaletteWriter, EachTexelIsItsColour) {
    const std::string bytes = SelectPaletteWriter::Encode({0x00000000u, 0xFFC03020u});
    ASSERT_EQ(bytes.size(), 128u + 256u * 4u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[128 + 4 + 0]), 0x20);  // blue
    EXPECT_EQ(static_cast<uint8_t>(bytes[128 + 4 + 2]), 0xC0);  // red
    EXPECT_EQ(static_cast<uint8_t>(bytes[128 + 4 + 3]), 0xFF);  // alpha
    EXPECT_EQ(static_cast<uint8_t>(bytes[128 + 8 + 3]), 0x00);  // an unused entry
}
