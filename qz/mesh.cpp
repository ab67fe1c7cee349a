/*
 * Reads triangle meshes into GL buffers and draws them. read_mesh parses a file in memory, uploads
 * vertices and indices, and hands the joint names, inverse bind poses, bounds and material to the
 * mesh. Drawing then runs through the renderer's state: a draw mode selects the program, set_mesh
 * binds buffers, texture and joint palette, and draw_instance sends the stored values and issues
 * the draw. The draw mode has to come before set_mesh, because a change of program replaces the
 * parameter set that the texture and palette are written into.
 */
#include "qz/mesh.h"

#include <algorithm>

#include <boost/exception/errinfo_file_name.hpp>
#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/input_file.h"
#include "morvane/msb_reader.h"
#include "qz/gl.h"
#include "qz/impl/mesh_object.h"
#include "qz/impl/mesh_reader.h"
#include "qz/impl/renderer_object.h"
#include "qz/shader.h"
#include "qz/shader_params.h"
#include "system/DDS/Posix/DDSTexture.h"

namespace qz {

namespace {

// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as a
// byte offset into that buffer.
const void* offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

void bind_buffers_and_attributes(const mesh& m) {
    if (m.texture && m.owner->program_params) {
        set_texture(m.owner->program_params.get(), shader_params::gDiffuseTexture.id,
                    m.texture.get());
    }
    // The vertex buffer has to be bound before the pointer calls, since each records the buffer
    // bound at that moment. Offsets 0, 12, 24 and 32 suit both layouts, as skin_vert begins with
    // the fields of rigid_vert; the stride (36 or 44) tells them apart.
    gl::BindBuffer(GL_ARRAY_BUFFER, *m.vertex_buffer);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, *m.index_buffer);
    const GLsizei stride = m.vertex_size;
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(0));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, offset(12));
    gl::EnableVertexAttribArray(2);
    // A size of GL_BGRA makes GL reorder the stored B, G, R, A bytes to RGBA; GL accepts it only
    // for normalised data.
    gl::VertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset(32));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offset(24));
}

// The technique goes first because it may replace program_params, which upload_lights fills from
// the light set on top of the stack at this moment.
void select_mesh_technique(renderer& r, const char* technique, int mode) {
    r.set_technique(technique);
    upload_lights(r, true);
    set_cull_cw(r);
    r.draw_mode = mode;
}

}  // namespace

boost::shared_ptr<uint32_t> load_texture(renderer& r, const std::string& name) {
    const auto found = r.texture_cache.find(name);
    if (found != r.texture_cache.end()) {
        // The cache holds weak references, so an entry may have expired; the texture is then read
        // again and the entry overwritten.
        if (boost::shared_ptr<uint32_t> held = found->second.lock()) {
            return held;
        }
    }
    std::string file_name = r.texture_names ? r.texture_names(name) : std::string();
    if (file_name.empty()) {
        file_name = name;
    }
    const boost::shared_ptr<mv::input_file> file = r.resources(file_name.c_str(), "texture");
    if (!file) {
        MV_FAIL(mv::x_file_open()) << boost::errinfo_file_name(file_name);
    }
    const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    const DDSTextureResult loaded = gfxLoadDDSTexture(*reader, file->size());
    // Stored under the requested name, not file_name, so that the lookup above finds it even when
    // the name rule maps to another file.
    r.texture_cache[name] = loaded.handle;
    return loaded.handle;
}

boost::shared_ptr<uint32_t> load_a_stupid_texture_already(renderer& r, const char* name) {
    return load_texture(r, name);
}

boost::shared_ptr<mesh> read_mesh(const boost::shared_ptr<renderer>& r, mv::binary_reader& reader) {
    namespace rd = renderer_detail;
    mv::msb_reader ar(reader);
    const boost::shared_ptr<mesh> m = boost::make_shared<mesh>();
    std::string diffuse_map;
    int num_joints = 0;
    rd::read_mesh_header(ar, m->vertex_tag, m->vertex_size, m->num_vertices, m->num_triangles,
                         num_joints, diffuse_map, m->mtl);
    const rd::mesh_layout layout = rd::checked_mesh_layout(m->vertex_tag, m->vertex_size);
    m->texture = load_texture(*r, diffuse_map);

    // Read and checked in memory before anything goes to GL: a write-only mapping cannot be
    // checked, and a refused file must leave no buffer behind.
    rd::mesh_body body;
    rd::read_mesh(ar, layout, m->num_vertices, m->num_triangles, num_joints, &body);
    rd::check_joint_order(body.joint_names);

    // alloc_buffer leaves the new buffer bound to the target, so the BufferData call that follows
    // fills this buffer.
    m->vertex_buffer = alloc_buffer(GL_ARRAY_BUFFER, static_cast<int64_t>(body.vertices.size()));
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(body.vertices.size()),
                   body.vertices.data(), GL_STATIC_DRAW);
    // Three 16-bit indices make a triangle: 100 triangles take 600 bytes.
    const int64_t index_bytes = static_cast<int64_t>(body.indices.size() * sizeof(uint16_t));
    m->index_buffer = alloc_buffer(GL_ELEMENT_ARRAY_BUFFER, index_bytes);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_bytes),
                   body.indices.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    m->owner = r;
    m->joint_names = std::move(body.joint_names);
    m->inv_bind_pose = std::move(body.inv_bind_pose);
    m->bbox_min = body.bbox_min;
    m->bbox_max = body.bbox_max;
    return m;
}

