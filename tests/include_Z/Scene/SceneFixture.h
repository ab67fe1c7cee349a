#pragma once
// Game files for the scene tests: a folder whose files the shell hook binds under their game
// paths, and characters assembled into it with the character assembler.

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/shared_ptr.hpp>

#include "morvane/file_streams.h"
#include "morvane/input_file.h"
#include "system/ShellDataHooks.h"
#include "system/ShellReplayHooks.h"
#include "system/ShellRollbackHooks.h"
#include "tests/common/TempDir.h"
#include "tools/charasm/CharacterFileWriter.h"
#include "tools/charasm/CharacterSource.h"

class SceneFiles final : public ShellDataHooks, public ShellRollbackHooks, public ShellReplayHooks {
public:
    SceneFiles() = default;
    SceneFiles(const SceneFiles&) = delete;
    SceneFiles& operator=(const SceneFiles&) = delete;

    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        bound.push_back(gamePath);
        struct stat info {};
        const std::string path = dir.file(gamePath);
        if (stat(path.c_str(), &info) != 0) {
            return boost::shared_ptr<mv::input_file>();
        }
        return mv::file_input_file(path, "rb");
    }

    // Assembles `source` into the character file at `gamePath`.
    void WriteCharacter(const std::string& gamePath, const char* source) {
        SourceCharacter character;
        std::string error;
        const std::string sourcePath = dir.write(gamePath + ".chr", source);
        ASSERT_TRUE(CharacterSource::Parse(sourcePath, &character, &error)) << error;
        dir.write(gamePath, "");
        ASSERT_TRUE(CharacterFileWriter::Write(character, dir.file(gamePath), &error)) << error;
    }

    // The rollback session as the scene sees it: none unless a test sets the frames.
    int GGPOCurrentFrame() override { return currentFrame; }
    int GGPOLastConfirmedFrame() override { return confirmedFrame; }
    bool GGPOIsRollback() override { return rollback; }
    bool GGPODisconnected() override { return disconnected; }
    void PrepareGGPOMatch() override { ++preparedMatches; }
    bool AreReplaysEnabled() override { return replays; }
    void StartGGPOLog(const char* firstLine) override { ggpoLogStarts.emplace_back(firstLine); }

    TempDir dir;
    // Every game path asked for, in order.
    std::vector<std::string> bound;
    int currentFrame = -1;
    int confirmedFrame = -1;
    bool rollback = false;
    bool disconnected = false;
    int preparedMatches = 0;
    bool replays = false;
    std::vector<std::string> ggpoLogStarts;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mDataInstallation{this};
    ShellRollbackHooks::Installation mRollbackInstallation{this};
    ShellReplayHooks::Installation mReplayInstallation{this};
};
