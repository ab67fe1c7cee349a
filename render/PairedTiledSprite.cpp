/*
 * Keeps two system-memory pixel buffers and a set of GPU textures in step, one frame at a time.
 * The parity of frameCounter picks the buffer being written, and the ring position picks the
 * texture that receives it. StartNewFrame moves both on and resets blocksUsed, which later decides
 * how many pixel rows CopyDirtyToGPU sends. With InitBuffers alone the ring is empty, and the
 * texture methods then answer -1, null or false, or do nothing.
 */
#include "render/PairedTiledSprite.h"

#include <algorithm>
#include <cstdlib>

#include "render/Texture.h"
#include "render/TiledSprite.h"
#include "system/ZOutput.h"

namespace {

constexpr size_t kAlignment = 1 << 20;
constexpr size_t kCopyQueueReserve = 50;
constexpr int kLargestFrame = 2147483647;

}  // namespace

// The block comes from aligned_alloc, so it must go back through free and not delete.
void PairedTiledSprite::FreeBlock::operator()(uint8_t* p) const {
    std::free(p);
}

PairedTiledSprite::PairedTiledSprite() = default;

PairedTiledSprite::~PairedTiledSprite() = default;

bool PairedTiledSprite::InitBuffers(int width, int height, int bytesPerPixel) {
    // The area cap of 2^28 pixels, at 4 bytes each and two buffers, bounds the block at 2 GiB. The
    // product is taken in 64 bits because two large ints would overflow.
    if (width < 16 || width % 16 != 0 || height < 16 || height % 16 != 0 || bytesPerPixel < 1 ||
        bytesPerPixel > 4 || int64_t{width} * height > (int64_t{1} << 28)) {
        ZOutputFunc("PairedTiledSprite::Init: refused atlas %d x %d @ %d\n", width, height,
                    bytesPerPixel);
        return false;
    }
    mWidth = width;
    mHeight = height;
    mBytesPerPixel = bytesPerPixel;
    blocksUsed = 0;
    // Starting at 1 makes buffer 1 the first to be written and buffer 0 the previous one, and
    // keeps frameCounter - 1 from going negative.
    frameCounter = 1;
    copyQueue.clear();
    copyQueue.reserve(kCopyQueueReserve);
    const size_t pixelBytes = bytesPerPixel == 3 ? 4 : static_cast<size_t>(bytesPerPixel);
    mBufferBytes = pixelBytes * static_cast<size_t>(width) * static_cast<size_t>(height);
    // aligned_alloc wants a multiple of the alignment, so the size is rounded up to whole MiB:
    // 1024 x 2048 at 4 bytes needs exactly 16, while 16 x 16 still takes 1.
    const size_t total = (2 * mBufferBytes + kAlignment - 1) / kAlignment * kAlignment;
    mBlock.reset(static_cast<uint8_t*>(std::aligned_alloc(kAlignment, total)));
    if (!mBlock) {
        ZOutputFunc("PairedTiledSprite::Init: out of memory for %zu bytes\n", total);
        mBuffers[0] = mBuffers[1] = nullptr;
        return false;
    }
    // Zeroed so that a frame's first upload never shows what the allocator left.
    std::fill(mBlock.get(), mBlock.get() + 2 * mBufferBytes, uint8_t{0});
    mBuffers[0] = mBlock.get();
    mBuffers[1] = mBlock.get() + mBufferBytes;
    return true;
}

bool PairedTiledSprite::Init(int width, int height, int bytesPerPixel, int ringSize) {
    ZOutputFunc("PairedTiledSprite::Init [%d,%d]@[%d] [%d]tiles\n", width, height, bytesPerPixel,
                ringSize);
    if (!InitBuffers(width, height, bytesPerPixel)) {
        return false;
    }
    // Even a ringSize of 0 gives one ring slot and one spare, so two textures can alternate.
    const int n = std::max(ringSize, 1);
    mTextureSprites.assign(static_cast<size_t>(n) + 1, nullptr);
    mTextures.assign(static_cast<size_t>(n) + 1, nullptr);
    for (int i = 0; i <= n; ++i) {
        std::shared_ptr<TiledSprite> sprite = std::make_shared<TiledSprite>();
        sprite->InitAsDynamic(width, height, bytesPerPixel, nullptr);
        // A borrowed pointer: the sprite stored beside it keeps the texture alive, so both vectors
        // must be rebuilt together. It is read before the move empties the local.
        mTextures[static_cast<size_t>(i)] = sprite->mainTexture.get();
        mTextureSprites[static_cast<size_t>(i)] = std::move(sprite);
    }
    mRingPosition = 0;
    mRingOrder.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        mRingOrder[static_cast<size_t>(i)] = i;
    }
    mSpareTexture = n;
    return true;
}

