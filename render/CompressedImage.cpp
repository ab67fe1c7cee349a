/*
 * Keeps a sprite picture as a bitmap of present 16 by 16 pixel blocks and three run-length
 * streams, decodes it into an atlas and builds the quads that draw it. AddToThreadQueue reserves
 * consecutive atlas blocks and queues the work, UnRLEToTexture expands the streams into them, and
 * MakeVertexList points a sprite's vertices at the same blocks. CopyFromPreviousFrame copies last
 * frame's pixels instead of decoding. mAtlasStartBlock and mLastQueuedFrame link these steps, so a
 * queued picture must not be cleared or moved before WaitForProcessingFinished returns.
 */
#include "render/CompressedImage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "qz/shader_params.h"
#include "render/AtlasOptimizer.h"
#include "render/PairedTiledSprite.h"
#include "render/Renderable.h"
#include "render/StripDecoder.h"
#include "render/TiledSprite.h"
#include "render/TiledSpriteRenderList_struct.h"
#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "system/RecordFields.h"
#include "system/ZOutput.h"

namespace {

constexpr int kRows = CompressedImage::kBlockSize;

// The largest stream a strip of `blocks` blocks can need: every byte a literal run of its own,
// plus one long header.
uint64_t MaxStreamBytes(int blocks) {
    // ReadFromFile tests stored lengths against this before it allocates, so a damaged length
    // cannot ask for a huge buffer. One block allows 2 * 16 * 16 + 8 = 520 bytes.
    return 2ull * kRows * kRows * static_cast<uint64_t>(blocks) + 8;
}

int PopCount(const std::vector<uint8_t>& bits, int count) {
    int set = 0;
    for (int i = 0; i < count; ++i) {
        // Bits run from the least significant up, as in DoesBlockExist. A count of 10 takes all of
        // byte 0 and bits 0 and 1 of byte 1; padding bits beyond the count are ignored.
        set += (bits[static_cast<size_t>(i) / 8] >> (i % 8)) & 1;
    }
    return set;
}

bool ValidStrip(const void* stream, void* dest, int numBlocks, int startBlock, int width) {
    // The strip must end inside the atlas. Sum and product are taken in 64 bits so that large
    // arguments cannot wrap round and pass the test.
    return stream != nullptr && dest != nullptr && numBlocks > 0 && startBlock >= 0 && width > 0 &&
           static_cast<int64_t>(startBlock) + numBlocks <=
               static_cast<int64_t>(width) * CompressedImage::kAtlasHeightInBlocks;
}

// Lane 0 of the decoder serves whichever stream is given; kind alone decides how its bytes are
// unpacked. destByte is that lane's byte of atlas pixel 0, and startBlock selects the place from
// there. Scatter runs only after a complete expansion, so a failed stream leaves the atlas as it
// was.
bool DecodeOneLane(const void* stream, unsigned size, void* destByte, int numBlocks, int startBlock,
                   int atlasWidthInBlocks, StripDecoder::Kind kind) {
    if (!ValidStrip(stream, destByte, numBlocks, startBlock, atlasWidthInBlocks)) {
        return false;
    }
    StripDecoder& decoder = StripDecoder::ForThisThread();
    if (!decoder.Expand(0, stream, size, numBlocks, kind)) {
        return false;
    }
    uint8_t* const dest[StripDecoder::kLanes] = {static_cast<uint8_t*>(destByte), nullptr, nullptr};
    decoder.Scatter(dest, numBlocks, startBlock, atlasWidthInBlocks);
    return true;
}

}  // namespace

static_assert(sizeof(CompressedImage::BlockVertex) == sizeof(Renderable::VertexSpriteInfo),
              "block quads are handed to the sprite shaders as VertexSpriteInfo");

CompressedImage::CompressedImage() {
    // Creates the shared vertex list along with the first image, so its large reservation is not
    // left to the first draw.
    VertexList();
}

