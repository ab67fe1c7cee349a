// Textures on a real context: DDS pictures (one level only through Texture, refused files
// reported as false), raw pixel uploads and the size checks in front of every upload.

#include "render/Texture.h"

#include <cstring>
#include <string>
#include <vector>

#include <SDL_opengl.h>

#include <gtest/gtest.h>

#include "system/DDS/Posix/DDSTexture.h"
#include "tests/common/DdsPicture.h"
#include "tests/common/GLTestContext.h"
#include "tests/morvane/TestStreams.h"

namespace {

// A DDS file: a header of the shared builder, then the level bytes. With `fourcc` the levels are
// compressed; without, uncompressed A8R8G8B8 (its header flags only the caps bit).
std::string Dds(uint32_t width, uint32_t height, uint32_t mipmaps, const char* fourcc,
                const std::string& reserved, const std::string& levels) {
    DdsHeader h = DdsHeader::Argb32(width, height);
    h.mipmaps = mipmaps;
    h.reserved = reserved;
    if (fourcc != nullptr) {
        // With a four-character code the format is given by that code alone, so the bit count and
        // the channel masks of the ARGB header are cleared.
        h.pixel_format_flags = 0x4;
        std::memcpy(&h.fourcc, fourcc, 4);
        h.bits = 0;
        h.red = h.green = h.blue = h.alpha = 0;
    } else {
        h.flags = 0x1;
    }
    return h.Build() + levels;
}

// Reads level 0 back as four bytes per pixel. Width and height must be those of the texture, since
// GL writes the level's real size into a buffer sized from them, and format must have four
// channels. Leaves no 2D texture bound.
std::vector<uint8_t> TextureBytes(const Texture& t, int width, int height, GLenum format) {
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, t.GetGLName());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, bytes.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return bytes;
}

// Four pixels of four bytes. All sixteen values differ, so a swapped channel or a misplaced pixel
// cannot go unnoticed.
const std::string kPixels("\x10\x20\x30\x40\x50\x60\x70\x80\x90\xA0\xB0\xC0\xD0\xE0\xF0\xFF", 16);

TEST(TextureGL, DdsPicturesLoadOrAreRefused) {
    GLTestContext gl;
    // A 4 x 4 DXT1 picture is a single block of 8 bytes. Its case below stores 8 as a
    // little-endian number in the first reserved word, which matches the level's size.
    const std::string dxt1Level(8, '\x55');
    struct Case {
        const char* what;
        std::string file;
        bool withSize;
        bool loads;
    };
    // The three-level file carries 32 bytes, more than the 16 + 4 + 4 its levels take, so it is
    // not refused for lack of data. The file cut short has 9 of its 16 bytes.
    const Case cases[] = {
        {"one level", Dds(2, 2, 1, nullptr, "", kPixels), false, true},
        {"three levels", Dds(2, 2, 3, nullptr, "", kPixels + kPixels), false, false},
        // ImageMagick's name in the reserved words: "IMAG" would be a 1,195,461,961-byte level.
        {"writer's name", Dds(2, 2, 1, nullptr, "IMAGEMAGICK", kPixels), false, true},
        {"writer's name, size known", Dds(2, 2, 1, nullptr, "IMAGEMAGICK", kPixels), true, true},
        {"fixed size that fits", Dds(4, 4, 1, "DXT1", std::string("\x08\0\0\0", 4), dxt1Level),
         true, true},
        {"level data cut short", Dds(2, 2, 1, nullptr, "", kPixels.substr(0, 9)), false, false},
        {"not a DDS", std::string(200, 'x'), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingReader reader(c.file);
        Texture texture;
        // A size of 0 stands for a file whose length the caller does not know.
        EXPECT_EQ(texture.InitFromDDS(reader, c.withSize ? c.file.size() : 0), c.loads);
        // A refused file must leave the texture without a GL name, not with an empty one.
        EXPECT_EQ(texture.GetGLName() != 0, c.loads);
        if (c.loads) {
            EXPECT_EQ(texture.GetUsage(), Texture::kStatic);
        }
    }
}

TEST(TextureGL, AOneLevelPictureKeepsItsPixels) {
    GLTestContext gl;
    RecordingReader reader(Dds(2, 2, 1, nullptr, "IMAGEMAGICK", kPixels));
    Texture texture;
    ASSERT_TRUE(texture.InitFromDDS(reader));
    EXPECT_EQ(texture.GetWidth(), 2);
    EXPECT_EQ(texture.GetLevel0Width(), 2);
    // A8R8G8B8 lies in a little-endian file as B, G, R, A, so reading back as GL_BGRA must return
    // the file's own bytes.
    const std::vector<uint8_t> bgra = TextureBytes(texture, 2, 2, GL_BGRA);
    EXPECT_EQ(std::string(bgra.begin(), bgra.end()), kPixels);
}

TEST(TextureGL, MipMappedPicturesGetMipMapFiltering) {
    GLTestContext gl;
    // DXT5 takes 16 bytes per 4 x 4 block: 8 x 8 is four blocks, 4 x 4 is one, and 2 x 2 still
    // fills a whole one. The one-level case leaves the last 32 bytes unused.
    const std::string levels(16 * 4 + 16 + 16, '\x11');
    struct Case {
        uint32_t mipmaps;
        GLint minFilter;
        GLint maxLevel;
    };
    // The highest level must be the level count less one. With a mipmap filter or a higher limit,
    // GL would treat a texture with missing levels as incomplete.
    const Case cases[] = {{1, GL_LINEAR, 0}, {3, GL_LINEAR_MIPMAP_LINEAR, 2}};
    for (const Case& c : cases) {
        RecordingReader reader(Dds(8, 8, c.mipmaps, "DXT5", "", levels));
        const DDSTextureResult result = gfxLoadDDSTexture(reader);
        EXPECT_EQ(result.levels, static_cast<int>(c.mipmaps));
        GLint minFilter = 0;
        GLint maxLevel = -1;
        // These queries go to the bound texture, so they rely on gfxLoadDDSTexture leaving its new
        // texture bound.
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
        EXPECT_EQ(minFilter, c.minFilter);
        EXPECT_EQ(maxLevel, c.maxLevel);
        GLint compressed = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
        EXPECT_EQ(compressed, GL_TRUE);
    }
}

TEST(TextureGL, RawPixelsUploadInTheChosenByteOrder) {
    GLTestContext gl;
    struct Case {
        bool swap;
        // What GL holds as R, G, B, A for the bytes 10 20 30 40.
        const char* rgba;
    };
    // With swap the bytes are taken as R, G, B, A. Without it they are B, G, R, A, so the third
    // byte, 30, becomes red.
    const Case cases[] = {{true, "\x10\x20\x30\x40"}, {false, "\x30\x20\x10\x40"}};
    for (const Case& c : cases) {
        Texture texture;
        ASSERT_TRUE(texture.Init(2, 2, Texture::NumBytesToFormat(4), Texture::kDynamic,
                                 Texture::kPoolDefault));
        ASSERT_TRUE(texture.SetAllPixels(kPixels.data(), 1, 2, 2, c.swap));
        GLint alignment = 0;
        // The upload ran with an alignment of 1. GL's default of 4 must be back afterwards,
        // because this setting is shared by all later uploads.
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, 4);
        const std::vector<uint8_t> rgba = TextureBytes(texture, 2, 2, GL_RGBA);
        EXPECT_EQ(std::string(rgba.begin(), rgba.begin() + 4), c.rgba);
    }
    Texture fromBmp;
    ASSERT_TRUE(fromBmp.InitFromBMP(kPixels.data(), 2, 2, 4));
    EXPECT_EQ(fromBmp.GetUsage(), Texture::kDynamic);
    const std::vector<uint8_t> rgba = TextureBytes(fromBmp, 2, 2, GL_RGBA);
    // InitFromBMP takes its bytes as R, G, B, A, the same order as the swapped upload above.
    EXPECT_EQ(std::string(rgba.begin(), rgba.end()), kPixels);
}

