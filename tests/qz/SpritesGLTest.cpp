// Sprite files on a real context: tiles expanded into the vertex buffer, atlases shared through
// the cache, sprite maps, and frames drawn through the "Sprites" and "SpritesPalette" techniques
// (by a TrueColorSprite with alpha and additive blending, and through a palette), compared by
// pixels.

#include "qz/sprites.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morvane/iterator_reader.h"
#include "qz/gl.h"
#include "qz/impl/renderer_object.h"
#include "qz/impl/sprites_object.h"
#include "qz/render_state.h"
#include "qz/shader.h"
#include "qz/shader_params.h"
#include "render/Renderer.h"
#include "render/TrueColorSprite.h"
#include "system/DJB2Hash.h"
#include "tests/common/DdsPicture.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/common/QzFiles.h"

namespace {

// Colours are written as 0xAARRGGBB. The half-transparent red has alpha 0x80, or 128 of 255, and
// the palette index 2 sits in the alpha byte over a zero colour.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kHalfRed = 0x80FF0000;
constexpr uint32_t kIndexTwo = 0x02000000;
constexpr uint32_t kBlue = 0xFF0000FF;

// A 4 x 4 atlas of four 2 x 2 cells: red, green / half-transparent red, palette index 2.
std::string Atlas() {
    std::vector<uint32_t> pixels(16);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint32_t cells[2][2] = {{kRed, kGreen}, {kHalfRed, kIndexTwo}};
            // Integer division by 2 turns a pixel into its cell: x 3, y 1 gives cells[0][1], the
            // green one.
            pixels[y * 4 + x] = cells[y / 2][x / 2];
        }
    }
    return DdsPicture(4, 4, pixels);
}

// Four palette entries; entry 2 is blue.
std::string Palette() {
    return DdsPicture(4, 1, {0xFF000000, 0xFFFFFFFF, kBlue, 0xFFFFFFFF});
}

// The first sprite's name is a parameter so that two files can share the atlas "cells" and still
// be told apart in one sprite map.
qz_files::SpriteFile Cells(const std::string& firstName) {
    qz_files::SpriteFile f;
    f.atlas = "cells";
    f.palette_size = 4;
    // The last two values pick the atlas cell, column then row: (1, 0) is green, (0, 1)
    // half-transparent red and (1, 1) the palette index. The fourth tile belongs to no frame.
    f.tiles = {{0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 1, 1}, {2, 3, 7, 1}};
    // One tile per frame; the repeat of 2 on the first is what get_repeat is expected to return.
    f.frames = {{0, 1, 2, 0, 0}, {1, 1, 1, 0, 0}, {2, 1, 1, 0, 0}};
    f.sprites = {{firstName, 0, 1, 0, 0}, {"glow", 1, 1, 0, 0}, {"indexed", 2, 1, 0, 0}};
    return f;
}

// A GL context with the atlas and palette in its file set, plus the helpers that clear, draw and
// probe. The viewport read in the constructor is used by both Clear and At, so probes land where
// the drawing went.
class SpriteWorld {
public:
    SpriteWorld()
        : gl(1280, 720,
             {{"temp/true_color_sprites/cells.dds", Atlas()},
              {"temp/true_color_sprites/pal.dds", Palette()}}) {
        gl.renderer().init_3d_renderer();
        r = gl.renderer().GetQzRenderer();
        gl.renderer().GetViewportRect(&vx, &vy, &vw, &vh);
        qz::set_framebuffer(*r, 1280, 720);
    }

    // The bytes live only for this call, so the source must not be used after read_sprites
    // returns.
    boost::shared_ptr<qz::sprites> Read(const qz_files::SpriteFile& f) {
        const std::string bytes = qz_files::Write(f);
        mv::iterator_reader<const char*> source(bytes.data(), bytes.size());
        return qz::read_sprites(r, source);
    }

    // Grey background, identity view and clip, the viewport of the game.
    void Clear() {
        // glClear obeys the scissor box, so a box left over from earlier drawing would keep old
        // pixels outside it. The grey of 0.25 becomes 0.25 * 255 = 63.75, stored as 0x40, hence
        // the 0x404040 expected of untouched pixels.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        qz::set_viewport(*r, vx, vy, vw, vh);
        const mv::float44 identity = qz_files::Identity();
        qz::set_world_to_view_transform(*r, identity);
        qz::set_view_to_clip_transform(*r, identity);
    }

    // The pixel at clip position (x, y).
    uint32_t At(float x, float y) {
        // Maps -1..1 onto the viewport: x 0.25 gives (0.25 + 1) * 0.5 = 0.625 of the width, which
        // is pixel 800 in a viewport 1280 wide starting at 0.
        const int px = vx + static_cast<int>((x + 1.0f) * 0.5f * vw);
        const int py = vy + static_cast<int>((y + 1.0f) * 0.5f * vh);
        return ReadFramebuffer(px, py, 1, 1).RGB(0, 0);
    }