void CompressedImage::Clear() {
    mTotalNumBlocks = mWidthInBlocks = mHeightInBlocks = mNumBlocksExtant = 0;
    for (std::vector<uint8_t>& stream : mStreams) {
        stream.clear();
    }
    mBlockBitmap.clear();
    mLastQueuedFrame = -5;
    mAtlasStartBlock = -1;
    // mDamaged bars a picture from being queued or drawn, and clearing it here gives the object a
    // fresh start for the next read.
    mHalfResShading = mNoLighting = mDamaged = false;
    mRenderMemOffset = -1;
    // A size of -1 means that no art memory size is recorded, and StreamSize then falls back on
    // the streams held here. Zero would instead be taken as a recorded, empty stream.
    mRenderMemSizes = {{-1, -1, -1}};
}

bool CompressedImage::DoesBlockExist(int i) const {
    // The last test matters for a picture read without block data: its counts may be set while its
    // bitmap is empty.
    if (i < 0 || i >= mTotalNumBlocks || static_cast<size_t>(i) / 8 >= mBlockBitmap.size()) {
        return false;
    }
    return ((mBlockBitmap[static_cast<size_t>(i) / 8] >> (i % 8)) & 1) != 0;
}

int64_t CompressedImage::GetRenderMemTotalSize() const {
    if (mRenderMemOffset < 0) {
        return 0;
    }
    int64_t total = 0;
    for (int32_t size : mRenderMemSizes) {
        total += std::max<int32_t>(size, 0);
    }
    return total;
}

// Records where the streams will lie in art memory and moves offset past them; no bytes are copied
// here. The caller must lay them there in order 0, 1, 2 without gaps, as UnRLEToTexture walks them
// that way. With sizes 300, 200 and 100, an offset of 1000 is recorded and 1600 is passed back.
void CompressedImage::SetRenderMemInfo(int& offset) {
    mRenderMemOffset = offset;
    for (int i = 0; i < kNumStreams; ++i) {
        mRenderMemSizes[i] = static_cast<int32_t>(mStreams[i].size());
        offset += mRenderMemSizes[i];
    }
}

// Reads the record fields, a flag byte and then the parts the flags announce, in the order
// WriteToFile writes them. Any short read or inconsistent value clears the whole picture and
// returns false, so no half-read picture remains. An offset already handed to offsetOut is not
// taken back.
bool CompressedImage::ReadFromFile(ChunkReader& reader, int_point_struct* offsetOut) {
    Clear();
    if (offsetOut != nullptr) {
        *offsetOut = int_point_struct::Zero;
    }
    uint8_t flags = 0;
    if (!RecordFields::Read(&reader, this) || reader.Read(&flags, 1) != 1) {
        Clear();
        return false;
    }
    mHalfResShading = (flags & kFlagHalfResShading) != 0;
    mNoLighting = (flags & kFlagNoLighting) != 0;
    if (flags & kFlagOffset) {
        int_point_struct offset;
        if (reader.Read(&offset.x, 4) != 4 || reader.Read(&offset.y, 4) != 4) {
            Clear();
            return false;
        }
        if (offsetOut != nullptr) {
            *offsetOut = offset;
        }
    }
    if (flags & kFlagLightweight) {
        std::vector<BlockVertex>& list = VertexList();
        // Each present block becomes two triangles, hence six vertices. Growing the list while
        // loading avoids growing it while a frame is built.
        const size_t need = static_cast<size_t>(mNumBlocksExtant) * 6;
        if (list.capacity() < need) {
            list.reserve(need);
            ZOutputFunc("CmpImg vertex list size %d bytes, capacity %d\n",
                        static_cast<int>(list.size() * sizeof(BlockVertex)),
                        static_cast<int>(list.capacity() * sizeof(BlockVertex)));
        }
    } else {
        // This is only reported; reading goes on in the same way.
        ZOutputFunc("MUST be reading lightweight compressed images ONLY!\n");
    }
    // Without block data the bitmap stays empty, which the queueing and drawing methods take as
    // nothing to show. That is a valid picture, not an error.
    if (!(flags & kFlagBlocks)) {
        return true;
    }
    // The bitmap must cover exactly the picture and mark exactly the present blocks.
    const bool shape = uint32_t{mTotalNumBlocks} == uint32_t{mWidthInBlocks} * mHeightInBlocks &&
                       mNumBlocksExtant <= mTotalNumBlocks &&
                       mNumBlocksExtant <= kAtlasHeightInBlocks * 64;
    // Rounded up to whole bytes: 12 blocks need (12 + 7) / 8 = 2 bytes.
    mBlockBitmap.resize((static_cast<size_t>(mTotalNumBlocks) + 7) / 8);
    // The order counts: a wrong shape stops before anything is read, and the bits are counted only
    // once the bitmap has arrived whole. Decoding relies on the count and MakeBlockVertices on the
    // bits, so a mismatch would make quads point at the wrong blocks.
    if (!shape ||
        reader.Read(mBlockBitmap.data(), static_cast<uint32_t>(mBlockBitmap.size())) !=
            mBlockBitmap.size() ||
        PopCount(mBlockBitmap, mTotalNumBlocks) != mNumBlocksExtant) {
        Clear();
        return false;
    }
    // This form stores an offset and three sizes in place of the streams, which stay empty.
    // Negative values are refused because they mean unset elsewhere. Whether the range fits is
    // left to RenderMemData, which knows the size of art memory.
    if (flags & kFlagRenderMem) {
        int32_t fields[1 + kNumStreams] = {};
        bool ok = reader.Read(fields, sizeof(fields)) == sizeof(fields);
        for (int32_t value : fields) {
            ok = ok && value >= 0;
        }
        if (!ok) {
            Clear();
            return false;
        }
        mRenderMemOffset = fields[0];
        std::copy(fields + 1, fields + 1 + kNumStreams, mRenderMemSizes.begin());
        return true;
    }
    for (std::vector<uint8_t>& stream : mStreams) {
        uint32_t length = 0;
        // The length is checked before the resize; for 10 present blocks the limit is 2 * 256 * 10
        // + 8 = 5128 bytes.
        if (reader.Read(&length, 4) != 4 || length > MaxStreamBytes(mNumBlocksExtant)) {
            Clear();
            return false;
        }
        stream.resize(length);
        if (reader.Read(stream.data(), length) != length) {
            Clear();
            return false;
        }
    }
    return true;
}

