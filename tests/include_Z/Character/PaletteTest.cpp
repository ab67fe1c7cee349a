/*
 * Checks the fighter palette: the effects read from text, the colour arithmetic for super shadows,
 * the two pictures built for the shaders, the binary record, and the choice of table and overlay
 * texture. Small palettes are built in memory, a picture is generated into a byte buffer, and
 * single texels are compared through one helper. Palette effects and overlay textures live in
 * static tables shared by all palettes, so tests that fill them clear them before they end.
 * Slot-op conditions evaluated against a fighter's slot values decide which redirects and overlays
 * are active.
 */
#include "include_Z/Character/Palette.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotOpCompiler.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "render/Texture.h"
#include "system/DJB2Hash.h"
#include "system/LineByLineReader.h"
#include "tests/include_Z/Character/RecordFile.h"

namespace {

// The text is handed to the loader through the reader's buffer, with no file involved. The effects
// stay in Palette's static table after this returns.
void LoadEffects(const std::string& text) {
    auto reader = std::make_shared<line_by_line_reader>();
    reader->mText = text;
    Palette::LoadPaletteEffects(reader);
}

// Effects are looked up by the DJB2 hash of their name, seeded with 5381. For an unknown name the
// failure is recorded and a static empty effect is returned, so the reference stays valid and the
// caller's check on the record count stops the test before it indexes anything.
const Palette::PaletteEffect& Effect(const char* name) {
    const Palette::PaletteEffect* effect = Palette::GetPaletteEffectByName(DJB2Hash(name, 5381u));
    EXPECT_NE(effect, nullptr) << name;
    static const Palette::PaletteEffect kNone;
    return effect ? *effect : kNone;
}

// Alpha sits in the top byte and blue in the lowest, so in the little-endian byte pictures read
// below, byte 0 of a texel is blue and byte 3 is alpha.
uint32_t Bgra(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

// A palette of one table with `colours` and the given bands.
std::unique_ptr<Palette> MakePalette(std::vector<uint32_t> colours,
                                     std::vector<PaletteMap::ColorBandInfo> bands) {
    auto palette = std::make_unique<Palette>();
    palette->mTables.emplace_back();
    palette->mTables[0].colors = std::move(colours);
    palette->mTables[0].superShadowHi = Bgra(255, 255, 255, 255);
    palette->mMap.mBands = std::move(bands);
    return palette;
}

// A texel is four bytes and the rows are packed without padding. The width is 16 for the gradient
// picture and 2 for the feature picture; row 2, texel 1 at width 2 starts at byte (2 * 2 + 1) * 4
// = 20.
const uint8_t* Texel(const std::vector<uint8_t>& picture, int row, int texel, int width) {
    return picture.data() + (row * width + texel) * 4;
}

}  // namespace

TEST(Palette, EffectsFileRecords) {
    LoadEffects(
        "Flash\n"
        "255 255 255 0 0 0 128\n"
        "NORMAL\n"
        "END\n"
        "\n"
        "Pals extra tokens\n"
        "[PAL 5 PAL 9 HIMULT 1/2\n"
        "255 0 0\n"
        "MASK 1 2\n"
        "mask 3 x\n"
        "END\n"
        "Looping\n"
        "NORMAL NORMAL 1 1 1 2 2 2 LOOP\n"
        "NORMAL NORMAL\n");
    ASSERT_EQ(Palette::GetPaletteEffects().size(), 3u);

    const Palette::PaletteEffect& flash = Effect("Flash");
    // Seven numbers make one record: the hi colour, the lo colour and the amount, each scaled by
    // 255, so 128 becomes about 0.502. NORMAL makes a second record with amount 0, which leaves
    // the multipliers at 1.
    ASSERT_EQ(flash.mFrameInfos.size(), 2u);
    EXPECT_EQ(flash.mFrameInfos[0].mHiColor[1], 1.0f);
    EXPECT_EQ(flash.mFrameInfos[0].mLoColor[0], 0.0f);
    EXPECT_NEAR(flash.mFrameInfos[0].mAmount, 0.502f, 0.001f);
    EXPECT_EQ(flash.mFrameInfos[1].mAmount, 0.0f);
    EXPECT_EQ(flash.mFrameInfos[1].mHiMult, 1.0f);

    const Palette::PaletteEffect& pals = Effect("Pals");
    ASSERT_EQ(pals.mFrameInfos.size(), 1u) << "a line without its lo colour adds nothing";
    // PAL n takes the place of three colour numbers, once for hi and once for lo. HIMULT accepts a
    // fraction, and the multiplier that is not given stays 1, as does the amount.
    EXPECT_EQ(pals.mFrameInfos[0].mHiPaletteIndex, 5);
    EXPECT_EQ(pals.mFrameInfos[0].mLoPaletteIndex, 9);
    EXPECT_EQ(pals.mFrameInfos[0].mHiMult, 0.5f);
    EXPECT_EQ(pals.mFrameInfos[0].mLoMult, 1.0f);
    EXPECT_EQ(pals.mFrameInfos[0].mAmount, 1.0f);
    // The second MASK line replaces the first instead of adding to it, and its unreadable x counts
    // as band 0.
    EXPECT_EQ(pals.mMaskBands, (std::vector<int32_t>{3, 0}));

    // LOOP on the third of five records; frames past the end wrap into records 2..4.
    const Palette::PaletteEffect& looping = Effect("Looping");
    ASSERT_EQ(looping.mFrameInfos.size(), 5u);
    // Records are counted across lines: two NORMALs come first on the line, so the colour record
    // carrying LOOP has index 2, and the next line brings the total to five.
    EXPECT_EQ(looping.mLoopStart, 2);
    struct Case {
        int frame;
        int record;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {4, 4}, {5, 2}, {7, 4}, {8, 2}};
    // The looping part is three records long, so frame 7 gives 2 + (7 - 2) % 3 = 4 and frame 8
    // gives 2 + (8 - 2) % 3 = 2. The result is compared by address, so it must point into the
    // effect's own list.
    for (const Case& c : cases) {
        EXPECT_EQ(looping.RecordForFrame(c.frame),
                  &looping.mFrameInfos[static_cast<size_t>(c.record)])
            << c.frame;
    }
    // An effect without records answers none instead of dividing by zero.
    Palette::PaletteEffect empty;
    empty.mLoopStart = 0;
    EXPECT_EQ(empty.RecordForFrame(7), nullptr);

    // Clearing empties the static table, after which a lookup of a name that worked before gives
    // null.
    Palette::ClearPaletteEffects();
    EXPECT_EQ(Palette::GetPaletteEffectByName(DJB2Hash("Flash", 5381u)), nullptr);
}

TEST(Palette, SuperShadowColours) {
    // With lo black, each output channel is simply the hi channel times h, so the expected values
    // need no second term.
    const uint32_t hi = Bgra(255, 200, 100, 50);
    const uint32_t lo = Bgra(255, 0, 0, 0);
    const PaletteMap::ColorBandInfo band{10, 14, false, false};
    struct Case {
        const char* what;
        uint32_t colour;
        int index;
        const PaletteMap::ColorBandInfo* band;
        float h;
    };
    // White without band: t = 0.25 + 0.5 = 0.75, h = 0.84375. Black at the band's last index:
    // t = 0. Black at its first: t = 0.5, h = 0.5.
    const Case cases[] = {
        {"white, no band", Bgra(7, 255, 255, 255), 3, nullptr, 0.84375f},
        {"black, band end", Bgra(7, 0, 0, 0), 14, &band, 0.0f},
        {"black, band start", Bgra(7, 0, 0, 0), 10, &band, 0.5f},
    };
    for (const Case& c : cases) {
        // The blend factor is t smoothed as t * t * (3 - 2 * t), which turns 0.75 into 0.84375.
        // Red is then 200 * 0.84375 = 168.75, cut to 168, and blue 50 * 0.84375 = 42.1875, cut to
        // 42. The alpha of 7 comes from the source colour, not from hi.
        const uint32_t out = Palette::MakeSuperShadowColor(c.colour, c.index, hi, lo, c.band);
        EXPECT_EQ(out >> 24, 7u) << c.what;
        EXPECT_EQ((out >> 16) & 0xFF, static_cast<uint32_t>(200 * c.h)) << c.what;
        EXPECT_EQ(out & 0xFF, static_cast<uint32_t>(50 * c.h)) << c.what;
    }
}

TEST(Palette, PaletteTextureRows) {
    std::vector<uint32_t> colours(13, Bgra(255, 9, 9, 9));
    // Colour 0 gets non-zero channels on purpose: row 0 must come out fully zero whatever the
    // table says.
    colours[0] = Bgra(0, 1, 2, 3);
    colours[10] = Bgra(255, 0, 0, 100);
    colours[11] = Bgra(255, 0, 0, 150);
    colours[12] = Bgra(254, 0, 0, 200);
    const std::unique_ptr<Palette> palette = MakePalette(colours, {{10, 12, true, false}});
    std::vector<uint8_t> picture(Palette::kPaletteTextureBytes);
    palette->GeneratePaletteTexture(0, false, picture.data());
    // Row 0 transparent black; rows at and past the colour count opaque black.
    EXPECT_EQ(Texel(picture, 0, 0, 16)[3], 0);
    EXPECT_EQ(Texel(picture, 0, 0, 16)[0], 0);
    // The table has 13 colours, 0 to 12, so row 13 is the first one past its end and row 255 the
    // last of the picture.
    EXPECT_EQ(Texel(picture, 13, 5, 16)[3], 255);
    EXPECT_EQ(Texel(picture, 255, 15, 16)[0], 0);
    // The band's rows share one gradient from colour 12 (texel 0) to colour 10 (texel 15), with
    // alpha halved and the unlit bit set.
    for (int row = 10; row <= 12; ++row) {
        // Texel 0 carries the band's last colour and texel 15 its first, so rows 10, 11 and 12
        // read the same. Alpha keeps seven bits, 254 >> 1 = 127, and the freed top bit marks the
        // colour as unlit.
        EXPECT_EQ(Texel(picture, row, 0, 16)[0], 200) << row;
        EXPECT_EQ(Texel(picture, row, 0, 16)[3], (254 >> 1) | 128) << row;
        EXPECT_EQ(Texel(picture, row, 15, 16)[0], 100) << row;
        EXPECT_EQ(Texel(picture, row, 15, 16)[3], (255 >> 1) | 128) << row;
    }
    // A colour in no band after a band gets its own colour, unlit.
    const std::unique_ptr<Palette> unbanded =
        MakePalette({0, Bgra(255, 0, 0, 1), Bgra(255, 0, 0, 2)}, {{1, 1, false, false}});
    // The palette has a single table, and an index of -4 must still reach it rather than read
    // before the list.
    unbanded->GeneratePaletteTexture(-4, false, picture.data());
    EXPECT_EQ(Texel(picture, 1, 3, 16)[0], 1);
    // Row 1 lies in a lit band, so its alpha is 255 >> 1 = 127 with the top bit clear. Row 2 lies
    // in no band, so the top bit is set and the same seven bits read 255.
    EXPECT_EQ(Texel(picture, 1, 3, 16)[3], 127);
    EXPECT_EQ(Texel(picture, 2, 3, 16)[0], 2);
    EXPECT_EQ(Texel(picture, 2, 3, 16)[3], 255);
    // Colours in no band each keep their own colour, from index 1 on and one after another.
    const std::unique_ptr<Palette> noBands =
        MakePalette({0, Bgra(255, 0, 0, 5), Bgra(255, 0, 0, 6), Bgra(255, 0, 0, 7)}, {});
    noBands->GeneratePaletteTexture(0, false, picture.data());
    for (int row = 1; row <= 3; ++row) {
        // The blue values 5, 6 and 7 were given to rows 1, 2 and 3, hence 4 + row.
        EXPECT_EQ(Texel(picture, row, 7, 16)[0], 4 + row) << row;
        EXPECT_EQ(Texel(picture, row, 7, 16)[3], 255) << row;
    }
    // Bands naming colours past the table read black instead of past the table.
    const std::unique_ptr<Palette> shortTable =
        MakePalette({0, Bgra(255, 0, 0, 1)}, {{1, 200, false, false}});
    shortTable->GeneratePaletteTexture(0, true, picture.data());
    // The band claims colours up to 200 while the table holds two, so row 2 is in the band but has
    // no colour of its own.
    EXPECT_EQ(Texel(picture, 2, 0, 16)[3], 255);
}

TEST(Palette, RecordsWithoutTablesOrWithLongNamesAreRefused) {
    RecordFile file;
    std::unique_ptr<Palette> owned = MakePalette({0, Bgra(255, 1, 2, 3)}, {{1, 1, true, false}});
    Palette& palette = *owned;
    palette.mTables[0].chowders.emplace_back();
    palette.mTables[0].chowders[0].mName = "glow";
    palette.mTables[0].chowders[0].mBands = {0};
    const std::string good = file.Write([&](BufferedWriter& w) { palette.WriteToFile(w); });
    Palette back;
    // The intact record must load first: it gives the palette contents that the refused reads
    // below have to wipe.
    ASSERT_TRUE(back.ReadFromFile(*file.Reader(good)));
    EXPECT_EQ(back.mTables[0].colors[1], Bgra(255, 1, 2, 3));
    EXPECT_EQ(back.mTables[0].chowders[0].mName, "glow");
    EXPECT_TRUE(back.GetMap().GetInfoByColorIndex(1)->noLight);
    EXPECT_EQ(file.Write([&](BufferedWriter& w) { back.WriteToFile(w); }), good);

    std::string noTables = good;
    // These two bytes are the leading table count, so the record now announces no tables at all.
    noTables[0] = noTables[1] = 0;
    std::string longName = good;
    // Table: u16 count, u16 n, 2 colours, 2 shadow colours, 2 gill bytes, 0 redirects, 1 chowder;
    // then the name length.
    const size_t nameLength = 2 + 2 + 8 + 8 + 2 + 1 + 1;
    // The field holds 4, the length of "glow"; setting its fourth byte raises it to 0x10000004,
    // far more than the bytes that follow.
    longName[nameLength + 3] = 0x10;
    for (const std::string& bad : {noTables, longName, good.substr(0, good.size() - 1)}) {
        EXPECT_FALSE(back.ReadFromFile(*file.Reader(bad)));
        // A refused read leaves the palette empty, not half filled and not with its former tables.
        // On the first pass it still held the good record, so this shows the old contents being
        // dropped.
        EXPECT_EQ(back.GetNumPalettes(), 0);
    }
}

TEST(Palette, ShaderFeatureTexture) {
    std::unique_ptr<Palette> owned =
        MakePalette({0, 0, 0, 0, 0}, {{1, 2, false, false}, {3, 4, false, false}});
    Palette& palette = *owned;
    Palette::Table& table = palette.mTables[0];
    table.redirects.emplace_back();
    table.redirects[0].mSourceBand = 0;
    table.redirects[0].mTargetBand = 1;
    table.redirects[0].mCondition = std::make_unique<SlotOpChain>();
    ASSERT_TRUE(SlotOpCompiler::CompileCondition("S0>0", table.redirects[0].mCondition.get()).Ok());
    table.chowders.emplace_back();
    // Band 9 does not exist, and neither do bands 7 and -1 in the effect's mask below. Such
    // numbers must be skipped while the valid ones beside them still apply.
    table.chowders[0].mBands = {1, 9};
    table.chowders[0].mMode = 2;
    table.chowders[0].mCondition = std::make_unique<SlotOpChain>();
    ASSERT_TRUE(SlotOpCompiler::CompileCondition("S0>0", table.chowders[0].mCondition.get()).Ok());
    LoadEffects("Glow\n1 1 1 0 0 0\nMASK 0 7 -1\nEND\n");

    std::vector<uint8_t> picture(Palette::kFeatureTextureBytes, 0xEE);
    // Without a fighter the conditions count as not met, so the redirect targets are written but
    // not switched on. The buffer starts at 0xEE so that bytes which should be zero cannot pass by
    // chance.
    ASSERT_TRUE(palette.UpdateShaderFeatureTexture(0, nullptr, 0, picture.data()));
    // Source band rows 1..2 redirect onto band 3..4, inactive.
    EXPECT_EQ(Texel(picture, 1, 0, 2)[1], 3);
    EXPECT_EQ(Texel(picture, 2, 0, 2)[1], 4);
    EXPECT_EQ(Texel(picture, 2, 0, 2)[2], 0);
    EXPECT_EQ(Texel(picture, 0, 0, 2)[1], 0);

    SlotValueHolder fighter(true);
    // Setting the slot to 1 makes S0>0 true, which switches on both the redirect and the overlay.
    fighter.SetCurrentValueOf(163, 1.0f);  // S0
    const uint32_t glow = DJB2Hash("Glow", 5381u);
    ASSERT_TRUE(palette.UpdateShaderFeatureTexture(0, &fighter, glow, picture.data()));
    EXPECT_EQ(Texel(picture, 1, 0, 2)[2], 255) << "the active redirect";
    // Texel 1 holds the marks that are separate from redirects: byte 2 for the effect's mask and
    // byte 0 for the overlay. Row 1 belongs to band 0 and so has the first but not the second.
    EXPECT_EQ(Texel(picture, 1, 1, 2)[2], 255) << "the effect's mask marks band 0";
    EXPECT_EQ(Texel(picture, 3, 1, 2)[0], 255) << "the overlay covers band 1";
    EXPECT_EQ(Texel(picture, 3, 1, 2)[3], 128);
    EXPECT_EQ(Texel(picture, 1, 1, 2)[0], 0);
    EXPECT_EQ(palette.GetChowderBlendMode(0), 0);
    EXPECT_EQ(palette.GetChowderAnchorMode(0), 0.0f);

    // Nothing changed: nothing is written.
    std::fill(picture.begin(), picture.end(), 0xEE);
    // The same table, fighter values and effect give false and leave the buffer alone, so a caller
    // must keep its earlier picture and may skip the upload.
    EXPECT_FALSE(palette.UpdateShaderFeatureTexture(0, &fighter, glow, picture.data()));
    EXPECT_EQ(picture[0], 0xEE);
    Palette::ClearPaletteEffects();
}

TEST(Palette, TableSelectionAndOverlayNames) {
    Palette palette;
    for (int i = 0; i < 4; ++i) {
        palette.mTables.emplace_back();
        // The tables get 1, 2, 3 and 4 colours, so the entry count alone reveals which table was
        // picked.
        palette.mTables.back().colors.assign(static_cast<size_t>(i + 1), 0);
    }
    Palette::PaletteInfo info;
    Palette::SetIndexFor(&info, -3);
    // A negative index is stored as 0.
    EXPECT_EQ(Palette::GetIndexFor(&info), 0);
    Palette::SetIndexFor(&info, 9);
    // Index 9 wraps over the four tables to 9 % 4 = 1, the table with two colours. A null info
    // selects table 0, and a palette without tables answers 0 entries and a null colour pointer.
    EXPECT_EQ(palette.GetNumEntriesFor(&info), 2);
    EXPECT_EQ(palette.GetNumEntriesFor(nullptr), 1);
    EXPECT_EQ(Palette().GetNumEntriesFor(&info), 0);
    EXPECT_EQ(Palette().GetColorPalette(&info, false), nullptr);

    struct Case {
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {"glow", "temp/true_color_sprites/chowder_glow.dds"},
        {"../../secret", ""},
        {"a/b", ""},
        {"", ""},
    };
    // The name becomes part of a file name, so one containing a slash gets no path and cannot lead
    // to another folder. An empty name gets none either.
    for (const Case& c : cases) {
        EXPECT_EQ(Palette::ChowderTexturePath(c.name), c.path) << c.name;
    }
}

namespace {

TEST(Palette, OverlayTextureComesFromTheFirstActiveOverlayWithOneLoaded) {
    std::unique_ptr<Palette> palette = MakePalette({0, 0}, {{0, 1, false, false}});
    std::vector<Palette::ChowderEffect>& overlays = palette->mTables[0].chowders;
    const char* names[] = {"unloaded", "loaded", "", "other"};
    for (const char* name : names) {
        overlays.emplace_back();
        overlays.back().mName = name;
        overlays.back().mTextureHash = DJB2Hash(name, 5381u);
    }
    auto loaded = std::make_shared<Texture>();
    auto other = std::make_shared<Texture>();
    // The map is static and keyed by the hash stored in the overlay. Two names are entered;
    // "unloaded" is left out so that its lookup finds nothing.
    Palette::chowderHashesToTexturesMap[DJB2Hash("loaded", 5381u)] = loaded;
    Palette::chowderHashesToTexturesMap[DJB2Hash("other", 5381u)] = other;
    struct Case {
        std::vector<bool> active;
        const Texture* texture;
    };
    const Case cases[] = {
        {{true, true, false, true}, loaded.get()},  // the unloaded one gives way
        {{false, false, false, true}, other.get()},
        {{true, false, true, true}, nullptr},  // an active overlay without texture
        {{true, false, false, false}, nullptr},
        {{false, false, false, false}, nullptr},
    };
    for (const Case& c : cases) {
        // The active marks are set by hand here, so no conditions or fighter are needed to choose
        // among the overlays.
        for (size_t i = 0; i < overlays.size(); ++i) {
            overlays[i].mActive = c.active[i];
        }
        EXPECT_EQ(palette->GetChowderTexture(0), c.texture);
        EXPECT_EQ(palette->GetChowderTexture(4), c.texture) << "tables wrap";
    }
    // Emptying the static map keeps these textures from reaching later tests. The overlay is then
    // switched on again, since the last case left them all off and null would prove nothing about
    // the map.
    Palette::ClearChowderTextures();
    overlays[1].mActive = true;
    EXPECT_EQ(palette->GetChowderTexture(0), nullptr);
}

}  // namespace
