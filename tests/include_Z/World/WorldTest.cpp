/*
 * Feeds short stage texts to World through an in-memory file hook and checks what the reader
 * stores, then tests the barrier, light and event queries that work on that data. The fixture's
 * Load builds a new World for each text, linked to the fixture's two cameras and six fighter
 * names, so names have to be set before it is called. Background behaviour is observed through a
 * recording renderable that a test assigns to mBackground after loading. The replacement seed is
 * static and outlasts every World, so the test that checks it sets its start first.
 */
#include "include_Z/World/World.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "render/Camera.h"
#include "render/RenderableBase.h"
#include "system/DJB2Hash.h"
#include "system/ShellDataHooks.h"
#include "tests/morvane/TestPackage.h"

namespace {

// Answers file requests from a map keyed by full game path; a path without an entry yields an
// empty pointer, as for a missing file.
class StageFiles final : public ShellDataHooks {
public:
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        const auto found = files.find(gamePath);
        return found != files.end() ? MemoryFile(found->second)
                                    : boost::shared_ptr<mv::input_file>();
    }
    std::map<std::string, std::string> files;
};

// Records the background events the stage sends.
class EventLog final : public RenderableBase {
public:
    // The drawing half of the interface does nothing, since the tests look only at events and
    // object positions.
    void SubmitDrawCommands(Camera*) override {}
    void SetModelToWorld(const Matrix44&) override {}
    void SetWorldToView(const Matrix44&) override {}
    void SetViewToClip(const Matrix44&) override {}
    void SetSuperFlashValues(const Vector3&) override {}
    // The prefix tells which entry point was used, so an event for the whole background (all:)
    // differs from one sent to a single object (its name).
    void PlayAnimation(const char* name) override { calls.push_back(std::string("all:") + name); }
    void PlayAnimationOnObject(const char* object, const char* name) override {
        calls.push_back(std::string(object) + ":" + name);
    }
    void PlayAnimationInterrupt(const char* name, bool loop) override {
        calls.push_back(std::string("interrupt:") + name + (loop ? ":loop" : ""));
    }
    void EndAnimGoToIdle(const char* name) override { calls.push_back(std::string("end:") + name); }
    // Lamp is the sole object with a position. For other names the result is false and out is left
    // alone, which lets a test cover an attachment that cannot be resolved.
    bool GetObjectPosition(std::string name, Vector3* out) override {
        if (name != "Lamp") {
            return false;
        }
        *out = Vector3{1.0f, 2.0f, 3.0f};
        return true;
    }
    std::vector<std::string> calls;
};

class WorldFixture : public ::testing::Test {
protected:
    // Loads a stage made of `text` (its fade and music skipped: it names none).
    World& Load(const std::string& text) {
        // The path is built from the stage name passed to LoadWorld, so the two have to agree on
        // Test.
        files.files["temp/levels/Test.lvl"] = text;
        WorldSceneLinks links;
        links.cameras = {{&cameras[0], &cameras[1]}};
        links.fighterNames = fighters;
        // The previous World is destroyed by this assignment, before the new text is read. Camera
        // values it changed are therefore restored first and do not leak into the next case.
        world = std::make_unique<World>(links);
        world->LoadWorld("Test", true);
        return *world;
    }

    StageFiles files;
    ShellDataHooks::Installation filesInstallation{&files};
    Camera cameras[2];
    std::array<std::string, 6> fighters;
    // Has to stay the last member: it is destroyed first, and World's destruction writes to the
    // cameras declared above.
    std::unique_ptr<World> world;
};

using WorldReader = WorldFixture;
using WorldGeometry = WorldFixture;

float_point_struct Pt(float x, float y) {
    float_point_struct p;
    p.x = x;
    p.y = y;
    return p;
}

// Takes the edges as top, bottom, left, right, the same order in which the tests brace-initialise
// int_rect_struct.
void ExpectRect(const int_rect_struct& r, int top, int bottom, int left, int right) {
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.bottom, bottom);
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.right, right);
}

}  // namespace