// The counterpart of ReadFromFile; the order of the writes is the file format, so change both
// together. For renderMemForm call SetRenderMemInfo first: otherwise the unset offset and sizes of
// -1 are written, and ReadFromFile refuses them.
void CompressedImage::WriteToFile(BufferedWriter& writer, const int_point_struct* offset,
                                  bool renderMemForm) const {
    RecordFields::Write(&writer, *this);
    const bool blocks = !mBlockBitmap.empty();
    const uint8_t flags = static_cast<uint8_t>(
        (offset != nullptr ? kFlagOffset : 0) | (blocks ? kFlagBlocks : 0) |
        (renderMemForm ? kFlagRenderMem : 0) | (mHalfResShading ? kFlagHalfResShading : 0) |
        (mNoLighting ? kFlagNoLighting : 0));
    writer.Write(&flags, 1);
    if (offset != nullptr) {
        writer.Write(&offset->x, 4);
        writer.Write(&offset->y, 4);
    }
    if (!blocks) {
        return;
    }
    writer.Write(mBlockBitmap.data(), static_cast<uint32_t>(mBlockBitmap.size()));
    if (renderMemForm) {
        writer.Write(&mRenderMemOffset, 4);
        writer.Write(mRenderMemSizes.data(), 4 * kNumStreams);
        return;
    }
    for (const std::vector<uint8_t>& stream : mStreams) {
        const uint32_t length = static_cast<uint32_t>(stream.size());
        writer.Write(&length, 4);
        writer.Write(stream.data(), length);
    }
}

unsigned CompressedImage::StreamSize(int i) const {
    // A recorded size wins over the held stream, even when it is 0, because the bytes may lie in
    // art memory while mStreams is empty.
    if (mRenderMemSizes[i] >= 0) {
        return static_cast<unsigned>(mRenderMemSizes[i]);
    }
    return static_cast<unsigned>(mStreams[i].size());
}

