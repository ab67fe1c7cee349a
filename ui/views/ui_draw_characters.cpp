/*
 * Fills an in-memory cache with the characters' sprite files, loads them into six team slots and
 * draws those slots. FillCache has to come before set_sprite_appearance, which leaves a slot empty
 * while there is no cache. Loading a slot reads the sprite set and palettes back out of the cache,
 * under names both sides build with BaseName. Advance then moves the animation frames and Draw
 * renders what the slots hold.
 */
#include "ui/views/ui_draw_characters.h"

#include <algorithm>
#include <cmath>

#include "include_Z/Scene/CharSelect.h"
#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/input_file.h"
#include "morvane/input_file_cache.h"
#include "morvane/iterator_reader.h"
#include "morvane/name.h"
#include "qz/render_state.h"
#include "qz/renderer.h"
#include "qz/shader.h"
#include "qz/shader_params.h"
#include "qz/sprites.h"
#include "system/ShellDataHooks.h"
#include "system/ZOutput.h"

namespace {

constexpr const char* kFolder = "temp/true_color_sprites/";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

mv::float44 Rows(std::initializer_list<float> values) {
    mv::float44 m{};
    std::copy(values.begin(), values.end(), m.m);
    return m;
}

// A size of zero or less still yields a one-byte block, so a negative size never reaches the cast
// to size_t, where it would become huge. The deleter casts back to char* because the block came
// from new char[].
boost::shared_ptr<void> HeapBlock(int size) {
    return boost::shared_ptr<void>(new char[static_cast<size_t>(std::max(size, 1))],
                                   [](void* p) { delete[] static_cast<char*>(p); });
}

boost::shared_ptr<mv::input_file> OpenCached(const mv::input_file_cache* cache, const char* name,
                                             const char* /*type*/) {
    return mv::open_cached_file(*cache, mv::name(std::string(name) + ".dds"));
}

}  // namespace

void character_select_sprite::unload() {
    idle.reset();
    set.reset();
    palettes.clear();
}

void character_select_sprite::load(const CharSelect& select, const mv::input_file_cache& cache,
                                   const boost::shared_ptr<qz::renderer>& r, int character) {
    // Emptying the slot first means an early return below shows nothing instead of the previous
    // character.
    unload();
    const CharSelect::SelectData* data = select.GetCharacterFileFromCharacterIndex(character);
    if (data == nullptr || !r) {
        return;
    }
    // While the sprites are read, this lambda opens their resources from the cache. It captures
    // the cache by reference, so it must not stay installed after load returns.
    const qz::resource_manager previous = qz::set_resource_manager(
        *r,
        [&cache](const char* name, const char* type) { return OpenCached(&cache, name, type); });
    const std::string base = ui_draw_characters::BaseName(data->mListName);
    const boost::shared_ptr<mv::input_file> file =
        mv::open_cached_file(cache, mv::name(base + ".spr.msb"));
    if (file) {
        const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
        set = qz::read_sprites(r, *reader);
        idle = qz::bind_sprite(set, mv::name("idle"));
        for (const std::string& palette : data->mPaletteNames) {
            // Cuts off the last four characters: "abc.png" becomes "abc", which OpenCached looks
            // up as "abc.dds", the name FillCache stored. A shorter name is skipped, which moves
            // later palettes down one index.
            if (palette.size() > 4) {
                palettes.push_back(
                    qz::read_sprites_palette(r, palette.substr(0, palette.size() - 4)));
            }
        }
    }
    // The renderer's own opener comes back on every path.
    qz::set_resource_manager(*r, previous);
}

