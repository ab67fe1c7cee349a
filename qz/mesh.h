#pragma once
// Triangle meshes of the qz renderer (stage backgrounds): a qz::mesh holds its diffuse texture
// (replaceable, shared by name through the renderer's texture cache), a GL vertex buffer of rigid
// (36-byte) or skinned (44-byte) vertices, a buffer of 16-bit indices, its joint names in
// ascending hash order with one inverse bind pose each, a bounding box and a material. A skinned
// draw takes up to 64 joint matrices (the shaders' joint palette).
//
// Per instance: set_draw_mode_rigid_mesh + set_mesh(mesh), or set_draw_mode_skin_mesh +
// set_mesh(mesh, joints, count); then material, transforms and lights (qz/render_state.h); then
// draw_instance. Shared, read-only once read; holds its renderer. Main thread only, with the
// context current. Failures: the file reader's (qz/impl/mesh_reader.h); a vertex tag and size
// that match neither layout, or joint names out of hash order, stop the process; a renderer
// without a resource callback raises boost::bad_function_call.

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "morvane/float_types.h"
#include "morvane/name.h"

namespace mv {
class binary_reader;
}

namespace qz {

class renderer;
struct material;
struct mesh;

boost::shared_ptr<mesh> read_mesh(const boost::shared_ptr<renderer>& r, mv::binary_reader& reader);

// The texture of that name from the cache while some holder keeps it, else read under the name
// the renderer's texture name rule gives (qz/renderer.h) through the resource callback (type
// "texture") and remembered under the requested name.
boost::shared_ptr<uint32_t> load_texture(renderer& r, const std::string& name);
boost::shared_ptr<uint32_t> load_a_stupid_texture_already(renderer& r, const char* name);

boost::shared_ptr<uint32_t> get_mesh_stupid_texture_already(const mesh& m);
void set_mesh_stupid_texture_already(mesh& m, const boost::shared_ptr<uint32_t>& texture);
void clear_mesh_stupid_texture_already(mesh& m);

const mv::float3& bbox_min(const mesh& m);
const mv::float3& bbox_max(const mesh& m);
const material& mtl(const mesh& m);
int num_joints(const mesh& m);
// The first joint whose name equals `name` (case-insensitive), or -1.
int bind_joint(const mesh& m, const mv::name& name);
const mv::name& joint_name(const mesh& m, int i);
// Copies min(n, num_joints) names; returns that count.
int get_joint_names(const mesh& m, mv::name* out, int n);
bool is_skinned(const mesh& m);

void set_draw_mode_rigid_mesh(renderer& r);
void set_draw_mode_skin_mesh(renderer& r);
void set_draw_mode_skydome(renderer& r, bool on);

void set_mesh(const mesh& m);
// Entry i of the joint palette = inverse bind pose i x joint_matrices[i] (first three columns);
// count is held to the mesh's joints and the palette's 64; 0 leaves the palette untouched.
void set_mesh(const mesh& m, const mv::float44* joint_matrices, int count);
void draw_instance(const mesh& m);

// Entry i of the joint palette for that inverse bind pose and joint matrix: the first three
// columns of inv_bind_pose x joint, column by column (12 floats).
void joint_palette_entry(const mv::float44& inv_bind_pose, const mv::float44& joint, float out[12]);

}  // namespace qz