// Decodes one stream, or all three for stream -1, into the place reserved in mAtlasStartBlock. An
// unplaced or empty picture, or a stream number out of range, counts as nothing to do and returns
// true. False means that at least one wanted stream failed to expand; the others are still
// written.
bool CompressedImage::UnRLEToTexture(uint8_t* const* dest, int atlasWidthInBlocks,
                                     const uint8_t* data, int stream) const {
    if (mAtlasStartBlock < 0 || atlasWidthInBlocks <= 0 ||
        mAtlasStartBlock + mNumBlocksExtant > int64_t{atlasWidthInBlocks} * kAtlasHeightInBlocks ||
        mNumBlocksExtant == 0 || stream < -1 || stream >= kNumStreams) {
        return true;
    }
    // Every wanted stream is expanded first, then all are written in one pass over the atlas;
    // a stream that ended early writes nothing.
    StripDecoder& decoder = StripDecoder::ForThisThread();
    uint8_t* lanes[kNumStreams] = {nullptr, nullptr, nullptr};
    bool whole = true;
    size_t start = 0;
    for (int i = 0; i < kNumStreams; ++i) {
        const unsigned size = StreamSize(i);
        const uint8_t* bytes = data != nullptr ? data + start : mStreams[i].data();
        // Advances for skipped streams too, since they lie packed in data. With sizes 300, 200 and
        // 100, stream 2 starts at byte 500 even when it is the only one wanted.
        start += size;
        if ((stream != -1 && stream != i) || dest[i] == nullptr || bytes == nullptr) {
            continue;
        }
        // Stream 0 has its own unpacking for normals. Only stream 1 can be stored at half
        // resolution, and only if the picture's flag says so.
        const StripDecoder::Kind kind = i == 0                      ? StripDecoder::kNormals
                                        : i == 1 && mHalfResShading ? StripDecoder::kHalfResShading
                                                                    : StripDecoder::kPlain;
        if (decoder.Expand(i, bytes, size, mNumBlocksExtant, kind)) {
            lanes[i] = dest[i];
        } else {
            whole = false;
        }
    }
    decoder.Scatter(lanes, mNumBlocksExtant, mAtlasStartBlock, atlasWidthInBlocks);
    return whole;
}

// This and the next two functions differ only in the kind of unpacking. They return false, with
// nothing written to the atlas, when the arguments do not describe a strip inside it or the stream
// fails to expand.
bool CompressedImage::RLEDecodeAndRepackIntoBlocks3(const void* stream, unsigned size,
                                                    void* destByte, int numBlocks, int startBlock,
                                                    int atlasWidthInBlocks, int) {
    return DecodeOneLane(stream, size, destByte, numBlocks, startBlock, atlasWidthInBlocks,
                         StripDecoder::kPlain);
}

bool CompressedImage::RLEDecodeAndRepackIntoBlocks3HalfResShading(const void* stream, unsigned size,
                                                                  void* destByte, int numBlocks,
                                                                  int startBlock,
                                                                  int atlasWidthInBlocks, int) {
    return DecodeOneLane(stream, size, destByte, numBlocks, startBlock, atlasWidthInBlocks,
                         StripDecoder::kHalfResShading);
}

bool CompressedImage::RLEDecodeAndRepackIntoBlocks3ForNormals(const void* stream, unsigned size,
                                                              void* destByte, int numBlocks,
                                                              int startBlock,
                                                              int atlasWidthInBlocks, int) {
    return DecodeOneLane(stream, size, destByte, numBlocks, startBlock, atlasWidthInBlocks,
                         StripDecoder::kNormals);
}

// Finds the streams' first byte in art memory, or returns null when the recorded range does not
// fit. A failure on a picture with blocks is reported once and sets mDamaged, which lasts until
// Clear. So call it only when art memory is present: a null art would bar the picture from drawing
// from then on.
const uint8_t* CompressedImage::RenderMemData(const uint8_t* art, size_t artSize) {
    const int64_t end = static_cast<int64_t>(mRenderMemOffset) + GetRenderMemTotalSize();
    if (art == nullptr || mRenderMemOffset < 0 || end > static_cast<int64_t>(artSize)) {
        if (!mDamaged && mNumBlocksExtant > 0) {
            ZOutputFunc(
                "CompressedImage: streams at %d (+%lld bytes) lie outside art memory of "
                "%zu bytes\n",
                mRenderMemOffset, static_cast<long long>(GetRenderMemTotalSize()), artSize);
            mDamaged = true;
        }
        return nullptr;
    }
    return art + mRenderMemOffset;
}

