#pragma once
// Game files held in memory for the AI and Lua tests, and a scene host that answers with plain
// values the test sets.

#include <map>
#include <string>

#include "include_Z/Fighter/AIControllerHost.h"
#include "system/ShellDataHooks.h"
#include "tests/morvane/TestPackage.h"

class AIScriptFiles final : public ShellDataHooks {
public:
    AIScriptFiles() = default;
    AIScriptFiles(const AIScriptFiles&) = delete;
    AIScriptFiles& operator=(const AIScriptFiles&) = delete;

    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        ++binds[gamePath];
        const auto found = files.find(gamePath);
        return found != files.end() ? MemoryFile(found->second)
                                    : boost::shared_ptr<mv::input_file>();
    }
    OptionsContainer* SceneGameOptions() override { return options; }

    std::map<std::string, std::string> files;
    std::map<std::string, int> binds;
    OptionsContainer* options = nullptr;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mDataInstallation{this};
};

class AIHost final : public AIControllerHost {
public:
    const AIControllerHost::Installation mInstalled{this};
    AIHost() = default;
    AIHost(const AIHost&) = delete;
    AIHost& operator=(const AIHost&) = delete;

    bool IsInFight() const override { return inFight; }
    bool GetStageSize(int* w, int* h) const override {
        *w = width;
        *h = height;
        return hasStage;
    }
    bool GetStageBottom(int* b) const override {
        *b = bottom;
        return hasStage;
    }
    void SetTutorialInputDisplay(bool p1, bool p2) override {
        display1 = p1;
        display2 = p2;
    }
    void SetTutorialSlowMotionState(int state) override { slowMotion = state; }
    void SetPendingMatchEnd(int code) override { matchEnd = code; }
    int SpecialMatchDifficulty() const override { return specialDifficulty; }
    bool IsUsingAI() const override { return usingAI; }

    bool inFight = true;
    bool hasStage = true;
    int width = 3000;
    int height = 900;
    int bottom = -40;
    bool display1 = true;
    bool display2 = true;
    int slowMotion = -1;
    int matchEnd = 0;
    int specialDifficulty = -1;
    bool usingAI = true;
};

// A sequence file: version 1, the count, then each input's direction, no lazy directions, no
// charge time, no flags and 12 button states.
inline std::string SequenceFile(const std::string& dirs, int pressedButton = -1) {
    std::string b;
    b += static_cast<char>(1);
    const uint32_t count = static_cast<uint32_t>(dirs.size());
    b.append(reinterpret_cast<const char*>(&count), 4);
    for (char d : dirs) {
        b += static_cast<char>(d - '0');
        b += static_cast<char>(10);
        b += static_cast<char>(10);
        b.append(3, '\0');
        for (int k = 0; k < 12; ++k) {
            b += static_cast<char>(k == pressedButton ? 0 : 4);
        }
    }
    return b;
}
