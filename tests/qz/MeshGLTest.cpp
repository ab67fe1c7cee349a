// Meshes on a real context: a rigid triangle drawn through the "Rigid" technique and compared by
// pixels, texture sharing by name, joint queries and the skinned joint palette.

#include "qz/mesh.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morvane/iterator_reader.h"
#include "qz/gl.h"
#include "qz/impl/mesh_object.h"
#include "qz/impl/renderer_object.h"
#include "qz/render_state.h"
#include "qz/shader.h"
#include "qz/shader_params.h"
#include "render/Renderer.h"
#include "tests/common/DdsPicture.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/common/QzFiles.h"

namespace {

// A right triangle with its corners at (0, 0), (0.5, 0) and (0, 0.5), so a point with positive
// coordinates is inside when x + y is below 0.5. Full ambient and no diffuse, together with a
// white texture, let the vertex red reach the screen unchanged.
qz_files::MeshFile RedTriangle(bool skinned) {
    qz_files::MeshFile f;
    f.skinned = skinned;
    f.kA = {1, 1, 1};
    f.kD = {0, 0, 0};
    f.vertices.resize(3);
    f.vertices[0].position = {0, 0, 0};
    f.vertices[1].position = {0.5f, 0, 0};
    f.vertices[2].position = {0, 0.5f, 0};
    for (qz_files::MeshVertex& v : f.vertices) {
        // B, G, R, A.
        v.color[0] = 0;
        v.color[1] = 0;
        v.color[2] = 255;
        v.color[3] = 255;
    }
    f.indices = {0, 1, 2};
    return f;
}

// Supplies the "white" texture the meshes name, and remembers the game's viewport so that pixels
// can be looked up in clip coordinates.
class MeshWorld {
public:
    MeshWorld()
        : gl(1280, 720, {{"temp/levels/textures/white.dds", DdsPicture(1, 1, {0xFFFFFFFF})}}) {
        gl.renderer().init_3d_renderer();
        r = gl.renderer().GetQzRenderer();
        gl.renderer().GetViewportRect(&vx, &vy, &vw, &vh);
        qz::set_framebuffer(*r, 1280, 720);
    }

    // The reader walks over the string's own memory, so bytes has to live until read_mesh returns.
    boost::shared_ptr<qz::mesh> Read(const qz_files::MeshFile& f) {
        const std::string bytes = qz_files::Write(f);
        mv::iterator_reader<const char*> source(bytes.data(), bytes.size());
        return qz::read_mesh(r, source);
    }

    // Maps clip coordinates from -1..1 to a pixel inside the viewport. With a viewport 1280 wide
    // starting at 0, x = 0.5 gives 0.75 * 1280 = 960.
    uint32_t At(float x, float y) {
        const int px = vx + static_cast<int>((x + 1.0f) * 0.5f * vw);
        const int py = vy + static_cast<int>((y + 1.0f) * 0.5f * vh);
        return ReadFramebuffer(px, py, 1, 1).RGB(0, 0);
    }

