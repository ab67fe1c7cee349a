#pragma once
// A sprite picture cut into 16x16-pixel blocks, only the blocks holding pixels kept, their pixels
// held as three run-length streams (0 normals, 1 line-and-shade, 2 colour index) that code the
// present blocks laid side by side as one strip 16 rows high. The streams are either held by the
// record or live in the character's art memory at mRenderMemOffset. Decoding writes one byte lane
// of a 4-byte-per-pixel atlas (stream 0 lane 2, stream 1 lane 1, stream 2 lane 0) whose width is
// given in blocks and whose height is 128 blocks.
//
// Reading is checked: counts must agree with the bitmap, stream lengths are bounded by what their
// blocks can need, and decoding stops at the end of a stream and never leaves the image's own
// atlas blocks. Main thread, except UnRLEToTexture and the decoders, which only read the record.
//
// Each fight frame an image is placed in the decompression atlas (PairedTiledSprite) and either
// queued for the image workers (AddToThreadQueue) or copied from the previous frame's buffer;
// MakeVertexList then turns every present block into one quad pointing into the atlas and hands
// the quads to a tiled sprite of the frame's render list.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/ImagePreparation.h"
#include "render/Vectors.h"
#include "system/int_point_struct.h"

class BufferedWriter;
class ChunkReader;
class CompressedImageEncoder;
class PairedTiledSprite;
class Texture;
class TiledSprite;
struct RenderGroup;
struct TiledSpriteRenderList_struct;

class CompressedImage final {
public:
    static constexpr int kBlockSize = 16;
    static constexpr int kAtlasHeightInBlocks = 128;
    static constexpr int kNumStreams = 3;
    // Flag bits of the record.
    static constexpr uint8_t kFlagOffset = 0x04;
    static constexpr uint8_t kFlagLightweight = 0x08;
    static constexpr uint8_t kFlagBlocks = 0x10;
    static constexpr uint8_t kFlagRenderMem = 0x20;
    static constexpr uint8_t kFlagHalfResShading = 0x40;
    static constexpr uint8_t kFlagNoLighting = 0x80;

    CompressedImage();

    // Preparation (art tools; the game reads records ready-made). Definitions in
    // CompressedImagePreparation.cpp.
    using intermediate_pixel_struct = ::intermediate_pixel_struct;
    // A source picture: width x height working pixels, row 0 at the top, and optionally one mask
    // value per pixel, 0xFFFFFFFF meaning "not masked"; masked pixels are cut out. The two flags
    // choose the record's shading form.
    struct loadParams_struct {
        int width = 0;
        int height = 0;
        const intermediate_pixel_struct* pixels = nullptr;
        const uint32_t* mask = nullptr;
        bool halfResShading = false;
        bool noLighting = false;
    };
    // Sides above this are refused: a block's column and row must fit its quad's vertex bytes.
    static constexpr int kMaxPreparedSide = 256 * kBlockSize;

    // The prepared picture (LoadImage); empty when the parameters are refused.
    explicit CompressedImage(const loadParams_struct& params);
    // True when there are pixels, a mask, an area and at least one masked pixel.
    static bool MaskHasAnyPixels(const loadParams_struct& params);
    // Sets `work` to the working area, (w + w/16 + 1) x (h + h/16 + 1) blank pixels, with the
    // source copied to its front as a w x h picture and the mask applied to the pixels' mask
    // bytes. False, `work` untouched, without pixels or for a side outside 1..kMaxPreparedSide.
    static bool PrepWorkSpace(const loadParams_struct& params, WorkPixels* work, int* w, int* h);
    // Builds the record from the source: working area, masked pixels cut out, empty borders
    // cropped (the removed left columns and top rows go to `offsetOut`), then CompressAndRLE.
    // `work`, when given, is used as the working area (its contents are replaced). False, the
    // image emptied, when the source is refused or the picture does not fit a record.
    bool LoadImage(const loadParams_struct& params, int_point_struct* offsetOut,
                   WorkPixels* work = nullptr);
    // Codes a w x h working picture into blocks and streams: colour index, quantised line and
    // shade, normal (x high nibble, y low); a pixel without colour and line is empty (all zero).
    // False, the image emptied, when the sizes do not match or it needs too many blocks.
    bool CompressAndRLE(const WorkPixels& pixels, int w, int h, bool halfResShading,
                        bool noLighting);
    // Moves the held streams to the end of `artMemory`, followed by the sentinel byte 0xBB, and
    // records where they lie (the record's art-memory form). False, nothing changed, when the
    // image holds no streams or the block would pass 2 GiB.
    bool MakeLightWeight(std::vector<uint8_t>* artMemory);
    static constexpr uint8_t kArtSentinel = 0xBB;

