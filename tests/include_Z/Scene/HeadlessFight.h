#pragma once
// A whole fight without a window: the sample content the build packs (Brasca, Lioth, the Yard
// stage) bound from its package folders next to the test executable, a scene initialised as at
// boot, and a match loaded from two team slots. Side 1 plays scripted inputs, a pure function of
// the frame number; side 2 plays them too, or is the computer opponent of a quick match, which
// draws its choices from its own random sequence, seeded from the fight's. Either way every run
// of the same fight sees the same inputs.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Scene/Scene.h"
#include "morvane/file_streams.h"
#include "morvane/input_file.h"
#include "system/ShellDataHooks.h"
#include "system/ShellRollbackHooks.h"
#include "tests/common/ContentFolders.h"
#include "tests/include_Z/Scene/SampleMatchSlots.h"
#include "tests/morvane/TestPackage.h"

class SampleContentFiles final : public ShellDataHooks, public ShellRollbackHooks {
public:
    SampleContentFiles() = default;
    SampleContentFiles(const SampleContentFiles&) = delete;
    SampleContentFiles& operator=(const SampleContentFiles&) = delete;

    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        ++binds[gamePath];
        const auto replacement = replaced.find(gamePath);
        return replacement != replaced.end() ? MemoryFile(replacement->second)
                                             : mContent.Bind(gamePath);
    }
    bool GGPOIsRollback() override { return rollbackQuery != nullptr ? rollbackQuery() : rollback; }
    // The scene asked the frame loop to close the rollback session (the online end of fight).
    void RequestGGPOShutdown() override { sessionShutdownRequested = true; }
    OptionsContainer* SceneGameOptions() override { return gameOptions; }

    bool Found() const { return mContent.Found(); }
    // Whether the frame is re-simulated: the session's answer when a query is set, else the
    // flag a test sets around its own re-simulation.
    bool (*rollbackQuery)() = nullptr;
    bool rollback = false;
    bool sessionShutdownRequested = false;
    // What the game's own options answer for; none unless a test hands out the scene's (so the
    // computer's difficulty reads as the absent option unless asked for).
    OptionsContainer* gameOptions = nullptr;
    // How often each game path was asked for.
    std::map<std::string, int> binds;
    // Game paths answered with these bytes instead of the sample content's file.
    std::map<std::string, std::string> replaced;

private:
    ContentFolders mContent;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mDataInstallation{this};
    ShellRollbackHooks::Installation mRollbackInstallation{this};
};

// Scripted play for one side: walk in, attack, jump and block in a cycle whose phase differs by
// side, so the two sides meet and trade. Buttons are pressed as a pad would, the punch and kick
// groups derived from them.
inline ZInput ScriptedInput(int side, int frame) {
    ZInput input(ZInput::kDirNeutral, false);
    const int t = (frame + side * 37) % 180;
    if (t < 60) {
        input.SetDir(ZInput::kDirForward);
    } else if (t < 70) {
        input.SetDir(ZInput::kDirDownForward);
    } else if (t < 78) {
        input.SetDir(ZInput::kDirBack);
    } else if (t == 120) {
        input.SetDir(ZInput::kDirUp);
    } else if (t >= 140 && t < 150) {
        input.SetDir(ZInput::kDirDown);
    }
    const int press = t % 12;
    const int button = (t / 12) % 2 == 0 ? ZInput::kJab : ZInput::kShort;
    if (t >= 60 && press == 0) {
        input.SetButton(button, ZInput::kPressed);
    } else if (t >= 60 && press == 1) {
        input.SetButton(button, ZInput::kReleased);
    }
    input.FillInPK();
    return input;
}

struct HeadlessFight {
    static constexpr int kSeed = 20261218;
    enum class Side2 { kScripted, kComputer };

    // Brasca (side 1) against Lioth (side 2); `roundsToWin` through the setting. A scripted side 2
    // makes it a local versus fight; the computer makes it a quick match, which loading gives
    // to the computer opponent with its sample script.
    explicit HeadlessFight(int roundSeconds = 99, int roundsToWin = 2,
                           Side2 side2 = Side2::kScripted)
        : computer(side2 == Side2::kComputer) {
        std::string config;
        scene.Init(config);
        ai.Init(&scene);
        scene.mComputer.SetAIController(&ai);
        scene.mWorlds.SetWorldIndex(0);
        scene.mFightType =
            computer ? Scene::FIGHT_TYPE_QUICK_MATCH : Scene::FIGHT_TYPE_LOCAL_VERSUS;
        scene.mTimeLimitSolo = roundSeconds;
        scene.mNumRoundsSetting = roundsToWin;
        FillSampleMatchSlots(scene);
    }

    // Gives each side a partner (Lioth for Brasca, Brasca for Lioth), which makes the match one
    // of rounds rather than downs; the rounds' clock and count come from the team settings.
    void AddPartners(int roundSeconds, int roundsToWin) {
        scene.mMatchSlots[1].fileName = "temp/Lioth.foit";
        scene.mMatchSlots[4].fileName = "temp/Brasca.foit";
        scene.mMatchSlots[1].takesPart = scene.mMatchSlots[4].takesPart = true;
        scene.mTimeLimitTeam = roundSeconds;
        scene.mNumRoundsTeamsSetting = roundsToWin;
    }

    // One frame of the game with the scripted inputs of fight frame `frame` (side 2's blank when
    // the computer plays it); the first loads the match, as the loading state does once
    // character select has filled the slots.
    void Step() {
        StepWith(ScriptedInput(0, frame),
                 computer ? ZInput(ZInput::kDirNeutral, false) : ScriptedInput(1, frame));
    }

    // One frame as Step, with the two sides' inputs given (side 2's is the computer's to replace
    // when it plays); the first loads the match and takes no input.
    void StepWith(const ZInput& side1, const ZInput& side2) {
        if (frame == 0) {
            scene.mSceneState = Scene::SCENE_LOADING_FIGHT;
            scene.LoadMatchFromSlots(true);
            scene.mStateJustEntered = true;
            ++frame;
            // The fight's random sequence starts where the two sides agreed, as online.
            SlotOpChain::SetCurrentRandomSeed(seed);
            return;
        }
        ZInput inputs[2] = {side1, side2};
        scene.Update(true, inputs);
        ++frame;
    }

    // The checksum of a savestate of the current frame.
    int Checksum() {
        unsigned char* bytes = nullptr;
        int length = 0;
        int checksum = 0;
        scene.createSaveState(&bytes, &length, &checksum, frame);
        scene.freeSaveStateBuffer(bytes);
        return checksum;
    }

    bool InFight() const { return scene.mSceneState == Scene::SCENE_FIGHT; }

    SampleContentFiles files;
    // Before the scene, which keeps a pointer to it until it is destroyed.
    AIController ai;
    Scene scene;
    bool computer;
    int frame = 0;
    // The fight's random seed, kSeed unless a test plays several different fights.
    uint32_t seed = kSeed;
};