void PairedTiledSprite::StartNewFrame() {
    ZOutputFunc("PairedTiledSprite::StartNewFrame\n");
    blocksUsed = 0;
    // The largest count is odd: wrapping to 2 (not 1) keeps the two buffers alternating, so the
    // frame after the wrap neither rewrites nor copies from the buffer it is writing.
    frameCounter = frameCounter >= kLargestFrame ? 2 : frameCounter + 1;
    copyQueue.clear();
    if (copyQueue.capacity() < kCopyQueueReserve) {
        copyQueue.reserve(kCopyQueueReserve);
    }
    // With n = 2 the ring starts as 0, 1 with spare 2: the first frame draws into texture 2 and 0
    // becomes the spare.
    if (!mRingOrder.empty()) {
        // The last unsaved frame's texture becomes the spare; the spare is this frame's.
        std::swap(mRingOrder[static_cast<size_t>(mRingPosition)], mSpareTexture);
    }
}

uint8_t* PairedTiledSprite::GetLockedMemWriteOnlyNoOverwrite() {
    return mBuffers[frameCounter % 2];
}

const uint8_t* PairedTiledSprite::GetPreviousFrameLockedMemReadOnly() const {
    return mBuffers[(frameCounter - 1) % 2];
}

int PairedTiledSprite::GetCurrentTextureIndex() const {
    return mRingOrder.empty() ? -1 : mRingOrder[static_cast<size_t>(mRingPosition)];
}

Texture* PairedTiledSprite::GetGPUTexture() const {
    const int index = GetCurrentTextureIndex();
    return index < 0 ? nullptr : mTextures[static_cast<size_t>(index)];
}

// Moving on makes the next StartNewFrame swap another slot, so this texture stays out of use. With
// a single slot the position stays 0 and nothing is kept.
void PairedTiledSprite::SaveCurrentGPUTexture() {
    if (!mRingOrder.empty()) {
        mRingPosition = (mRingPosition + 1) % static_cast<int>(mRingOrder.size());
    }
}

// blocksUsed is rounded up to whole block rows: at 1024 pixels wide a row holds 64 blocks, so 65
// blocks send 2 rows, or 32 pixel rows. The whole picture is sent only when SetPixelRows returns
// false.
bool PairedTiledSprite::CopyDirtyToGPU() {
    const int perRow = GetWidthInBlocks();
    if (perRow <= 0 || blocksUsed <= 0) {
        return false;
    }
    Texture* texture = GetGPUTexture();
    if (texture == nullptr) {
        return false;
    }
    // Only the block rows in use: no quad of this frame points past them, and a texture whose
    // storage is not yet defined gets the whole picture once.
    const int64_t rows =
        std::min<int64_t>((int64_t{blocksUsed} + perRow - 1) / perRow * 16, mHeight);
    return texture->SetPixelRows(GetLockedMemWriteOnlyNoOverwrite(), mBytesPerPixel, mWidth, 0,
                                 static_cast<int>(rows), false) ||
           texture->SetAllPixels(GetLockedMemWriteOnlyNoOverwrite(), mBytesPerPixel, mWidth,
                                 mHeight, false);
}

void PairedTiledSprite::ConsolidateA8Textures(const PairedTiledSprite& r,
                                              const PairedTiledSprite& g,
                                              const PairedTiledSprite& b) {
    // Taken over before any early return, so that a later CopyDirtyToGPU covers the same block
    // rows as r.
    blocksUsed = r.blocksUsed;
    const int k = GetWidthInBlocks();
    if (k <= 0 || blocksUsed <= 0 || mBytesPerPixel != 4) {
        return;
    }
    const int64_t rows = (blocksUsed + k - 1) / k;
    int64_t count = int64_t{k} * rows * 256;
    // Never past any of the four buffers.
    for (const PairedTiledSprite* atlas : {&r, &g, &b}) {
        count = std::min<int64_t>(count, static_cast<int64_t>(atlas->mBufferBytes));
    }
    // Counted in pixels: the sources spend one byte on each and this buffer four.
    count = std::min<int64_t>(count, static_cast<int64_t>(mBufferBytes / 4));
    const uint8_t* rb = r.mBuffers[r.frameCounter % 2];
    const uint8_t* gb = g.mBuffers[g.frameCounter % 2];
    const uint8_t* bb = b.mBuffers[b.frameCounter % 2];
    uint8_t* out = GetLockedMemWriteOnlyNoOverwrite();
    if (rb == nullptr || gb == nullptr || bb == nullptr || out == nullptr) {
        return;
    }
    for (int64_t i = 0; i < count; ++i) {
        out[4 * i + 0] = bb[i];
        out[4 * i + 1] = gb[i];
        out[4 * i + 2] = rb[i];
        out[4 * i + 3] = 0xFF;
    }
}