    GLTestContext gl;
    boost::shared_ptr<qz::renderer> r;
    int vx = 0, vy = 0, vw = 0, vh = 0;
};

TEST(MeshGL, RigidTriangleLandsAtItsPixelsInItsVertexColour) {
    MeshWorld w;
    const boost::shared_ptr<qz::mesh> m = w.Read(RedTriangle(false));
    EXPECT_FALSE(qz::is_skinned(*m));
    // The box is taken from the file and not worked out from the vertices, which reach only 0.5.
    EXPECT_EQ(qz::bbox_max(*m).x, 1.0f);

    // An enabled scissor test would limit glClear to its rectangle and leave old pixels elsewhere.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The direct GL calls above bypass the renderer, so its record of the state is dropped first.
    // This also forgets the texture transform and draw mode, which is why both are set after it.
    qz::render_state_trashed(*w.r);
    qz::set_viewport(*w.r, w.vx, w.vy, w.vw, w.vh);
    qz::disable_z_test(*w.r);
    qz::disable_alpha_blending(*w.r);
    // With all three transforms set to identity, model positions are clip positions and can be
    // passed to At as they are.
    const mv::float44 identity = qz_files::Identity();
    qz::set_model_to_world_transform(*w.r, identity);
    qz::set_world_to_view_transform(*w.r, identity);
    qz::set_view_to_clip_transform(*w.r, identity);
    qz::set_sprite_alpha_value(*w.r, 1.0f);
    qz::set_super_flash_values(*w.r, mv::float3{0, 0, 0});
    qz::lights l = qz::no_lights();
    qz::set_lights(*w.r, l);
    qz::set_draw_mode_rigid_mesh(*w.r);
    qz::set_mesh(*m);
    qz::set_material(*w.r, qz::mtl(*m));
    qz::set_texture_transform(*w.r, mv::float33{{1, 0, 0, 0, 1, 0, 0, 0, 1}});
    qz::draw_instance(*m);
    qz::render_state_cleanup(*w.r);

    // 0.1 + 0.1 is below 0.5 and so inside; 0.4 + 0.4 is beyond the slanted edge; -0.1 lies left
    // of the upright one.
    EXPECT_EQ(w.At(0.1f, 0.1f), 0xFF0000u);
    EXPECT_EQ(w.At(0.4f, 0.4f), 0x000000u);
    EXPECT_EQ(w.At(-0.1f, 0.1f), 0x000000u);
}

TEST(MeshGL, TexturesAreSharedByNameWhileHeld) {
    MeshWorld w;
    const boost::shared_ptr<qz::mesh> a = w.Read(RedTriangle(false));
    qz_files::MeshFile skinned = RedTriangle(true);
    skinned.joint_names = {"root"};
    skinned.inv_bind_pose = {qz_files::Identity()};
    const boost::shared_ptr<qz::mesh> b = w.Read(skinned);
    EXPECT_EQ(qz::get_mesh_stupid_texture_already(*a), qz::get_mesh_stupid_texture_already(*b));
    // Dropping the texture from one mesh leaves the other's hold on it, so loading "white" by name
    // must find that same object and not make a new one.
    qz::clear_mesh_stupid_texture_already(*a);
    EXPECT_FALSE(qz::get_mesh_stupid_texture_already(*a));
    EXPECT_EQ(qz::load_a_stupid_texture_already(*w.r, "white"),
              qz::get_mesh_stupid_texture_already(*b));
}

TEST(MeshGL, JointsAreFoundByNameAndCopiedUpToTheCount) {
    MeshWorld w;
    qz_files::MeshFile f = RedTriangle(true);
    std::vector<mv::name> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back(mv::name("joint" + std::to_string(i)));
    }
    // Joint names have to be stored in mv::name order, which need not be the order of their
    // numbers. The expected index of a joint is therefore its place in this sorted list.
    std::sort(names.begin(), names.end());
    for (const mv::name& n : names) {
        f.joint_names.push_back(n.text);
        f.inv_bind_pose.push_back(qz_files::Identity());
    }
    const boost::shared_ptr<qz::mesh> m = w.Read(f);
    EXPECT_TRUE(qz::is_skinned(*m));
    EXPECT_EQ(qz::num_joints(*m), 12);
    // The lookup ignores letter case, and a name that is not in the mesh gives -1.
    EXPECT_EQ(qz::bind_joint(*m, "JOINT7"),
              static_cast<int>(std::find(names.begin(), names.end(), mv::name("joint7")) -
                               names.begin()));
    EXPECT_EQ(qz::bind_joint(*m, "nose"), -1);
    mv::name out[100];
    EXPECT_EQ(qz::get_joint_names(*m, out, 100), 12);
    // The result is the number of names written: room for 5 out of 12 joints gives 5, and out[4]
    // is the last one filled.
    EXPECT_EQ(qz::get_joint_names(*m, out, 5), 5);
    EXPECT_EQ(out[4], names[4]);
}

// An entry holds three groups of four floats, and each group ends with one part of the
// translation. That is how m[12], m[13] and m[14] (3, 4, 5) arrive at entries 3, 7 and 11.
TEST(MeshGL, JointPaletteEntriesAreTheFirstThreeColumnsOfTheProduct) {
    mv::float44 inv = qz_files::Identity();
    inv.m[12] = 3.0f;
    inv.m[13] = 4.0f;
    inv.m[14] = 5.0f;
    float entry[12];
    qz::joint_palette_entry(inv, qz_files::Identity(), entry);
    const float expected[12] = {1, 0, 0, 3, 0, 1, 0, 4, 0, 0, 1, 5};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(entry[i], expected[i]) << i;
    }
    // A joint scaling x by 2 after the bind pose: column 0 doubles, translation x too.
    mv::float44 joint = qz_files::Identity();
    // The inverse bind pose applies first and the joint second: x becomes 2 * (x + 3) = 2x + 6,
    // hence 2 in entry 0 and 6 in entry 3. The y translation remains 4.
    joint.m[0] = 2.0f;
    qz::joint_palette_entry(inv, joint, entry);
    EXPECT_EQ(entry[0], 2.0f);
    EXPECT_EQ(entry[3], 6.0f);
    EXPECT_EQ(entry[7], 4.0f);
}

TEST(MeshGL, SkydomeSwitchOnlyStoresTheFlagOutsideRigidMode) {
    MeshWorld w;
    qz::render_state_trashed(*w.r);
    qz::set_technique(*w.r, "Skin");
    // While "Skin" is selected the flag is only remembered. Entering rigid mode then picks
    // "Skydome" because of it, and clearing the flag in rigid mode switches to "Rigid" at once.
    qz::set_draw_mode_skydome(*w.r, true);
    EXPECT_EQ(w.r->program, w.r->programs["Skin"]);
    qz::set_draw_mode_rigid_mesh(*w.r);
    EXPECT_EQ(w.r->program, w.r->programs["Skydome"]);
    qz::set_draw_mode_skydome(*w.r, false);
    EXPECT_EQ(w.r->program, w.r->programs["Rigid"]);
}

}  // namespace
