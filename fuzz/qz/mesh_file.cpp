// The mesh file reader over arbitrary bytes, with the checks the game's mesh loading makes.
// Ending with x_data (a bad value, a vertex layout of neither kind, joints out of hash order) or
// x_eof (short data) is the documented result. Anything else that escapes, or an index outside
// the mesh, is a bug.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "morvane/exception.h"
#include "morvane/iterator_reader.h"
#include "morvane/msb_reader.h"
#include "qz/impl/mesh_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace rd = qz::renderer_detail;
    mv::iterator_reader<const char*> source(reinterpret_cast<const char*>(data), size);
    mv::msb_reader ar(source);
    try {
        std::string tag;
        int vertex_size = 0;
        int num_vertices = 0;
        int num_triangles = 0;
        int num_joints = 0;
        std::string diffuse;
        qz::material mtl;
        rd::read_mesh_header(ar, tag, vertex_size, num_vertices, num_triangles, num_joints, diffuse,
                             mtl);
        const rd::mesh_layout layout = rd::checked_mesh_layout(tag, vertex_size);
        rd::mesh_body body;
        rd::read_mesh(ar, layout, num_vertices, num_triangles, num_joints, &body);
        FUZZ_CHECK(body.vertices.size() == static_cast<size_t>(num_vertices) * vertex_size);
        FUZZ_CHECK(body.indices.size() == static_cast<size_t>(num_triangles) * 3);
        for (uint16_t i : body.indices) {
            FUZZ_CHECK(i < num_vertices);
        }
        FUZZ_CHECK(body.joint_names.size() == static_cast<size_t>(num_joints));
        FUZZ_CHECK(body.inv_bind_pose.size() == static_cast<size_t>(num_joints));
        if (layout == rd::mesh_layout::skinned) {
            FUZZ_CHECK(num_joints <= rd::kMaxPaletteJoints);
            for (size_t v = 0; v < body.vertices.size(); v += sizeof(qz::skin_vert)) {
                qz::skin_vert s;
                std::memcpy(&s, body.vertices.data() + v, sizeof s);
                for (int k = 0; k < 4; ++k) {
                    FUZZ_CHECK(s.weights[k] == 0 || s.joints[k] < num_joints);
                }
            }
        }
        rd::check_joint_order(body.joint_names);
    } catch (const mv::x_data&) {
    } catch (const mv::x_eof&) {
    }
    return 0;
}
