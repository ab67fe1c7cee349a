#include "tools/picgen/PictureWriter.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morvane/dds.h"
#include "morvane/iterator_reader.h"
#include "tests/common/TempDir.h"
#include "tools/charasm/PngPicture.h"
#include "tools/picgen/PictureSource.h"

namespace {

IndexedPicture Sample() {
    IndexedPicture picture;
    picture.width = 3;
    picture.height = 2;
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
    ASSERT_EQ(mv::dds_next_mipmap_size(info), 24);
    std::vector<uint32_t> pixels(6);
    EXPECT_FALSE(mv::dds_read_next_mipmap(info, 0, pixels.data(), 0));
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0x00000000, 0xFF102030, 0xFFA0B0C0, 0xFFA0B0C0,
                                             0xFF102030, 0xFFFFFFFF}));
    EXPECT_EQ(stream.remaining(), 0u);
}
