// PCX pictures: scan-line decoding (runs, empty runs, padding, clipping, data that ends early),
// the depth check of every reader, buffer sizes and the palette.

#include "render/PcxPicture.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "morvane/input_file.h"
#include "morvane/iterator_reader.h"
#include "system/GamePaths.h"
#include "tests/common/TempDir.h"

namespace {

// Serves a byte string as an input file, so the decoder can be tested without touching the disk.
class MemoryFile final : public mv::input_file {
public:
    explicit MemoryFile(std::string bytes) : mBytes(std::move(bytes)) {}
    uint64_t size() const override { return mBytes.size(); }
    // The reader gets a pointer into mBytes and the number of bytes left, so this object must
    // outlive it. The offset may be at most size(), because the subtraction is unsigned.
    boost::shared_ptr<mv::binary_reader> open_read(unsigned long offset) override {
        return boost::make_shared<mv::iterator_reader<const char*>>(mBytes.data() + offset,
                                                                    mBytes.size() - offset);
    }

private:
    std::string mBytes;
};

// Builds the 128-byte header that comes before the scan lines. The size is stored as the last
// column and row, hence the - 1, and 16-bit fields go low byte first: a width of 300 is stored as
// 299, bytes 0x2B and 0x01. Fields not set here stay 0.
std::string Header(int bits, int planes, int width, int height, int bytesPerLine) {
    std::string h(128, '\0');
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = static_cast<char>(bits);
    h[8] = static_cast<char>((width - 1) & 0xFF);
    h[9] = static_cast<char>((width - 1) >> 8);
    h[10] = static_cast<char>((height - 1) & 0xFF);
    h[11] = static_cast<char>((height - 1) >> 8);
    h[65] = static_cast<char>(planes);
    h[66] = static_cast<char>(bytesPerLine & 0xFF);
    h[67] = static_cast<char>(bytesPerLine >> 8);
    return h;
}

// Takes ints because run bytes such as 0xC3 do not fit a signed char, and a braced list of char
// would reject them as narrowing.
std::string Data(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

TEST(PcxPicture, SelfContainedDecodesRowsOfTheirWidth) {
    struct Case {
        const char* what;
        int width, height, bpl;
        std::string data;
        std::vector<unsigned char> picture;
    };
    // A byte with its two top bits set is a run: the low six bits are the count and the next byte
    // is the value. So 0xC3, 5 gives three 5s, and 0xC0, 77 gives nothing but still consumes the
    // 77. Runs end with their scan line: with 2 bytes per line, 0xC3, 4 fills one row and its
    // third 4 is dropped instead of moving into the next row.
    const Case cases[] = {
        {"literals, eighth byte of each line dropped",
         7,
         2,
         8,
         Data({1, 2, 3, 4, 5, 6, 7, 99, 8, 9, 10, 11, 12, 13, 14, 99}),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"a run of three and an empty run", 4, 1, 4, Data({0xC3, 5, 0xC0, 77, 6}), {5, 5, 5, 6}},
        {"a run clipped at the end of its line", 2, 2, 2, Data({0xC3, 4, 7, 8}), {4, 4, 7, 8}},
        {"data ending early leaves zeros", 3, 2, 3, Data({1, 2, 3, 0xC5}), {1, 2, 3, 0, 0, 0}},
        {"lines shorter than the width", 4, 2, 2, Data({1, 2, 3, 4}), {1, 2, 0, 0, 3, 4, 0, 0}},
    };
    for (const Case& c : cases) {
        MemoryFile file(Header(8, 1, c.width, c.height, c.bpl) + c.data);
        unsigned short w = 0;
        unsigned short h = 0;
        const std::unique_ptr<unsigned char[]> out = foit_pcx_load_self_contained(&file, w, h);
        ASSERT_TRUE(out) << c.what;
        EXPECT_EQ(w, c.width) << c.what;
        EXPECT_EQ(h, c.height) << c.what;
        // Each expected picture is width * height bytes, so this compares the whole result, with
        // rows packed at the picture width and not at the bytes per line.
        EXPECT_EQ(std::vector<unsigned char>(out.get(), out.get() + c.picture.size()), c.picture)
            << c.what;
    }
}

TEST(PcxPicture, SelfContainedRefusesWhatItCannotRead) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // This reader reports failure with a null result. Depth is bits times planes, so 8 bits with 3
    // planes is refused too. The huge picture asks for 65535 * 65535 pixels, while its two data
    // bytes make a single run of 63.
    const Case cases[] = {
        {"empty file", ""},
        {"short header", std::string(100, '\0')},
        {"24-bit picture", Header(8, 3, 2, 2, 2) + Data({1, 2, 3, 4})},
        {"4-bit picture", Header(4, 1, 2, 2, 2) + Data({1, 2, 3, 4})},
        {"size the data cannot fill", Header(8, 1, 65535, 65535, 65535) + Data({0xFF, 1})},
        {"no data", Header(8, 1, 2, 2, 2)},
    };
    for (const Case& c : cases) {
        MemoryFile file(c.bytes);
        unsigned short w = 0;
        unsigned short h = 0;
        EXPECT_FALSE(foit_pcx_load_self_contained(&file, w, h)) << c.what;
    }
    unsigned short w = 0;
    unsigned short h = 0;
    EXPECT_FALSE(foit_pcx_load_self_contained(nullptr, w, h));
}

TEST(PcxPicture, NamedReadersCheckTheBufferAndReadThePalette) {
    const TempDir dir(GamePaths::GetBaseDirPath());
    const std::string path = dir.file("portrait.pcx");
    std::string palette(768, '\0');
    // The pattern repeats after 251 bytes, not 256, so a palette read from a position 256 bytes
    // off would not match.
    for (int i = 0; i < 768; ++i) {
        palette[i] = static_cast<char>(i % 251);
    }
    // Each row has 7 pixels and one padding byte. The second row is a single run of eight 9s, the
    // last of which is padding, and the byte 12 separates the scan lines from the palette.
    const std::string bytes =
        Header(8, 1, 7, 2, 8) + Data({1, 2, 3, 4, 5, 6, 7, 0, 0xC8, 9, 12}) + palette;
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);

