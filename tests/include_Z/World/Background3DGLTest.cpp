// Backgrounds built from test files on a real context: reading the instance file, sharing and
// binding, the stage fit, the animation steps and events, and drawing compared by pixels.

#include "include_Z/World/Background3D.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include "include_Z/World/World.h"
#include "qz/gl.h"
#include "qz/mesh.h"
#include "qz/render_state.h"
#include "qz/renderer.h"
#include "render/Camera.h"
#include "render/RenderGroup.h"
#include "render/RenderableBase.h"
#include "render/Renderer.h"
#include "render/StageLights.h"
#include "render/TiledSprite.h"
#include "tests/common/DdsPicture.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/common/QzFiles.h"

namespace {

// anim is a file name without folder and ending: "half" is read from half.qza.msb in the stage
// folder. The order of slots in an instance matters, as "intro" before "idle" gives another result
// than after it.
struct Slot {
    std::string slot;
    std::string anim;
};

// One entry of the instance file as the tests describe it. mesh is a base name, so "plane" stands
// for plane.qzm.msb, and an ending of _MULT in it decides how the object is drawn.
struct Instance {
    std::string name;
    std::string mesh;
    mv::float44 transform = qz_files::Identity();
    bool dont_light = false;
    bool skydome = false;
    std::vector<Slot> slots;
};

// Serialises the entries in the order the reader expects: version, count, then for each one name,
// mesh, transform, the two flags and its slots. count lets a test claim another number of
// instances than it passes; the default -1 means the real one.
std::string WriteInstances(const std::vector<Instance>& insts, const std::string& version = "2.0",
                           long count = -1) {
    qz_files::StringWriter out;
    mv::msb_writer ar(out);
    mv::write(ar, version);
    ar.write_size(qz_files::CountOr(count, insts.size()));
    for (const Instance& inst : insts) {
        mv::write(ar, inst.name);
        mv::write(ar, inst.mesh);
        mv::write(ar, inst.transform);
        ar.write(inst.dont_light);
        ar.write(inst.skydome);
        ar.write_size(inst.slots.size());
        for (const Slot& s : inst.slots) {
            mv::write(ar, s.slot);
            mv::write(ar, s.anim);
        }
    }
    return out.bytes;
}

// A quad over the box (x0, y0)..(x1, y1) at depth z in one colour (0xAARRGGBB).
qz_files::MeshFile Quad(float x0, float y0, float x1, float y1, float z, uint32_t argb) {
    qz_files::MeshFile f;
    f.kA = {1, 1, 1};
    f.kD = {0, 0, 0};
    f.vertices.resize(4);
    f.vertices[0].position = {x0, y0, z};
    f.vertices[1].position = {x1, y0, z};
    f.vertices[2].position = {x1, y1, z};
    f.vertices[3].position = {x0, y1, z};
    for (qz_files::MeshVertex& v : f.vertices) {
        // Lowest byte first: 0xFFFF0000 becomes 00 00 FF FF, that is blue, green, red, alpha.
        v.color[0] = static_cast<uint8_t>(argb);
        v.color[1] = static_cast<uint8_t>(argb >> 8);
        v.color[2] = static_cast<uint8_t>(argb >> 16);
        v.color[3] = static_cast<uint8_t>(argb >> 24);
    }
    f.indices = {0, 1, 2, 0, 2, 3};
    f.bbox_min = {x0, y0, z};
    f.bbox_max = {x1, y1, z};
    return f;
}

// An animation of the texture transform alone. Both keys of each track are equal, so the value is
// the same at whatever moment the animation is sampled, and a test can check it after many
// updates.
qz_files::AnimationFile Anim(float duration) {
    qz_files::AnimationFile a;
    a.duration = duration;
    qz_files::Float33Track uv;
    uv.name = "uv_track";
    uv.scale = {mv::float2{1, 1}, mv::float2{1, 1}};
    uv.angle = {0.0f, 0.0f};
    uv.trans = {mv::float2{0.25f, 0.5f}, mv::float2{0.25f, 0.5f}};
    a.float33_tracks.push_back(uv);
    return a;
}

Instance Inst(const char* name, const char* mesh, std::vector<Slot> slots = {}, float z = 0.0f) {
    Instance inst;
    inst.name = name;
    inst.mesh = mesh;
    // m[14] is the z translation, so z places the object in front of the fight plane or behind it
    // and sets its place in the draw order.
    inst.transform.m[14] = z;
    inst.slots = std::move(slots);
    return inst;
}

const char* const kFolder = "temp/levels/Test/";

// Puts the given files behind a 1280 by 720 context and prepares its 3D renderer. Tests declare it
// ahead of the backgrounds and stages they build, so those are destroyed while the context still
// exists.
class BackgroundWorld {
public:
    explicit BackgroundWorld(const std::map<std::string, std::string>& files)
        : gl(1280, 720, WithTexture(files)) {
        gl.renderer().init_3d_renderer();
    }