TEST_F(WorldReader, FloorBarrierFollowsTheBottomLine) {
    struct Case {
        const char* text;
        int top;
        int bottom;
    };
    // The floor's top is the BOTTOM value and its lower edge is -1, until the top itself drops
    // below zero; then it lies one unit under the top, as -10 gives -11.
    const Case cases[] = {{"STAGESIZE 1000 600\nBOTTOM 50\n", 50, -1},
                          {"STAGESIZE 1000 600\nBOTTOM 0\n", 0, -1},
                          {"STAGESIZE 1000 600\nBOTTOM -10\n", -10, -11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const World& w = Load(c.text);
        ASSERT_EQ(w.mBarriers.size(), 1u);
        // The floor reaches a million units past both sides of the stage, so its right edge
        // includes the stage width of 1000.
        ExpectRect(w.mBarriers.back(), c.top, c.bottom, -1000000, 1000000 + 1000);
        EXPECT_EQ(w.mStart1.y, c.top);
        EXPECT_EQ(w.mStart2.y, c.top);
    }
}

TEST_F(WorldReader, NumbersAreRangeCheckedAsTheyAreRead) {
    struct Case {
        const char* line;
        int width;
        int height;
        float shadow;
    };
    // A missing shadow value keeps the default -400, while an unreadable one reads as 0. Sizes
    // clamp to 0 and the largest int. Ratios are divided out: 1/4 gives 0.25, a zero divisor gives
    // 0, and 3e38/0.5 would be 6e38, so it stops at the largest float.
    const Case cases[] = {
        {"STAGESIZE 1280 -5", 1280, 0, -400.0f},
        {"STAGESIZE", 0, 0, -400.0f},
        {"STAGESIZE 99999999999999 x", 2147483647, 0, -400.0f},
        {"SHADOWDIST", 0, 0, -400.0f},
        {"SHADOWDIST far", 0, 0, 0.0f},
        {"SHADOWDIST 1/4", 0, 0, 0.25f},
        {"SHADOWDIST 1/0", 0, 0, 0.0f},
        {"SHADOWDIST 3e38/0.5", 0, 0, 3.40282347e38f},
        {"SHADOWDIST -3e38/0.5", 0, 0, -3.40282347e38f},
        {"shadowdist -12.5e1", 0, 0, -125.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const World& w = Load(c.line);
        EXPECT_EQ(w.mStageSize.x, c.width);
        EXPECT_EQ(w.mStageSize.y, c.height);
        // FLOAT_EQ counts the largest float and infinity as neighbours.
        EXPECT_TRUE(std::isfinite(w.mShadowDist));
        EXPECT_FLOAT_EQ(w.mShadowDist, c.shadow);
    }
}

TEST_F(WorldReader, CameraLineWritesBothSceneCameras) {
    struct Case {
        const char* line;
        float fovDegrees;
        float nearPlane;
        float farPlane;
    };
    // Values have floors of 1 degree and 0.000001, and unreadable words end up there too. Omitted
    // planes keep 3 and 20000. The far plane is never left nearer than the near one: 10 and 5
    // become 10 and 10.
    const Case cases[] = {
        {"CAMERA 0.5 0 -3", 1.0f, 0.000001f, 0.000001f},
        {"CAMERA 60", 60.0f, 3.0f, 20000.0f},
        {"CAMERA 90/2 10 5", 45.0f, 10.0f, 10.0f},
        {"CAMERA wide near far", 1.0f, 0.000001f, 0.000001f},
        // An overflowing ratio saturates rather than leaving an infinite plane.
        {"CAMERA 60 1 99999999999999999999999999999999999999999/.5", 60.0f, 1.0f, 3.40282347e38f},
        {"# nothing", 45.0f, 3.0f, 20000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Load(c.line);
        for (const Camera& camera : cameras) {
            EXPECT_NEAR(camera.fieldOfView, c.fovDegrees * 3.14159265f / 180.0f, 1e-6f);
            EXPECT_FLOAT_EQ(camera.nearPlane, c.nearPlane);
            EXPECT_TRUE(std::isfinite(camera.farPlane));
            EXPECT_FLOAT_EQ(camera.farPlane, c.farPlane);
        }
    }
    // Destroying the stage puts the cameras back.
    world.reset();
    EXPECT_NEAR(cameras[1].fieldOfView, 3.14159265f / 4.0f, 1e-6f);
    EXPECT_FLOAT_EQ(cameras[1].farPlane, 20000.0f);
}

TEST_F(WorldReader, ThreeDLineTiltValues) {
    struct Case {
        const char* line;
        float angle;
        float start;
        float full;
    };
    // An omitted full height stays at 360 even below a start of 500, but a given one is raised to
    // the start, so 100 becomes 500. Negative values clamp to 0, and the keyword matches by its
    // first two characters.
    const Case cases[] = {
        {"3D 30 500", 3.14159265f / 6.0f, 500.0f, 360.0f},
        {"3D 30 500 100", 3.14159265f / 6.0f, 500.0f, 500.0f},
        {"3Dstage -5 -1 x", 0.0f, 0.0f, 0.0f},
        {"3D", 0.0f, 360.0f, 360.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const World& w = Load(c.line);
        EXPECT_NEAR(w.GetBackgroundTilt().angle, c.angle, 1e-6f);
        EXPECT_FLOAT_EQ(w.GetBackgroundTilt().start, c.start);
        EXPECT_FLOAT_EQ(w.GetBackgroundTilt().full, c.full);
        EXPECT_FALSE(w.mFlatPic);
    }
}

TEST_F(WorldReader, LightsAreReadAndFlippedUpright) {
    // Five directional lights are given but four are kept, and likewise two of the three
    // occluders. The type letter is accepted in either case, and the unknown type x adds nothing.
    const World& w = Load(
        "STAGESIZE 1280 720\n"
        "LIGHTS a 255 0 51\n"
        "LIGHT d 255 128 0 0 0 0\n"
        "LIGHT D 0 0 0 3 0 4\n"
        "LIGHT D 1 1 1\nLIGHT D 1 1 1\nLIGHT D 9 9 9 1 0 0\n"
        "LIGHT x 1 2 3\n"
        "LIGHT P 255 255 255 10 100 0 300 AttachTo Lamp NeverCull\n"
        "LIGHT P 255 255 255 1/2 0 0 5 AttachTo\n"
        "OCCL 1 2 3 4\nOCCL 5 6 7 8\nOCCL 9 9 9 9\n");
    EXPECT_FLOAT_EQ(w.mAmbientColor[0], 1.0f);
    EXPECT_FLOAT_EQ(w.mAmbientColor[2], 0.2f);
    ASSERT_EQ(w.mNumDirLights, 4);
    EXPECT_FLOAT_EQ(w.mDirLights[0].colour[1], 128.0f / 255.0f);
    // A zero direction cannot be normalised by division and becomes the z axis; the next light's
    // 3, 0, 4 has length 5 and gives 0.6, 0, 0.8.
    EXPECT_FLOAT_EQ(w.mDirLights[0].direction[2], 1.0f);
    EXPECT_FLOAT_EQ(w.mDirLights[1].direction[0], 0.6f);
    EXPECT_FLOAT_EQ(w.mDirLights[1].direction[2], 0.8f);
    // The fourth slot still holds colour 1, not 9: once the table is full, further lights are
    // dropped rather than replacing the last.
    EXPECT_FLOAT_EQ(w.mDirLights[3].colour[0], 1.0f / 255.0f);
    ASSERT_EQ(w.mStaticPtLights.size(), 2u);
    const World::ptLight& lamp = w.mStaticPtLights[0];
    EXPECT_FLOAT_EQ(lamp.pos[0], 10.0f);
    // Heights in the text are subtracted from the stage height: 720 - 100 = 620.
    EXPECT_FLOAT_EQ(lamp.pos[1], 620.0f);
    EXPECT_FLOAT_EQ(lamp.radius, 300.0f);
    EXPECT_TRUE(lamp.neverCull);
    EXPECT_EQ(lamp.attachTo, "Lamp");
    EXPECT_FLOAT_EQ(w.mStaticPtLights[1].pos[0], 0.5f);
    EXPECT_EQ(w.mStaticPtLights[1].attachTo, "");
    ASSERT_EQ(w.mNumOccluders, 2);
    // An occluder line is x, y, x, y, but both flipped heights are stored first, 720 - 2 and 720 -
    // 4, followed by the two x values.
    EXPECT_FLOAT_EQ(w.mOccluders[0][0], 718.0f);
    EXPECT_FLOAT_EQ(w.mOccluders[0][1], 716.0f);
    EXPECT_FLOAT_EQ(w.mOccluders[1][2], 5.0f);
    EXPECT_FLOAT_EQ(w.mOccluders[1][3], 7.0f);
}

TEST_F(WorldReader, MusicCrowdAndRules) {
    fighters[0] = "Torvia";
    fighters[4] = "Maelis";
    World::levelReplaceSeed = 10;
    // Order matters in this text: FORCEREPLACE and a matching REPLACENUMIFCHAR change the number
    // only for the REPLACE lines after them. Wall comes before both and stays unfixed, Sky gets 4
    // and Sun gets 7; Nobody is not a fighter, so 9 is never used.
    const World& w = Load(
        "Music_Intro a\nMusic_Loop\nMusic_loop b\nMusic_Alt_Loop c\nMusic_Tembrel t\n"
        "Music_InterruptIntro 2\nMusic_Unknown z\n"
        "REPLACE Floor\nREPLACE Wall WallA WallB\nFORCEREPLACE 4\nREPLACE Sky SkyA\n"
        "REPLACENUMIFCHAR Nobody 9\nREPLACENUMIFCHAR torvia 7\nREPLACE Sun SunA\n"
        "CHARREPLACE Banner 2 2 banner_[NAME]_[NAME]\nCHARREPLACE Flag 1 3 flag_[NAME]\n"
        "ONOFF_CharPresentX Statue Torvia\nONOFF_CharPresent Tree Maelis INVERT\n"
        "ONOFF_CharPresent Rock Nobody invert\n"
        "NPC Crowd1\nLIKES Torvia Maelis\nRECT 1 2 3 4\nHATES maelis\n[end]\n"
        "NPC Crowd2\nHATES Torvia\n");
    EXPECT_EQ(w.mMusicIntro, "a");
    EXPECT_EQ(w.mMusicLoop, "b");
    EXPECT_EQ(w.mMusicTembrel, "t");
    EXPECT_TRUE(w.mInterruptIntro);
    ASSERT_EQ(w.mReplacements.size(), 4u);
    // A REPLACE line without alternatives creates no rule. With alternatives, the original name
    // counts as a choice as well, hence 3 for Wall.
    EXPECT_EQ(w.mReplacements.count("Floor"), 0u);
    EXPECT_EQ(w.mReplacements.at("Wall").fixedIndex, -1);
    EXPECT_EQ(w.mReplacements.at("Wall").choices.size(), 3u);
    EXPECT_EQ(w.mReplacements.at("Sky").fixedIndex, 4);
    EXPECT_EQ(w.mReplacements.at("Sun").fixedIndex, 7);
    // The pair 2 2 selects fighters[4]. Its name is put in lower case and only the first [NAME] is
    // filled in; the pair 1 3 has no fighter, so Flag gets no rule.
    EXPECT_EQ(w.mReplacements.at("Banner").choices,
              std::vector<std::string>{"banner_maelis_[NAME]"});
    EXPECT_EQ(w.mReplacements.at("Banner").fixedIndex, 0);
    EXPECT_EQ(w.mReplacements.count("Flag"), 0u);
    EXPECT_TRUE(w.mMeshOnOffRules.at("Statue").on);
    EXPECT_FALSE(w.mMeshOnOffRules.at("Tree").on);
    // INVERT is case-sensitive. Had the lower-case word counted, the absent Nobody would have
    // switched Rock on.
    EXPECT_FALSE(w.mMeshOnOffRules.at("Rock").on);
    EXPECT_FALSE(w.mMeshOnOffRules.at("Rock").invert);
    // RECT inside the crowd block is not a barrier: only the floor is.
    EXPECT_EQ(w.mBarriers.size(), 1u);
    const auto& crowd1 = w.mNPCAffinities.at("Crowd1");
    EXPECT_EQ(crowd1.at(DJB2Hash("Torvia")), World::AFFINITY_POSITIVE);
    // A later line wins over an earlier one for the same fighter, and the spelling maelis lands on
    // the same key as Maelis.
    EXPECT_EQ(crowd1.at(DJB2Hash("Maelis")), World::AFFINITY_NEGATIVE);
    // Crowd2 has no closing [end], yet its entries are kept when the text runs out.
    EXPECT_EQ(w.mNPCAffinities.at("Crowd2").at(DJB2Hash("Torvia")), World::AFFINITY_NEGATIVE);
    // Rules present: each load moves the seed on.
    EXPECT_EQ(World::levelReplaceSeed, 11);
}

TEST_F(WorldReader, TextureNamesPassThroughTheLoadRulesOnlyWhileLoading) {
    // With no load in progress, names come back unchanged and each mesh counts as switched on.
    EXPECT_EQ(World::PossiblyReplaceLevelElementName("wall"), "wall");
    EXPECT_TRUE(World::CheckMeshOnOffRules("Tree"));
    World::LevelElementReplacement rule;
    // An empty choice list has to be caught before the modulo, which would otherwise divide by
    // zero.
    EXPECT_EQ(rule.GetReplacementByNum(3), "");
    rule.choices = {"a", "b", "c"};
    // Numbers wrap around the list: 4 modulo 3 picks index 1. A fixed index replaces the number
    // passed in and wraps too, so 5 picks index 2.
    EXPECT_EQ(rule.GetReplacementByNum(4), "b");
    rule.fixedIndex = 5;
    EXPECT_EQ(rule.GetReplacementByNum(4), "c");
}

TEST_F(WorldReader, SampleStageAgreesWithTheReader) {
    std::ifstream file(std::string(VT_SOURCE_DIR) + "/data/content/stage/Yard.lvl");
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    // The stage on disk is copied into the hook's map under its game path, so it goes through the
    // same reader as the inline texts.
    files.files["temp/levels/Yard.lvl"] = text.str();
    World w;
    w.LoadWorld("Yard", true);
    EXPECT_EQ(w.mStageSize.x, 1280);
    EXPECT_EQ(w.mStageSize.y, 720);
    EXPECT_EQ(w.mBottom, 40);
    EXPECT_EQ(w.mStart1.x, -200);
    EXPECT_EQ(w.mStart2.x, 200);
    EXPECT_EQ(w.mNumDirLights, 1);
    EXPECT_EQ(w.mFlatPicName, "temp/levels/Yard/yard.dds");
    EXPECT_TRUE(w.mFlatPic);
    // Music names go to the sound layer without their extension.
    EXPECT_EQ(w.mMusicIntro, "yard_intro");
    EXPECT_EQ(w.mMusicLoop, "yard_loop");
}

TEST_F(WorldGeometry, RayAgainstBarrierTops) {
    // Each RECT gives left, top, right, bottom. Heights grow upwards here, so these boxes have
    // their top at 300 above their bottom at 100.
    World& w = Load("STAGESIZE 1000 600\nRECT 200 300 400 100\nRECT 200 300 400 100\n");
    struct Case {
        float x, y, dx, dy;
        float result;
        unsigned short barrier;
    };
    // Barrier numbers start at 1 in list order, with the floor last as 3. The result is the
    // fraction of the move at the hit: from 50 down by 100 reaches height 0 at 0.5. A miss returns
    // -1, and the number becomes 0 if the move has no vertical part but stays untouched if it has
    // one.
    const Case cases[] = {
        {100, 50, 0, -100, 0.5f, 3},   // down onto the floor
        {100, 50, 0, -10, -1.0f, 99},  // stops short: number untouched
        {100, -5, 0, 10, 0.5f, 3},     // up through the floor's top
        {100, 50, 10, 0, -1.0f, 0},    // horizontal: tops above bottoms never hit
        {300, 400, 0, -200, 0.5f, 1},  // two equal tops: the first wins
        {100, 50, 0, 0, -1.0f, 0},     // zero move outside everything
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " by " << c.dx << "," << c.dy);
        unsigned short barrier = 99;
        EXPECT_FLOAT_EQ(w.RayBoxHitTop(Pt(c.x, c.y), Pt(c.dx, c.dy), &barrier), c.result);
        EXPECT_EQ(barrier, c.barrier);
    }
    // A zero move inside an upside-down box (top below bottom) writes that box's number.
    w.mBarriers.insert(w.mBarriers.begin(), int_rect_struct{10, 20, 0, 50});
    unsigned short barrier = 99;
    EXPECT_FLOAT_EQ(w.RayBoxHitTop(Pt(5, 15), Pt(0, 0), &barrier), -1.0f);
    EXPECT_EQ(barrier, 1);
    EXPECT_EQ(w.GetTopOfLowestBarrier(), 0);
    EXPECT_EQ(w.GetHighestBarrierYBelow(int_point_struct{300, 350}), 300);
    // At x 30 only the new box and the floor lie underneath, and the higher top, 10, wins. The
    // next point is left of even the floor, so a large negative value reports that nothing was
    // found.
    EXPECT_EQ(w.GetHighestBarrierYBelow(int_point_struct{30, 250}), 10);
    EXPECT_EQ(w.GetHighestBarrierYBelow(int_point_struct{-2000000, 250}), -10000000);
}

TEST_F(WorldGeometry, RayAgainstWholeBoxes) {
    World& w = Load("STAGESIZE 1000 600\n");
    // Here top is numerically less than bottom, so the box spans heights 0 to 100. The ray meets
    // its left edge at 200 after half of its 200 units, and at height 150 it passes by.
    w.mBarriers = {int_rect_struct{0, 100, 200, 300}};
    unsigned short barrier = 0;
    EXPECT_FLOAT_EQ(w.RayBoxHit(Pt(100, 50), Pt(200, 0), &barrier), 0.5f);
    EXPECT_EQ(barrier, 1);
    EXPECT_FLOAT_EQ(w.RayBoxHit(Pt(100, 150), Pt(200, 0), &barrier), -1.0f);
}

TEST_F(WorldGeometry, FrameLightsFollowAttachmentsAndStopAtEight) {
    std::string text =
        "STAGESIZE 100 100\nLIGHT P 255 0 0 5 90 0 1 AttachTo Lamp\n"
        "LIGHT P 255 0 0 5 90 0 1 AttachTo Ghost\n";
    // Seven more bring the total to nine, one above the frame limit of eight.
    for (int i = 0; i < 7; ++i) {
        text += "LIGHT P 1 1 1 0 0 0 1\n";
    }
    World& w = Load(text);
    w.ResetPtLights();
    ASSERT_EQ(w.mNumFramePtLights, 8);
    // Without a background the attachment cannot be looked up, so the light keeps its own flipped
    // height, 100 - 90, and its attachment name.
    EXPECT_FLOAT_EQ(w.mFramePtLights[0].pos[1], 10.0f);
    EXPECT_EQ(w.mFramePtLights[0].attachTo, "Lamp");
    auto log = boost::make_shared<EventLog>();
    w.mBackground = log;
    w.ResetPtLights();
    // Resetting rebuilds the frame list from the static lights. A resolved attachment takes the
    // object's position and clears its name, while Ghost, which is not found, keeps both as read.
    EXPECT_FLOAT_EQ(w.mFramePtLights[0].pos[2], 3.0f);
    EXPECT_EQ(w.mFramePtLights[0].attachTo, "");
    EXPECT_FLOAT_EQ(w.mFramePtLights[1].pos[1], 10.0f);
    EXPECT_EQ(w.mFramePtLights[1].attachTo, "Ghost");
    EXPECT_FALSE(w.AddPtLight(World::ptLight()));
    EXPECT_EQ(w.mNumFramePtLights, 8);
    // Cutting the static lights to one takes effect only at the next reset; the added light then
    // makes two.
    w.mStaticPtLights.resize(1);
    w.ResetPtLights();
    EXPECT_TRUE(w.AddPtLight(World::ptLight()));
    EXPECT_EQ(w.GetStageLights().numPtLights, 2);
}

TEST_F(WorldGeometry, BackgroundEvents) {
    World& w = Load(
        "NPC Fan\nLIKES Maelis\n[END]\nNPC Grump\nHATES Torvia Maelis\n[END]\n"
        "NPC Quiet\n[END]\n");
    w.PlayShakeEvent(3);  // no background yet: nothing to tell
    auto log = boost::make_shared<EventLog>();
    w.mBackground = log;
    // Strengths 5 and 6 send the stronger event first and then the plain hard one as well. Values
    // with no event of their own, such as 0 and 8, fall back to the tiny shake.
    const struct {
        int strength;
        std::vector<std::string> calls;
    } shakes[] = {{2, {"all:CamShakeLight"}},
                  {5, {"all:CamShakeSuperHard", "all:CamShakeHard"}},
                  {6, {"all:CamShakeUltraHard", "all:CamShakeHard"}},
                  {7, {"all:CamShakeOncePerGame"}},
                  {0, {"all:CamShakeTiny"}},
                  {8, {"all:CamShakeTiny"}}};
    for (const auto& shake : shakes) {
        log->calls.clear();
        w.PlayShakeEvent(shake.strength);
        EXPECT_EQ(log->calls, shake.calls) << shake.strength;
    }
    log->calls.clear();
    w.PlayNPCEvent(World::BG_EVENT_WIN, DJB2Hash("Torvia"), DJB2Hash("Maelis"));
    // The first hash is the fighter favoured by the event and the second the one harmed. Fan likes
    // the harmed one and reacts negatively, Grump hates both and stays indifferent, and the whole
    // background gets its own event last.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Fan:WinNegative", "Grump:WinIndifferent",
                                                    "Quiet:WinIndifferent", "all:WinIndifferent"}));
    log->calls.clear();
    // An event type outside the handled ones sends nothing, so the log holds just the three calls
    // that follow. None of these interrupts asks for looping.
    w.PlayNPCEvent(static_cast<World::BGEventType>(3), 0, 0);
    w.PlayWinAnim();
    w.StopWinAnimation();
    w.PlaySuperFreezeAnim();
    EXPECT_EQ(log->calls,
              (std::vector<std::string>{"interrupt:Win", "end:Win", "interrupt:superfreeze"}));
}

