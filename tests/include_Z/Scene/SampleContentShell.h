#pragma once
// The build's sample content (its package folders, through ContentFolders) in front of the
// shell hooks installed before it, which GL tests use for the shaders and the video mode.

#include <string>

#include <boost/shared_ptr.hpp>

#include "morvane/input_file.h"
#include "system/ShellHooks.h"
#include "tests/common/ContentFolders.h"

class SampleContentShell final : public ShellHooks {
public:
    SampleContentShell() : mShaders(&ShellHooks::Get()) { ShellHooks::Install(this); }
    ~SampleContentShell() { ShellHooks::Install(mShaders); }
    SampleContentShell(const SampleContentShell&) = delete;
    SampleContentShell& operator=(const SampleContentShell&) = delete;

    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        boost::shared_ptr<mv::input_file> file = mContent.Bind(gamePath);
        return file ? file : mShaders->BindFile(gamePath);
    }
    const VideoModeInfo& CurrentVideoModeInfo() override {
        return mShaders->CurrentVideoModeInfo();
    }
    bool Found() const { return mContent.Found(); }

private:
    ShellHooks* mShaders;
    ContentFolders mContent;
};
