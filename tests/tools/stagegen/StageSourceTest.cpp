/*
 * Feeds stage descriptions through StageSource::Parse into a StageModel and on through
 * StageWriter::Encode into a map from file name to bytes. Good text is checked field by field,
 * faulty text by its message, and the encoded skeleton and animation by loading them with the qz
 * readers. The last test also runs the stagegen tool on the same text, so the library path and the
 * command line are held to the same bytes.
 */
#include "tools/stagegen/StageSource.h"

#include <string>

#include <gtest/gtest.h>

#include "morvane/iterator_reader.h"
#include "morvane/warp/anm.h"
#include "morvane/warp/skeleton.h"
#include "qz/warp_reader.h"
#include "tests/common/TempDir.h"
#include "tests/tools/ToolRun.h"
#include "tools/stagegen/StageWriter.h"

namespace {

// Holds one example of each case the tests need: a plain mesh and a skinned one, a joint with a
// parent, an animation that turns a joint, and an instance with a flag and a slot. FightPlane has
// to be present, because a stage without an instance of that name is refused.
const char kStage[] =
    "# a small stage\n"
    "MESH plane\n  QUAD -5 0 5 4 0 808080\nEND\n"
    "MESH crane SKINNED\n  JOINT mast\n  JOINT arm mast\n"
    "  BOX -0.2 0 -0.2 0.2 3 0.2 303030 mast\n  BOX 0 -0.1 -0.1 2 0.1 0.1 C0A020 arm\nEND\n"
    "ANIM swing 4\n  TURN arm 0 3 0 -20 20\nEND\n"
    "INSTANCE FightPlane plane 0 0 0\nEND\n"
    "INSTANCE Crane crane 2 0 -3 UNLIT\n  SLOT idle swing\nEND\n";

}  // namespace

TEST(StageSource, ReadsMeshesAnimationsAndInstances) {
    StageModel model;
    std::string error;
    ASSERT_TRUE(StageSource::Parse("s.txt", kStage, &model, &error)) << error;
    ASSERT_EQ(model.meshes.size(), 2u);
    EXPECT_FALSE(model.meshes[0].skinned);
    ASSERT_EQ(model.meshes[1].parts.size(), 2u);
    EXPECT_EQ(model.meshes[1].parts[1].joint, "arm");
    EXPECT_EQ(model.meshes[1].parts[1].colour, 0xC0A020u);
    EXPECT_EQ(model.meshes[1].joints[1].parent, "mast");
    ASSERT_EQ(model.anims.size(), 1u);
    // The last number of the TURN line is its end value.
    EXPECT_FLOAT_EQ(model.anims[0].turns[0].to, 20.0f);
    ASSERT_EQ(model.instances.size(), 2u);
    EXPECT_TRUE(model.instances[1].unlit);
    EXPECT_FALSE(model.instances[1].sky);
    EXPECT_EQ(model.instances[1].slots[0],
              std::make_pair(std::string("idle"), std::string("swing")));
}

TEST(StageSource, FaultsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"MESH a\n  BOX 0 0 0 1 1 1 FF00\nEND\n", "s.txt:2: not a RRGGBB colour: FF00"},
        {"MESH a\n  BOX 0 0 0 1 1 1 FF0000 j\nEND\n", "s.txt:2: a joint in mesh a, which is not"},
        {"MESH a SKINNED\n  JOINT b c\nEND\n", "s.txt:2: the parent c is not a joint"},
        {"MESH a\nMESH b\n", "s.txt:2: a MESH holds BOX, QUAD, JOINT and END, not MESH"},
        {"MESH a\nEND\nMESH a\nEND\n", "s.txt:3: a second mesh named a"},
        {"ANIM a 0\nEND\n", "s.txt:1: ANIM name seconds"},
        {"INSTANCE FightPlane none 0 0 0\nEND\n", "s.txt:1: no mesh none"},
        {"MESH p\nEND\nINSTANCE FightPlane p 0 0 0\n  SLOT idle none\nEND\n",
         "s.txt:4: no anim none"},
        {"MESH p\nEND\nINSTANCE X p 0 0 0\nEND\n", "s.txt:0: no FightPlane instance"},
        {"MESH a SKINNED\n  JOINT j\n  BOX 0 0 0 1 1 1 FF0000\nEND\n",
         "every part names one of its joints"},
        {"MESH a\n", "s.txt:1: a block has no END"},
        {"SPIN 1\n", "s.txt:1: unknown keyword SPIN"},
    };
    for (const Case& c : cases) {
        StageModel model;
        std::string error;
        EXPECT_FALSE(StageSource::Parse("s.txt", c.text, &model, &error)) << c.text;
        // A substring is enough, so a table entry may hold just the telling part of a longer
        // message.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave " << error;
    }
}

TEST(StageWriter, WritesFilesTheBackgroundReadersTake) {
    StageModel model;
    std::string error;
    ASSERT_TRUE(StageSource::Parse("s.txt", kStage, &model, &error)) << error;
    const auto files = StageWriter::Encode(model);
    for (const char* name : {"background.qzi.msb", "plane.qzm.msb", "crane.qzm.msb",
                             "crane.qzs.msb", "swing.qza.msb"}) {
        EXPECT_EQ(files.count(name), 1u) << name;
    }
    // The plane is not SKINNED, so it gets no skeleton file, while the crane gets both a mesh and
    // a skeleton.
    EXPECT_EQ(files.count("plane.qzs.msb"), 0u);
    // The engine's readers take the skeleton and the animation.
    const std::string& skeletonBytes = files.at("crane.qzs.msb");
    mv::iterator_reader<const char*> skeletonSource(skeletonBytes.data(), skeletonBytes.size());
    const auto skeleton = qz::read_skeleton(qz::create_skel_device(), skeletonSource);
    ASSERT_TRUE(skeleton);
    EXPECT_EQ(mv::warp::num_joints(*skeleton), 2);
    const std::string& animBytes = files.at("swing.qza.msb");
    mv::iterator_reader<const char*> animSource(animBytes.data(), animBytes.size());
    const qz::anm anim = qz::read_animation(qz::create_skel_device(), animSource);
    ASSERT_TRUE(anim.animation);
    // The single TURN in swing yields a single track.
    EXPECT_EQ(mv::warp::num_float44_tracks(*anim.animation), 1);

    // The tool writes the same files into a folder.
    TempDir dir;
    // The folder serves as both the place of the input and the output folder, which works because
    // the names of the written files differ from stage.txt.
    const ToolResult result = RunTool("stagegen", {dir.write("stage.txt", kStage), dir.path()});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(dir.read("crane.qzm.msb"), files.at("crane.qzm.msb"));
    // MESH a is left open at the end of the file. The tool must exit with 1 and pass on the
    // parser's message, in which the file name may follow a longer path.
    const ToolResult bad = RunTool("stagegen", {dir.write("bad.txt", "MESH a\n"), dir.path()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.errors.find("bad.txt:1: a block has no END"), std::string::npos) << bad.errors;
}