    // Empties the image, then reads one record; the picture offset goes to `offsetOut` when
    // given ((0, 0) without one). False, with the image emptied, when the stream ran short or
    // the record contradicts itself.
    bool ReadFromFile(ChunkReader& reader, int_point_struct* offsetOut);
    void WriteToFile(BufferedWriter& writer, const int_point_struct* offset,
                     bool renderMemForm) const;
    void Clear();

    // The four counts in file order.
    template <class V>
    void Fields(V& v) {
        v(mTotalNumBlocks, 2);
        v(mWidthInBlocks, 2);
        v(mHeightInBlocks, 2);
        v(mNumBlocksExtant, 2);
    }

    int GetWidthInBlocks() const { return mWidthInBlocks; }
    int GetHeightInBlocks() const { return mHeightInBlocks; }
    int GetTotalNumBlocks() const { return mTotalNumBlocks; }
    int GetNumBlocksExtant() const { return mNumBlocksExtant; }
    bool DoesBlockExist(int i) const;
    bool HasHalfResShading() const { return mHalfResShading; }
    bool HasNoLighting() const { return mNoLighting; }
    bool HoldsStreams() const { return !mStreams[0].empty(); }
    const std::vector<uint8_t>& GetStream(int i) const { return mStreams[i]; }

    int32_t GetRenderMemOffset() const { return mRenderMemOffset; }
    int32_t GetRenderMemSize(int i) const { return mRenderMemSizes[i]; }
    // Sum of the three stream sizes in art memory; 0 when they are not there.
    int64_t GetRenderMemTotalSize() const;
    // Assigns the held streams consecutive places from `offset`, which grows by their lengths.
    void SetRenderMemInfo(int& offset);
    // Moves the streams to `offset` in art memory (the scene copies assist frames there).
    void SetRenderMemOffset(int32_t offset) { mRenderMemOffset = offset; }

    // Where the image's three streams start in its character's art memory of `artSize` bytes;
    // null (reported once) when the record's offset and sizes do not lie inside it.
    const uint8_t* RenderMemData(const uint8_t* art, size_t artSize);

    // Places the image in this frame's atlas and queues its decoding with the image workers;
    // `data` is the start of its streams. An image already placed this frame stays where it is
    // (a worker may be decoding it) and answers true. False, with the image unplaced, when it
    // has no blocks or data, when the atlas has no room (logged), or when the workers' queue is
    // full (logged; its blocks stay reserved and undecoded).
    bool AddToThreadQueue(PairedTiledSprite* atlas, int maxBlocks, const uint8_t* data);
    // Places the image and copies its pixels from where the previous frame's buffer held them.
    bool CopyFromPreviousFrame(PairedTiledSprite* atlas, int maxBlocks, const uint8_t* data);
    int GetLastQueuedFrame() const { return mLastQueuedFrame; }
    // Main thread, after the wait: a stream of this image ended early or its data lay outside
    // its art memory. Logged once; the image draws nothing from then on.
    void ReportDamaged();
    bool IsDamaged() const { return mDamaged; }

