/*
 * Runs the renderer's GL context, its off-screen frame buffer and its shader programs.
 * init_renderer_gl takes over a context and builds the techniques in advance; drawing then goes
 * into the frame buffer made by set_framebuffer, and flip scales that image into the window and
 * swaps. The context moves between the onscreen window, a hidden window and no window at all, and
 * current_window records which, so that flip presents only while the onscreen one is current.
 * set_technique caches shaders and linked programs by name and renews the parameter set whenever
 * the program changes.
 */
#include "qz/renderer.h"

#include <SDL.h>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include "qz/gl.h"
#include "qz/impl/renderer_object.h"
#include "qz/shader_params.h"
#include "system/DJB2Hash.h"
#include "system/Debug.h"
#include "system/ZOutput.h"

namespace qz {

namespace {

constexpr const char* kTechniques[] = {"SpritesPalette", "Sprites", "Lines",
                                       "Rigid",          "Skin",    "Skydome"};

// A null window releases the context from the calling thread, which is also what make_offscreen
// amounts to when the hidden window could not be created.
void make_current(renderer& r, SDL_Window* window) {
    if (window == nullptr) {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        r.current_window = nullptr;
        return;
    }
    if (SDL_GL_MakeCurrent(window, r.gl_context) != 0) {
        ZOutputFunc("qz: could not make the GL context current: %s\n", SDL_GetError());
    }
    r.current_window = window;
}

void delete_framebuffer(renderer& r) {
    if (r.fbo == 0) {
        return;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::DeleteRenderbuffers(1, &r.fbo_color);
    gl::DeleteRenderbuffers(1, &r.fbo_depth_stencil);
    gl::DeleteFramebuffers(1, &r.fbo);
    // A zero name means "no frame buffer" to set_framebuffer, flip and a second call of this
    // function.
    r.fbo = 0;
    r.fbo_color = 0;
    r.fbo_depth_stencil = 0;
}

// flip leaves separate draw and read bindings behind, so both are joined again on the off-screen
// buffer here.
void bind_framebuffer_for_drawing(const renderer& r) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, r.fbo);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

}  // namespace

// The disposal order matters: the frame buffer needs the context, the context needs a window.
renderer::~renderer() {
    // A null context marks a failed start: the context then still belongs to the caller, and only
    // the hidden window is destroyed. The onscreen window is never destroyed here.
    if (gl_context != nullptr) {
        make_current(*this, offscreen_window != nullptr ? offscreen_window : onscreen_window);
        if (gl::has_framebuffer_objects()) {
            delete_framebuffer(*this);
        }
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(gl_context);
    }
    if (offscreen_window != nullptr) {
        SDL_DestroyWindow(offscreen_window);
    }
}

boost::shared_ptr<renderer> init_renderer_gl(const resource_manager& resources,
                                             SDL_Window* onscreen_window, void* gl_context) {
    if (!gl::loaded()) {
        gl::load(nullptr);
    }
    const boost::shared_ptr<renderer> r = boost::make_shared<renderer>();
    r->gl_context = gl_context;
    r->onscreen_window = onscreen_window;
    r->current_window = onscreen_window;
    r->resources = resources;
    // The hidden 1 x 1 window gives the context a place to stay current while the renderer is not
    // presenting.
    r->offscreen_window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (r->offscreen_window == nullptr) {
        ZOutputFunc("qz: no hidden window (%s); the context is released instead\n", SDL_GetError());
    }
    // Shader creation below needs the context current.
    SDL_GL_MakeCurrent(onscreen_window, gl_context);
    // Building the techniques here brings a shader failure to light at start and spares later
    // switches the work. The last entry, "Skydome", is the program left bound.
    try {
        for (const char* technique : kTechniques) {
            r->set_technique(technique);
        }
    } catch (...) {
        // A failed start leaves the context with the caller, current on its window.
        r->gl_context = nullptr;
        SDL_GL_MakeCurrent(onscreen_window, gl_context);
        throw;
    }
    // This base set lets set_lights and upload_lights use the top of the stack without testing for
    // an empty one; pop_lights never removes it.
    r->light_stack.push_back(lights());
    return r;
}

// The old callback is returned so that the caller can put it back. Textures already cached stay
// valid under their names, whichever callback loaded them.
resource_manager set_resource_manager(renderer& r, const resource_manager& resources) {
    resource_manager old = r.resources;
    r.resources = resources;
    return old;
}

texture_name_rule set_texture_name_rule(renderer& r, const texture_name_rule& rule) {
    texture_name_rule old = r.texture_names;
    r.texture_names = rule;
    return old;
}

void set_framebuffer(renderer& r, int width, int height) {
    // Without frame buffer objects only the size is recorded; fbo stays 0, and flip then swaps the
    // window without a blit.
    if (!gl::has_framebuffer_objects()) {
        r.fbo_width = width;
        r.fbo_height = height;
        return;
    }
    // The size alone is not enough: fbo is 0 until the first buffer has been made.
    if (width == r.fbo_width && height == r.fbo_height && r.fbo != 0) {
        bind_framebuffer_for_drawing(r);
        return;
    }
    delete_framebuffer(r);
    gl::GenFramebuffers(1, &r.fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, r.fbo);
    gl::GenRenderbuffers(1, &r.fbo_color);
    gl::BindRenderbuffer(GL_RENDERBUFFER, r.fbo_color);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, r.fbo_color);
    gl::GenRenderbuffers(1, &r.fbo_depth_stencil);
    gl::BindRenderbuffer(GL_RENDERBUFFER, r.fbo_depth_stencil);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    // One packed renderbuffer (24 bits depth, 8 bits stencil) serves both attachments.
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                r.fbo_depth_stencil);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                r.fbo_depth_stencil);
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    r.fbo_width = width;
    r.fbo_height = height;
    bind_framebuffer_for_drawing(r);
}