void character_select_instance::draw(qz::renderer& r) const {
    // The palette check also keeps size() - 1 below from wrapping round on an empty list.
    if (sprite.palettes.empty() || !sprite.idle || !sprite.set) {
        return;
    }
    mv::float44 model = Rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    if (mirrored != 0) {
        // A half turn about the y axis: x and z change sign, and the tiny terms are the float
        // error of the sine of pi.
        model = Rows({-1, 0, 8.742278e-8f, 0, 0, 1, 0, 0, -8.742278e-8f, 0, -1, 0, 0, 0, 0, 1});
    }
    model.m[12] = position.x;
    model.m[13] = position.y;
    model.m[14] = position.z;
    qz::set_model_to_world_transform(r, model);
    qz::set_sprites(r, *sprite.set);
    // The max comes before the cast so that a negative index picks palette 0; cast directly, it
    // would turn huge and pick the last. With three palettes, 5 gives 2 and -1 gives 0.
    const size_t palette =
        std::min(static_cast<size_t>(std::max(palette_index, 0)), sprite.palettes.size() - 1);
    qz::set_sprites_palette(r, *sprite.palettes[palette]);
    qz::draw_sprite(r, *sprite.idle, static_cast<int>(frame));
}

ui_draw_characters::ui_draw_characters(const boost::shared_ptr<qz::renderer>& r,
                                       std::function<void(int*, int*, int*, int*)> viewport,
                                       std::function<bool()> suppressed)
    : mRenderer(r), mViewport(std::move(viewport)), mSuppressed(std::move(suppressed)) {
    // The view flips y and moves the design plane's centre to the origin; the perspective's
    // focal lengths (1 and 16/9) then map the plane z = 0 onto the 1280 x 720 screen.
    mWorldToView = Rows({1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, -640, 360, -640, 1});
    // For example, the design corner (1280, 0, 0) is (640, 360, -640) in view space. Here x stays
    // 640, y becomes 360 * 16/9 = 640 and w is 640, so after the divide it lands at (1, 1), the
    // top right.
    mViewToClip = Rows({1, 0, 0, 0, 0, 1.7777778f, 0, 0, 0, 0, -1.0001f, -1, 0, 0, -0.10001f, 0});
    // Facing belongs to the slot, not the character: loading and unloading leave it alone, so
    // setting it once is enough.
    for (int member = 0; member < 3; ++member) {
        Slot(1, member).mirrored = 1;
    }
}

std::string ui_draw_characters::BaseName(const std::string& characterName) {
    return std::string("character_select_") +
           (characterName == "Verer" ? "boss_verer" : Lower(characterName));
}

void ui_draw_characters::FillCache(
    const CharSelect& select,
    const std::function<std::string(const std::string& gamePath, bool* found)>& read) {
    mCache = mv::create_input_file_cache(&HeapBlock);
    const auto add = [&](const std::string& name) {
        bool found = false;
        // The folder is used for reading alone; the cache key is the bare name, which is what load
        // and OpenCached ask for.
        const std::string bytes = read(kFolder + name, &found);
        if (!found) {
            return;
        }
        mv::iterator_reader<const char*> source(bytes.data(), bytes.size());
        mv::cache_file(*mCache, mv::name(name), source, static_cast<int>(bytes.size()));
    };
    for (int c = 0; c < select.GetNumCharacters(); ++c) {
        const CharSelect::SelectData& data = *select.GetCharacterFileFromCharacterIndex(c);
        if (!data.mSelectable && data.mListName != "Verer") {
            continue;
        }
        const std::string base = BaseName(data.mListName);
        add(base + ".spr.msb");
        add(base + ".dds");
        for (const std::string& palette : data.mPaletteNames) {
            if (palette.size() >= 3) {
                add(palette.substr(0, palette.size() - 3) + "dds");
            }
        }
    }
}

void ui_draw_characters::set_sprite_appearance(int player, int member, int character,
                                               const CharSelect& select) {
    mEnabled = true;
    character_select_instance& slot = Slot(player, member);
    if (character < 0 || !mCache) {
        slot.sprite.unload();
        return;
    }
    slot.sprite.load(select, *mCache, mRenderer, character);
    if (!slot.sprite.palettes.empty()) {
        slot.palette_index = 0;
        // The animation carries on across a change of character unless its frame lies past the new
        // idle's end: with 24 frames, 10.5 is kept and 30 goes back to 0.
        if (slot.sprite.idle &&
            slot.frame >= static_cast<float>(qz::num_frames(*slot.sprite.idle))) {
            slot.frame = 0.0f;
        }
    }
}