    // One drawing request (filled by the fighters' drawing).
    struct makeVertex_struct {
        int posX = 0, posY = 0;
        int pivotX = 0, pivotY = 0;
        bool mirrored = false;
        bool flipped = false;
        float xScale = 1.0f, yScale = 1.0f;
        float alpha = 1.0f;
        TiledSprite* paletteSprite = nullptr;
        TiledSprite* shaderFeatureSprite = nullptr;
        Texture* chowderTexture = nullptr;
        TiledSpriteRenderList_struct* renderList = nullptr;
        RenderGroup* renderGroup = nullptr;
        Texture* atlasTexture = nullptr;
        PairedTiledSprite* atlas = nullptr;
        const char* technique = nullptr;
        int unused0 = 0;
        float floorShadowFadeDist = 0.0f;
        int floorShadowYPos = 0;
        int unused1 = 0;
        // -1: the image's own placement.
        int startBlockOverride = -1;
        Vector3 screenEffectVals;
        float chowderAnchorMode = 0.0f, chowderPaletteIndex = 0.0f, chowderBlendMode = 0.0f;
        const uint8_t* artMemory = nullptr;
        float paletteFXAmount[2] = {0.0f, 0.0f};
        Vector3 paletteFXColors[4] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
        float stretchValue = 0.0f, stretchAnchor = 0.0f;
        // Degrees.
        float artRotation = 0.0f;
        Vector3 superOutline;
        Vector3 chowderAnchorPosition;
    };
    // Builds the block quads into the next sprite of the request's render list and adds it to
    // the render group. True without drawing for an image without blocks; false when the list is
    // used up or the image is not placed in the request's atlas frame (or damaged).
    bool MakeVertexList(makeVertex_struct& request);
    // The beam stretch (amount, start block) of a request whose step-5 pivot is (pivotX, pivotY).
    void BeamStretch(const makeVertex_struct& request, float pivotX, float pivotY, float* amount,
                     int32_t* block) const;

    // One corner of a block quad, in the sprite vertex layout: picture block column and row
    // (from the bottom), then atlas block column and row of this block, of the block below
    // (+1, 0 for none) and of the block below and right (+1, 0 for none); bit 7 of bytes 2, 4
    // and 6 marks right corners, top corners and a present block to the right.
    struct BlockVertex {
        uint8_t bytes[8];
    };
    static constexpr int kAtlasVertexWidthInBlocks = 64;
    // Six vertices (two triangles) per present block, rows top to bottom, for the image placed
    // at atlas block startBlock of a 64-block-wide atlas. False, with `out` emptied, for a start
    // block that is not a placement (negative, or the blocks would pass the atlas).
    bool MakeBlockVertices(int startBlock, std::vector<BlockVertex>* out) const;
    int GetAtlasStartBlock() const { return mAtlasStartBlock; }
    void SetAtlasStartBlock(int block) { mAtlasStartBlock = static_cast<int16_t>(block); }

    // Decodes into the atlas lanes dest[0..2] (each the lane's byte of the atlas's first pixel).
    // `data` holds the three streams back to back as in art memory; null decodes the held
    // streams. stream -1 decodes all three, 0..2 one. Nothing is written when the image is not
    // placed or its blocks would pass the atlas's end. False when a stream ended early (its lane
    // is not written).
    bool UnRLEToTexture(uint8_t* const* dest, int atlasWidthInBlocks, const uint8_t* data,
                        int stream) const;

    // The decoders: `size` bytes of runs into `destByte` (the lane's byte of atlas pixel 0),
    // for numBlocks strip blocks from atlas block startBlock. They write only those blocks and
    // return false, writing nothing, when the stream ends before the 16 strip rows are full. The
    // last argument is ignored.
    static bool RLEDecodeAndRepackIntoBlocks3(const void* stream, unsigned size, void* destByte,
                                              int numBlocks, int startBlock, int atlasWidthInBlocks,
                                              int);
    static bool RLEDecodeAndRepackIntoBlocks3HalfResShading(const void* stream, unsigned size,
                                                            void* destByte, int numBlocks,
                                                            int startBlock, int atlasWidthInBlocks,
                                                            int);
    static bool RLEDecodeAndRepackIntoBlocks3ForNormals(const void* stream, unsigned size,
                                                        void* destByte, int numBlocks,
                                                        int startBlock, int atlasWidthInBlocks,
                                                        int);

private:
    friend class CompressedImageEncoder;

    unsigned StreamSize(int i) const;
    static std::vector<BlockVertex>& VertexList();

    uint16_t mTotalNumBlocks = 0;
    uint16_t mWidthInBlocks = 0;
    uint16_t mHeightInBlocks = 0;
    uint16_t mNumBlocksExtant = 0;
    std::array<std::vector<uint8_t>, kNumStreams> mStreams;
    std::vector<uint8_t> mBlockBitmap;
    int32_t mLastQueuedFrame = -5;
    int16_t mAtlasStartBlock = -1;
    bool mHalfResShading = false;
    bool mNoLighting = false;
    bool mDamaged = false;
    int32_t mRenderMemOffset = -1;
    std::array<int32_t, kNumStreams> mRenderMemSizes{{-1, -1, -1}};
};
