// The pedestal fighters on a real context: character-select sprite files made with the qz test
// writer, read through the drawer's file cache and drawn with a palette, player 2 mirrored.

#include "ui/views/ui_draw_characters.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "include_Z/Scene/CharSelect.h"
#include "qz/gl.h"
#include "qz/renderer.h"
#include "qz/sprites.h"
#include "render/Renderer.h"
#include "system/ShellDataHooks.h"
#include "tests/common/DdsPicture.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/common/QzFiles.h"
#include "tests/include_Z/Scene/CharacterListFiles.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kYellow = 0xFFFF00;

// A fighter 64 x 32: its left half palette index 1, its right half index 2; two idle frames.
std::map<std::string, std::string> FighterFiles(const std::string& base) {
    qz_files::SpriteFile f;
    f.atlas = base;
    f.palette_size = 4;
    f.tile_width = 32;
    f.tile_height = 32;
    f.tiles = {{0, 0, 0, 0}, {1, 0, 1, 0}};
    f.frames = {{0, 2, 1, 0, 0}, {0, 2, 1, 0, 0}};
    f.sprites = {{"idle", 0, 2, 0, 1}};
    std::vector<uint32_t> atlas(64 * 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            atlas[static_cast<size_t>(y * 64 + x)] = x < 32 ? 0x01000000u : 0x02000000u;
        }
    }
    const std::string folder = "temp/true_color_sprites/";
    return {{folder + base + ".spr.msb", qz_files::Write(f)},
            {folder + base + ".dds", DdsPicture(64, 32, atlas)},
            {folder + base + "_a.dds",
             DdsPicture(4, 1, {0, 0xFF000000u | kRed, 0xFF000000u | kGreen, 0})},
            {folder + base + "_b.dds",
             DdsPicture(4, 1, {0, 0xFF000000u | kBlue, 0xFF000000u | kYellow, 0})}};
}

std::map<std::string, std::string> AllFiles() {
    std::map<std::string, std::string> files = FighterFiles("character_select_brasca");
    const std::map<std::string, std::string> lioth = FighterFiles("character_select_lioth");
    files.insert(lioth.begin(), lioth.end());
    return files;
}

// The colours met along row y from x0 to x1, each once, in order.
std::vector<uint32_t> ColoursAlong(const CapturedPixels& px, int y, int x0, int x1) {
    std::vector<uint32_t> seen;
    for (int x = x0; x < x1; ++x) {
        const uint32_t c = px.RGB(x, y);
        if ((c == kRed || c == kGreen || c == kBlue || c == kYellow) &&
            (seen.empty() || seen.back() != c)) {
            seen.push_back(c);
        }
    }
    return seen;
}

struct Pedestals {
    Pedestals() : gl(1280, 720, AllFiles()) {
        std::vector<TestCharacter> list(2);
        list[0].listName = "Brasca";
        list[1].listName = "Lioth";
        for (TestCharacter& c : list) {
            const std::string base = ui_draw_characters::BaseName(c.listName);
            c.paletteNames = {base + "_a.tga", base + "_b.tga"};
            c.palettes = 2;
        }
        characters.AddListed(list);
        // The list is served by its own files; the GL context serves the rest.
        {
            const ShellDataHooks::Installation listFiles(&characters);
            select.Init(CharacterListFiles::kListPath);
        }
        gl.renderer().init_3d_renderer();
        const boost::shared_ptr<qz::renderer> r = gl.renderer().GetQzRenderer();
        qz::set_framebuffer(*r, 1280, 720);
        Renderer* renderer = &gl.renderer();
        drawer = std::make_shared<ui_draw_characters>(
            r,
            [renderer](int* x, int* y, int* w, int* h) { renderer->GetViewportRect(x, y, w, h); },
            [this] { return buttonConfigOpen; });
        drawer->FillCache(select, [](const std::string& path, bool* found) {
            const std::map<std::string, std::string> files = AllFiles();
            const auto it = files.find(path);
            *found = it != files.end();
            return *found ? it->second : std::string();
        });
    }

    CapturedPixels Frame() {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        drawer->Draw();
        int x = 0, y = 0, w = 0, h = 0;
        gl.renderer().GetViewportRect(&x, &y, &w, &h);
        return ReadFramebuffer(x, y, w, h);
    }

    CharacterListFiles characters;
    CharSelect select;
    GLTestContext gl;
    bool buttonConfigOpen = false;
    std::shared_ptr<ui_draw_characters> drawer;
};

}  // namespace

TEST(ui_draw_charactersGL, FightersStandOnTheirPedestalsWithPlayerTwoMirrored) {
    Pedestals p;
    p.drawer->set_sprite_appearance(0, 0, 0, p.select);
    p.drawer->set_sprite_appearance(1, 0, 1, p.select);
    p.drawer->Slot(0, 0).position = mv::float3{300, 400, 0};
    p.drawer->Slot(1, 0).position = mv::float3{980, 400, 0};
    p.drawer->SetPalette(1, 0, 1);
    const CapturedPixels px = p.Frame();
    WritePng(TestOutputPath("ui_draw_characters_pedestals"), px);
    // Somewhere within 40 rows of the pedestal line, each fighter shows both its halves.
    bool found = false;
    for (int y = 360; y < 440 && !found; ++y) {
        const std::vector<uint32_t> left = ColoursAlong(px, y, 200, 440);
        const std::vector<uint32_t> right = ColoursAlong(px, y, 840, 1080);
        if (left.size() == 2 && right.size() == 2) {
            found = true;
            EXPECT_EQ(left, (std::vector<uint32_t>{kRed, kGreen})) << y;
            // Mirrored, and in its second palette.
            EXPECT_EQ(right, (std::vector<uint32_t>{kYellow, kBlue})) << y;
        }
    }
    EXPECT_TRUE(found);

    // A palette past the last draws the last; nothing at all while the button configuration is
    // open, or for a slot set to no character.
    p.drawer->SetPalette(0, 0, 7);
    EXPECT_EQ(p.drawer->Slot(0, 0).palette_index, 1);
    p.buttonConfigOpen = true;
    const CapturedPixels hidden = p.Frame();
    p.buttonConfigOpen = false;
    p.drawer->set_sprite_appearance(0, 0, -1, p.select);
    const CapturedPixels released = p.Frame();
    for (int y = 360; y < 440; ++y) {
        EXPECT_TRUE(ColoursAlong(hidden, y, 0, 1280).empty()) << y;
        EXPECT_TRUE(ColoursAlong(released, y, 200, 440).empty()) << y;
    }
}

TEST(ui_draw_charactersGL, AnimationStepsByRepeatAndWrapsAndMissingFilesDrawNothing) {
    Pedestals p;
    EXPECT_EQ(ui_draw_characters::BaseName("Verer"), "character_select_boss_verer");
    EXPECT_EQ(ui_draw_characters::BaseName("Brasca"), "character_select_brasca");
    p.drawer->set_sprite_appearance(0, 1, 0, p.select);
    ASSERT_TRUE(p.drawer->Slot(0, 1).sprite.idle);
    EXPECT_EQ(p.drawer->Slot(0, 1).sprite.palettes.size(), 2u);
    p.drawer->Advance();
    EXPECT_FLOAT_EQ(p.drawer->Slot(0, 1).frame, 1.0f);
    p.drawer->Advance();
    EXPECT_FLOAT_EQ(p.drawer->Slot(0, 1).frame, 0.0f);
    // An index past the list is no character.
    p.drawer->set_sprite_appearance(0, 2, 5, p.select);
    EXPECT_FALSE(p.drawer->Slot(0, 2).sprite.set);
}