void CompressedImage::ReportDamaged() {
    // The flag also limits the message to one per picture, however often it is met in later
    // frames.
    if (!mDamaged) {
        ZOutputFunc("CompressedImage: damaged picture (%d x %d blocks) is not drawn\n",
                    mWidthInBlocks, mHeightInBlocks);
    }
    mDamaged = true;
}

// Reserves the next free atlas blocks and queues the decoding. With 100 blocks used, a picture of
// 20 gets start block 100 and leaves blocksUsed at 120. A refusal leaves the start block at -1,
// from which MakeVertexList builds nothing. The bytes at data must stay in place until the wait,
// since a worker may read them at any time before it.
bool CompressedImage::AddToThreadQueue(PairedTiledSprite* atlas, int maxBlocks,
                                       const uint8_t* data) {
    if (mNumBlocksExtant == 0 || mBlockBitmap.empty() || data == nullptr || mDamaged) {
        mAtlasStartBlock = -1;
        return false;
    }
    // Already placed and queued this frame: moving it now would move it under its worker.
    if (mLastQueuedFrame == atlas->frameCounter && mAtlasStartBlock >= 0) {
        return true;
    }
    const int used = atlas->blocksUsed;
    // The caller may set a lower limit than the atlas, but not a higher one. The start block is
    // kept in 16 signed bits, so the limit must not exceed 32768.
    maxBlocks = std::min(maxBlocks, atlas->GetCapacityInBlocks());
    if (used + mNumBlocksExtant > maxBlocks) {
        ZOutputFunc(
            "AddToThreadQueue out of room in decompression atlas!  Want to add %d blocks, have %d, "
            "max %d\n",
            mNumBlocksExtant, used, maxBlocks);
        mAtlasStartBlock = -1;
        return false;
    }
    // The place must be set before the image is queued, because a worker can start on it at once
    // and UnRLEToTexture reads mAtlasStartBlock.
    mAtlasStartBlock = static_cast<int16_t>(used);
    mLastQueuedFrame = atlas->frameCounter;
    atlas->blocksUsed += mNumBlocksExtant;
    if (!AtlasOptimizer::AddImageForProcessing(this, data)) {
        // Reported to the caller rather than drawn from blocks nobody decodes; the blocks stay
        // reserved, as other images may already follow them.
        ZOutputFunc("AddToThreadQueue: the image workers' queue is full\n");
        mAtlasStartBlock = -1;
        mLastQueuedFrame = -5;
        return false;
    }
    return true;
}

