#pragma once
// The mesh object's state, shared by the qz library's .cpp files (and its tests) only.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "morvane/float_types.h"
#include "morvane/name.h"
#include "qz/mesh.h"
#include "qz/render_state.h"

namespace qz {

struct mesh {
    boost::shared_ptr<renderer> owner;
    boost::shared_ptr<uint32_t> texture;
    boost::shared_ptr<uint32_t> vertex_buffer;
    boost::shared_ptr<uint32_t> index_buffer;
    std::string vertex_tag;
    int32_t vertex_size = 0;
    int32_t num_vertices = 0;
    int32_t num_triangles = 0;
    std::vector<mv::name> joint_names;
    std::vector<mv::float44> inv_bind_pose;
    mv::float3 bbox_min{0, 0, 0};
    mv::float3 bbox_max{0, 0, 0};
    material mtl;
};

}  // namespace qz