    static std::map<std::string, std::string> WithTexture(std::map<std::string, std::string> f) {
        // One opaque white texel changes nothing when multiplied in, so the pixel tests see the
        // vertex colours.
        f["temp/levels/textures/white.dds"] = DdsPicture(1, 1, {0xFFFFFFFF});
        return f;
    }

    boost::shared_ptr<Background3D> Create(float width = 1000, float height = 400,
                                           float bottom = 100) {
        return boost::static_pointer_cast<Background3D>(create_background_3d(
            kFolder, gl.renderer().GetQzRenderer(), gl.renderer().GetWarpDevice(), width, height,
            bottom, 0.0f, 360.0f, 360.0f));
    }

    GLTestContext gl;
};

std::string At(const char* file) {
    return std::string(kFolder) + file;
}

// The fight plane spans x -5..5 and y 0..4 at z 0.
std::map<std::string, std::string> PlaneFiles(const std::vector<Instance>& insts) {
    std::map<std::string, std::string> files;
    files[At("background.qzi.msb")] = WriteInstances(insts);
    files[At("plane.qzm.msb")] = qz_files::Write(Quad(-5, 0, 5, 4, 0, 0xFF00FF00));
    return files;
}

}  // namespace

TEST(Background3DGL, PlaneOnlyFileHasNothingToDraw) {
    // The name is found in lower case as well, and the plane itself serves only for fitting: it is
    // neither an object nor drawn.
    BackgroundWorld w(PlaneFiles({Inst("fightplane", "plane")}));
    const auto bg = w.Create();
    EXPECT_TRUE(bg->objects().empty());
    EXPECT_TRUE(bg->draw_list().empty());
    Vector3 out;
    EXPECT_FALSE(bg->GetObjectPosition("FightPlane", &out));
}

