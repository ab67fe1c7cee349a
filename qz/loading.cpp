/*
 * Shows a loading screen, a slide or none with an animated bomb, while the program loads on the
 * same thread. create_loading reads the sprites and returns null if they cannot be used;
 * begin_loading then picks what to show and returns a context that the caller must hold. Nothing
 * runs in the background: each enable_loading_animation call draws and flips one frame through
 * that context, so the animation moves only as often as the loader calls it. The loading object
 * refers to its context weakly, and the context holds the loading object and the renderer
 * strongly.
 */
#include "qz/loading.h"

#include <algorithm>

#include <SDL.h>

#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/float_types.h"
#include "morvane/input_file.h"
#include "qz/gl.h"
#include "qz/impl/renderer_object.h"
#include "qz/impl/sprites_object.h"
#include "qz/render_state.h"
#include "qz/renderer.h"
#include "qz/sprites.h"
#include "system/ZOutput.h"
#include "system/ZRNG.h"

namespace qz {

namespace loading_detail {

loading_animation::~loading_animation() = default;

// The base versions do nothing, so a derived context overrides just what it needs.
void loading_animation::enable() {}

void loading_animation::disable() {}

namespace {

class main_thread_context final : public loading_animation {
public:
    main_thread_context(const boost::shared_ptr<renderer>& r, const draw_callback& draw)
        : mRenderer(r), mDraw(draw), mStartTicks(SDL_GetTicks()) {}

