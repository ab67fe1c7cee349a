#pragma once
// The fighters standing on the character-select pedestals: one palette-coloured idle sprite per
// team slot (player 0 members 0-2, then player 1's), drawn by code after the UI runtime. Each
// character has a small "character select" sprite set: "temp/true_color_sprites/" +
// "character_select_<name>" (".spr.msb", its ".dds" atlas, and one ".dds" per palette of the
// character); all of them are read once into an in-memory file cache, so changing a slot while
// a cursor moves reads only from memory. Positions are in the UI's 1280 x 720 design space (y
// down); player 2's fighters face the other way. A character whose files are missing is drawn as
// nothing. The drawer holds its renderer and cache; the UI manager holds only a weak reference.
// Main thread only, with the renderer's context current while drawing.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "morvane/float_types.h"
#include "ui/views/manager/UIDrawCallback.h"

class CharSelect;
namespace mv {
class input_file_cache;
}
namespace qz {
class renderer;
struct sprite;
struct sprites;
struct sprites_palette;
}  // namespace qz

// One loaded character.
struct character_select_sprite {
    boost::shared_ptr<qz::sprites> set;
    boost::shared_ptr<qz::sprite> idle;
    std::vector<boost::shared_ptr<qz::sprites_palette>> palettes;

    // Loads character `character` of `select` from the cache; empty when its files are missing.
    void load(const CharSelect& select, const mv::input_file_cache& cache,
              const boost::shared_ptr<qz::renderer>& r, int character);
    void unload();
};

// One team slot on screen.
struct character_select_instance {
    character_select_sprite sprite;
    mv::float3 position{};  // design pixels, y down
    int32_t palette_index = 0;
    float frame = 0.0f;  // the whole part is the frame drawn
    uint8_t mirrored = 0;

    void draw(qz::renderer& r) const;
};

class ui_draw_characters final : public UIDrawCallback {
public:
    static constexpr int kSlots = 6;

    // `viewport` gives the game's viewport; `suppressed` says drawing must pause (a button
    // configuration screen is open).
    ui_draw_characters(const boost::shared_ptr<qz::renderer>& r,
                       std::function<void(int* x, int* y, int* w, int* h)> viewport,
                       std::function<bool()> suppressed);

    // The base name of a character's files: "character_select_" + its lower-cased name ("Verer"
    // has its files under "boss_verer").
    static std::string BaseName(const std::string& characterName);
    // Reads every selectable character's files through `read` into a new cache; a file `read`
    // does not find is left out.
    void FillCache(
        const CharSelect& select,
        const std::function<std::string(const std::string& gamePath, bool* found)>& read);

    // A game file's bytes through the shell's file hook; *found false when it is absent or
    // shorter than it says.
    static std::string ReadGameFile(const std::string& gamePath, bool* found);

    // Slot player * 3 + member shows `character` (-1: nothing).
    void set_sprite_appearance(int player, int member, int character, const CharSelect& select);
    // Advances every slot's animation by one UI frame.
    void Advance();

    void Draw() const override;

    character_select_instance& Slot(int player, int member) {
        return mInstances[static_cast<size_t>((player & 1) * 3 + member % 3)];
    }
    void SetEnabled(bool on) { mEnabled = on; }
    bool Enabled() const { return mEnabled; }
    void SetPalette(int player, int member, int palette);

private:
    boost::shared_ptr<qz::renderer> mRenderer;
    boost::shared_ptr<mv::input_file_cache> mCache;
    std::array<character_select_instance, kSlots> mInstances;
    mv::float44 mWorldToView{};
    mv::float44 mViewToClip{};
    std::function<void(int*, int*, int*, int*)> mViewport;
    std::function<bool()> mSuppressed;
    bool mEnabled = true;
};