TEST(WorldAffinity, ReactionTable) {
    World w;
    const unsigned fav = 1;
    const unsigned harm = 2;
    const World::AffinityType P = World::AFFINITY_POSITIVE;
    const World::AffinityType N = World::AFFINITY_NEGATIVE;
    const World::AffinityType I = World::AFFINITY_INDIFFERENT;
    // Rows are the feeling towards the favoured fighter, columns towards the harmed one, both in
    // the order of kinds. Liking the favoured one always gives a positive reaction; hating only
    // the harmed one does too.
    const World::AffinityType table[3][3] = {{P, P, P}, {N, I, N}, {N, P, I}};
    const World::AffinityType kinds[3] = {P, N, I};
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            const std::string member = "m" + std::to_string(a) + std::to_string(b);
            auto& entries = w.mNPCAffinities[member];
            entries[99] = P;  // keeps the table non-empty
            // Indifference is expressed by leaving the key out, as it is for a fighter named on
            // neither a LIKES nor a HATES line.
            if (kinds[a] != I) {
                entries[fav] = kinds[a];
            }
            if (kinds[b] != I) {
                entries[harm] = kinds[b];
            }
            EXPECT_EQ(w.GetAffinityFor(&member, fav, harm), table[a][b]) << member;
        }
    }
    const std::string unknown = "nobody";
    EXPECT_EQ(w.GetAffinityFor(&unknown, fav, harm), I);
}

TEST(WorldVector, NormalizeAndLength) {
    World::float3_struct zero;
    EXPECT_EQ(zero.Length(), 0.0f);
    // A zero vector becomes the unit z axis instead of dividing by its length; the light test
    // above relies on the same rule.
    zero.Normalize();
    EXPECT_EQ(zero.z, 1.0f);
    World::float3_struct v{0.0f, 3.0f, 4.0f};
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
}
