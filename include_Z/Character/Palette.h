#pragma once
// A character's colour tables (one per selectable colour scheme, colours packed as Color32BGRA
// in a u32), the colour-band map they share, two super-shadow colours and two bytes of shift
// info per table, and per table the conditional band redirects and overlay (chowder) effects.
// It builds a fighter's 16 x 256 palette picture and its 2 x 256 shader-feature picture into
// caller buffers; uploading them into a texture is the drawing code's. Also owns the
// process-wide list of palette effects read from "temp/palette_effects.ini". Main thread only.
//
// Damaged palette records are refused: a record needs at least one table, and band indices,
// colour indices and overlay texture names are checked before use.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "include_Z/Character/PaletteMap.h"
#include "render/Vectors.h"
#include "system/int_point_struct.h"

class BufferedWriter;
class ChunkReader;
class SlotOpChain;
class SlotValueHolder;
class Texture;
class TiledSprite;
struct line_by_line_reader;

class Palette final {
public:
    static constexpr int kRows = 256;
    static constexpr int kPaletteTexels = 16;
    static constexpr size_t kPaletteTextureBytes = kRows * kPaletteTexels * 4;
    static constexpr size_t kFeatureTextureBytes = kRows * 2 * 4;

    struct PaletteInfo {
        int32_t index = 0;
    };

    struct GillPaletteShiftInfo {
        uint8_t a = 0;
        uint8_t b = 0;
    };

    struct PaletteBandRedirect {
        PaletteBandRedirect();
        ~PaletteBandRedirect();
        PaletteBandRedirect(PaletteBandRedirect&&) noexcept;
        PaletteBandRedirect& operator=(PaletteBandRedirect&&) noexcept;

        template <class V>
        void Fields(V& v) {
            v(mSourceBand, 4);
            v(mTargetBand, 4);
        }

        int32_t mSourceBand = 0;
        int32_t mTargetBand = 0;
        bool mActive = false;
        std::unique_ptr<SlotOpChain> mCondition;
    };

    struct ChowderEffect {
        ChowderEffect();
        ~ChowderEffect();
        ChowderEffect(ChowderEffect&&) noexcept;
        ChowderEffect& operator=(ChowderEffect&&) noexcept;

        bool mActive = false;
        std::string mName;
        uint32_t mTextureHash = 0;
        std::vector<uint8_t> mBands;
        uint8_t mMode = 0;
        uint8_t mPaletteIndex = 0;
        uint32_t mAnchorHash = 0;
        int32_t mBlendMode = 0;
        std::unique_ptr<SlotOpChain> mCondition;
    };

    struct Table {
        std::vector<uint32_t> colors;
        uint32_t superShadowHi = 0;
        uint32_t superShadowLo = 0;
        GillPaletteShiftInfo gillShift;
        std::vector<PaletteBandRedirect> redirects;
        std::vector<ChowderEffect> chowders;
        uint32_t lastEffectHash = 0;
    };

    struct EffectPerFrameInfo {
        std::array<float, 3> mHiColor{{0, 0, 0}};
        std::array<float, 3> mLoColor{{0, 0, 0}};
        float mAmount = 1.0f;
        uint8_t mHiPaletteIndex = 0;
        uint8_t mLoPaletteIndex = 0;
        float mHiMult = 1.0f;
        float mLoMult = 1.0f;
    };

    struct PaletteEffect {
        uint32_t mNameHash = 0;
        std::vector<EffectPerFrameInfo> mFrameInfos;
        int32_t mLoopStart = 0;
        std::vector<int32_t> mMaskBands;

        // The record frame n plays (looping from mLoopStart); none without records.
        const EffectPerFrameInfo* RecordForFrame(int n) const;
    };

    Palette();
    ~Palette();
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    void Clear();
    // False, with the palette cleared, when the stream ran short, a part is damaged or the
    // record holds no table.
    bool ReadFromFile(ChunkReader& reader);
    void WriteToFile(BufferedWriter& writer) const;