// With no palettes, last is -1 and the outer max still brings the index to 0. Call this after
// set_sprite_appearance, which resets the index on a successful load.
void ui_draw_characters::SetPalette(int player, int member, int palette) {
    character_select_instance& slot = Slot(player, member);
    const int last = static_cast<int>(slot.sprite.palettes.size()) - 1;
    slot.palette_index = std::max(0, std::min(palette, last));
}

void ui_draw_characters::Advance() {
    // SetEnabled(false) therefore lasts only until the next Advance or set_sprite_appearance.
    mEnabled = true;
    for (character_select_instance& slot : mInstances) {
        if (slot.sprite.palettes.empty() || !slot.sprite.idle) {
            continue;
        }
        const int frames = qz::num_frames(*slot.sprite.idle);
        const int repeat = qz::get_repeat(*slot.sprite.idle, static_cast<int>(slot.frame));
        // A frame with a repeat of 4 gains 0.25 per call and so stays up for four calls. The max
        // guards the division against a repeat of zero.
        slot.frame += 1.0f / static_cast<float>(std::max(repeat, 1));
        if (static_cast<int>(slot.frame) >= frames) {
            slot.frame = 0.0f;
        }
    }
}

void ui_draw_characters::Draw() const {
    if (!mEnabled || !mRenderer || (mSuppressed && mSuppressed())) {
        return;
    }
    qz::renderer& r = *mRenderer;
    qz::render_state_trashed(r);
    qz::lights ambient = qz::no_lights();
    std::fill(std::begin(ambient.ambient), std::end(ambient.ambient), 1.0f);
    qz::set_lights(r, ambient);
    qz::set_default_material(r);
    qz::set_world_to_view_transform(r, mWorldToView);
    qz::set_view_to_clip_transform(r, mViewToClip);
    qz::set_super_flash_values(r, mv::float3{0, 0, 0});
    qz::disable_alpha_test(r);
    qz::enable_alpha_transparency(r);
    qz::set_cull_none(r);
    // Without a depth test, overlap is decided purely by the order of the draw calls below.
    qz::disable_z_test(r);
    int x = 0, y = 0, w = 1280, h = 720;
    if (mViewport) {
        mViewport(&x, &y, &w, &h);
    }
    qz::set_viewport(r, x, y, w, h);
    qz::set_sprite_alpha_value(r, 1.0f);
    qz::set_draw_mode_palettized_sprites(r);
    // The palettised technique takes no lights of its own: the ambient white goes in directly,
    // so the colour comes from the palette alone.
    qz::set_float3(qz::current_program_params(r), shader_params::gAmbientRGB.id, 1.0f, 1.0f, 1.0f);
    // Each team's point character last, on top of its partners.
    for (int player = 0; player < 2; ++player) {
        for (int member : {1, 2, 0}) {
            mInstances[static_cast<size_t>(player * 3 + member)].draw(r);
        }
    }
    qz::render_state_cleanup(r);
}

std::string ui_draw_characters::ReadGameFile(const std::string& gamePath, bool* found) {
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(gamePath);
    // A missing file gives an empty string, but a short one still gives a buffer of the full
    // stated size, so callers must go by *found and not by the length.
    std::string bytes(file ? static_cast<size_t>(file->size()) : 0u, '\0');
    *found = static_cast<bool>(file);
    try {
        if (file) {
            mv::read_bytes(*file->open_read(0), &bytes[0], bytes.size());
        }
    } catch (const mv::x_exception&) {
        // Shorter than it says: the screen goes without this file.
        *found = false;
    }
    return bytes;
}
