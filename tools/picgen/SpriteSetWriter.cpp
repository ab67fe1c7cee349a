/*
 * Cuts a picture into overlapping tiles, keeps those with a drawn texel, and writes the tile list
 * and the atlas that holds their texels. Write checks the size, has EncodeSprites and EncodeAtlas
 * make both files in memory, and then stores them. The two encoders share no data: each calls
 * UsedTiles, and tile i of that list belongs to atlas cell i, so both must see the same tiles in
 * the same order.
 */
#include "tools/picgen/SpriteSetWriter.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "morvane/archive_write.h"
#include "morvane/binary_writer.h"
#include "morvane/msb_writer.h"
#include "tools/picgen/PictureSource.h"
#include "tools/picgen/PictureWriter.h"

namespace {

// Cells in one atlas row, which makes the atlas 16 * 17 = 272 texels wide. Both encoders derive a
// tile's cell from it.
constexpr int kAtlasColumns = 16;

// Collects what the archive writer puts out in a string. There is nothing to flush, as each write
// is appended at once.
class StringWriter final : public mv::binary_writer {
public:
    size_t write(const void* buffer, size_t n) override {
        bytes.append(static_cast<const char*>(buffer), n);
        return n;
    }
    void flush() override {}
    std::string bytes;
};

struct Tile {
    int x = 0;  // tile column and row in the sprite (rows from the bottom of the picture)
    int y = 0;
};

// The picture's index at column x of row y counted from its bottom; 0 outside it.
uint8_t IndexAt(const IndexedPicture& p, int x, int yFromBottom) {
    // In a picture 40 high, row 0 from the bottom is row 39 of the pixels, and row 40 gives -1,
    // which is outside.
    const int y = p.height - 1 - yFromBottom;
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) {
        return 0;
    }
    return p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)];
}

// Lists tiles from the bottom row up, left to right in each. The counts round up, so a width of 40
// gives (40 + 15) / 16 = 3 columns, and texels beyond the picture read as 0. As neighbours overlap
// by one texel, a drawn texel on a shared edge keeps the tiles on both sides.
std::vector<Tile> UsedTiles(const IndexedPicture& p) {
    using W = SpriteSetWriter;
    std::vector<Tile> tiles;
    const int columns = (p.width + W::kTileStep - 1) / W::kTileStep;
    const int rows = (p.height + W::kTileStep - 1) / W::kTileStep;
    for (int ty = 0; ty < rows; ++ty) {
        for (int tx = 0; tx < columns; ++tx) {
            bool used = false;
            for (int y = 0; y < W::kTileTexels && !used; ++y) {
                for (int x = 0; x < W::kTileTexels && !used; ++x) {
                    used = IndexAt(p, tx * W::kTileStep + x, ty * W::kTileStep + y) != 0;
                }
            }
            if (used) {
                tiles.push_back(Tile{tx, ty});
            }
        }
    }
    return tiles;
}

}  // namespace

std::string SpriteSetWriter::EncodeSprites(const IndexedPicture& picture, int originX, int originY,
                                           const std::string& atlasName, int* atlasColumns) {
    const std::vector<Tile> tiles = UsedTiles(picture);
    *atlasColumns = kAtlasColumns;
    StringWriter out;
    mv::msb_writer ar(out);
    mv::write(ar, std::string("2.0"));
    mv::write(ar, atlasName);
    ar.write(int32_t{256});  // palette entries
    // Names the four bytes of each tile written below, so the two must keep the same order.
    mv::write(ar, std::string("unigned char tile_x, tile_y, tile_u, tile_v;"));
    ar.write_size(4);
    ar.write_size(tiles.size());
    ar.write_size(1);  // frames
    ar.write_size(1);  // sprites
    ar.write_size(kTileTexels);
    ar.write_size(kTileTexels);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // u and v count atlas cells, not texels: tile 18 has u = 18 % 16 = 2 and v = 18 / 16 = 1.
        const uint8_t tile[4] = {static_cast<uint8_t>(tiles[i].x), static_cast<uint8_t>(tiles[i].y),
                                 static_cast<uint8_t>(i % kAtlasColumns),
                                 static_cast<uint8_t>(i / kAtlasColumns)};
        ar.write_array(tile, 4);
    }
    // The frame: every tile, shown for one step, its origin where the picture's origin lies.
    ar.write(int32_t{0});
    ar.write(static_cast<int32_t>(tiles.size()));
    ar.write(int32_t{1});
    ar.write(static_cast<float>(originX));
    // Rows run upwards here, so this is minus the origin's height above the bottom row: with a
    // height of 40, an origin at 35 stands 4 rows up and gives -4.
    ar.write(static_cast<float>(originY - picture.height + 1));
    mv::write(ar, std::string("idle"));
    ar.write(int32_t{0});
    ar.write(int32_t{1});
    ar.write(int32_t{0});
    ar.write(int32_t{0});
    return out.bytes;
}

std::string SpriteSetWriter::EncodeAtlas(const IndexedPicture& picture) {
    const std::vector<Tile> tiles = UsedTiles(picture);
    // At least one row, so a wholly transparent picture still gets an atlas; 20 tiles take (20 +
    // 15) / 16 = 2 rows.
    const int rows =
        std::max(1, static_cast<int>((tiles.size() + kAtlasColumns - 1) / kAtlasColumns));
    const int width = kAtlasColumns * kTileTexels;
    const int height = rows * kTileTexels;
    std::vector<uint32_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int u = static_cast<int>(i % kAtlasColumns) * kTileTexels;
        const int v = static_cast<int>(i / kAtlasColumns) * kTileTexels;
        for (int y = 0; y < kTileTexels; ++y) {
            for (int x = 0; x < kTileTexels; ++x) {
                // y counts up in the picture and down in the atlas, so a tile's bottom row comes
                // first in its cell.
                const uint8_t index =
                    IndexAt(picture, tiles[i].x * kTileStep + x, tiles[i].y * kTileStep + y);
                // Index 5 with colour 0x336699 gives 0x05336699: the top byte is the index, not an
                // opacity as in PictureWriter::EncodeDds.
                texels[static_cast<size_t>(v + y) * static_cast<size_t>(width) +
                       static_cast<size_t>(u + x)] =
                    (static_cast<uint32_t>(index) << 24) | picture.palette[index];
            }
        }
    }
    std::string out =
        PictureWriter::DdsHeader(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    // Lowest byte first, as the colour masks in the header require.
    for (uint32_t t : texels) {
        for (int b = 0; b < 4; ++b) {
            out.push_back(static_cast<char>((t >> (8 * b)) & 0xFF));
        }
    }
    return out;
}

bool SpriteSetWriter::Write(const IndexedPicture& picture, int originX, int originY,
                            const std::string& base, std::string* error) {
    if (picture.width <= 0 || picture.height <= 0) {
        *error = base + ": the picture is empty";
        return false;
    }
    // For the base "out/hero" the atlas name is "hero", without folder or ending.
    const size_t slash = base.find_last_of('/');
    const std::string atlasName = slash == std::string::npos ? base : base.substr(slash + 1);
    int columns = 0;
    // Both files are encoded before the first is opened. If the atlas cannot be written, the
    // sprite file is already there and stays.
    const struct {
        std::string path;
        std::string bytes;
    } files[2] = {
        {base + ".spr.msb", EncodeSprites(picture, originX, originY, atlasName, &columns)},
        {base + ".dds", EncodeAtlas(picture)}};
    for (const auto& file : files) {
        std::ofstream stream(file.path, std::ios::binary);
        stream.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        if (!stream) {
            *error = "cannot write " + file.path;
            return false;
        }
    }
    return true;
}
