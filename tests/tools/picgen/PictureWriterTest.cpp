/*
 * Encodes small indexed pictures as PNG, DDS and PCX and reads them back with the readers that
 * will meet them, so writer and reader are held to the same layout. PNG and PCX must give back the
 * palette indices, while DDS holds the colours themselves. The tests build their pictures from one
 * 3 by 2 sample, which the PCX test enlarges to reach the format's special cases.
 */
#include "tools/picgen/PictureWriter.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morvane/dds.h"
#include "morvane/iterator_reader.h"
#include "render/PcxPicture.h"
#include "tests/common/TempDir.h"
#include "tools/charasm/PngPicture.h"
#include "tools/picgen/PictureSource.h"

namespace {

IndexedPicture Sample() {
    IndexedPicture picture;
    picture.width = 3;
    picture.height = 2;
    // Holds index 0, the highest index 255 and a repeated value within six pixels; the palette
    // entries that the test doesn't set aren't used by any pixel except 0.
    picture.pixels = {0, 1, 2, 2, 1, 255};
    picture.palette[1] = 0x102030;
    picture.palette[2] = 0xA0B0C0;
    picture.palette[255] = 0xFFFFFF;
    return picture;
}

}  // namespace

TEST(PictureWriter, PngKeepsTheIndices) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(PictureWriter::WritePng(Sample(), dir.file("p.png"), &error)) << error;
    PngPicture png;
    ASSERT_TRUE(png.Load(dir.file("p.png"), &error)) << error;
    EXPECT_EQ(png.width, 3);
    EXPECT_EQ(png.height, 2);
    EXPECT_EQ(png.first, Sample().pixels);
    // The folder no/such doesn't exist, so the write has to fail and name the path instead of
    // reporting success.
    EXPECT_FALSE(PictureWriter::WritePng(Sample(), dir.file("no/such/p.png"), &error));
    EXPECT_NE(error.find("no/such/p.png"), std::string::npos);
}

TEST(PictureWriter, TheGamesDdsReaderReadsTheColours) {
    const std::string bytes = PictureWriter::EncodeDds(Sample());
    mv::iterator_reader<const char*> stream(bytes.data(), bytes.size());
    mv::dds_read_info info = mv::dds_open(stream);
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);
    EXPECT_EQ(info.format, 5);  // A8R8G8B8
    EXPECT_EQ(info.mipmap_count, 1);
    // 3 * 2 pixels of 4 bytes each.
    ASSERT_EQ(mv::dds_next_mipmap_size(info), 24);
    std::vector<uint32_t> pixels(6);
    EXPECT_FALSE(mv::dds_read_next_mipmap(info, 0, pixels.data(), 0));
    // Index 0 becomes a fully transparent pixel, while each other index gets its palette colour
    // with the alpha byte 0xFF put in front.
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0x00000000, 0xFF102030, 0xFFA0B0C0, 0xFFA0B0C0,
                                             0xFF102030, 0xFFFFFFFF}));
    // The reader has used up all bytes, so header and pixels together have exactly the expected
    // length.
    EXPECT_EQ(stream.remaining(), 0u);
}

// The game's PCX reader gives back every index, runs and bytes from 192 up included, in a
// picture of odd width (its scan lines are padded to an even length).
TEST(PictureWriter, TheGamesPcxReaderReadsTheIndices) {
    IndexedPicture picture = Sample();
    picture.width = 67;
    picture.height = 3;
    picture.pixels.assign(67 * 3, 7);
    picture.pixels[0] = 0;
    // In PCX a byte from 192 up marks a run, so a lone 200 has to be written as a run of length
    // one or it would be read as a count.
    picture.pixels[1] = 200;
    picture.pixels[67] = 255;
    // Pixels 100 to 133 are the last 34 of the middle row, so the run goes right up to the end of
    // a scan line.
    for (int x = 100; x < 134; ++x) {
        picture.pixels[static_cast<size_t>(x)] = 192;  // a run of marker-valued bytes
    }
    const std::string bytes = PictureWriter::EncodePcx(picture);
    TempDir dir;
    std::string error;
    ASSERT_TRUE(PictureWriter::WritePcx(picture, dir.file("p.pcx"), &error)) << error;
    unsigned short width = 0;
    unsigned short height = 0;
    // 67 is odd, so a stored line has 68 bytes, and the buffer allows for that padding.
    std::vector<unsigned char> read(68 * 3);
    ASSERT_EQ(foit_pcx_load_normal(dir.file("p.pcx").c_str(), width, height,
                                   static_cast<int>(read.size()), read.data()),
              0);
    EXPECT_EQ(width, 67);
    EXPECT_EQ(height, 3);
    pcx_detail::header h;
    ASSERT_TRUE(pcx_detail::parse_header(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         bytes.size(), &h));
    EXPECT_EQ(h.width, 67);
    std::vector<unsigned char> pixels(67 * 3);
    // The coded lines lie between the 128-byte header and the last 769 bytes, which are one marker
    // byte and 256 * 3 palette bytes. The output buffer has 67 bytes per row, so the padding must
    // be dropped.
    pcx_detail::decode(reinterpret_cast<const unsigned char*>(bytes.data()) + 128,
                       bytes.size() - 128 - 769, h, pixels.data(), pixels.size());
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.end()), picture.pixels);
    // The palette follows its marker at the end.
    EXPECT_EQ(bytes[bytes.size() - 769], 0x0C);
    // Entry 2 starts 6 bytes into the palette, and its first byte is the red of 0xA0B0C0.
    EXPECT_EQ(static_cast<uint8_t>(bytes[bytes.size() - 768 + 3 * 2]), 0xA0);
}