    // Draws exactly one frame per call. The window must be made current first, since the calls
    // after it issue GL work.
    void enable() override {
        mEnabled = true;
        renderer& r = *mRenderer;
        make_onscreen(r);
        // Without a frame-buffer size there is nothing to bind again, and drawing goes on with the
        // current target.
        if (r.fbo_width > 0 && r.fbo_height > 0) {
            set_framebuffer(r, r.fbo_width, r.fbo_height);
        }
        clear_render_target(r);
        // The unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFFF0
        // and a present value of 0x10 give 32 ms, or 0.032 seconds.
        const float seconds = static_cast<float>(SDL_GetTicks() - mStartTicks) / 1000.0f;
        mDraw(mFrame++, seconds);
        flip(r);
    }
    void disable() override { mEnabled = false; }

private:
    boost::shared_ptr<renderer> mRenderer;
    draw_callback mDraw;
    uint32_t mStartTicks;
    int mFrame = 0;
    bool mEnabled = false;
};

}  // namespace

boost::shared_ptr<loading_animation> begin_loading(const boost::shared_ptr<renderer>& r,
                                                   const draw_callback& draw) {
    return boost::make_shared<main_thread_context>(r, draw);
}

}  // namespace loading_detail

namespace {

// Model units are frame-buffer pixels with the origin at the centre, y up; `x`, `y` place the
// sprite's origin in clip space.
void draw_at(renderer& r, const sprite& s, int frame, float x, float y) {
    // At least 1, so an unset frame-buffer size does not divide by zero below.
    const float w = static_cast<float>(std::max(1, r.fbo_width));
    const float h = static_cast<float>(std::max(1, r.fbo_height));
    // Scales pixels to clip space, which is 2 units wide: at a width of 800, 400 pixels become
    // 1.0. The offsets x and y are added after scaling, so they do not depend on the resolution.
    mv::float44 m{{2.0f / w, 0, 0, 0, 0, -2.0f / h, 0, 0, 0, 0, 1, 0, x, y, 0, 1}};
    set_model_to_world_transform(r, m);
    set_sprites(r, *s.owner);
    draw_sprite(r, s, frame);
}

}  // namespace

loading::~loading() {
    ZOutputFunc("destruct loading\n");
}

boost::shared_ptr<loading_detail::loading_animation> loading::begin_loading(
    const std::vector<int>* list) {
    // Needs this object to be owned by a shared_ptr already, as create_loading arranges with
    // make_shared. The callback's copy keeps it alive as long as the context.
    const boost::shared_ptr<loading> self = shared_from_this();
    const boost::shared_ptr<loading_detail::loading_animation> context =
        loading_detail::begin_loading(
            owner, [self](int frame, float seconds) { self->draw(frame, seconds); });
    // A weak reference: a strong one would form a cycle with the callback's self, and neither
    // object would be freed. The animation therefore ends when the caller drops the returned
    // pointer.
    animation = context;
    // The first entry decides: {3, 0, 7} stores the characters 3 and 7, while {0, 5} counts as no
    // list and picks a slide. Zeros are skipped and entries after the sixth nonzero one are
    // ignored.
    if (list != nullptr && !list->empty() && (*list)[0] != 0) {
        slideshow_frame = -1;
        num_characters = 0;
        for (int c : *list) {
            if (c != 0 && num_characters < 6) {
                characters[num_characters++] = c;
            }
        }
    } else {
        num_characters = 0;
        const int frames = slideshow ? num_frames(*slideshow) : 0;
        ZRNG rng;
        // The modulo keeps the slide below frames even if IRange returns its upper bound: with 5
        // frames, 5 becomes 0.
        slideshow_frame = frames > 0 ? rng.IRange(0, frames) % frames : 0;
    }
    return context;
}

// Sets every state it depends on, because the loader may have changed it between two frames.
void loading::draw(int frame, float) const {
    renderer& r = *owner;
    render_state_trashed(r);
    set_viewport(r, 0, 0, r.fbo_width, r.fbo_height);
    disable_z_test(r);
    disable_alpha_test(r);
    enable_alpha_transparency(r);
    // View and projection are identity, so the matrix built in draw_at maps directly to clip
    // space.
    const mv::float44 identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    set_world_to_view_transform(r, identity);
    set_view_to_clip_transform(r, identity);
    set_super_flash_values(r, mv::float3{0, 0, 0});
    set_sprite_alpha_value(r, 1.0f);
    // Must precede set_draw_mode_sprites, since the lights are uploaded when a draw mode is
    // selected.
    set_lights(r, no_lights());
    set_draw_mode_sprites(r);
    // A slideshow_frame of -1 means a character list was given and no slide is drawn. The minimum
    // of 1 lets slide 0 appear even when the limit is 0.
    if (slideshow && slideshow_frame >= 0 &&
        static_cast<unsigned>(slideshow_frame) < std::max(1u, max_slideshow_frames)) {
        draw_at(r, *slideshow, slideshow_frame, 0.0f, 0.0f);
    }
    // The count is tested first because the modulo would divide by zero; with 12 frames, frame 13
    // shows frame 1 again.
    if (bomb && num_frames(*bomb) > 0) {
        draw_at(r, *bomb, frame % num_frames(*bomb), 0.8f, -0.8f);
    }
    render_state_cleanup(r);
}

// Only "jp" has its own file name; "fr", for example, loads the "en" screen.
std::string loading_locale(const std::string& locale) {
    return locale == "jp" ? locale : "en";
}

boost::shared_ptr<loading> create_loading(const boost::shared_ptr<renderer>& r,
                                          const file_opener& open, const std::string& locale,
                                          int num_selectable_characters) {
    const std::string used = loading_locale(locale);
    const std::string path = "temp/true_color_sprites/loading_" + used + ".spr.msb";
    const boost::shared_ptr<mv::input_file> file = open(path);
    if (!file) {
        ZOutputFunc("No loading screen: %s is missing\n", path.c_str());
        return boost::shared_ptr<loading>();
    }
    const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    const boost::shared_ptr<loading> made = boost::make_shared<loading>();
    made->owner = r;
    // A damaged file costs only the loading screen: the failure is logged and null returned, so
    // callers must test the result.
    try {
        made->sprite_file = read_sprites(r, *reader);
    } catch (const mv::x_exception& failure) {
        ZOutputFunc("No loading screen: %s is damaged: %s\n", path.c_str(), failure.what());
        return boost::shared_ptr<loading>();
    }
    made->bomb = bind_sprite(made->sprite_file, mv::name("bomb_" + used));
    made->slideshow = bind_sprite(made->sprite_file, mv::name("slideshow"));
    if (!made->bomb || !made->slideshow) {
        ZOutputFunc("No loading screen: %s lacks its bomb or slide show\n", path.c_str());
        return boost::shared_ptr<loading>();
    }
    const int frames = num_frames(*made->slideshow);
    // A negative number means no limit: with 20 frames, -1 allows 20 slides and 8 allows 8. The
    // clamp to 0 comes before the cast, which would turn a negative value into a huge one.
    const int limit = num_selectable_characters < 0 ? frames : num_selectable_characters;
    made->max_slideshow_frames = static_cast<unsigned>(std::max(0, std::min(frames, limit)));
    ZOutputFunc("Max slideshow frames %d\n", static_cast<int>(made->max_slideshow_frames));
    return made;
}

boost::shared_ptr<loading_detail::loading_animation> begin_loading(
    loading& l, const std::vector<int>* characters) {
    return l.begin_loading(characters);
}

void enable_loading_animation(loading& l) {
    // lock gives null before begin_loading and after the caller has released the context, so the
    // call then does nothing; otherwise it keeps the context alive while the frame is drawn.
    if (const boost::shared_ptr<loading_detail::loading_animation> a = l.animation.lock()) {
        a->enable();
    }
}

void disable_loading_animation(loading& l) {
    if (const boost::shared_ptr<loading_detail::loading_animation> a = l.animation.lock()) {
        a->disable();
    }
}

boost::shared_ptr<renderer> get_renderer(loading& l) {
    return l.owner;
}

}  // namespace qz