TEST(TextureGL, SizesAndAlignmentsOutsideTheLimitsAreRefused) {
    GLTestContext gl;
    struct Case {
        int width, height, alignment;
    };
    // One case each for a zero width, a negative height, a width of 1,048,576 and an alignment GL
    // does not know (it takes 1, 2, 4 or 8). kPixels holds just 16 bytes, so the refusal must come
    // before any pixel is read.
    const Case cases[] = {{0, 4, 4}, {4, -1, 4}, {1 << 20, 4, 4}, {4, 4, 3}};
    for (const Case& c : cases) {
        Texture texture;
        EXPECT_FALSE(texture.InitFromBMP(kPixels.data(), c.width, c.height, c.alignment))
            << c.width << "x" << c.height << "@" << c.alignment;
    }
    Texture target;
    EXPECT_TRUE(target.Init(64, 36, Texture::NumBytesToFormat(3), Texture::kRenderTarget,
                            Texture::kPoolDefault));
    EXPECT_NE(target.GetGLName(), 0u);
    EXPECT_FALSE(target.SetAllPixels(kPixels.data(), 4, 2, 2, true));
    Texture tooWide;
    EXPECT_FALSE(tooWide.Init(1 << 20, 1, Texture::NumBytesToFormat(4), Texture::kStatic,
                              Texture::kPoolDefault));
}

TEST(TextureGL, TheLastHolderDeletesTheGLTexture) {
    GLTestContext gl;
    // Declared after gl, so even if an assertion ends the test early, the last reference goes
    // while the context still exists.
    boost::shared_ptr<uint32_t> handle;
    {
        Texture texture;
        ASSERT_TRUE(texture.Init(2, 2, Texture::NumBytesToFormat(4), Texture::kStatic,
                                 Texture::kPoolDefault));
        // This second reference keeps the GL texture alive when the Texture object goes out of
        // scope.
        handle = texture.GetTexHandle();
        EXPECT_EQ(glIsTexture(*handle), GL_TRUE);
    }
    // The name is copied first, because the number behind handle is gone after the reset.
    const GLuint name = *handle;
    handle.reset();
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

}  // namespace

TEST(Texture, FormatsByBytesPerPixel) {
    // Byte counts outside 1 to 4 fall back to GL_RGBA8.
    const std::pair<int, uint32_t> formats[] = {{0, GL_RGBA8}, {1, GL_ALPHA8}, {2, GL_LUMINANCE16},
                                                {3, GL_RGB8},  {4, GL_RGBA8},  {5, GL_RGBA8}};
    for (const auto& f : formats) {
        EXPECT_EQ(Texture::NumBytesToFormat(f.first), f.second) << f.first;
    }
    // Not the inverse of the table above: 3 bytes give GL_RGB8, which counts as 4 bytes per pixel
    // here. The unsized GL_RGB is not recognised and gives 0.
    const std::pair<uint32_t, int> sizes[] = {{GL_ALPHA8, 1}, {GL_LUMINANCE16, 2}, {GL_RGB8, 4},
                                              {GL_RGBA8, 4},  {GL_BGRA, 4},        {GL_RGB, 0}};
    for (const auto& s : sizes) {
        EXPECT_EQ(Texture::ComputeBytesPerPixel(s.first), s.second) << s.first;
    }
}
