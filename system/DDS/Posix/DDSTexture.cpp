/*
 * Reads a DDS stream level by level and uploads each level to a new OpenGL texture. The header is
 * opened and checked first: pixel format, picture size against the driver's limit, and the fixed
 * level size against the stream. One buffer large enough for the biggest level is then allocated
 * and reused for every level. The texture name goes into a shared handle before the first level is
 * read, so a failure during reading also deletes the texture. Filtering, wrapping and the level
 * limit are set last, once the number of levels is known.
 */
#include "system/DDS/Posix/DDSTexture.h"

#include <vector>

#include <SDL.h>
#include <SDL_opengl.h>
#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/dds.h"
#include "morvane/dds_read_wrapper.h"
#include "morvane/exception.h"
#include "morvane/temp_mem.h"

namespace {

// Owns one texture name. Copying is forbidden because two owners would delete the same name twice.
struct GLTexture {
    uint32_t name = 0;
    explicit GLTexture(uint32_t n) : name(n) {}
    ~GLTexture() { glDeleteTextures(1, &name); }
    GLTexture(const GLTexture&) = delete;
    GLTexture& operator=(const GLTexture&) = delete;
};

struct GLUpload {
    bool compressed;
    GLint internalFormat;
    GLenum format;
    GLenum type;
};

// The format number is the row index, so the order of the rows must stay in step with the numbers
// dds_open reports. Compressed rows leave format and type at 0, since their upload takes neither.
GLUpload UploadFor(int index) {
    static const GLUpload kUploads[] = {
        {true, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0},
        {true, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0},
        {true, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0},
        {true, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0},
        {true, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0},
        {false, 4, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
        {false, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV},
        {false, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
        {false, 3, GL_BGR, GL_UNSIGNED_BYTE},
        {false, GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
        {false, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {false, GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE},
    };
    if (index < 0 || index > 11) {
        MV_FAIL(mv::x_data()) << boost::errinfo_api_function("get_internal_format");
    }
    return kUploads[index];
}

PFNGLCOMPRESSEDTEXIMAGE2DPROC CompressedTexImage2D() {
    static const PFNGLCOMPRESSEDTEXIMAGE2DPROC fn = reinterpret_cast<PFNGLCOMPRESSEDTEXIMAGE2DPROC>(
        SDL_GL_GetProcAddress("glCompressedTexImage2D"));
    return fn;
}

// The computed size of level 0, whatever the header's fixed size says.
int64_t ComputedLevelSize(const mv::dds_read_info& info) {
    const mv::dds_read_wrapper& s = *info.state;
    return int64_t(s.row_size()) * s.row_count();
}

constexpr uint64_t kHeaderBytes = 128;

}  // namespace

boost::shared_ptr<uint32_t> MakeGLTextureHandle(uint32_t glName) {
    const boost::shared_ptr<GLTexture> owner = boost::make_shared<GLTexture>(glName);
    // The aliasing constructor: the pointer shows the name, but the reference count belongs to the
    // GLTexture, whose destructor deletes the texture.
    return boost::shared_ptr<uint32_t>(owner, &owner->name);
}

DDSTextureResult gfxLoadDDSTexture(mv::binary_reader& reader, uint64_t streamBytes) {
    mv::dds_read_info info = mv::dds_open(reader);
    const GLUpload upload = UploadFor(info.format);

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0 && (info.width > maxSize || info.height > maxSize)) {
        MV_FAIL(mv::x_data());
    }
    if (info.fixed_level_size != 0) {
        const uint64_t fixed = info.fixed_level_size;
        // A stream of 1128 bytes leaves 1000 after the header: two levels of 500 fit, two of 501
        // do not. Testing the stream size first also keeps the unsigned subtraction from wrapping.
        const bool fits = streamBytes > kHeaderBytes
                              ? fixed * uint64_t(info.mipmap_count) <= streamBytes - kHeaderBytes
                              : int64_t(fixed) <= ComputedLevelSize(info);
        if (!fits) {
            info.fixed_level_size = 0;
            // The value is held in two places, and both must be cleared so that they agree.
            info.state->fixed_level_size = 0;
        }
    }
    // Every later level is no larger than level 0 (or the same fixed size); the driver reads a
    // whole computed level even when a fixed size is smaller.
    const int64_t computed = ComputedLevelSize(info);
    const int fixedOrComputed = mv::dds_next_mipmap_size(info);
    // Takes the larger of the two: a fixed size of 500 with a computed 1024 still gets 1024 bytes,
    // so the driver does not read past the end.
    const int bufferSize =
        fixedOrComputed > computed ? fixedOrComputed : static_cast<int>(computed);
    mv::temp_mem scratch(static_cast<unsigned long>(bufferSize));
    std::vector<unsigned char> fallback;
    void* buffer = scratch.data;
    // The scratch memory may come back null; the vector then stands in, and both last until the
    // function ends.
    if (buffer == nullptr) {
        fallback.resize(static_cast<size_t>(bufferSize));
        buffer = fallback.data();
    }

    GLuint name = 0;
    glGenTextures(1, &name);
    DDSTextureResult result;
    result.handle = MakeGLTextureHandle(name);
    result.width = info.width;
    result.height = info.height;
    // Rows are packed without padding. At GL's default alignment of 4, a row of three BGR pixels
    // would be read as 12 bytes instead of 9.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool more = true;
    for (int level = 0; more; ++level) {
        // Width, height and size are asked for before the read, because they describe the level
        // about to be read.
        const int width = mv::dds_next_mipmap_width(info);
        const int height = mv::dds_next_mipmap_height(info);
        const int size = mv::dds_next_mipmap_size(info);
        if (level == 0) {
            result.level0Width = width;
            result.level0Height = height;
        }
        more = mv::dds_read_next_mipmap(info, 0, buffer, 0);
        glBindTexture(GL_TEXTURE_2D, name);
        if (upload.compressed) {
            if (CompressedTexImage2D() != nullptr) {
                CompressedTexImage2D()(GL_TEXTURE_2D, level,
                                       static_cast<GLenum>(upload.internalFormat), width, height, 0,
                                       size, buffer);
            }
        } else {
            glTexImage2D(GL_TEXTURE_2D, level, upload.internalFormat, width, height, 0,
                         upload.format, upload.type, buffer);
        }
        result.levels = level + 1;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A mipmap filter needs a chain of levels, so a single level gets the plain linear filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    result.levels == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Three levels give a maximum of 2. Without this limit, a chain that stops before 1x1 would
    // count as incomplete and could not be sampled with mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, result.levels - 1);
    return result;
}
