#pragma once
// The low-level qz renderer: it owns the OpenGL 2.1 context once created, a hidden 1x1 window on
// which the context can be current when nothing is shown, the off-screen frame buffer each frame
// is drawn into, the compiled techniques of its own effect "renderer", the pending render state
// and the light stack (qz/render_state.h), texture caches and the resource callback through
// which it opens files by name and type. Held by a shared pointer; objects it makes hold shared
// references to it. Its disposal deletes the frame buffer, the GL context and the hidden window.
// Main thread only (the thread on which the context is current).
//
// Per frame: refresh_context_if_needed, make_onscreen, set_viewport to the window,
// set_framebuffer at the game resolution, drawing, flip (the frame buffer scaled into the window,
// centred with black bars where the aspect ratios differ, then a buffer swap).

#include <string>

#include "morvane/boost_fwd.h"

struct SDL_Window;

namespace mv {
class input_file;
}

namespace qz {

class renderer;
struct shader_params_instance;

// Opens a resource by name and type ("atlas", "palette", "texture", "mesh"); empty when absent.
typedef boost::function<boost::shared_ptr<mv::input_file>(const char* name, const char* type)>
    resource_manager;

// The context must be current on `onscreen_window`. Compiles the six techniques of the effect
// "renderer" (a missing or broken shader raises qz::x_qz, and the context stays with the caller).
boost::shared_ptr<renderer> init_renderer_gl(const resource_manager& resources,
                                             SDL_Window* onscreen_window, void* gl_context);
// Installs the callback and returns the one it replaces.
resource_manager set_resource_manager(renderer& r, const resource_manager& resources);

// The name a texture is read under instead of the one asked for (a stage's texture replacement
// rules and subfolder); an empty answer, or no rule, reads the name itself.
typedef boost::function<std::string(const std::string& name)> texture_name_rule;
// Installs the rule and returns the one it replaces.
texture_name_rule set_texture_name_rule(renderer& r, const texture_name_rule& rule);

// Makes the off-screen frame buffer of that size the draw and read target, re-creating it when
// the size changed. Without frame-buffer objects only the size is recorded.
void set_framebuffer(renderer& r, int width, int height);
// Notices a change of the window's drawable size and re-presents the last frame at the new size.
void refresh_context_if_needed(renderer& r);
void make_onscreen(renderer& r);
void make_offscreen(renderer& r);
void release_thread(renderer& r);
// Presents the frame; nothing at all while the context is not current on the game window.
void flip(renderer& r);
// Depth 1, stencil 0, colour opaque black, in one clear of the bound target.
void clear_render_target(renderer& r);
// Selects a technique of the effect "renderer", compiling it on first use; the current program's
// parameter values start unset whenever the program changes. Always true (or raises x_qz).
bool set_technique(renderer& r, const char* name);
// The current program's parameter values (null before the first technique).
shader_params_instance* current_program_params(renderer& r);

int framebuffer_width(const renderer& r);
int framebuffer_height(const renderer& r);
// True while the context is current on the game window as far as this renderer knows.
bool is_onscreen(const renderer& r);

// Where the frame buffer lands in a drawable of dw x dh: the destination rectangle (x0, y0) to
// (x1, y1), whether black bars are cleared around it and whether the scaling filters linearly.
struct blit_fit {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool bars = false;
    bool linear = false;
};
blit_fit fit_framebuffer(int drawable_width, int drawable_height, int framebuffer_width,
                         int framebuffer_height);

}  // namespace qz
