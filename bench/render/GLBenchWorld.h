#pragma once
// The render benchmarks' GL world: SDL video, the game's Renderer with its window and context,
// the build's dev.gfs (build/bin/data01) served through the shell hooks for the shaders, and one
// 64 x 64 texture. Needs an X display (run under Xvfb); `ready` is false without one.

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include <boost/function.hpp>

#include "morvane/file_streams.h"
#include "morvane/gfs.h"
#include "render/Renderable.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "system/ShellDataHooks.h"
#include "system/ShellRenderHooks.h"
#include "system/VideoModeInfo.h"

struct GLBenchWorld final : public ShellDataHooks, public ShellRenderHooks {
    boost::shared_ptr<mv::gfs::fs> packages = mv::gfs::new_file_system();
    VideoModeInfo mode;

    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Texture> texture;
    bool ready = false;

    GLBenchWorld() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return;
        }
        char* base = SDL_GetBasePath();
        const std::string package = std::string(base != nullptr ? base : "./") + "data01/dev.gfs";
        SDL_free(base);
        mv::gfs::add_package(*packages, mv::file_input_file(package, "rb"), {});
        mode.vsync = false;
        renderer = std::make_unique<Renderer>();
        renderer->Init(mode);
        Renderable::StaticInit();
        texture = std::make_unique<Texture>();
        std::vector<uint32_t> pixels(64 * 64, 0xFF8040C0u);
        ready = texture->InitFromBMP(pixels.data(), 64, 64, 4);
    }
    boost::shared_ptr<mv::input_file> BindFile(const std::string& path) override {
        return mv::gfs::bind_file(*packages, path.c_str());
    }
    const VideoModeInfo& CurrentVideoModeInfo() override { return mode; }
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mDataInstallation{this};
    ShellRenderHooks::Installation mRenderInstallation{this};
};

inline GLBenchWorld& TheWorld() {
    static GLBenchWorld world;
    return world;
}
