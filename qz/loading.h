#pragma once
// The qz renderer's loading screen. A qz::loading holds the loading-screen sprites of one locale
// (the bomb animation "bomb_" + locale and the slide show "slideshow", from
// "temp/true_color_sprites/loading_" + locale + ".spr.msb"), the slide-show frame or character
// list chosen when loading begins, and a weak reference to the running context. The context runs
// on the main thread: each enable draws one frame of the screen (bomb animation over the chosen
// slide) into the frame buffer and presents it; disable stops until the next enable. Main thread
// only, with the renderer's context current.

#include <memory>
#include <string>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

namespace mv {
class input_file;
}

namespace qz {

class renderer;
struct sprite;
struct sprites;

namespace loading_detail {

class loading_animation {
public:
    virtual ~loading_animation();
    virtual void enable();
    virtual void disable();
};

// Frame number since the context began, seconds since it began.
typedef boost::function<void(int frame, float seconds)> draw_callback;

// A main-thread context: enable draws the next frame through `draw` and presents it.
boost::shared_ptr<loading_animation> begin_loading(const boost::shared_ptr<renderer>& r,
                                                   const draw_callback& draw);

}  // namespace loading_detail

// Opens a game file by path; empty when absent.
typedef boost::function<boost::shared_ptr<mv::input_file>(const std::string& path)> file_opener;

class loading final : public boost::enable_shared_from_this<loading> {
public:
    loading() = default;
    ~loading();
    loading(const loading&) = delete;
    loading& operator=(const loading&) = delete;

    // Starts the context; a list whose first entry is not 0 replaces the slide by its non-zero
    // entries (at most 6), else a slide is chosen at random. Needs ownership by a shared pointer.
    boost::shared_ptr<loading_detail::loading_animation> begin_loading(
        const std::vector<int>* characters);
    // One frame of the screen into the bound frame buffer.
    void draw(int frame, float seconds) const;

    boost::shared_ptr<renderer> owner;
    boost::shared_ptr<sprites> sprite_file;
    boost::shared_ptr<sprite> bomb;
    boost::shared_ptr<sprite> slideshow;
    boost::weak_ptr<loading_detail::loading_animation> animation;
    int slideshow_frame = 0;
    unsigned max_slideshow_frames = 0;
    int characters[6] = {0, 0, 0, 0, 0, 0};
    int num_characters = 0;
};

// "jp" stays, any other locale becomes "en".
std::string loading_locale(const std::string& locale);
// Reads the locale's loading sprites through `open`; `num_selectable_characters` below 0 puts no
// limit on the slide show. Empty (with a log line) when the file is missing or names no bomb or
// slide show; the readers' failures pass through.
boost::shared_ptr<loading> create_loading(const boost::shared_ptr<renderer>& r,
                                          const file_opener& open, const std::string& locale,
                                          int num_selectable_characters);
boost::shared_ptr<loading_detail::loading_animation> begin_loading(
    loading& l, const std::vector<int>* characters);
void enable_loading_animation(loading& l);
void disable_loading_animation(loading& l);
boost::shared_ptr<renderer> get_renderer(loading& l);

}  // namespace qz
