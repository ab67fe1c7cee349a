/*
 * Builds the world a GL test runs in and takes it down again. The constructor starts SDL video,
 * packs the development data folder into a package in a temporary directory, adds it to the game's
 * packages and then brings up the renderer. Mount adds further packages, called by the constructor
 * for its extra files. Setup steps are checked with EXPECT, so a failure is recorded and the
 * constructor still runs on.
 */
#include "tests/common/GLTestContext.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "morvane/file_streams.h"
#include "morvane/gfs.h"
#include "render/DebugDraw.h"
#include "render/Renderable.h"
#include "render/Renderer.h"
#include "system/GameState.h"
#include "system/GameStateFiles.h"
#include "system/GameStateVideo.h"
#include "system/VideoModeInfo.h"
#include "tools/gfs/GfsPacker.h"

GLTestContext::GLTestContext(int width, int height,
                             const std::map<std::string, std::string>& extraFiles) {
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    GfsPacker packer;
    std::string error;
    EXPECT_TRUE(packer.AddFolder(std::string(VT_SOURCE_DIR) + "/data/packages/dev", "", &error))
        << error;
    const std::string path = mDir.file("dev.gfs");
    EXPECT_TRUE(packer.Write(path, &error)) << error;
    mv::gfs::add_package(GameState::packages(), mv::file_input_file(path, "rb"), {});
    Mount(extraFiles);

    VideoModeInfo mode;
    mode.width = static_cast<float>(width);
    mode.height = static_cast<float>(height);
    mode.vsync = false;
    mRenderer = std::make_unique<Renderer>();
    mRenderer->Init(mode);
    GameState::currentVideoModeInfo = mode;
    GameState::pRenderer = mRenderer.get();
    mRenderer->ResetViewportRect();
    Renderable::StaticInit();
}

GLTestContext::~GLTestContext() {
    DebugDraw::StaticDeInit();
    Renderable::StaticDeinit();
    // Cleared before the renderer is destroyed, so the global never points at a freed object.
    GameState::pRenderer = nullptr;
    mRenderer.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GLTestContext::Mount(const std::map<std::string, std::string>& files) {
    if (files.empty()) {
        return;
    }
    GfsPacker packer;
    for (const auto& entry : files) {
        packer.AddBytes(entry.first, entry.second);
    }
    std::string error;
    // The rising number gives each mount its own file, extra1.gfs and then extra2.gfs, so an
    // earlier package's file is not overwritten.
    const std::string path = mDir.file("extra" + std::to_string(++mPackages) + ".gfs");
    EXPECT_TRUE(packer.Write(path, &error)) << error;
    mv::gfs::add_package(GameState::packages(), mv::file_input_file(path, "rb"), {});
}
