/*
 * Keeps the renderer's draw state and passes it to GL by two routes. Depth, alpha test, blending,
 * culling and viewport calls change GL directly, while transforms, material, lights and sprite
 * values are stored in the renderer. upload_draw_values and upload_lights later copy stored values
 * into the current program's parameters and do nothing when no program is selected. The buffer
 * helpers at the end wrap GL buffer names and mappings in shared pointers whose release makes GL
 * calls, so the context has to be current then.
 */
#include "qz/render_state.h"

#include <cstring>

#include <boost/make_shared.hpp>

#include "qz/gl.h"
#include "qz/impl/renderer_object.h"
#include "qz/shader_params.h"

namespace qz {

namespace {

// 0 when the code names no comparison.
GLenum comparison(int code) {
    static const GLenum kFunctions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    // Code 4 picks entry 3, GL_LEQUAL. Zero can stand for "no comparison" because no GL comparison
    // constant has that value.
    return code >= 1 && code <= 8 ? kFunctions[code - 1] : 0;
}

// One GL buffer name; the handle handed out points at `name`.
struct gl_buffer {
    uint32_t name = 0;
    explicit gl_buffer(uint32_t n) : name(n) {}
    // Copying is disabled because two owners of one name would delete it twice.
    ~gl_buffer() { gl::DeleteBuffers(1, &name); }
    gl_buffer(const gl_buffer&) = delete;
    gl_buffer& operator=(const gl_buffer&) = delete;
};

}  // namespace

lights no_lights() {
    lights l;
    l.ambient[0] = 1.0f;
    l.ambient[1] = 1.0f;
    l.ambient[2] = 1.0f;
    return l;
}

void set_viewport(renderer&, int x, int y, int width, int height) {
    glViewport(x, y, width, height);
    // The scissor box follows the viewport because glClear ignores the viewport and obeys only the
    // scissor box, once the scissor test is on.
    glScissor(x, y, width, height);
}

void set_model_to_world_transform(renderer& r, const mv::float44& m) {
    r.model_to_world = m;
}

void set_world_to_view_transform(renderer& r, const mv::float44& m) {
    r.world_to_view = m;
}

void set_view_to_clip_transform(renderer& r, const mv::float44& m) {
    r.view_to_clip = m;
}

void set_texture_transform(renderer& r, const mv::float33& m) {
    // Elements are addressed as m[3 * row + column], so a translation of (0.25, 0.5) in m[6] and
    // m[7] lands at positions 2 and 5.
    const float columns[6] = {m.m[0], m.m[3], m.m[6], m.m[1], m.m[4], m.m[7]};
    std::memcpy(r.texture_transform, columns, sizeof columns);
    r.texture_transform_set = true;
}

void set_super_flash_values(renderer& r, const mv::float3& values) {
    r.super_flash_values = values;
}

void set_sprite_alpha_value(renderer& r, float alpha) {
    r.sprite_alpha = alpha;
}

void enable_z_test(renderer&, int code) {
    glEnable(GL_DEPTH_TEST);
    // An unknown code still switches the test on, with the comparison GL already had.
    if (const GLenum f = comparison(code)) {
        glDepthFunc(f);
    }
}

void disable_z_test(renderer&) {
    glDisable(GL_DEPTH_TEST);
}

void enable_z_write(renderer&) {
    glDepthMask(GL_TRUE);
}

void disable_z_write(renderer&) {
    glDepthMask(GL_FALSE);
}

void enable_alpha_test(renderer&, float reference, int code) {
    glEnable(GL_ALPHA_TEST);
    if (const GLenum f = comparison(code)) {
        glAlphaFunc(f, reference);
    }
}

void disable_alpha_test(renderer&) {
    glDisable(GL_ALPHA_TEST);
}

void enable_alpha_transparency(renderer&) {
    glEnable(GL_BLEND);
    // Result = source x alpha + target x (1 - alpha); alpha 0.25 keeps three quarters of the
    // target.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void enable_additive_blending(renderer&) {
    glEnable(GL_BLEND);
    // The source is added unscaled, so its colour should already carry its alpha. With alpha 0
    // this is a pure addition; with alpha 1 the source replaces the target.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void enable_mult_blending(renderer&) {
    glEnable(GL_BLEND);
    // Result = target x source colour: 0.8 under a source of 0.5 becomes 0.4, and white changes
    // nothing.
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
}

void disable_alpha_blending(renderer&) {
    glDisable(GL_BLEND);
}

void set_cull_ccw(renderer&) {
    // Counter-clockwise stays the front face in both cull functions; only the culled side changes.
    // Here counter-clockwise triangles are dropped, in set_cull_cw the clockwise ones.
    glFrontFace(GL_CCW);
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
}

void set_cull_cw(renderer&) {
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
}

void set_cull_none(renderer&) {
    glDisable(GL_CULL_FACE);
}

void set_lights(renderer& r, const lights& l) {
    lights& top = r.light_stack.back();
    top = l;
    // The ambient of a set without lights is kept. Its black light is still uploaded as one entry,
    // which overwrites the light left in the program by an earlier set.
    if (l.count == 0) {
        const float colour[4] = {0, 0, 0, 1};
        const float attenuation[4] = {1, 0, 0, 0};
        std::memcpy(top.color, colour, sizeof colour);
        std::memset(top.vector, 0, sizeof top.vector);
        std::memcpy(top.attenuation, attenuation, sizeof attenuation);
    }
    // Set last, since `l` may be the top set itself and its count is tested above.
    top.count = 1;
}

boost::shared_ptr<void> push_lights(const boost::shared_ptr<renderer>& r) {
    r->light_stack.push_back(lights());
    boost::shared_ptr<renderer> held = r;
    // A shared pointer runs its deleter even for a null pointer, so the guard works although it
    // tests as empty. Its copy of `r` keeps the renderer alive. The deleter pops whatever set is
    // on top, so guards must be released in reverse order.
    return boost::shared_ptr<void>(static_cast<void*>(nullptr),
                                   [held](void*) { held->pop_lights(); });
}

void renderer::pop_lights() {
    // The base set stays.
    if (light_stack.size() > 1) {
        light_stack.pop_back();
    }
}

const lights& top_lights(const renderer& r) {
    return r.light_stack.back();
}

void set_material(renderer& r, const material& m) {
    r.current_material = m;
}

void set_default_material(renderer& r) {
    r.current_material = material();
}

const material& current_material(const renderer& r) {
    return r.current_material;
}

void render_state_trashed(renderer& r) {
    r.texture_transform_set = false;
    r.draw_mode = 0;
}

void render_state_cleanup(renderer& r) {
    if (r.program_params) {
        disable_texture_params(*r.program_params);
    }
}

void upload_draw_values(renderer& r) {
    shader_params_instance* p = r.program_params.get();
    if (p == nullptr) {
        return;
    }
    namespace sp = shader_params;
    set_matrix44_col_major(p, sp::gModelToWorld.id, r.model_to_world.m);
    set_matrix44_col_major(p, sp::gViewToClip.id, r.view_to_clip.m);
    set_matrix44_col_major(p, sp::gWorldToView.id, r.world_to_view.m);
    // Without a transform set since render_state_trashed, the parameter set keeps the value it
    // already has.
    if (r.texture_transform_set) {
        set_matrix23_col_major(p, sp::gUVTransform.id, r.texture_transform);
    }
    set_float3(p, sp::gScreenEffectVals.id, r.super_flash_values.x, r.super_flash_values.y,
               r.super_flash_values.z);
    set_float(p, sp::gSpriteAlpha.id, r.sprite_alpha);
    update_const_registers_and_enable_texture_params(*p);
}

void upload_lights(renderer& r, bool mesh) {
    shader_params_instance* p = r.program_params.get();
    if (p == nullptr) {
        return;
    }
    namespace sp = shader_params;
    const lights& t = r.light_stack.back();
    set_float3(p, sp::gAmbientRGB.id, t.ambient[0], t.ambient[1], t.ambient[2]);
    if (mesh) {
        set_float3_array(p, sp::gLightRGB.id, t.color, t.count, 0);
        set_float4_array(p, sp::gLightVector.id, t.vector, t.count, 0);
        set_float3_array(p, sp::gAttenuation.id, t.attenuation, t.count, 0);
    }
}

boost::shared_ptr<uint32_t> alloc_buffer(uint32_t target, int64_t size) {
    GLuint name = 0;
    gl::GenBuffers(1, &name);
    const boost::shared_ptr<gl_buffer> owner = boost::make_shared<gl_buffer>(name);
    // The handle shares ownership with `owner` but points at its name, so callers read the GL name
    // through it and the last release runs ~gl_buffer.
    boost::shared_ptr<uint32_t> handle(owner, &owner->name);
    gl::BindBuffer(target, name);
    gl::BufferData(target, static_cast<GLsizeiptr>(size), nullptr, GL_STATIC_DRAW);
    return handle;
}

boost::shared_ptr<void> map_buffer(uint32_t target, uint32_t buffer_name) {
    gl::BindBuffer(target, buffer_name);
    // Drops errors left by earlier calls. The cap of 32 ends the loop when GL keeps reporting an
    // error.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
    void* memory = gl::MapBuffer(target, GL_WRITE_ONLY);
    if (memory == nullptr) {
        return boost::shared_ptr<void>();
    }
    return boost::shared_ptr<void>(memory, [target, buffer_name](void*) {
        // Another buffer may have been bound since the mapping, and glUnmapBuffer acts on the
        // bound one. The buffer must therefore still exist when the mapping is released.
        gl::BindBuffer(target, buffer_name);
        gl::UnmapBuffer(target);
    });
}

}  // namespace qz
