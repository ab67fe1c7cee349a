/*
 * Creates GL textures and fills them from raw pixels or DDS pictures. Init and InitFromBMP fix the
 * format and make the GL name; SetAllPixels then defines the storage and records its size, against
 * which SetPixelRows checks partial uploads. The upload methods leave binding 0 and unpack
 * alignment 4 behind them, while SetFilterType leaves its texture bound. Refused input is answered
 * with false, but an unsupported format in SetAllPixels stops the process.
 */
#include "render/Texture.h"

#include <cstddef>
#include <vector>

#include <SDL_opengl.h>

#include "morvane/exception.h"
#include "system/DDS/Posix/DDSTexture.h"
#include "system/Error.h"
#include "system/LogManager.h"
#include "system/ZOutput.h"

namespace {

bool SizeAllowed(const char* function, int width, int height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // When the query yields no usable limit, 16384 takes its place, so sizes are still bounded.
    if (maxSize <= 0) {
        maxSize = 16384;
    }
    if (width < 1 || height < 1 || width > maxSize || height > maxSize) {
        gLogManager.Log("%s: refused texture size %d x %d (limit %d)", function, width, height,
                        maxSize);
        return false;
    }
    return true;
}

bool AlignmentAllowed(const char* function, int alignment) {
    // These are the values GL accepts; for another one glPixelStorei would raise an error and keep
    // the previous alignment.
    if (alignment == 1 || alignment == 2 || alignment == 4 || alignment == 8) {
        return true;
    }
    gLogManager.Log("%s: refused unpack alignment %d", function, alignment);
    return false;
}

}  // namespace

Texture::Texture() = default;
Texture::~Texture() = default;

uint32_t Texture::NumBytesToFormat(int bytesPerPixel) {
    switch (bytesPerPixel) {
        case 1:
            return GL_ALPHA8;
        case 2:
            return GL_LUMINANCE16;
        case 3:
            return GL_RGB8;
        default:
            return GL_RGBA8;
    }
}

int Texture::ComputeBytesPerPixel(uint32_t format) {
    switch (format) {
        case GL_ALPHA8:
            return 1;
        case GL_LUMINANCE16:
            return 2;
        // GL_RGB8 counts as 4 here although NumBytesToFormat picks it for 3, so the two functions
        // are not inverses for that size.
        case GL_RGB8:
        case GL_RGBA8:
        case GL_BGRA:
            return 4;
        default:
            return 0;
    }
}

bool Texture::CreateGLTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    // Replacing the handle gives up this object's hold on an earlier texture; other holders keep
    // that one alive.
    mTexHandle = MakeGLTextureHandle(name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL's default minifying filter expects mipmaps, and a texture with one level would be
    // incomplete under it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name != 0;
}

bool Texture::Init(int width, int height, uint32_t format, Usage usage, MemPool) {
    if (!SizeAllowed("Texture::Init", width, height)) {
        return false;
    }
    // The fields are set before the GL texture is made, so they hold the new values even when that
    // step fails.
    mWidth = width;
    mHeight = height;
    mUsage = usage;
    mFormat = format;
    if (!CreateGLTexture()) {
        return false;
    }
    if (usage == kRenderTarget) {
        // A render target's storage exists before anything is drawn into it; it starts black.
        const std::vector<uint8_t> black(static_cast<size_t>(width) * height * 4, 0);
        glBindTexture(GL_TEXTURE_2D, GetGLName());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, black.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        mStorageWidth = width;
        mStorageHeight = height;
    }
    return true;
}