void refresh_context_if_needed(renderer& r) {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(r.onscreen_window, &width, &height);
    if (width == r.drawable_width && height == r.drawable_height) {
        return;
    }
    // Stored before the flip, which reads the drawable size to place the image.
    r.drawable_width = width;
    r.drawable_height = height;
    // flip does nothing unless the onscreen window is current. After a size change the context
    // ends on the hidden window, so the caller needs make_onscreen before the next flip.
    make_current(r, r.onscreen_window);
    r.flip();
    make_offscreen(r);
}

void make_onscreen(renderer& r) {
    make_current(r, r.onscreen_window);
}

void make_offscreen(renderer& r) {
    make_current(r, r.offscreen_window);
}

void release_thread(renderer& r) {
    make_current(r, nullptr);
}

void flip(renderer& r) {
    r.flip();
}

void renderer::flip() {
    if (current_window != onscreen_window || onscreen_window == nullptr) {
        return;
    }
    if (fbo != 0) {
        const blit_fit fit =
            fit_framebuffer(drawable_width, drawable_height, fbo_width, fbo_height);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDrawBuffer(GL_BACK);
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        // The blit does not touch the bars, which would otherwise show old back buffer contents.
        if (fit.bars) {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        gl::BlitFramebuffer(0, 0, fbo_width, fbo_height, fit.x0, fit.y0, fit.x1, fit.y1,
                            GL_COLOR_BUFFER_BIT, fit.linear ? GL_LINEAR : GL_NEAREST);
    }
    SDL_GL_SwapWindow(current_window);
    if (fbo != 0) {
        // The blit left the window's buffer bound for drawing; without this the next frame would
        // be drawn straight into the window.
        bind_framebuffer_for_drawing(*this);
    }
}

// Finds the largest centred rectangle of the drawable that keeps the frame buffer's proportions.
// The smaller of the two scales decides. Both frame buffer sizes must be above zero, as they are
// divisors.
blit_fit fit_framebuffer(int drawable_width, int drawable_height, int framebuffer_width,
                         int framebuffer_height) {
    const float dw = static_cast<float>(drawable_width);
    const float dh = static_cast<float>(drawable_height);
    const float fw = static_cast<float>(framebuffer_width);
    const float fh = static_cast<float>(framebuffer_height);
    const float sx = dw / fw;
    const float sy = dh / fh;
    blit_fit fit;
    // Drawable wider than the image: 640 x 480 in 1920 x 1080 gives scales 3 and 2.25, a margin of
    // (1920 - 1440) / 2 = 240, and so x from 240 to 1680 over the full height.
    if (sx > sy) {
        const float m = (dw - fw * sy) * 0.5f;
        fit.x0 = static_cast<int>(m);
        fit.x1 = static_cast<int>(dw - m);
        fit.y1 = drawable_height;
        fit.bars = true;
        fit.linear = true;
    } else if (sx < sy) {
        // Drawable taller than the image: 1280 x 720 in 1280 x 1024 gives a margin of (1024 - 720)
        // / 2 = 152, and so y from 152 to 872.
        const float m = (dh - sx * fh) * 0.5f;
        fit.y0 = static_cast<int>(m);
        fit.y1 = static_cast<int>(dh - m);
        fit.x1 = drawable_width;
        fit.bars = true;
        fit.linear = true;
    } else {
        fit.x1 = drawable_width;
        fit.y1 = drawable_height;
        // Equal proportions fill the drawable; at scale 1 pixels map one to one and need no
        // filtering.
        fit.linear = sx != 1.0f;
    }
    return fit;
}

void clear_render_target(renderer&) {
    // glClear obeys the depth mask, so depth is cleared only while depth writes are enabled.
    glClearDepth(1.0);
    glClearStencil(0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

bool set_technique(renderer& r, const char* name) {
    return r.set_technique(name);
}

bool renderer::set_technique(const char* name) {
    const uint32_t h = DJB2Hash(name);
    // Kept to tell at the end whether the program really changed; it is empty on the first call.
    const boost::shared_ptr<shader> before = program;
    if (h != technique_hash) {
        const std::string key = std::string(name) + "renderer";
        // A reference into the map, so the created shader is stored at once. If creation throws,
        // the entry stays empty and the next call tries again.
        boost::shared_ptr<shader>& vs = vertex_shaders[key];
        if (!vs) {
            DumpMemStats(-1, false);
            vs = create_vertex_shader_gl(
                std::string("shaders/glsl12/renderer_vp-") + name + ".glsl", name);
        }
        boost::shared_ptr<shader>& ps = pixel_shaders[key];
        if (!ps) {
            DumpMemStats(-1, false);
            ps = create_pixel_shader_gl(std::string("shaders/glsl12/renderer_fp-") + name + ".glsl",
                                        name);
        }
        vertex_shader = vs;
        pixel_shader = ps;
        boost::shared_ptr<shader>& linked = programs[name];
        // Parameters are registered once, when the program is first linked. The setters in the
        // other files address them by the same ids, so a new shader parameter has to be bound here
        // before it can be set.
        if (!linked) {
            boost::shared_ptr<shader> made = combine_shaders_gl(*vs, *ps);
            namespace sp = shader_params;
            shader* p = made.get();
            bind_matrix44(p, sp::gViewToClip.text, sp::gViewToClip.id);
            bind_matrix44(p, sp::gModelToWorld.text, sp::gModelToWorld.id);
            bind_matrix44(p, sp::gWorldToView.text, sp::gWorldToView.id);
            bind_matrix23(p, sp::gUVTransform.text, sp::gUVTransform.id);
            // 64 matches the limit set_mesh puts on the joint palette, and the light arrays below
            // have one entry because a set holds at most one light.
            bind_matrix34_array(p, sp::gJointTransforms.text, sp::gJointTransforms.id, 64);
            bind_float3(p, sp::gKe.text, sp::gKe.id);
            bind_float3(p, sp::gKa.text, sp::gKa.id);
            bind_float3(p, sp::gKd.text, sp::gKd.id);
            bind_float4(p, sp::gKsAndShininess.text, sp::gKsAndShininess.id);
            bind_float3(p, sp::gScreenEffectVals.text, sp::gScreenEffectVals.id);
            bind_float(p, sp::gSpriteAlpha.text, sp::gSpriteAlpha.id);
            bind_float3(p, sp::gEyePosition.text, sp::gEyePosition.id);
            bind_float3(p, sp::gAmbientRGB.text, sp::gAmbientRGB.id);
            bind_float3_array(p, sp::gLightRGB.text, sp::gLightRGB.id, 1);
            bind_float4_array(p, sp::gLightVector.text, sp::gLightVector.id, 1);
            bind_float3_array(p, sp::gAttenuation.text, sp::gAttenuation.id, 1);
            bind_float4(p, sp::gLineColor.text, sp::gLineColor.id);
            bind_texture(p, sp::gDiffuseTexture.text, sp::gDiffuseTexture.id);
            bind_float3(p, sp::gSpritePosInModelSpace.text, sp::gSpritePosInModelSpace.id);
            bind_float2(p, sp::gSpritesTileSizeInModelSpace.text,
                        sp::gSpritesTileSizeInModelSpace.id);
            bind_float2(p, sp::gSpritesTileSizeInTextureSpace.text,
                        sp::gSpritesTileSizeInTextureSpace.id);
            bind_float4(p, sp::gSpritesTextureSizeInfo.text, sp::gSpritesTextureSizeInfo.id);
            bind_float4(p, sp::gSpritesPaletteSizeInfo.text, sp::gSpritesPaletteSizeInfo.id);
            bind_texture(p, sp::gSpritesTexture.text, sp::gSpritesTexture.id);
            bind_texture(p, sp::gSpritesPalette.text, sp::gSpritesPalette.id);
            linked = made;
        }
        program = linked;
        // Updated only after linking succeeded, so a failed switch is not taken for the current
        // technique later.
        technique_hash = h;
    }
    // Bound even when the technique is unchanged, since render_state_cleanup may have unbound the
    // program.
    bind_program(*program);
    // A new parameter set starts without the values written for the old program, so textures,
    // lights and palette have to be set after the switch. Selecting the same technique again keeps
    // them.
    if (program != before) {
        program_params.reset();
        program_params = create_shader_param_instance(program);
    }
    return true;
}

shader_params_instance* current_program_params(renderer& r) {
    return r.program_params.get();
}

int framebuffer_width(const renderer& r) {
    return r.fbo_width;
}

int framebuffer_height(const renderer& r) {
    return r.fbo_height;
}

// The null test matters when there is no onscreen window: a released context would otherwise count
// as onscreen.
bool is_onscreen(const renderer& r) {
    return r.current_window != nullptr && r.current_window == r.onscreen_window;
}

}  // namespace qz
