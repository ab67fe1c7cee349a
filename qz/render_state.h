#pragma once
// Render state of the qz renderer. Fixed-function state (viewport, depth, alpha test, blending,
// culling) goes to GL at once; the transforms, texture transform, super-flash values and sprite
// alpha are stored and written into the current program's parameters by each draw; light sets
// live on a stack whose base set is never popped. Callers start with render_state_trashed, set
// what they need, select a draw mode, draw, and end with render_state_cleanup. Main thread only.
//
// Comparison codes: 1 never, 2 less, 3 equal, 4 less or equal, 5 greater, 6 not equal,
// 7 greater or equal, 8 always; any other code leaves the test's comparison unchanged.

#include <cstdint>

#include "morvane/boost_fwd.h"
#include "morvane/float_types.h"

namespace qz {

class renderer;

// At most one light.
struct lights {
    int32_t count = 0;
    float ambient[4] = {0, 0, 0, 0};
    float color[4] = {0, 0, 0, 0};
    float vector[4] = {0, 0, 0, 0};
    float attenuation[4] = {0, 0, 0, 0};
};

struct material {
    float emissive[4] = {0, 0, 0, 0};
    float ambient[4] = {1, 1, 1, 0};
    float diffuse[4] = {1, 1, 1, 0};
    float specular[4] = {1, 1, 1, 0};
    float shininess = 90.0f;
};

// Count 0, ambient (1, 1, 1, 0).
lights no_lights();

void set_viewport(renderer& r, int x, int y, int width, int height);
void set_model_to_world_transform(renderer& r, const mv::float44& m);
void set_world_to_view_transform(renderer& r, const mv::float44& m);
void set_view_to_clip_transform(renderer& r, const mv::float44& m);
// Keeps the first two columns, (m00, m10, m20, m01, m11, m21), until render_state_trashed.
void set_texture_transform(renderer& r, const mv::float33& m);
void set_super_flash_values(renderer& r, const mv::float3& values);
void set_sprite_alpha_value(renderer& r, float alpha);
void enable_z_test(renderer& r, int code);
void disable_z_test(renderer& r);
void enable_z_write(renderer& r);
void disable_z_write(renderer& r);
void enable_alpha_test(renderer& r, float reference, int code);
void disable_alpha_test(renderer& r);
void enable_alpha_transparency(renderer& r);
void enable_additive_blending(renderer& r);
void enable_mult_blending(renderer& r);
void disable_alpha_blending(renderer& r);
void set_cull_ccw(renderer& r);
void set_cull_cw(renderer& r);
void set_cull_none(renderer& r);
// Overwrites the top set; a set with count 0 gets colour (0, 0, 0, 1), vector 0 and attenuation
// (1, 0, 0, 0); the top's count becomes 1.
void set_lights(renderer& r, const lights& l);
// Pushes an all-zero set; releasing the returned guard pops it.
boost::shared_ptr<void> push_lights(const boost::shared_ptr<renderer>& r);
const lights& top_lights(const renderer& r);
void set_material(renderer& r, const material& m);
void set_default_material(renderer& r);
const material& current_material(const renderer& r);
// Forgets the texture transform and the draw mode; other stored values stay.
void render_state_trashed(renderer& r);
// Attribute arrays off, program unbound.
void render_state_cleanup(renderer& r);

// GL buffers: the handle's last release deletes the buffer; the mapping's release unmaps it.
// alloc_buffer leaves `size` uninitialised bytes with STATIC_DRAW usage; map_buffer maps write-only
// and is empty when GL cannot map.
boost::shared_ptr<uint32_t> alloc_buffer(uint32_t target, int64_t size);
boost::shared_ptr<void> map_buffer(uint32_t target, uint32_t buffer_name);

}  // namespace qz