bool Texture::InitFromDDS(mv::binary_reader& reader, uint64_t streamBytes) {
    DDSTextureResult loaded;
    try {
        // The reader reports a bad picture by exception; the result goes into a local, so the
        // members are untouched at that point.
        loaded = gfxLoadDDSTexture(reader, streamBytes);
    } catch (const mv::x_exception& failure) {
        gLogManager.Log("Texture::InitFromDDS: refused DDS picture: %s", failure.what());
        return false;
    }
    if (loaded.levels != 1 || !loaded.handle || *loaded.handle == 0) {
        gLogManager.Log("Texture::InitFromDDS: refused DDS picture with %d levels (one expected)",
                        loaded.levels);
        glBindTexture(GL_TEXTURE_2D, 0);
        return false;
    }
    // Nothing is bound here: the clamping applies to the texture that the loader left bound. The
    // filters stay as the loader set them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The format and storage size are not recorded. On a fresh object SetPixelRows therefore
    // refuses rows, and SetAllPixels would reach its format abort.
    mTexHandle = loaded.handle;
    mUsage = kStatic;
    mWidth = loaded.width;
    mHeight = loaded.height;
    mLevel0Width = loaded.level0Width;
    mLevel0Height = loaded.level0Height;
    glFlush();
    return true;
}

bool Texture::InitFromBMP(const void* pixels, int width, int height, int alignment) {
    if (!SizeAllowed("Texture::InitFromBMP", width, height) ||
        !AlignmentAllowed("Texture::InitFromBMP", alignment)) {
        return false;
    }
    mWidth = width;
    mHeight = height;
    mUsage = kDynamic;
    mFormat = GL_RGBA8;
    CreateGLTexture();
    return SetAllPixels(pixels, alignment, width, height, true);
}

bool Texture::SetAllPixels(const void* pixels, int alignment, int width, int height, bool swap) {
    // Relies on the enum's order: usages above kDynamic, that is render targets, take no pixels.
    if (mUsage > kDynamic) {
        ZOutputFunc("SetAllPixels() not implemented for this usage type\n");
        return false;
    }
    if (!SizeAllowed("Texture::SetAllPixels", width, height) ||
        !AlignmentAllowed("Texture::SetAllPixels", alignment) || !mTexHandle) {
        return false;
    }
    ZOutputFunc("Texture::SetAllPixels - uploading [%d,%d]@[%d] swap[%d] :: %d\n", width, height,
                alignment, swap ? 1 : 0, static_cast<int>(GetGLName()));
    if (mFormat != GL_ALPHA8 && mFormat != GL_RGBA8) {
        ZOutputFunc("Texture::SetAllPixels - Invalid format");
        Error::abort_fwd();
    }
    glBindTexture(GL_TEXTURE_2D, GetGLName());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    if (mFormat == GL_ALPHA8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                     pixels);
    } else {
        // The reversed packed type puts the first component in the lowest byte of a 32-bit word,
        // so on a little-endian machine memory reads R, G, B, A for GL_RGBA and B, G, R, A for
        // GL_BGRA.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, swap ? GL_RGBA : GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The alignment belongs to the context, not the texture; left changed, it would make later
    // uploads misread their rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    mStorageWidth = width;
    mStorageHeight = height;
    return true;
}

bool Texture::SetPixelRows(const void* pixels, int alignment, int width, int firstRow, int rowCount,
                           bool swap) {
    // The row limit is tested by subtraction because firstRow + rowCount could overflow. With 256
    // stored rows and firstRow 250, a rowCount of 6 passes and 7 is refused.
    if (!mTexHandle || width != mStorageWidth || firstRow < 0 || rowCount <= 0 ||
        rowCount > mStorageHeight - firstRow ||
        !AlignmentAllowed("Texture::SetPixelRows", alignment) ||
        (mFormat != GL_ALPHA8 && mFormat != GL_RGBA8)) {
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, GetGLName());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    if (mFormat == GL_ALPHA8) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, rowCount, GL_ALPHA, GL_UNSIGNED_BYTE,
                        pixels);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, rowCount, swap ? GL_RGBA : GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return true;
}

void Texture::SetFilterType(int glFilter) {
    glBindTexture(GL_TEXTURE_2D, GetGLName());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter);
}