// Reserves new blocks as AddToThreadQueue does but fills them from the previous frame's buffer on
// the calling thread. On entry mAtlasStartBlock must still hold the picture's place in that frame;
// only its range is checked here. data is merely tested for null, as no stream is decoded.
bool CompressedImage::CopyFromPreviousFrame(PairedTiledSprite* atlas, int maxBlocks,
                                            const uint8_t* data) {
    if (mNumBlocksExtant == 0 || mBlockBitmap.empty() || data == nullptr || mDamaged) {
        mAtlasStartBlock = -1;
        return false;
    }
    const int used = atlas->blocksUsed;
    maxBlocks = std::min(maxBlocks, atlas->GetCapacityInBlocks());
    if (used + mNumBlocksExtant > maxBlocks) {
        ZOutputFunc(
            "CopyPrevFrame out of room in decompression atlas!  Want to add %d blocks, have %d, "
            "max %d\n",
            mNumBlocksExtant, used, maxBlocks);
        mAtlasStartBlock = -1;
        return false;
    }
    const int widthInBlocks = atlas->GetWidthInBlocks();
    const uint8_t* previous = atlas->GetPreviousFrameLockedMemReadOnly();
    uint8_t* current = atlas->GetLockedMemWriteOnlyNoOverwrite();
    // The copy assumes four bytes per pixel and needs both buffers. Giving up resets the place, so
    // the old position is not mistaken for one in the current frame.
    if (mAtlasStartBlock < 0 || mAtlasStartBlock + mNumBlocksExtant > maxBlocks ||
        atlas->GetBytesPerPixel() != 4 || previous == nullptr || current == nullptr) {
        mAtlasStartBlock = -1;
        return false;
    }
    // Block by block: a block's 16 rows of 16 pixels sit at its own place in each buffer.
    const size_t rowBytes = static_cast<size_t>(widthInBlocks) * kRows * 4;
    // Byte offset of a block's first pixel. In an atlas 64 blocks wide a row of pixels takes 4096
    // bytes, so block 70, at column 6 of block row 1, starts at 16 * 4096 + 6 * 64 = 65920.
    const auto blockAt = [&](int block) {
        return static_cast<size_t>(block / widthInBlocks) * kRows * rowBytes +
               static_cast<size_t>(block % widthInBlocks) * kRows * 4;
    };
    for (int k = 0; k < mNumBlocksExtant; ++k) {
        const size_t from = blockAt(mAtlasStartBlock + k);
        const size_t to = blockAt(used + k);
        for (int r = 0; r < kRows; ++r) {
            std::memcpy(current + to + static_cast<size_t>(r) * rowBytes,
                        previous + from + static_cast<size_t>(r) * rowBytes, kRows * 4);
        }
    }
    // Set only after the loop, which still needs the old start block. The frame mark also makes a
    // later AddToThreadQueue in this frame return at once instead of placing the picture twice.
    mLastQueuedFrame = atlas->frameCounter;
    mAtlasStartBlock = static_cast<int16_t>(used);
    atlas->blocksUsed += mNumBlocksExtant;
    return true;
}

// Splits one request number into a stretch amount and the block where it begins. Magnitudes of
// 5000 and up stretch vertically and give a zero or negative amount, smaller ones horizontally.
// For a picture 10 blocks high and wide, 5003 gives amount -3 from block 5, and -3 gives amount 3
// from block 8. A value of zero leaves both results at 0.
void CompressedImage::BeamStretch(const makeVertex_struct& request, float pivotX, float pivotY,
                                  float* amount, int32_t* block) const {
    *amount = 0.0f;
    *block = 0;
    if (request.stretchValue == 0.0f) {
        return;
    }
    const int d = static_cast<int>(std::fabs(request.stretchValue));
    const bool vertical = d > 4999;
    const int size = vertical ? mHeightInBlocks : mWidthInBlocks;
    *amount = static_cast<float>(vertical ? 5000 - d : d);
    *block = request.stretchValue > 0.0f ? size / 2 : std::max(size - 2, 1);
    if (request.stretchAnchor != 0.0f) {
        // An anchor replaces the block chosen by sign with one measured from the pivot in units of
        // 16 pixels: pivot 40 and anchor 8 give block 3.
        const float v = vertical ? pivotY : pivotX;
        *block = static_cast<int32_t>((std::fabs(v) + request.stretchAnchor) * 0.0625f);
    }
}

std::vector<CompressedImage::BlockVertex>& CompressedImage::VertexList() {
    // Shared scratch of the main thread; sized once for a fight's largest pictures.
    static std::vector<BlockVertex> list = [] {
        std::vector<BlockVertex> v;
        // Room for 1500 blocks at six vertices each.
        v.reserve(9000);
        return v;
    }();
    return list;
}

