#pragma once
// The decompression atlas: two system-memory buffers written in alternate frames (a picture
// decoded last frame can be copied from the other buffer while this frame's is written by the
// image workers) and a ring of GPU textures (this frame's upload never rewrites a texture the GPU
// may still read, and a frame's texture can be kept). Pixels are 16x16 blocks, numbered row by
// row, width / 16 blocks per row; the fight's atlas is 1024 x 2048 pixels of 4 bytes (B, G, R, A).
//
// Per drawn frame: StartNewFrame; the write buffer goes to the workers; images are placed (they
// advance blocksUsed); the workers are awaited; CopyDirtyToGPU. Main thread, except that the
// workers write this frame's buffer, each its own blocks, between StartNewFrame and the wait.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CompressedImage;
class Texture;
class TiledSprite;

class PairedTiledSprite final {
public:
    PairedTiledSprite();
    ~PairedTiledSprite();
    PairedTiledSprite(const PairedTiledSprite&) = delete;
    PairedTiledSprite& operator=(const PairedTiledSprite&) = delete;

    // The buffers, then n + 1 dynamic textures of the atlas size (n at least 1). Width must be a
    // positive multiple of 16. False (nothing usable) for a refused size.
    bool Init(int width, int height, int bytesPerPixel, int ringSize);
    // Only the two buffers and the frame count, without textures: for decoding without a GL
    // context (tools, tests). CopyDirtyToGPU then uploads nothing.
    bool InitBuffers(int width, int height, int bytesPerPixel);
    void StartNewFrame();
    uint8_t* GetLockedMemWriteOnlyNoOverwrite();
    const uint8_t* GetPreviousFrameLockedMemReadOnly() const;
    void LockSysTex() {}
    void UnlockSysTex() {}
    // Uploads the block rows in use of the current buffer into this frame's texture (the whole
    // buffer on the texture's first upload) when any block was placed; false when nothing was
    // uploaded.
    bool CopyDirtyToGPU();
    Texture* GetGPUTexture() const;
    // Keeps this frame's texture in the ring until the ring position comes back to it.
    void SaveCurrentGPUTexture();
    void EnqueueImageToCopy(CompressedImage* image) { copyQueue.push_back(image); }
    // This (4-byte) atlas gets B, G, R from the current buffers of three 1-byte atlases, alpha
    // 255, over the block rows r uses.
    void ConsolidateA8Textures(const PairedTiledSprite& r, const PairedTiledSprite& g,
                               const PairedTiledSprite& b);

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetWidthInBlocks() const { return mWidth / 16; }
    // Blocks the atlas holds.
    int GetCapacityInBlocks() const { return (mWidth / 16) * (mHeight / 16); }
    int GetBytesPerPixel() const { return mBytesPerPixel; }
    int32_t GetFrameCounter() const { return frameCounter; }
    // Index of this frame's texture among the n + 1.
    int GetCurrentTextureIndex() const;
    size_t GetBufferBytes() const { return mBufferBytes; }

    // Blocks placed in this frame's buffer; images place themselves by advancing it.
    int32_t blocksUsed = 0;
    int32_t frameCounter = 0;
    std::vector<CompressedImage*> copyQueue;

private:
    struct FreeBlock {
        void operator()(uint8_t* p) const;
    };

    int mWidth = 0;
    int mHeight = 0;
    int mBytesPerPixel = 0;
    std::vector<std::shared_ptr<TiledSprite>> mTextureSprites;
    std::vector<Texture*> mTextures;
    std::vector<int> mRingOrder;
    int mRingPosition = 0;
    int mSpareTexture = 0;
    std::unique_ptr<uint8_t, FreeBlock> mBlock;
    size_t mBufferBytes = 0;
    uint8_t* mBuffers[2] = {nullptr, nullptr};
};