boost::shared_ptr<uint32_t> get_mesh_stupid_texture_already(const mesh& m) {
    return m.texture;
}

void set_mesh_stupid_texture_already(mesh& m, const boost::shared_ptr<uint32_t>& texture) {
    m.texture = texture;
}

void clear_mesh_stupid_texture_already(mesh& m) {
    m.texture.reset();
}

const mv::float3& bbox_min(const mesh& m) {
    return m.bbox_min;
}

const mv::float3& bbox_max(const mesh& m) {
    return m.bbox_max;
}

const material& mtl(const mesh& m) {
    return m.mtl;
}

int num_joints(const mesh& m) {
    return static_cast<int>(m.joint_names.size());
}

int bind_joint(const mesh& m, const mv::name& name) {
    for (size_t i = 0; i < m.joint_names.size(); ++i) {
        if (m.joint_names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// An index outside the joints throws from at(); a negative one becomes a huge size_t and is
// refused the same way.
const mv::name& joint_name(const mesh& m, int i) {
    return m.joint_names.at(static_cast<size_t>(i));
}

int get_joint_names(const mesh& m, mv::name* out, int n) {
    // With 4 joints, n = 10 gives 4 and n = -1 gives 0, so a negative n copies nothing.
    const int count = std::max(0, std::min(n, num_joints(m)));
    std::copy(m.joint_names.begin(), m.joint_names.begin() + count, out);
    return count;
}

bool is_skinned(const mesh& m) {
    return m.vertex_size == static_cast<int>(sizeof(skin_vert));
}

void set_draw_mode_rigid_mesh(renderer& r) {
    select_mesh_technique(r, r.skydome ? "Skydome" : "Rigid", 1);
}

void set_draw_mode_skin_mesh(renderer& r) {
    select_mesh_technique(r, "Skin", 2);
}

// The flag outlives the call: later rigid selections keep using "Skydome" until it is cleared. The
// program changes at once only while rigid mode (1) is selected.
void set_draw_mode_skydome(renderer& r, bool on) {
    r.skydome = on;
    if (r.draw_mode == 1) {
        r.set_technique(on ? "Skydome" : "Rigid");
    }
}

void set_mesh(const mesh& m) {
    bind_buffers_and_attributes(m);
}

void joint_palette_entry(const mv::float44& inv_bind_pose, const mv::float44& joint,
                         float out[12]) {
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += inv_bind_pose.m[4 * r + k] * joint.m[4 * k + c];
            }
            // Elements are addressed as m[4 * row + column]. With an identity inverse bind pose
            // and a joint translation (5, 6, 7) in m[12..14], out[3], out[7] and out[11] become 5,
            // 6 and 7.
            out[4 * c + r] = sum;
        }
    }
}

void set_mesh(const mesh& m, const mv::float44* joint_matrices, int count) {
    bind_buffers_and_attributes(m);
    gl::EnableVertexAttribArray(4);
    // Offsets 36 and 40 exist only in skin_vert, so the mesh must be skinned. Joint indices reach
    // the shader as whole numbers (7 becomes 7.0), while weights are normalised (255 becomes 1.0,
    // 51 becomes 0.2).
    gl::VertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_FALSE, m.vertex_size, offset(36));
    gl::EnableVertexAttribArray(5);
    gl::VertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, m.vertex_size, offset(40));
    // Past the mesh's joints there is no inverse bind pose, past 64 no palette entry.
    const int n = std::min({count, num_joints(m), renderer_detail::kMaxPaletteJoints});
    if (n <= 0 || !m.owner->program_params) {
        return;
    }
    std::vector<float> palette(static_cast<size_t>(n) * 12);
    for (int i = 0; i < n; ++i) {
        joint_palette_entry(m.inv_bind_pose[i], joint_matrices[i], palette.data() + i * 12);
    }
    set_matrix34_col_major_array(m.owner->program_params.get(), shader_params::gJointTransforms.id,
                                 palette.data(), n, 0);
}

void draw_instance(const mesh& m) {
    // Every program registers the material's parameters; feeding them keeps the lighting from
    // reading unset values.
    renderer& r = *m.owner;
    if (shader_params_instance* p = r.program_params.get()) {
        namespace sp = shader_params;
        // The material comes from the renderer, not from m.mtl; a caller who wants the mesh's own
        // passes mtl(m) to set_material first.
        const material& k = r.current_material;
        set_float3(p, sp::gKe.id, k.emissive[0], k.emissive[1], k.emissive[2]);
        set_float3(p, sp::gKa.id, k.ambient[0], k.ambient[1], k.ambient[2]);
        set_float3(p, sp::gKd.id, k.diffuse[0], k.diffuse[1], k.diffuse[2]);
        set_float4(p, sp::gKsAndShininess.id, k.specular[0], k.specular[1], k.specular[2],
                   k.shininess);
    }
    upload_draw_values(r);
    // The null pointer means offset 0 in the bound index buffer, so set_mesh for this mesh must
    // have run before.
    glDrawElements(GL_TRIANGLES, m.num_triangles * 3, GL_UNSIGNED_SHORT, nullptr);
}

}  // namespace qz
