#pragma once
// Readers of the mesh file (".qzm.msb", an msb archive beginning with "2.0"): the header with the
// material, then the vertices, the triangles' 16-bit indices, the bounding box, the joint names
// and one inverse bind pose per joint. They touch no GL.
//
// The file comes from packages: arrays grow as their bytes arrive (a damaged count ends in x_eof),
// every face index must be below the vertex count, a skinned vertex's joints that carry weight must
// be below the joint count, and a skinned mesh may have at most kMaxPaletteJoints joints. Bad
// values raise mv::x_data naming the function and "qz/impl/renderer"; short data raises x_eof.

#include <string>
#include <vector>

#include "morvane/float_types.h"
#include "morvane/name.h"
#include "qz/mesh_types.h"
#include "qz/render_state.h"

namespace mv {
class msb_reader;
}

namespace qz {
namespace renderer_detail {

constexpr const char* kRigidVertexTag = "float p[3],n[3],uv[2]; uchar4 c;";
constexpr const char* kSkinVertexTag = "float p[3],n[3],uv[2]; uchar4 c; uchar4 j[4],jw[4];";
// Entries of the skinning shaders' joint palette.
constexpr int kMaxPaletteJoints = 64;

enum class mesh_layout { none, rigid, skinned };

// Fails on a version other than "2.0", an empty diffuse map, fewer than 1 vertex or triangle, or
// a negative joint count. The vertex tag and size are the caller's to check.
void read_mesh_header(mv::msb_reader& ar, std::string& vertex_tag, int& vertex_size,
                      int& num_vertices, int& num_triangles, int& num_joints,
                      std::string& diffuse_map, material& mtl);

// The layout a tag and size describe; none when they match neither or disagree.
mesh_layout mesh_layout_of(const std::string& vertex_tag, int vertex_size);
// The same, a file of neither layout refused with x_data.
mesh_layout checked_mesh_layout(const std::string& vertex_tag, int vertex_size);

struct mesh_body {
    // num_vertices records of the layout's size.
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    mv::float3 bbox_min{0, 0, 0};
    mv::float3 bbox_max{0, 0, 0};
    std::vector<mv::name> joint_names;
    std::vector<mv::float44> inv_bind_pose;
};

// Reads the body of a mesh of that layout (not none) and checks its indices.
void read_mesh(mv::msb_reader& ar, mesh_layout layout, int num_vertices, int num_triangles,
               int num_joints, mesh_body* body);

// Every name's hash at most the next one's.
bool joint_names_in_order(const std::vector<mv::name>& names);
// The same, names out of order refused with x_data: skinning looks joints up by hash in order.
void check_joint_order(const std::vector<mv::name>& names);

}  // namespace renderer_detail
}  // namespace qz