TEST(Background3DGL, DamagedInstanceFilesAreRefused) {
    BackgroundWorld w(PlaneFiles({Inst("FightPlane", "plane")}));
    const Instance plane = Inst("FightPlane", "plane");
    // Each case is mounted in front of the earlier files.
    const struct {
        const char* what;
        std::string bytes;
        // Chooses the exception a case expects: a wrong version has a type of its own, the other
        // damage gives mv::x_data.
        bool version;
    } cases[] = {
        {"old version", WriteInstances({plane}, "1.0"), true},
        {"negative count", WriteInstances({}, "2.0", 0xFFFFFFFFl), false},
        {"name twice", WriteInstances({plane, Inst("a", "plane"), Inst("A", "plane")}), false},
        {"no fight plane", WriteInstances({}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the instance file is replaced; plane.qzm.msb stays from the constructor. The
        // duplicate-name case uses "a" and "A", which clash because names are compared without
        // case.
        w.gl.Mount({{At("background.qzi.msb"), c.bytes}});
        if (c.version) {
            EXPECT_THROW(w.Create(), bad_format_version);
        } else {
            EXPECT_THROW(w.Create(), mv::x_data);
        }
    }
    // A mesh with more joints than the skinning palette holds is refused, naming itself.
    qz_files::MeshFile crowded = Quad(0, 0, 1, 1, 0, 0xFFFFFFFF);
    crowded.skinned = true;
    std::vector<mv::name> joints;
    for (int i = 0; i < 65; ++i) {
        joints.push_back(mv::name("joint" + std::to_string(i)));
    }
    // The file carries the joints in the order of mv::name's own comparison, not by number; that
    // leaves the count of 65 as the one fault expected.
    std::sort(joints.begin(), joints.end());
    for (const mv::name& joint : joints) {
        crowded.joint_names.push_back(joint.text);
        crowded.inv_bind_pose.push_back(qz_files::Identity());
    }
    w.gl.Mount({{At("background.qzi.msb"), WriteInstances({plane, Inst("x", "crowded")})},
                {At("crowded.qzm.msb"), qz_files::Write(crowded)}});
    try {
        w.Create();
        ADD_FAILURE() << "65 joints were accepted";
    } catch (const boost::exception& failure) {
        const std::string* name = boost::get_error_info<errinfo_mesh_name_>(failure);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(*name, "crowded");
    }
    // A mesh that cannot be read names itself.
    w.gl.Mount({{At("background.qzi.msb"), WriteInstances({plane, Inst("x", "missing")})}});
    try {
        w.Create();
        ADD_FAILURE() << "a missing mesh was accepted";
    } catch (const boost::exception& failure) {
        const std::string* name = boost::get_error_info<errinfo_mesh_name_>(failure);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(*name, "missing");
    }
}

TEST(Background3DGL, SceneIsFittedOntoTheStage) {
    std::map<std::string, std::string> files =
        PlaneFiles({Inst("FightPlane", "plane"), Inst("Front", "front_MULT", {}, 2.0f),
                    Inst("Box", "box_opaque"), Inst("Back", "back_mult", {}, -2.0f)});
    files[At("box_opaque.qzm.msb")] = qz_files::Write(Quad(-5, 0, 5, 4, 0, 0xFFFF0000));
    files[At("front_MULT.qzm.msb")] = files[At("box_opaque.qzm.msb")];
    files[At("back_mult.qzm.msb")] = files[At("box_opaque.qzm.msb")];
    BackgroundWorld w(files);
    // The plane is 10 by 4 units and the stage 1000 by 400, which gives a scale of 100; the bottom
    // of 100 lifts the result, so (-5, 0) lands on (0, 100) and (5, 4) on (1000, 500).
    const auto bg = w.Create(1000, 400, 100);
    ASSERT_EQ(bg->objects().size(), 3u);
    const Background3D::static_object& fitted = bg->objects().at("box");
    const mv::float44& m = fitted.world_transform;
    // Points are row vectors, with the translation in m[12] and m[13]. The z terms are left out as
    // the quad lies at z 0.
    const auto map = [&m](float x, float y) {
        return std::make_pair(m.m[0] * x + m.m[4] * y + m.m[12], m.m[1] * x + m.m[5] * y + m.m[13]);
    };
    EXPECT_FLOAT_EQ(map(-5, 0).first, 0.0f);
    EXPECT_FLOAT_EQ(map(-5, 0).second, 100.0f);
    EXPECT_FLOAT_EQ(map(5, 4).first, 1000.0f);
    EXPECT_FLOAT_EQ(map(5, 4).second, 500.0f);
    EXPECT_FALSE(fitted.multiply);
    // The ending is read with case: front_MULT multiplies, back_mult does not.
    EXPECT_TRUE(bg->objects().at("Front").multiply);
    EXPECT_FALSE(bg->objects().at("Back").multiply);
    // Drawn back to front by the depth the file gave.
    ASSERT_EQ(bg->draw_list().size(), 3u);
    EXPECT_EQ(bg->draw_list()[0]->mesh_name, "back_mult");
    EXPECT_EQ(bg->draw_list()[2]->mesh_name, "front_MULT");
    // Meshes named twice are read once.
    EXPECT_NE(bg->objects().at("Front").mesh, fitted.mesh);
    Vector3 out;
    ASSERT_TRUE(bg->GetObjectPosition("BOX", &out));
    // The object's own origin is reported: x 0 is the middle of the plane, hence 500, and y 0 its
    // lower edge, hence 100.
    EXPECT_FLOAT_EQ(out.x, 500.0f);
    EXPECT_FLOAT_EQ(out.y, 100.0f);
}

TEST(Background3DGL, SlotsStepAndAnswerTheEvents) {
    // A and B have the same two opening slots in opposite order, and C has neither; A alone has
    // "Win". Comparing the three shows which objects an event reaches.
    const Instance a =
        Inst("A", "plane",
             {{"intro", "short"}, {"idle", "half"}, {"Win", "half"}, {"CamShakeLight", "short"}});
    const Instance b =
        Inst("B", "plane", {{"idle", "half"}, {"intro", "short"}, {"CamShakeLight", "short"}});
    const Instance c = Inst("C", "plane", {{"CamShakeLight", "short"}});
    std::map<std::string, std::string> files = PlaneFiles({Inst("FightPlane", "plane"), a, b, c});
    // One update advances 1/60 s, so "short" lasts one update and "half" thirty.
    files[At("short.qza.msb")] = qz_files::Write(Anim(1.0f / 60.0f));
    files[At("half.qza.msb")] = qz_files::Write(Anim(0.5f));
    BackgroundWorld w(files);
    const auto bg = w.Create();
    const auto& objA = bg->objects().at("A");
    const auto& objB = bg->objects().at("B");
    const auto& objC = bg->objects().at("C");
    const auto slot = [](const Background3D::static_object& o, const char* name) {
        return &o.anims.at(name);
    };
    // "intro" before "idle": no idle animation. After "idle": idle kept, intro current.
    EXPECT_EQ(objA.current_anim, slot(objA, "intro"));
    EXPECT_EQ(objA.idle_anim, nullptr);
    EXPECT_EQ(objB.current_anim, slot(objB, "intro"));
    EXPECT_EQ(objB.idle_anim, slot(objB, "idle"));
    EXPECT_EQ(objC.current_anim, nullptr);
    EXPECT_FALSE(objB.skeleton);
    // The creation's update took the 1/60 s intro to its end; the next one goes idle.
    EXPECT_FLOAT_EQ(objB.current_anim->elapsed, 1.0f / 60.0f);
    // A has no idle animation to fall back on and ends with none; B starts its idle at 0.
    bg->Update();
    EXPECT_EQ(objA.current_anim, nullptr);
    EXPECT_EQ(objB.current_anim, slot(objB, "idle"));
    EXPECT_EQ(objB.current_anim->elapsed, 0.0f);
    // The looping idle wraps past its end instead of restarting at 0.
    for (int i = 0; i < 31; ++i) {
        bg->Update();
    }
    // 31 updates make 0.5167 s; less the length of 0.5 s that leaves 0.0167 s. The tolerance
    // allows for rounding added up over the steps.
    EXPECT_NEAR(objB.current_anim->elapsed, 31.0f / 60.0f - 0.5f, 1e-5f);
    // The texture transform comes from the "uv_track" track.
    EXPECT_FLOAT_EQ(objB.uv_transform.m[0], 1.0f);
    EXPECT_FLOAT_EQ(objB.uv_transform.m[6], 0.25f);
    EXPECT_FLOAT_EQ(objB.uv_transform.m[7], 0.5f);

    bg->PlayAnimationInterrupt("Win", false);
    EXPECT_EQ(objA.current_anim, slot(objA, "Win"));
    // Moves Win off 0, so that the restart by the next call can be seen.
    bg->Update();
    bg->PlayAnimationInterrupt("win", false);
    EXPECT_EQ(objA.current_anim->elapsed, 0.0f);
    // PlayAnimation does not break into A's running Win, but it does replace B's looping idle and
    // fills C, which had nothing.
    bg->PlayAnimation("CamShakeLight");
    EXPECT_EQ(objA.current_anim, slot(objA, "Win"));
    EXPECT_EQ(objB.current_anim, slot(objB, "CamShakeLight"));
    EXPECT_EQ(objC.current_anim, slot(objC, "CamShakeLight"));
    // Touches only objects that are playing the named animation: A stops, having no idle, and B's
    // shake goes on.
    bg->EndAnimGoToIdle("Win");
    EXPECT_EQ(objA.current_anim, nullptr);
    EXPECT_EQ(objB.current_anim, slot(objB, "CamShakeLight"));
    // An unknown object is passed over without an error; "a" then finds A, as names ignore case.
    bg->PlayAnimationOnObject("Nobody", "CamShakeLight");
    bg->PlayAnimationOnObject("a", "CamShakeLight");
    EXPECT_EQ(objA.current_anim, slot(objA, "CamShakeLight"));
}

TEST(Background3DGL, DrawsOpaqueThenMultipliedObjectsOverTheStage) {
    std::map<std::string, std::string> files =
        PlaneFiles({Inst("FightPlane", "plane"), Inst("Wall", "wall_opaque"),
                    Inst("Shade", "shade_MULT", {}, 1.0f)});
    // The wall covers the whole plane in red; the shade halves green and blue over its left half.
    files[At("wall_opaque.qzm.msb")] = qz_files::Write(Quad(-5, 0, 5, 4, 0, 0xFFFF0000));
    files[At("shade_MULT.qzm.msb")] = qz_files::Write(Quad(-5, 0, 0, 4, 0, 0xFF808080));
    BackgroundWorld w(files);
    // With the stage as large as the window and the bottom at 0, and the camera on the same
    // rectangle, the fight plane fills the viewport, so fractions of the plane's width are
    // fractions of the picture.
    const auto bg = w.Create(1280, 720, 0);
    StageLights stage;
    // Lighting is installed only for the drawing; the optional lets the test end it before the
    // stage lights go away.
    std::optional<StageLights::Installation> lit(std::in_place, &stage);

    Camera camera;
    camera.aspectRatio = 1280.0f / 720.0f;
    camera.LookAtRect(Rect<float>{0.0f, 1280.0f, 0.0f, 720.0f});
    const boost::shared_ptr<qz::renderer>& r = w.gl.renderer().GetQzRenderer();
    qz::set_framebuffer(*r, 1280, 720);
    // glClear obeys the scissor test, so a rectangle left enabled would keep part of the old
    // picture.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    bg->SetViewToClip(camera.GetViewToClip());
    bg->SetSuperFlashValues(Vector3{0, 0, 0});
    bg->SubmitDrawCommands(&camera);
    lit.reset();

    int vx = 0, vy = 0, vw = 0, vh = 0;
    w.gl.renderer().GetViewportRect(&vx, &vy, &vw, &vh);
    // Takes fractions of the viewport rather than window pixels, because the viewport need not
    // start at 0 or fill the window.
    const auto pixel = [&](float fx, float fy) {
        return ReadFramebuffer(vx + static_cast<int>(fx * vw), vy + static_cast<int>(fy * vh), 1, 1)
            .RGB(0, 0);
    };
    EXPECT_EQ(pixel(0.75f, 0.5f), 0xFF0000u);
    const uint32_t shaded = pixel(0.25f, 0.5f);
    // 0xFF times 0x80 over 0xFF is 0x80, give or take rounding. Green and blue at 0 show that the
    // shade multiplied the red wall and not the blue clear colour.
    EXPECT_NEAR(static_cast<int>(shaded >> 16), 0x80, 2);
    EXPECT_EQ(shaded & 0xFFFFu, 0u);
}

namespace {

// A skinned quad bound to one joint "root", and an animation that holds the joint at (x, 0, 0).
qz_files::MeshFile SkinnedQuad(float x0, float y0, float x1, float y1, uint32_t argb) {
    qz_files::MeshFile f = Quad(x0, y0, x1, y1, 0.0f, argb);
    f.skinned = true;
    f.joint_names = {"root"};
    f.inv_bind_pose = {qz_files::Identity()};
    return f;
}

// Equal first and last keys keep the joint at one place for the whole 0.5 s.
qz_files::AnimationFile HoldJoint(float x) {
    qz_files::AnimationFile a;
    a.duration = 0.5f;
    qz_files::Float44Track root;
    root.name = "root";
    root.scale = {mv::float3{1, 1, 1}, mv::float3{1, 1, 1}};
    root.rot = {mv::fquat{1, 0, 0, 0}, mv::fquat{1, 0, 0, 0}};
    root.trans = {mv::float3{x, 0, 0}, mv::float3{x, 0, 0}};
    a.float44_tracks.push_back(root);
    return a;
}

}  // namespace

TEST(Background3DGL, StageShakeMovesTheSkinnedCrowd) {
    std::map<std::string, std::string> files =
        PlaneFiles({Inst("FightPlane", "plane"),
                    Inst("Crowd", "crowd_opaque", {{"idle", "rest"}, {"CamShakeLight", "shove"}})});
    // The crowd covers the left half of the plane in red; a shove moves it 2 of 10 units right.
    files[At("crowd_opaque.qzm.msb")] = qz_files::Write(SkinnedQuad(-5, 0, 0, 4, 0xFFFF0000));
    qz_files::SkeletonFile skeleton;
    // A parent of -1 marks the root. Mesh, skeleton and animation are tied together by the joint
    // name, so "root" must be spelled the same in all of them.
    skeleton.joints = {{"root", -1}};
    files[At("crowd_opaque.qzs.msb")] = qz_files::Write(skeleton);
    files[At("rest.qza.msb")] = qz_files::Write(HoldJoint(0.0f));
    files[At("shove.qza.msb")] = qz_files::Write(HoldJoint(2.0f));
    BackgroundWorld w(files);

    World stage;
    stage.mStageSize = int_point_struct{1280, 720};
    // The background is set directly, without LoadWorld, so the stage size has to be given by
    // hand.
    stage.mBackground = w.Create(1280, 720, 0);
    const auto& crowd =
        boost::static_pointer_cast<Background3D>(stage.mBackground)->objects().at("Crowd");
    ASSERT_TRUE(crowd.skeleton);
    const StageLights::Installation lit(&stage.GetStageLights());
    Camera camera;
    camera.aspectRatio = 1280.0f / 720.0f;
    camera.LookAtRect(Rect<float>{0.0f, 1280.0f, 0.0f, 720.0f});
    const boost::shared_ptr<qz::renderer>& r = w.gl.renderer().GetQzRenderer();
    qz::set_framebuffer(*r, 1280, 720);
    int vx = 0, vy = 0, vw = 0, vh = 0;
    w.gl.renderer().GetViewportRect(&vx, &vy, &vw, &vh);
    // Red where the crowd stands, blue (the clear colour) elsewhere, along the middle row.
    const auto row = [&]() {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 1, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stage.mBackground->SetViewToClip(camera.GetViewToClip());
        stage.mBackground->SetSuperFlashValues(Vector3{0, 0, 0});
        stage.mBackground->SubmitDrawCommands(&camera);
        std::string marks;
        // The crowd at rest covers 0 to 0.5 of the width, which gives RRBB; moved by 2 of 10 units
        // it covers 0.2 to 0.7, which gives BRRB. A question mark stands for any other colour.
        for (float fx : {0.1f, 0.4f, 0.6f, 0.8f}) {
            const uint32_t rgb =
                ReadFramebuffer(vx + static_cast<int>(fx * vw), vy + vh / 2, 1, 1).RGB(0, 0);
            marks += rgb == 0xFF0000u ? 'R' : rgb == 0x0000FFu ? 'B' : '?';
        }
        return marks;
    };
    EXPECT_EQ(row(), "RRBB");
    stage.PlayShakeEvent(2);
    stage.Update();
    EXPECT_EQ(row(), "BRRB");
    // The shove ends and the crowd goes back to rest.
    for (int i = 0; i < 31; ++i) {
        stage.Update();
    }
    EXPECT_EQ(row(), "RRBB");
}

TEST(Background3DGL, FlatStagePictureFillsTheStage) {
    // Left half red, right half green (0xAARRGGBB texels, rows from the top).
    BackgroundWorld w(
        {{"temp/levels/Flat.lvl", "2D temp/levels/Flat/flat.dds\nSTAGESIZE 1280 720\nBOTTOM 0\n"},
         {"temp/levels/Flat/flat.dds", DdsPicture(2, 1, {0xFFFF0000, 0xFF00FF00})}});
    Camera camera;
    camera.aspectRatio = 1280.0f / 720.0f;
    WorldSceneLinks links;
    links.cameras = {{&camera, nullptr}};
    World stage(links);
    stage.LoadWorld("Flat", true);
    ASSERT_TRUE(stage.mFlatPic);
    EXPECT_FALSE(stage.mBackground);
    camera.LookAtRect(Rect<float>{0.0f, 1280.0f, 0.0f, 720.0f});
    RenderGroup group;
    group.camera = &camera;
    group.clearColor = true;
    group.clearDepth = true;
    // Render only collects the picture into the group; the drawing happens when the renderer
    // submits it.
    stage.Render(&group);
    ASSERT_EQ(group.renderables.size(), 1u);
    w.gl.renderer().AddRenderGroup(&group);
    w.gl.renderer().SubmitDrawCommands();
    const CapturedPixels frame = ReadWindowPixels(0, 0, 1280, 720);
    // Two texels stretched over 1280 pixels have their centres at x 320 and 960. Sampling at 100
    // and 1180 stays outside them, clear of blending in between.
    EXPECT_EQ(frame.RGB(100, 360), 0xFF0000u);
    EXPECT_EQ(frame.RGB(1180, 360), 0x00FF00u);
    // The renderer was given the address of group, a local, so it has to forget it before the
    // function returns.
    w.gl.renderer().ClearRenderGroups();
}

TEST(Background3DGL, StageTexturesComeReplacedFromTheStagesSubfolder) {
    // The wall's texture "Wall" is replaced by WallA or WallB by turns, all of the stage's
    // textures read from its subfolder "yard"; the root folder's Wall and white are never read.
    std::map<std::string, std::string> files =
        PlaneFiles({Inst("FightPlane", "plane"), Inst("Wall", "wall_opaque")});
    qz_files::MeshFile wall = Quad(-5, 0, 5, 4, 0, 0xFFFFFFFF);
    wall.diffuse_map = "Wall";
    files[At("wall_opaque.qzm.msb")] = qz_files::Write(wall);
    files["temp/levels/Test.lvl"] =
        "3D\nSTAGESIZE 1280 720\nBOTTOM 0\nTextureSubpath yard\nREPLACE Wall WallA WallB\n";
    // Blue here, red and green for WallA and WallB: a blue wall would mean that the unreplaced
    // name in the root folder was used.
    files["temp/levels/textures/Wall.dds"] = DdsPicture(1, 1, {0xFF0000FF});
    files["temp/levels/textures/yard/white.dds"] = DdsPicture(1, 1, {0xFFFFFFFF});
    files["temp/levels/textures/yard/WallA.dds"] = DdsPicture(1, 1, {0xFFFF0000});
    files["temp/levels/textures/yard/WallB.dds"] = DdsPicture(1, 1, {0xFF00FF00});
    BackgroundWorld w(files);
    Camera camera;
    camera.aspectRatio = 1280.0f / 720.0f;
    WorldSceneLinks links;
    links.cameras = {{&camera, nullptr}};
    World stage(links);
    // Loading moves the seed on by one: choice 10 % 2 = WallA, then WallB after a reload.
    World::levelReplaceSeed = 9;
    stage.LoadWorld("Test", true);
    ASSERT_TRUE(stage.mBackground);
    StageLights lights;
    std::optional<StageLights::Installation> lit(std::in_place, &lights);
    camera.LookAtRect(Rect<float>{0.0f, 1280.0f, 0.0f, 720.0f});
    const boost::shared_ptr<qz::renderer>& r = w.gl.renderer().GetQzRenderer();
    int vx = 0, vy = 0, vw = 0, vh = 0;
    w.gl.renderer().GetViewportRect(&vx, &vy, &vw, &vh);
    const auto wallColour = [&]() {
        qz::set_framebuffer(*r, 1280, 720);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stage.mBackground->SetViewToClip(camera.GetViewToClip());
        stage.mBackground->SetSuperFlashValues(Vector3{0, 0, 0});
        stage.mBackground->SubmitDrawCommands(&camera);
        return ReadFramebuffer(vx + vw / 2, vy + vh / 2, 1, 1).RGB(0, 0);
    };
    EXPECT_EQ(wallColour(), 0xFF0000u);
    WritePng(TestOutputPath("stage_replaced_texture"), ReadFramebuffer(vx, vy, vw, vh));
    stage.ChangeAndReloadReplacementTextures();
    EXPECT_EQ(wallColour(), 0x00FF00u);
    lit.reset();
    // The renderer reads texture names as asked for once the stage has loaded.
    EXPECT_EQ(World::PossiblyReplaceLevelElementName("Wall"), "Wall");
}

TEST(Background3DGL, DamagedMeshLeavesTheStageWithoutBackground) {
    // One changed tag in the wall's mesh file: the stage loads on a bare background.
    std::map<std::string, std::string> files =
        PlaneFiles({Inst("FightPlane", "plane"), Inst("Wall", "wall_opaque")});
    qz_files::MeshFile wall = Quad(-5, 0, 5, 4, 0, 0xFFFF0000);
    // The vertex layout named in the file no longer matches what the reader accepts, so reading
    // fails and the mesh is refused.
    wall.vertex_tag = "float p[3],n[3],uv[2]; uchar4 d;";
    files[At("wall_opaque.qzm.msb")] = qz_files::Write(wall);
    files["temp/levels/Test.lvl"] = "3D\nSTAGESIZE 1280 720\nBOTTOM 0\n";
    BackgroundWorld w(files);
    World stage;
    // Create throws for an unreadable mesh, but LoadWorld keeps the failure to itself: the stage
    // size from the .lvl file stays and mBackground is left null.
    EXPECT_NO_THROW(stage.LoadWorld("Test", true));
    EXPECT_FALSE(stage.mBackground);
    EXPECT_EQ(stage.mStageSize.x, 1280);
}
