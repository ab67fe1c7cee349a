#pragma once
// The build's sample content (its package folders, through ContentFolders) in front of the
// shell hooks installed before it, which GL tests use for the shaders and the video mode.

#include <string>

#include <boost/shared_ptr.hpp>

#include "morvane/input_file.h"
#include "system/ShellDataHooks.h"
#include "system/ShellRenderHooks.h"
#include "tests/common/ContentFolders.h"

class SampleContentShell final : public ShellDataHooks, public ShellRenderHooks {
public:
    SampleContentShell() = default;
    SampleContentShell(const SampleContentShell&) = delete;
    SampleContentShell& operator=(const SampleContentShell&) = delete;

    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        boost::shared_ptr<mv::input_file> file = mContent.Bind(gamePath);
        return file ? file : mShaderFiles.BindFile(gamePath);
    }
    const VideoModeInfo& CurrentVideoModeInfo() override {
        return mShaderMode.CurrentVideoModeInfo();
    }
    bool Found() const { return mContent.Found(); }

private:
    // What was installed before: the GL test's shaders and video mode.
    ShellDataHooks& mShaderFiles = ShellDataHooks::Get();
    ShellRenderHooks& mShaderMode = ShellRenderHooks::Get();
    ContentFolders mContent;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mDataInstallation{this};
    ShellRenderHooks::Installation mRenderInstallation{this};
};
