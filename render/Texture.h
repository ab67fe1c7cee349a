#pragma once
// One game-side OpenGL 2D texture: a DDS picture, a raw RGBA block, or a dynamic texture that
// palettes, feature rows and the atlas rewrite. The GL texture lives in a shared handle (a
// pointer to its GL name) whose last holder deletes it. Every usage has a GL texture; 2 (render
// target) gets its storage at once, black, is drawn into by the renderer and takes no pixels.
// Main thread only (every operation calls GL).
//
// Sizes are outside data: widths and heights outside 1..the driver's texture limit and unpack
// alignments other than 1, 2, 4 or 8 are refused with false and a log line before anything is
// allocated or uploaded.

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

namespace mv {
class binary_reader;
}
struct int_rect_struct;

class Texture {
public:
    enum Usage { kStatic = 0, kDynamic = 1, kRenderTarget = 2 };
    // Passed by creators; no effect.
    enum MemPool { kPoolDefault = 0, kPoolManaged = 1, kPoolSystem = 2 };

    Texture();
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Stores the size, format and usage and makes a new GL texture (clamped, linear); for usages 0
    // and 1 the first SetAllPixels defines its storage. False for a refused size.
    bool Init(int width, int height, uint32_t format, Usage usage, MemPool pool);
    // A one-level DDS picture. False (nothing changed, one log line) for a picture the reader
    // refuses or one with more than one level.
    bool InitFromDDS(mv::binary_reader& reader, uint64_t streamBytes = 0);
    // Raw R, G, B, A bytes (not a BMP file): a dynamic GL_RGBA8 texture uploaded at once.
    bool InitFromBMP(const void* pixels, int width, int height, int alignment);
    // Uploads the whole picture; `swap` true reads bytes R, G, B, A, false B, G, R, A (GL_RGBA8
    // textures; GL_ALPHA8 takes one byte per pixel). False for usage 2 or a refused size; a
    // texture of another format is a broken invariant and stops the process.
    bool SetAllPixels(const void* pixels, int alignment, int width, int height, bool swap);
    // Uploads rows firstRow .. firstRow + rowCount - 1 of a picture whose whole storage an earlier
    // SetAllPixels defined at this width; `pixels` is the first of those rows. False (nothing
    // uploaded) when there is no such storage or the rows pass it.
    bool SetPixelRows(const void* pixels, int alignment, int width, int firstRow, int rowCount,
                      bool swap);
    void SetFilterType(int glFilter);

    boost::shared_ptr<uint32_t> GetTexHandle() const { return mTexHandle; }
    // 0 without a GL texture.
    uint32_t GetGLName() const { return mTexHandle ? *mTexHandle : 0; }
    Usage GetUsage() const { return mUsage; }
    void* GetMappedMemory() const { return nullptr; }
    // Uploads always cover the whole picture: nothing is recorded.
    bool AddDirtyRect(const int_rect_struct&) { return true; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetLevel0Width() const { return mLevel0Width; }
    int GetLevel0Height() const { return mLevel0Height; }
    uint32_t GetFormat() const { return mFormat; }

    static uint32_t NumBytesToFormat(int bytesPerPixel);
    static int ComputeBytesPerPixel(uint32_t format);

    std::string mName;

private:
    bool CreateGLTexture();

    int mWidth = -1;
    int mHeight = -1;
    int mLevel0Width = 0;
    int mLevel0Height = 0;
    uint32_t mFormat = 0;
    // The size SetAllPixels last gave the GL storage; 0 before.
    int mStorageWidth = 0;
    int mStorageHeight = 0;
    Usage mUsage = kStatic;
    boost::shared_ptr<uint32_t> mTexHandle;
};