    unsigned short w = 0;
    unsigned short h = 0;
    EXPECT_EQ(foit_pcx_get_info(path.c_str(), w, h), 0);
    // The reported width counts the padding byte, so a caller can size its buffer from it: 8 * 2 =
    // 16.
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 2);

    unsigned char buffer[16] = {};
    // The picture's 14 bytes would fit into 15, but the check counts padded lines and wants 16. A
    // successful load then sets w to the real width of 7.
    EXPECT_EQ(foit_pcx_load_normal(path.c_str(), w, h, 15, buffer), -1);
    ASSERT_EQ(foit_pcx_load_normal(path.c_str(), w, h, 16, buffer), 0);
    EXPECT_EQ(w, 7);
    const unsigned char picture[14] = {1, 2, 3, 4, 5, 6, 7, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(std::vector<unsigned char>(buffer, buffer + 14),
              std::vector<unsigned char>(picture, picture + 14));

    unsigned char read[768];
    EXPECT_EQ(pcx_load_palette(path.c_str(), read), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read), 768), palette);

    // A file that cannot be opened gives -1, unlike a wrong depth, which ends the process.
    EXPECT_EQ(foit_pcx_load_normal(dir.file("missing.pcx").c_str(), w, h, 16, buffer), -1);
    EXPECT_EQ(foit_pcx_get_info(dir.file("missing.pcx").c_str(), w, h), -1);
}

TEST(PcxPictureDeathTest, NamedReadersEndTheProcessOnAWrongDepth) {
    const TempDir dir(GamePaths::GetBaseDirPath());
    const std::string path = dir.file("deep.pcx");
    const std::string bytes = Header(8, 3, 2, 2, 2) + Data({1, 2, 3, 4});
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Closing flushes the bytes to disk, which has to happen before the readers open the file by
    // name.
    std::fclose(f);
    unsigned short w = 0;
    unsigned short h = 0;
    unsigned char buffer[64];
    // Each call dies in its own child process, so the second check still runs. The 64 bytes are
    // ample for a 2 x 2 picture, which leaves the depth as the reason for the stop.
    EXPECT_DEATH(foit_pcx_load_normal(path.c_str(), w, h, 64, buffer), "not 8 bits-per-pixel");
    EXPECT_DEATH(foit_pcx_get_info(path.c_str(), w, h), "not 8 bits-per-pixel");
}

}  // namespace