    // Declared before the renderer pointer: members are destroyed in reverse order, so that
    // reference is released while the context still exists.
    GLTestContext gl;
    boost::shared_ptr<qz::renderer> r;
    int vx = 0, vy = 0, vw = 0, vh = 0;
};

TEST(SpritesGL, TilesExpandIntoSixVerticesEach) {
    float v[36];
    // Needs no GL context. The four tile values are repeated in each vertex and followed by a
    // corner, 6 vertices of 6 floats making 36. The corners form two triangles that share the
    // diagonal from (0, 0) to (1, 1).
    qz::expand_sprite_tile(qz::sprite_vert{2, 3, 7, 1}, v);
    const float expected[36] = {2, 3, 7, 1, 0, 0, 2, 3, 7, 1, 0, 1, 2, 3, 7, 1, 1, 1,
                                2, 3, 7, 1, 0, 0, 2, 3, 7, 1, 1, 1, 2, 3, 7, 1, 1, 0};
    for (int i = 0; i < 36; ++i) {
        EXPECT_EQ(v[i], expected[i]) << i;
    }
}

TEST(SpritesGL, ReadingSharesAtlasesAndFindsSpritesByName) {
    SpriteWorld w;
    boost::shared_ptr<qz::sprites> a = w.Read(Cells("idle"));
    boost::shared_ptr<qz::sprites> b = w.Read(Cells("idle"));
    EXPECT_EQ(a->atlas_width, 4.0f);
    EXPECT_EQ(qz::num_palette_entries(*a), 4);
    // Pointer equality shows that the second read reused the first texture instead of loading
    // another.
    EXPECT_EQ(a->atlas, b->atlas);

    // The lookup ignores case, as the file spells the name "idle".
    boost::shared_ptr<qz::sprite> idle = qz::bind_sprite(a, "IDLE");
    ASSERT_TRUE(idle);
    EXPECT_EQ(qz::get_repeat(*idle, 0), 2);
    // The sprite has one frame, so frame 1 is out of range and answers 0 instead of failing.
    EXPECT_EQ(qz::get_repeat(*idle, 1), 0);
    EXPECT_FALSE(qz::bind_sprite(a, "missing"));

    // A bound sprite keeps its file and atlas; once nobody holds the atlas, the cache lets it go
    // and the next file loads it again.
    const boost::weak_ptr<uint32_t> old = a->atlas;
    // With both files released, the bound sprite is the last owner the test holds, and the weak
    // pointer shows whether the texture lives on through it.
    a.reset();
    b.reset();
    EXPECT_FALSE(old.expired());
    idle.reset();
    EXPECT_TRUE(old.expired()) << "still held";
    const boost::shared_ptr<qz::sprites> again = w.Read(Cells("idle"));
    ASSERT_TRUE(again->atlas);
    EXPECT_TRUE(glIsTexture(*again->atlas));
    // The cache entry holds a weak reference and must now lead to the new texture, not to the
    // expired one.
    EXPECT_EQ(w.r->atlas_cache["cells"].texture.lock(), again->atlas);
}

TEST(SpritesGL, AtlasParametersFollowTileAndAtlasSizes) {
    SpriteWorld w;
    const boost::shared_ptr<qz::sprites> s = w.Read(Cells("idle"));
    // The draw mode comes first because the values are read back below from the program that is
    // current, the one set_sprites has to have filled.
    qz::set_draw_mode_sprites(*w.r);
    qz::set_sprites(*w.r, *s);
    const qz::shader_params_instance& p = *qz::current_program_params(*w.r);
    // Finds the first slot of a parameter by id and adds the component k. An id the program does
    // not use yields -1, which matches neither expected value.
    auto value = [&](uint32_t id, int k) {
        for (const auto& reg : w.r->program->registers) {
            if (reg.first == id) {
                return p.values[static_cast<size_t>(reg.second.first_slot + k)];
            }
        }
        return -1.0f;
    };
    namespace sp = shader_params;
    EXPECT_EQ(value(sp::gSpritesTileSizeInModelSpace.id, 0), 1.0f);
    // A tile of 2 texels in an atlas of 4 spans 2 / 4 = 0.5 of the texture.
    EXPECT_EQ(value(sp::gSpritesTileSizeInTextureSpace.id, 1), 0.5f);
}