    static void InitPaletteInfo(PaletteInfo* info) { info->index = 0; }
    static void SetIndexFor(PaletteInfo* info, int n) { info->index = n < 0 ? 0 : n; }
    static int GetIndexFor(const PaletteInfo* info) { return info ? info->index : 0; }

    int GetNumPalettes() const { return static_cast<int>(mTables.size()); }
    int GetMaxEntries() const { return mMaxEntries; }
    // The table an info selects (index modulo the count, table 0 without info); none without
    // tables.
    const Table* TableFor(const PaletteInfo* info) const;
    const uint32_t* GetColorPalette(const PaletteInfo* info, bool) const;
    int GetNumEntriesFor(const PaletteInfo* info) const;
    uint32_t GetSuperShadowHiColor(const PaletteInfo* info) const;
    uint32_t GetSuperShadowLoColor(const PaletteInfo* info) const;
    const GillPaletteShiftInfo* GetGillPaletteShiftInfo(const PaletteInfo* info) const;
    const PaletteMap& GetMap() const { return mMap; }

    static uint32_t MakeSuperShadowColor(uint32_t c, int index, uint32_t hi, uint32_t lo,
                                         const PaletteMap::ColorBandInfo* band);
    // The 256 rows x 16 texels (blue, green, red, alpha) of table `table`'s palette picture.
    void GeneratePaletteTexture(int table, bool superShadow, uint8_t* out) const;
    // Updates table t's redirect and overlay conditions from `fighter` (none: the first build)
    // and, when anything changed, writes the 256 rows x 2 texels of the shader-feature picture
    // into `out` and returns true; false leaves `out` as it was.
    bool UpdateShaderFeatureTexture(int t, SlotValueHolder* fighter, uint32_t effectHash,
                                    uint8_t* out);

    // The same update for drawing: when anything changed, loads the table's overlay textures
    // not loaded yet and uploads the picture into `sprite`'s main texture (GL thread).
    bool UpdateShaderFeatureTexture(int t, TiledSprite* sprite, SlotValueHolder* fighter,
                                    uint32_t effectHash);
    // Reads the overlay textures of table t that are not loaded yet; a file that cannot be read
    // is tried again next time. Returns how many were loaded.
    int LoadChowderTextures(int t);

    // Overlay queries on the first active overlay effect of table t.
    // Its texture; an active effect whose texture is not loaded gives way to the next one.
    Texture* GetChowderTexture(int t) const;
    // Where the overlay is anchored for a fighter at `position` with hit-pause shake
    // `vibration`: the position itself ("Origin") or a named point of the fighter's current
    // frame (read through `fighter`); zero without an active effect or anchor.
    Vector3 CalcChowderAnchorPos(int t, int_point_struct position, int vibration, bool facingRight,
                                 const SlotValueHolder* fighter) const;
    float GetChowderAnchorMode(int t) const;
    float GetChowderPaletteIndex(int t) const;
    int GetChowderBlendMode(int t) const;
    // The game path of an overlay texture: "temp/true_color_sprites/chowder_" + name + ".dds";
    // empty for a name that could leave that folder.
    static std::string ChowderTexturePath(const std::string& name);

    // The palette-effect list.
    static void LoadPaletteEffects(const std::shared_ptr<line_by_line_reader>& reader);
    static void ClearPaletteEffects();
    static const PaletteEffect* GetPaletteEffectByName(uint32_t hash);
    static const std::vector<PaletteEffect>& GetPaletteEffects();

    // Overlay textures by texture hash, loaded on demand and kept for the process; shared by
    // every palette.
    static std::map<uint32_t, std::shared_ptr<Texture>> chowderHashesToTexturesMap;
    // Drops the loaded overlay textures (while their GL context still exists).
    static void ClearChowderTextures();

    std::vector<Table> mTables;
    PaletteMap mMap;

private:
    const ChowderEffect* FirstActiveChowder(int t) const;
    int TableIndex(int t) const;

    int32_t mMaxEntries = 0;
};
