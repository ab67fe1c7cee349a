/*
 * Tests the renderer where no OpenGL window exists: first that Init ends the process, then the
 * logic that needs no context. That logic covers the sorted list of group pointers, the Mesa
 * version check, the lookup of resources through the installed data hooks, and the refusal of a
 * texture that has no GL texture as a render target.
 */
#include "render/Renderer.h"

#include <cmath>
#include <utility>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include <boost/function.hpp>

#include "morvane/file_streams.h"
#include "morvane/gfs.h"
#include "morvane/input_file.h"
#include "render/RenderGroup.h"
#include "render/Texture.h"
#include "system/ShellDataHooks.h"
#include "system/VideoModeInfo.h"
#include "tests/common/TempDir.h"
#include "tests/system/NoDisplay.h"
#include "tools/gfs/GfsPacker.h"

namespace {

TEST(RendererDeathTest, NoOpenGLWindowIsAFatalError) {
    // The threadsafe style runs the test binary afresh for the child process, so SDL starts there
    // without state or threads inherited from the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    NoDisplay noDisplay;
    // The dummy video driver the unit tests run with offers no OpenGL.
    EXPECT_EXIT(
        {
            SDL_InitSubSystem(SDL_INIT_VIDEO);
            VideoModeInfo mode;
            Renderer renderer;
            renderer.Init(mode);
        },
        ::testing::ExitedWithCode(255), "Unable to create SDL Window");
}

}  // namespace

namespace {

TEST(Renderer, GroupsAreOrderedBySortKeysThenByAddOrder) {
    struct Keys {
        float sortKey;
        float subSortKey;
    };
    // The numbers in drawn are indices into added, in the order expected in the render list.
    struct Case {
        std::vector<Keys> added;
        std::vector<int> drawn;
    };
    const float nan = std::nanf("");
    // In the first case sortKey 2 goes ahead of both 7s although its subSortKey is higher, and the
    // equal groups keep their add order: 2, 0, 1. In the last case the group with key 0 meets key
    // 1 first and goes in front of it, so the NaN stays at the end.
    const Case cases[] = {
        {{{7, 0}, {7, 0}, {2, 5}}, {2, 0, 1}},
        {{{7, 3}, {7, 1}}, {1, 0}},
        // A NaN key compares false both ways: that group is appended and later ones pass it.
        {{{nan, 0}, {1, 0}, {3, 0}}, {0, 1, 2}},
        {{{1, 0}, {nan, 0}, {0, 0}}, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<RenderGroup> groups(c.added.size());
        Renderer renderer;
        for (size_t i = 0; i < groups.size(); ++i) {
            groups[i].sortKey = c.added[i].sortKey;
            groups[i].subSortKey = c.added[i].subSortKey;
            renderer.AddRenderGroup(&groups[i]);
        }
        std::vector<int> drawn;
        for (const RenderGroup* g : renderer.GetRenderList()) {
            // The groups vector gets its full size up front and never grows, so the pointers in
            // the list stay valid and subtracting the start gives the index.
            drawn.push_back(static_cast<int>(g - groups.data()));
        }
        EXPECT_EQ(drawn, c.drawn);
        renderer.ClearRenderGroups();
        EXPECT_TRUE(renderer.GetRenderList().empty());
    }
}

TEST(Renderer, AGroupAddedTwiceIsDrawnTwice) {
    RenderGroup group;
    Renderer renderer;
    renderer.AddRenderGroup(&group);
    renderer.AddRenderGroup(&group);
    EXPECT_EQ(renderer.GetRenderList().size(), 2u);
}

TEST(Renderer, OnlyMesaOneSixZeroAndOneSixOneAreUnsupported) {
    // The version must match as a whole: 1.6.10 begins with 1.6.1 and 11.6.0 ends with 1.6.0, yet
    // neither counts. The last case has a matching number but no Mesa in front of it.
    const std::pair<const char*, bool> cases[] = {
        {"2.1 Mesa 1.6.0", true},    {"2.1 Mesa 1.6.1 (git-1234)", true},
        {"2.1 Mesa 1.6.10", false},  {"2.1 Mesa 11.6.0", false},
        {"2.1 Mesa 1.6.2", false},   {"4.5 (Compatibility Profile) Mesa 22.3.6", false},
        {"2.1 NVIDIA 1.6.0", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Renderer::IsUnsupportedMesa(c.first), c.second) << c.first;
    }
}

TEST(Renderer, ResourcesMapTypesToDataPaths) {
    TempDir dir;
    GfsPacker packer;
    // The three files hold 1, 2 and 3 bytes, so the size of a loaded file tells which path was
    // chosen.
    packer.AddBytes("temp/true_color_sprites/x.dds", "1");
    packer.AddBytes("temp/levels/textures/x.dds", "22");
    packer.AddBytes("temp/x.qzm.msb", "333");
    std::string error;
    ASSERT_TRUE(packer.Write(dir.file("p.gfs"), &error)) << error;
    struct Hooks final : public ShellDataHooks {
        boost::shared_ptr<mv::gfs::fs> packages = mv::gfs::new_file_system();
        boost::shared_ptr<mv::input_file> BindFile(const std::string& path) override {
            return mv::gfs::bind_file(*packages, path.c_str());
        }
    } hooks;
    mv::gfs::add_package(*hooks.packages, mv::file_input_file(dir.file("p.gfs"), "rb"), {});
    // Declared after hooks, so it is destroyed before the object it points to.
    const ShellDataHooks::Installation installation(&hooks);

    // A size of 0 stands for a null file. Type names are case-sensitive, so "Atlas" finds nothing,
    // just like the unknown type "sound".
    const std::pair<const char*, uint64_t> cases[] = {{"atlas", 1}, {"palette", 1}, {"texture", 2},
                                                      {"mesh", 3},  {"Atlas", 0},   {"sound", 0}};
    Renderer renderer;
    for (const auto& c : cases) {
        const boost::shared_ptr<mv::input_file> file = renderer.load_resource("x", c.first);
        EXPECT_EQ(file ? file->size() : 0u, c.second) << c.first;
    }
    EXPECT_FALSE(renderer.load_resource("y", "atlas"));
}

TEST(Renderer, ATextureWithoutAGLTextureIsRefusedAsATarget) {
    Renderer renderer;
    Texture target;
    EXPECT_FALSE(renderer.SetCurrentRenderTarget(&target, false));
    EXPECT_TRUE(renderer.SetCurrentRenderTarget(nullptr, false));
}

}  // namespace