// Sets up one sprite of the render list to draw this picture. True also covers a picture with
// nothing to draw; false means it should have been drawn but could not be, for want of a list, a
// group, a free sprite or a valid place in the atlas.
bool CompressedImage::MakeVertexList(makeVertex_struct& request) {
    if (mNumBlocksExtant == 0 || mBlockBitmap.empty() ||
        (mStreams[0].empty() && mRenderMemSizes[0] <= 0)) {
        return true;
    }
    if (request.renderList == nullptr || request.renderGroup == nullptr || mDamaged) {
        return false;
    }
    TiledSprite* sprite = request.renderList->TakeNext();
    if (sprite == nullptr) {
        return false;
    }
    int start = request.startBlockOverride;
    // An override of zero or more is taken as it is. Otherwise the picture must have been placed
    // in this very frame, since an older start block may now hold another picture's pixels.
    if (start < 0) {
        if (request.atlas == nullptr || request.atlas->frameCounter != mLastQueuedFrame) {
            return false;
        }
        start = mAtlasStartBlock;
    }
    std::vector<BlockVertex>& vertices = VertexList();
    // A start block of -1 (placement refused) or one past the atlas builds nothing.
    if (!MakeBlockVertices(start, &vertices)) {
        return false;
    }
    // posY marks the end of the picture's height, so the scaled height is taken off to get the
    // sprite's position: 600 with 10 blocks at scale 2 gives 280. The pivot below is then relative
    // to it, and a pivotY of 600 becomes 320.
    const float y = static_cast<float>(request.posY) -
                    static_cast<float>(mHeightInBlocks) * 16.0f * request.yScale;
    sprite->position.x = static_cast<float>(request.posX);
    sprite->position.y = y;
    sprite->pivot = {static_cast<float>(request.pivotX - request.posX),
                     static_cast<float>(request.pivotY) - y, 0.0f};
    const float radians = request.artRotation * 3.14159265f / 180.0f;
    // Mirroring reverses the sense of rotation, so the angle changes sign with it.
    sprite->rotation = request.mirrored ? -radians : radians;
    sprite->spriteAlpha = request.alpha;
    // Needs the pivot set above, relative to the sprite's position and not to the request's
    // coordinates.
    BeamStretch(request, sprite->pivot.x, sprite->pivot.y, &sprite->beamStretch,
                &sprite->beamStretchStart);

    Texture* const extra[3] = {request.atlasTexture, nullptr, nullptr};
    sprite->SetExtraDiffuseTextures(extra);
    sprite->blockWidth = mWidthInBlocks;
    sprite->blockHeight = mHeightInBlocks;
    sprite->SetFX32(0, 0, 0);
    // Mirroring and flipping are passed as negative scales; the vertices themselves are the same
    // either way.
    sprite->SetUVInfo(vertices.data(), static_cast<int>(vertices.size()), Renderable::kSpriteInfo,
                      request.mirrored ? -request.xScale : request.xScale,
                      request.flipped ? -request.yScale : request.yScale);
    sprite->paletteSprite = request.paletteSprite;
    // The palette techniques always read a feature picture: an unset one would sample whatever
    // the texture unit holds, or the one this pooled sprite had last.
    sprite->shaderFeatureSprite =
        request.shaderFeatureSprite != nullptr && request.shaderFeatureSprite->mainTexture
            ? request.shaderFeatureSprite
            : request.renderList->NeutralShaderFeatureSprite();
    sprite->chowderTexture = request.chowderTexture;
    sprite->paletteFXColor1Pct = request.paletteFXAmount[0];
    sprite->paletteFXColor3Pct = request.paletteFXAmount[1];
    std::copy(request.paletteFXColors, request.paletteFXColors + 4, sprite->paletteFXColor);
    sprite->floorShadowFadeDist = request.floorShadowFadeDist;
    sprite->floorShadowYPos = static_cast<float>(request.floorShadowYPos);
    Renderable& r = sprite->GetRenderable();
    if (request.technique != nullptr) {
        r.SetTechnique(request.technique);
    }
    sprite->UpdateRenderable(request.renderGroup);

    namespace sp = shader_params;
    // Sent for each picture, even when zero, because a pooled sprite may still carry the values of
    // the picture it drew before.
    const float mirrored = request.mirrored ? 1.0f : 0.0f;
    r.SetEffectFloat(sp::gMirrored, &mirrored);
    r.SetEffectVector3(sp::gScreenEffectVals, &request.screenEffectVals);
    r.SetEffectFloat(sp::gChowderAnchorMode, &request.chowderAnchorMode);
    r.SetEffectFloat(sp::gChowderPaletteIndex, &request.chowderPaletteIndex);
    r.SetEffectFloat(sp::gChowderBlendMode, &request.chowderBlendMode);
    r.SetEffectVector3(sp::gChowderAnchorPosition, &request.chowderAnchorPosition);
    r.SetEffectVector3(sp::gSuperOutline, &request.superOutline);
    return true;
}

