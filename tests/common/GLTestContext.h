#pragma once
// A GL test's world: SDL video on the test's X display, the game's Renderer with its window and
// OpenGL context, and the project's shaders served through the shell hooks from a package packed
// from the source folder data/packages/dev and the shader files the build assembles (plus any
// extra entries, which hide same-named ones).
// The hooks' current video mode is the window's. Needs a display (GL tests run under Xvfb).
// Header only: the test support library sits below the libraries this uses.

#include <map>
#include <memory>
#include <string>

#include <SDL.h>

#include <gtest/gtest.h>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "morvane/file_streams.h"
#include "morvane/gfs.h"
#include "render/DebugDraw.h"
#include "render/Renderable.h"
#include "render/Renderer.h"
#include "system/ShellDataHooks.h"
#include "system/ShellRenderHooks.h"
#include "system/VideoModeInfo.h"
#include "tests/common/TempDir.h"
#include "tools/gfs/GfsPacker.h"

class GLTestContext final : public ShellDataHooks, public ShellRenderHooks {
public:
    explicit GLTestContext(int width = 1280, int height = 720,
                           const std::map<std::string, std::string>& extraFiles = {})
        : mPackages(mv::gfs::new_file_system()) {
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        GfsPacker packer;
        std::string error;
        EXPECT_TRUE(packer.AddFolder(std::string(VT_SOURCE_DIR) + "/data/packages/dev", "", &error))
            << error;
        // Shader files the build assembles from shared pieces.
        EXPECT_TRUE(
            packer.AddFolder(std::string(VT_BINARY_DIR) + "/content/packages/dev", "", &error))
            << error;
        const std::string path = mDir.file("dev.gfs");
        EXPECT_TRUE(packer.Write(path, &error)) << error;
        mv::gfs::add_package(*mPackages, mv::file_input_file(path, "rb"), {});
        Mount(extraFiles);

        mMode.width = static_cast<float>(width);
        mMode.height = static_cast<float>(height);
        mMode.vsync = false;
        mRenderer = std::make_unique<Renderer>();
        mRenderer->Init(mMode);
        mRenderer->ResetViewportRect();
        Renderable::StaticInit();
    }

    ~GLTestContext() {
        DebugDraw::StaticDeInit();
        Renderable::StaticDeinit();
        mRenderer.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    Renderer& renderer() { return *mRenderer; }

    // Packs the entries into one more package, in front of the others.
    void Mount(const std::map<std::string, std::string>& files) {
        if (files.empty()) {
            return;
        }
        GfsPacker packer;
        for (const auto& entry : files) {
            packer.AddBytes(entry.first, entry.second);
        }
        std::string error;
        const std::string path = mDir.file("extra" + std::to_string(++mExtra) + ".gfs");
        EXPECT_TRUE(packer.Write(path, &error)) << error;
        mv::gfs::add_package(*mPackages, mv::file_input_file(path, "rb"), {});
    }

    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        return mv::gfs::bind_file(*mPackages, gamePath.c_str());
    }
    const VideoModeInfo& CurrentVideoModeInfo() override { return mMode; }

private:
    TempDir mDir;
    boost::shared_ptr<mv::gfs::fs> mPackages;
    int mExtra = 0;
    VideoModeInfo mMode;
    std::unique_ptr<Renderer> mRenderer;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mDataInstallation{this};
    ShellRenderHooks::Installation mRenderInstallation{this};
};
