/*
 * Turns a mesh archive into checked arrays in memory. The calls go in a fixed order: the header
 * first, then the layout from its tag and size, then the body, whose records cannot be parsed
 * without that layout and the header's counts. The archive is read strictly forward, so the order
 * of the read calls is the file format and cannot be rearranged. A failed check throws through
 * fail_data and leaves the outputs partly filled, so a caller must drop them.
 */
#include "qz/impl/mesh_reader.h"

#include <algorithm>
#include <cstring>

#include "morvane/archive_read.h"
#include "morvane/msb_reader.h"
#include "qz/impl/data_failure.h"

namespace qz {
namespace renderer_detail {

namespace {

constexpr const char* kSource = "qz/impl/renderer";
constexpr size_t kGrowRecords = 1 << 16;

// Keeps the low 32 bits of the stored size as a signed number: 0xFFFFFFFF becomes -1, which the
// range check in read_mesh_header then refuses.
int read_count(mv::msb_reader& ar) {
    unsigned long size = 0;
    ar.read_size(size);
    return static_cast<int32_t>(static_cast<uint32_t>(size & 0xFFFFFFFFul));
}

// The archive holds three components; the fourth is set to 0 so that all four floats of the
// material are defined.
void read_colour(mv::msb_reader& ar, float out[4]) {
    mv::float3 c;
    mv::read(ar, c);
    out[0] = c.x;
    out[1] = c.y;
    out[2] = c.z;
    out[3] = 0.0f;
}

template <class Vertex>
void read_common(mv::msb_reader& ar, Vertex* v) {
    mv::read(ar, v->position);
    mv::read(ar, v->normal);
    mv::read(ar, v->uv);
    ar.read_array(v->color, 4);
}

void read_vertex(mv::msb_reader& ar, rigid_vert* v) {
    read_common(ar, v);
}

void read_vertex(mv::msb_reader& ar, skin_vert* v) {
    read_common(ar, v);
    ar.read_array(v->joints, 4);
    ar.read_array(v->weights, 4);
}

// Rigid vertices carry no joints; this overload lets read_vertices share one body between both
// vertex types.
bool joints_in_range(const rigid_vert&, int) {
    return true;
}

// A joint index outside the palette would make the shader read past its array; an index that
// carries no weight is never used.
bool joints_in_range(const skin_vert& v, int num_joints) {
    for (int k = 0; k < 4; ++k) {
        if (v.weights[k] != 0 && v.joints[k] >= num_joints) {
            return false;
        }
    }
    return true;
}

// Parses each vertex field by field into a local Vertex, then appends that struct's bytes, so the
// records in out are sizeof(Vertex) apart whatever the archive's own encoding is.
template <class Vertex>
void read_vertices(mv::msb_reader& ar, int num_vertices, int num_joints,
                   std::vector<uint8_t>* out) {
    out->clear();
    for (int i = 0; i < num_vertices; ++i) {
        // Reserves one batch ahead: 100000 vertices reserve room for 65536 at i = 0 and for all
        // 100000 at i = 65536, so a false count does not claim its whole memory at the start.
        if (static_cast<size_t>(i) % kGrowRecords == 0) {
            out->reserve(std::min<size_t>(num_vertices, i + kGrowRecords) * sizeof(Vertex));
        }
        Vertex v;
        read_vertex(ar, &v);
        if (!joints_in_range(v, num_joints)) {
            fail_data("read_mesh", kSource, __LINE__);
        }
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&v);
        out->insert(out->end(), bytes, bytes + sizeof v);
    }
}

}  // namespace

void read_mesh_header(mv::msb_reader& ar, std::string& vertex_tag, int& vertex_size,
                      int& num_vertices, int& num_triangles, int& num_joints,
                      std::string& diffuse_map, material& mtl) {
    std::string version;
    mv::read(ar, version);
    if (version != "2.0") {
        fail_data("read_mesh_header", kSource, __LINE__);
    }
    mv::read(ar, diffuse_map);
    read_colour(ar, mtl.emissive);
    read_colour(ar, mtl.ambient);
    read_colour(ar, mtl.diffuse);
    read_colour(ar, mtl.specular);
    ar.read(mtl.shininess);
    if (diffuse_map.empty()) {
        fail_data("read_mesh_header", kSource, __LINE__);
    }
    mv::read(ar, vertex_tag);
    vertex_size = read_count(ar);
    num_vertices = read_count(ar);
    num_triangles = read_count(ar);
    num_joints = read_count(ar);
    if (num_vertices < 1 || num_triangles < 1 || num_joints < 0) {
        fail_data("read_mesh_header", kSource, __LINE__);
    }
}

mesh_layout mesh_layout_of(const std::string& vertex_tag, int vertex_size) {
    if (vertex_tag == kRigidVertexTag && vertex_size == static_cast<int>(sizeof(rigid_vert))) {
        return mesh_layout::rigid;
    }
    if (vertex_tag == kSkinVertexTag && vertex_size == static_cast<int>(sizeof(skin_vert))) {
        return mesh_layout::skinned;
    }
    return mesh_layout::none;
}

mesh_layout checked_mesh_layout(const std::string& vertex_tag, int vertex_size) {
    const mesh_layout layout = mesh_layout_of(vertex_tag, vertex_size);
    if (layout == mesh_layout::none) {
        fail_data("checked_mesh_layout", kSource, __LINE__);
    }
    return layout;
}

void read_mesh(mv::msb_reader& ar, mesh_layout layout, int num_vertices, int num_triangles,
               int num_joints, mesh_body* body) {
    // Refused before any vertex is read: 64 joints pass, 65 fail. A rigid mesh has no such limit
    // here because its vertices hold no joint indices.
    if (layout == mesh_layout::skinned && num_joints > kMaxPaletteJoints) {
        fail_data("read_mesh", kSource, __LINE__);
    }
    if (layout == mesh_layout::skinned) {
        read_vertices<skin_vert>(ar, num_vertices, num_joints, &body->vertices);
    } else {
        read_vertices<rigid_vert>(ar, num_vertices, num_joints, &body->vertices);
    }
    // Index count in 64 bits: num_triangles x 3 may not fit an int.
    const size_t index_count = static_cast<size_t>(num_triangles) * 3;
    body->indices.clear();
    // Grows and checks the indices batch by batch: 100000 triangles need 300000 indices, read as
    // four batches of 65536 and a last one of 37856. A bad index stops the load at the end of its
    // own batch.
    while (body->indices.size() < index_count) {
        const size_t done = body->indices.size();
        const size_t piece = std::min(index_count - done, kGrowRecords);
        body->indices.resize(done + piece);
        ar.read_array(body->indices.data() + done, piece);
        for (size_t i = done; i < done + piece; ++i) {
            // The 16-bit index is compared as an int, so from 65536 vertices upwards every value
            // is in range.
            if (body->indices[i] >= num_vertices) {
                fail_data("read_mesh", kSource, __LINE__);
            }
        }
    }
    mv::read(ar, body->bbox_min);
    mv::read(ar, body->bbox_max);
    body->joint_names.clear();
    body->inv_bind_pose.clear();
    // All the names come before all the matrices, hence two loops; entry i of joint_names belongs
    // to entry i of inv_bind_pose.
    for (int i = 0; i < num_joints; ++i) {
        mv::name n;
        mv::read(ar, n);
        body->joint_names.push_back(std::move(n));
    }
    for (int i = 0; i < num_joints; ++i) {
        mv::float44 m;
        mv::read(ar, m);
        body->inv_bind_pose.push_back(m);
    }
}

bool joint_names_in_order(const std::vector<mv::name>& names) {
    // Starts at 1 to compare each name with the one before it, so empty and single-name lists
    // pass, and so do equal hashes.
    for (size_t i = 1; i < names.size(); ++i) {
        if (names[i].hash.value < names[i - 1].hash.value) {
            return false;
        }
    }
    return true;
}

// read_mesh does not test the order itself; a caller that relies on it must call this on the joint
// names after the body is read.
void check_joint_order(const std::vector<mv::name>& names) {
    if (!joint_names_in_order(names)) {
        fail_data("check_joint_order", kSource, __LINE__);
    }
}

}  // namespace renderer_detail
}  // namespace qz