// Builds six vertices for each present block and none for absent ones. The eight bytes of a vertex
// hold the block's place in the picture, its place in the atlas and those of its neighbours below
// and below right. kW must match the width of the atlas the streams were decoded into, or the
// quads show other blocks.
bool CompressedImage::MakeBlockVertices(int startBlock, std::vector<BlockVertex>* out) const {
    out->clear();
    constexpr int kW = kAtlasVertexWidthInBlocks;
    if (startBlock < 0 || startBlock + mNumBlocksExtant > kW * kAtlasHeightInBlocks) {
        return false;
    }
    // Atlas block of every present picture block; -1 for absent ones.
    std::vector<int> atlasBlock(mTotalNumBlocks, -1);
    // Present blocks take consecutive atlas places in picture order, row by row. If blocks 0, 2
    // and 3 are present and the start is 100, they get 100, 101 and 102.
    int next = startBlock;
    for (int i = 0; i < mTotalNumBlocks; ++i) {
        if (DoesBlockExist(i)) {
            atlasBlock[static_cast<size_t>(i)] = next++;
        }
    }
    const auto blockAt = [&](int column, int row) {
        // Without the column test, the neighbour to the right of a row's last block would be the
        // first block of the next row.
        if (column >= mWidthInBlocks || row >= mHeightInBlocks) {
            return -1;
        }
        return atlasBlock[static_cast<size_t>(row * mWidthInBlocks + column)];
    };
    // Two triangles sharing the diagonal from (1, 0) to (0, 1); each pair gives the x and y side
    // of the quad.
    constexpr uint8_t kCorners[6][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}};
    out->reserve(static_cast<size_t>(mNumBlocksExtant) * 6);
    for (int i = 0; i < mTotalNumBlocks; ++i) {
        const int a = atlasBlock[static_cast<size_t>(i)];
        if (a < 0) {
            continue;
        }
        const int column = i % mWidthInBlocks;
        const int row = i / mWidthInBlocks;
        const int below = blockAt(column, row + 1);
        const int belowRight = blockAt(column + 1, row + 1);
        // One bit is enough for the right neighbour: when present it is the next block in picture
        // order, so its atlas place is a + 1.
        const bool rightPresent = blockAt(column + 1, row) >= 0;
        for (const uint8_t* corner : kCorners) {
            BlockVertex v{};
            v.bytes[0] = static_cast<uint8_t>(column);
            // Rows are counted from the bottom here: in a picture 10 blocks high, row 0 becomes 9.
            v.bytes[1] = static_cast<uint8_t>(mHeightInBlocks - 1 - row);
            // The low seven bits hold the atlas column and the top bit the corner's x side. If kW
            // is 64, block 130 is column 2 of row 2, so this byte is 0x02 or 0x82.
            v.bytes[2] = static_cast<uint8_t>(a % kW | (corner[0] ? 0x80 : 0));
            v.bytes[3] = static_cast<uint8_t>(a / kW);
            // Neighbour places are stored plus one so that 0 can mean no block. The column plus
            // one must fit in seven bits beside the flag, which limits kW to 127.
            v.bytes[4] =
                static_cast<uint8_t>((below >= 0 ? below % kW + 1 : 0) | (corner[1] ? 0x80 : 0));
            v.bytes[5] = static_cast<uint8_t>(below >= 0 ? below / kW + 1 : 0);
            v.bytes[6] = static_cast<uint8_t>((belowRight >= 0 ? belowRight % kW + 1 : 0) |
                                              (rightPresent ? 0x80 : 0));
            v.bytes[7] = static_cast<uint8_t>(belowRight >= 0 ? belowRight / kW + 1 : 0);
            out->push_back(v);
        }
    }
    return true;
}
