// The mesh file reader without GL: round trips of rigid and skinned meshes, the header's rules,
// indices and joints that reach outside the mesh, and damaged counts.

#include "qz/impl/mesh_reader.h"

#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "morvane/exception.h"
#include "morvane/iterator_reader.h"
#include "morvane/msb_reader.h"
#include "tests/common/QzFiles.h"

namespace {

namespace rd = qz::renderer_detail;
using qz_files::MeshFile;

// Everything one pass over a mesh file yields. When layout is none, body was not read and keeps
// its defaults.
struct ReadMesh {
    std::string tag;
    int vertex_size = 0;
    int num_vertices = 0;
    int num_triangles = 0;
    int num_joints = 0;
    std::string diffuse;
    qz::material mtl;
    rd::mesh_layout layout = rd::mesh_layout::none;
    rd::mesh_body body;
};

// The order is fixed by the format: the header comes first, because its tag and vertex size choose
// the layout and its counts say how much the body holds. An unknown layout stops before the body
// without throwing; other failures reach the caller as exceptions.
ReadMesh Read(const std::string& bytes) {
    mv::iterator_reader<const char*> source(bytes.data(), bytes.size());
    mv::msb_reader ar(source);
    ReadMesh m;
    rd::read_mesh_header(ar, m.tag, m.vertex_size, m.num_vertices, m.num_triangles, m.num_joints,
                         m.diffuse, m.mtl);
    m.layout = rd::mesh_layout_of(m.tag, m.vertex_size);
    if (m.layout != rd::mesh_layout::none) {
        rd::read_mesh(ar, m.layout, m.num_vertices, m.num_triangles, m.num_joints, &m.body);
    }
    return m;
}

// Each value that a test checks differs from its neighbours, so a field read from the wrong place
// shows up. There are three vertices and two joints, which makes 2 the highest valid index and 1
// the highest valid joint.
MeshFile Triangle(bool skinned) {
    MeshFile f;
    f.skinned = skinned;
    f.kE = {0.1f, 0.2f, 0.3f};
    f.power = 12.0f;
    f.vertices.resize(3);
    f.vertices[1].position = {1, 0, 0};
    f.vertices[2].position = {0, 1, 0};
    f.vertices[2].joints[0] = 1;
    f.vertices[2].color[0] = 7;
    f.indices = {0, 1, 2};
    f.joint_names = {"b", "a"};
    // Stored in hash order, whatever the text order.
    if (mv::name("b") < mv::name("a")) {
        f.joint_names = {"b", "a"};
    } else {
        f.joint_names = {"a", "b"};
    }
    // Only the second bind pose is moved, so swapped or repeated matrices would be noticed.
    mv::float44 moved = qz_files::Identity();
    moved.m[12] = 5.0f;
    f.inv_bind_pose = {qz_files::Identity(), moved};
    return f;
}

TEST(MeshReader, RoundTripsRigidAndSkinnedMeshes) {
    for (bool skinned : {false, true}) {
        const ReadMesh m = Read(qz_files::Write(Triangle(skinned)));
        ASSERT_EQ(m.layout, skinned ? rd::mesh_layout::skinned : rd::mesh_layout::rigid);
        EXPECT_EQ(m.diffuse, "white");
        EXPECT_EQ(m.mtl.emissive[2], 0.3f);
        // The file gives three emissive values; the fourth component of the material is 0.
        EXPECT_EQ(m.mtl.emissive[3], 0.0f);
        EXPECT_EQ(m.mtl.shininess, 12.0f);
        const size_t size = skinned ? sizeof(qz::skin_vert) : sizeof(qz::rigid_vert);
        ASSERT_EQ(m.body.vertices.size(), 3 * size);
        if (skinned) {
            qz::skin_vert v;
            // The vertices are a plain run of bytes, so one is copied out with memcpy instead of
            // through a cast pointer. Vertex 2 starts at 2 * size.
            std::memcpy(&v, m.body.vertices.data() + 2 * size, size);
            EXPECT_EQ(v.position.y, 1.0f);
            EXPECT_EQ(v.color[0], 7);
            EXPECT_EQ(v.joints[0], 1);
            EXPECT_EQ(v.weights[0], 255);
        } else {
            qz::rigid_vert v;
            std::memcpy(&v, m.body.vertices.data() + size, size);
            EXPECT_EQ(v.position.x, 1.0f);
            EXPECT_EQ(v.normal.z, 1.0f);
        }
        EXPECT_EQ(m.body.indices, (std::vector<uint16_t>{0, 1, 2}));
        EXPECT_EQ(m.body.bbox_max.z, 1.0f);
        ASSERT_EQ(m.body.joint_names.size(), 2u);
        EXPECT_TRUE(rd::joint_names_in_order(m.body.joint_names));
        EXPECT_EQ(m.body.inv_bind_pose[1].m[12], 5.0f);
    }
}

// Two kinds of failure are told apart: x_data for contents that break a rule, and x_eof for counts
// that promise more than the file holds.
TEST(MeshReader, RefusesBadFilesWithTheirFailure) {
    struct Case {
        const char* what;
        bool skinned;
        // Changes a valid mesh just before it is written, so each case has one fault. Setting a
        // num_ field alters the count in the header and leaves the arrays alone.
        std::function<void(MeshFile&)> damage;
        bool data_failure;  // else short data
    };
    // The small faults sit just past the limit: index 3 with three vertices, joint 2 with two
    // joints. The palette limit applies to skinned meshes only, so 65 joints there are bad data,
    // while a rigid mesh with a huge joint count fails for want of bytes. The huge counts must end
    // in x_eof, not in an attempt to allocate that much.
    const Case cases[] = {
        {"version 2.1", false, [](MeshFile& f) { f.version = "2.1"; }, true},
        {"empty diffuse map", false, [](MeshFile& f) { f.diffuse_map.clear(); }, true},
        {"no vertices", false, [](MeshFile& f) { f.num_vertices = 0; }, true},
        {"no triangles", false, [](MeshFile& f) { f.num_triangles = 0; }, true},
        {"joint count -1", false, [](MeshFile& f) { f.num_joints = 0xFFFFFFFFl; }, true},
        {"face past the vertices", false, [](MeshFile& f) { f.indices[2] = 3; }, true},
        {"weighted joint past the joints", true, [](MeshFile& f) { f.vertices[0].joints[0] = 2; },
         true},
        {"skinned mesh over the palette", true, [](MeshFile& f) { f.num_joints = 65; }, true},
        {"huge vertex count", false, [](MeshFile& f) { f.num_vertices = 0x7FFFFFFF; }, false},
        {"huge triangle count", true, [](MeshFile& f) { f.num_triangles = 0x7FFFFFFF; }, false},
        {"huge rigid joint count", false, [](MeshFile& f) { f.num_joints = 0x7FFFFFFF; }, false},
    };
    for (const Case& c : cases) {
        MeshFile f = Triangle(c.skinned);
        c.damage(f);
        const std::string bytes = qz_files::Write(f);
        if (c.data_failure) {
            EXPECT_THROW(Read(bytes), mv::x_data) << c.what;
        } else {
            EXPECT_THROW(Read(bytes), mv::x_eof) << c.what;
        }
    }
}

TEST(MeshReader, AcceptsUnweightedJointsAndMeshesWithoutJoints) {
    MeshFile unweighted = Triangle(true);
    unweighted.vertices[0].joints[3] = 200;  // weight 0: never used
    EXPECT_NO_THROW(Read(qz_files::Write(unweighted)));
    // Names and bind poses go together, one matrix for each joint, so both lists are emptied.
    MeshFile none = Triangle(false);
    none.joint_names.clear();
    none.inv_bind_pose.clear();
    const ReadMesh m = Read(qz_files::Write(none));
    EXPECT_TRUE(m.body.joint_names.empty());
    EXPECT_TRUE(m.body.inv_bind_pose.empty());
}

TEST(MeshReader, LayoutNeedsTagAndSizeToAgree) {
    struct Case {
        const char* tag;
        int size;
        rd::mesh_layout layout;
    };
    // 36 bytes go with the rigid tag and 44 with the skinned one; swapping the sizes gives none.
    // The last case has a tag and size that agree with each other (three floats, 12 bytes) but
    // match no known layout.
    const Case cases[] = {
        {rd::kRigidVertexTag, 36, rd::mesh_layout::rigid},
        {rd::kRigidVertexTag, 44, rd::mesh_layout::none},
        {rd::kSkinVertexTag, 44, rd::mesh_layout::skinned},
        {rd::kSkinVertexTag, 36, rd::mesh_layout::none},
        {"float p[3];", 12, rd::mesh_layout::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rd::mesh_layout_of(c.tag, c.size), c.layout) << c.tag << " " << c.size;
        if (c.layout == rd::mesh_layout::none) {
            // The checked variant turns none into an exception and otherwise returns the same
            // layout.
            EXPECT_THROW(rd::checked_mesh_layout(c.tag, c.size), mv::x_data) << c.tag << c.size;
        } else {
            EXPECT_EQ(rd::checked_mesh_layout(c.tag, c.size), c.layout);
        }
    }
}

TEST(MeshReader, JointNamesMayRepeatButNotDescend) {
    const mv::name a("a");
    const mv::name b("b");
    // Names compare by hash, so which of the two is lower is found at run time instead of being
    // assumed from the alphabet.
    const mv::name low = a < b ? a : b;
    const mv::name high = a < b ? b : a;
    EXPECT_TRUE(rd::joint_names_in_order({low, low, high}));
    EXPECT_TRUE(rd::joint_names_in_order({}));
    EXPECT_FALSE(rd::joint_names_in_order({high, low}));
    // Loading refuses such a file as bad data.
    EXPECT_NO_THROW(rd::check_joint_order({low, high}));
    EXPECT_THROW(rd::check_joint_order({high, low}), mv::x_data);
}

// Each proper prefix of a valid file, starting with the empty one, must fail as x_eof. A cut must
// not be mistaken for bad contents, so a value may be judged only once it has been read
// completely.
TEST(MeshReader, EveryTruncationIsShortData) {
    const std::string bytes = qz_files::Write(Triangle(true));
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_THROW(Read(bytes.substr(0, n)), mv::x_eof) << n;
    }
}

}  // namespace