TEST(SpritesGL, TrueColorSpriteBlendsByAlphaOrAdditively) {
    SpriteWorld w;
    // The map files sprites under the hash of their name, so later lookups must use the same
    // function, as has_sprite and change_appearance do here.
    const boost::shared_ptr<qz::sprite_map> map =
        qz::create_sprite_map(w.r, [](const char* n) { return DJB2Hash(n); });
    qz::add_sprites(*map, w.Read(Cells("idle")));
    // Both files also hold "glow" and "indexed", so adding a file whose names are already present
    // must not fail. Either copy draws the same cell.
    qz::add_sprites(*map, w.Read(Cells("other")));
    EXPECT_TRUE(qz::has_sprite(*map, DJB2Hash("other")));

    const boost::shared_ptr<TrueColorSprite> sprite = create_true_color_sprite(w.r, map);
    Matrix44 half;
    half.m[0] = 0.5f;
    half.m[5] = 0.5f;
    get_renderable(*sprite).SetModelToWorld(half);
    // The sprite negates the vertical scale it is given: 0.5 goes in and -0.5 is stored.
    EXPECT_EQ(sprite->ModelToWorld().m[5], -0.5f);

    struct Case {
        const char* sprite;
        sprite_blending blending;
        uint32_t inside;
    };
    // Grey 0x40 under red at alpha 128/255: by alpha 0x9F..0xA0 red, 0x20 green and blue;
    // additively full red over the darkened grey.
    const Case cases[] = {
        {"idle", 0, 0x00FF00},
        {"glow", 0, 0xA02020},
        {"glow", 1, 0xFF2020},
    };
    for (const Case& c : cases) {
        // Blending mixes with what is already there, so a case drawn over the previous one would
        // miss its numbers.
        w.Clear();
        change_appearance(*sprite, DJB2Hash(c.sprite), 0, c.blending);
        sprite->SubmitDrawCommands(nullptr);
        const uint32_t inside = w.At(0.25f, 0.25f);
        for (int shift : {0, 8, 16}) {
            const int got = (inside >> shift) & 0xFF;
            const int want = (c.inside >> shift) & 0xFF;
            // Compared channel by channel with a tolerance of 2, since drivers may round the blend
            // differently.
            EXPECT_NEAR(got, want, 2)
                << c.sprite << " blending " << c.blending << " shift " << shift;
        }
        // One probe across each axis from the sprite must still be background, which catches a
        // quad that is mirrored or too large.
        EXPECT_EQ(w.At(-0.5f, 0.25f), 0x404040u) << c.sprite;
        EXPECT_EQ(w.At(0.25f, -0.25f), 0x404040u) << c.sprite;
    }

    // An id the map does not hold draws nothing.
    w.Clear();
    // The sprite last showed "glow", so this also proves that an unknown id does not leave the old
    // picture in place.
    change_appearance(*sprite, 12345u, 0, 0);
    sprite->SubmitDrawCommands(nullptr);
    EXPECT_EQ(w.At(0.25f, 0.25f), 0x404040u);
}

TEST(SpritesGL, PalettisedSpritesTakeTheirColourFromThePalette) {
    SpriteWorld w;
    const boost::shared_ptr<qz::sprites> s = w.Read(Cells("idle"));
    const boost::shared_ptr<qz::sprites_palette> palette = qz::read_sprites_palette(w.r, "pal");
    // The 4 x 1 palette picture counts as 1 here, while the same call on the sprites gave 4, the
    // palette_size written in their file.
    EXPECT_EQ(qz::num_palette_entries(*palette), 1);
    const boost::shared_ptr<qz::sprite> indexed = qz::bind_sprite(s, "indexed");
    ASSERT_TRUE(indexed);

    w.Clear();
    // Clear switched GL state directly, so the state calls and the draw are enclosed between this
    // call and render_state_cleanup.
    qz::render_state_trashed(*w.r);
    qz::disable_alpha_blending(*w.r);
    qz::disable_z_test(*w.r);
    mv::float44 half = qz_files::Identity();
    half.m[0] = 0.5f;
    // Negative by hand: this draw does not go through TrueColorSprite, which would flip the
    // vertical scale itself.
    half.m[5] = -0.5f;
    qz::set_model_to_world_transform(*w.r, half);
    // Full alpha, no flash and an ambient colour of 1 leave the palette colour unchanged. The
    // ambient value goes to the current program's parameters, so it has to follow the choice of
    // draw mode.
    qz::set_sprite_alpha_value(*w.r, 1.0f);
    qz::set_super_flash_values(*w.r, mv::float3{0, 0, 0});
    qz::set_draw_mode_palettized_sprites(*w.r);
    qz::set_sprites(*w.r, *s);
    qz::set_sprites_palette(*w.r, *palette);
    qz::set_float3(qz::current_program_params(*w.r), shader_params::gAmbientRGB.id, 1, 1, 1);
    qz::draw_sprite(*w.r, *indexed, 0);
    qz::render_state_cleanup(*w.r);
    // The texel holds index 2, and entry 2 of the palette is blue. Its own colour is zero, so
    // drawing it without the lookup would not give blue.
    EXPECT_EQ(w.At(0.25f, 0.25f), 0x0000FFu);
    EXPECT_EQ(w.At(-0.25f, 0.25f), 0x404040u);
}

}  // namespace
