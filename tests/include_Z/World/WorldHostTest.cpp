// The stage's use of the fight's special match conditions, the music fade and the alternate-music
// toggle, seen through the host the scene hands it.
#include "include_Z/World/WorldHost.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/World/World.h"
#include "system/OptionsContainer.h"
#include "system/ShellDataHooks.h"
#include "tests/morvane/TestPackage.h"

namespace {

// Serves stage text from memory and records music requests, so a test can tell whether a load
// asked for music.
class StageShell final : public ShellDataHooks {
public:
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        // Noted before the lookup, so a request counts even when the path has no entry and the
        // result is an empty pointer.
        if (gamePath.compare(0, 11, "temp/music/") == 0) {
            musicBound.push_back(gamePath);
        }
        const auto found = files.find(gamePath);
        return found != files.end() ? MemoryFile(found->second)
                                    : boost::shared_ptr<mv::input_file>();
    }
    OptionsContainer* SceneGameOptions() override { return &options; }

    std::map<std::string, std::string> files;
    std::vector<std::string> musicBound;
    OptionsContainer options;
};

// Answers from its public fields and turns each sound or sleep call into a string, so their order
// can be compared without real waiting.
class RecordingHost final : public WorldHost {
public:
    bool GetMatchConditions(WorldMatchConditions* out) const override {
        if (!haveConditions) {
            return false;
        }
        *out = conditions;
        return true;
    }
    bool SaveDataReady() const override { return saveDataReady; }
    bool AltMusicCodeEntered() const override { return codeEntered; }
    void ScaleUISoundVolume(float v) override { calls.push_back("scale " + std::to_string(v)); }
    void StopUISounds() override { calls.push_back("stop"); }
    void RestoreSoundVolumes() override { calls.push_back("restore"); }
    void SleepMilliseconds(int ms) override { calls.push_back("sleep " + std::to_string(ms)); }

    bool haveConditions = false;
    WorldMatchConditions conditions;
    bool saveDataReady = false;
    bool codeEntered = false;
    std::vector<std::string> calls;
};

class WorldHostFixture : public ::testing::Test {
protected:
    // Replaces the World on each call while shell and host stay, so settings made before Load
    // apply to it, and options it writes carry over to later loads.
    World& Load(const std::string& text, bool skipFade = true) {
        shell.files["temp/levels/Test.lvl"] = text;
        WorldSceneLinks links;
        links.host = &host;
        world = std::make_unique<World>(links);
        // make_unique builds the new World before the old one is destroyed; clearing after both
        // leaves only what LoadWorld itself causes.
        host.calls.clear();
        shell.musicBound.clear();
        world->LoadWorld("Test", skipFade);
        return *world;
    }

    StageShell shell;
    ShellDataHooks::Installation shellInstallation{&shell};
    RecordingHost host;
    // Declared last so that it is destroyed first, while the host and shell still exist.
    std::unique_ptr<World> world;
};

using WorldConditions = WorldHostFixture;

// floor comes before FORCEREPLACE and wall after it, so only wall can receive a fixed index.
const char* const kRulesStage =
    "STAGESIZE 100 100\n"
    "REPLACE floor a b c\n"
    "FORCEREPLACE 2\n"
    "REPLACE wall d e\n";

}  // namespace

TEST_F(WorldConditions, ForceReplaceSetsTheSeedAndOverrideFixesEveryForcedRule) {
    struct Case {
        int forceReplace;
        int overrideForceReplace;
        int seedAfterLoad;
        int wallFixedIndex;
    };
    // The seed moves on by one after a load with rules; the wall rule follows the replacement
    // number, which FORCEREPLACE (or the override, when given) moved away from the seed.
    const Case cases[] = {{100, -1, 101, 2}, {100, 7, 101, 7}, {0, 0, 1, -1}};
    // In the third case the override 0 displaces the stage's 2 but equals the seed 0, so wall
    // stays at -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forceReplace * 1000 + c.overrideForceReplace);
        host.haveConditions = true;
        host.conditions.forceReplace = c.forceReplace;
        host.conditions.overrideForceReplace = c.overrideForceReplace;
        World& w = Load(kRulesStage);
        EXPECT_EQ(World::levelReplaceSeed, c.seedAfterLoad);
        EXPECT_EQ(w.mReplacements.at("floor").fixedIndex, -1);
        EXPECT_EQ(w.mReplacements.at("wall").fixedIndex, c.wallFixedIndex);

        // A quick restart on the same stage goes back to the forced seed.
        w.ChangeAndReloadReplacementTextures();
        EXPECT_EQ(World::levelReplaceSeed, c.forceReplace);
    }
}

TEST_F(WorldConditions, WithoutConditionsTheSeedRunsOn) {
    // The seed is static and outlives each World, so the test sets its own start. The load leaves
    // 41, and with no forced seed to return to, the reload moves on to 42.
    World::levelReplaceSeed = 40;
    Load(kRulesStage);
    EXPECT_EQ(World::levelReplaceSeed, 41);
    world->ChangeAndReloadReplacementTextures();
    EXPECT_EQ(World::levelReplaceSeed, 42);
}

TEST_F(WorldConditions, MusicOverrideAndContinueMusic) {
    const char* const stage = "Music_Intro own_start\nMusic_Loop own_loop\nMusic_Tembrel t\n";
    struct Case {
        bool continueMusic;
        bool musicOverride;
        const char* intro;
        const char* loop;
        bool musicLoaded;
    };
    const Case cases[] = {
        {false, false, "own_start", "own_loop", true},
        {false, true, "fight_start", "fight_loop", true},
        // The music playing goes on: the stage's names are neither replaced nor loaded.
        {true, true, "own_start", "own_loop", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.continueMusic) + std::to_string(c.musicOverride));
        host.haveConditions = true;
        // A fresh value drops what the previous case set. The override names are filled in for
        // each case, so the first one shows that the flag decides.
        host.conditions = WorldMatchConditions();
        host.conditions.continueMusic = c.continueMusic;
        host.conditions.musicOverride = c.musicOverride;
        host.conditions.musicNames = {{"fight_start", "fight_loop"}};
        const World& w = Load(stage);
        EXPECT_EQ(w.mMusicIntro, c.intro);
        EXPECT_EQ(w.mMusicLoop, c.loop);
        EXPECT_EQ(!shell.musicBound.empty(), c.musicLoaded);
        // The intro is the first music path requested; continueMusic takes precedence over the
        // override and leaves the list empty.
        if (c.musicLoaded) {
            EXPECT_NE(shell.musicBound.front().find(c.intro), std::string::npos);
        }
    }
}

TEST_F(WorldConditions, FadeStepsDownThenStopsAndRestoresTheUISounds) {
    Load("STAGESIZE 10 10\n", false);
    // 30 steps of one scale and one sleep make 60 calls; stop and restore bring them to 62. Step
    // n, from 0, scales to 1 - n/30, so index 58 is step 29, about 0.033.
    ASSERT_EQ(host.calls.size(), 62u);
    EXPECT_EQ(host.calls[0], "scale " + std::to_string(1.0f));
    EXPECT_EQ(host.calls[1], "sleep 16");
    EXPECT_EQ(host.calls[58], "scale " + std::to_string(1.0f - 29.0f / 30.0f));
    EXPECT_EQ(host.calls[60], "stop");
    EXPECT_EQ(host.calls[61], "restore");

    Load("STAGESIZE 10 10\n", true);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"stop", "restore"}));
}

// The toggle happens once per process, so one test walks its whole life.
TEST_F(WorldConditions, AltStageMusicTogglesOnceAfterTheSaveDataIsReady) {
    const char* const stage = "Music_Loop plain\nMusic_Alt_Loop NONE\n";
    host.codeEntered = true;
    // Until the save data is ready, the entered code changes neither the loop name nor the option,
    // which does not exist yet.
    host.saveDataReady = false;
    EXPECT_EQ(Load(stage).mMusicLoop, "plain");
    std::string value;
    EXPECT_FALSE(shell.options.GetOptionString("OPT_STR_ALT_STAGE_MUSIC", &value));

    host.saveDataReady = true;
    EXPECT_EQ(Load(stage).mMusicLoop, "");
    ASSERT_TRUE(shell.options.GetOptionString("OPT_STR_ALT_STAGE_MUSIC", &value));
    EXPECT_EQ(value, "Yes");

    // Both conditions still hold here, so the unchanged loop name and option show that a further
    // load does not toggle again.
    EXPECT_EQ(Load(stage).mMusicLoop, "");
    ASSERT_TRUE(shell.options.GetOptionString("OPT_STR_ALT_STAGE_MUSIC", &value));
    EXPECT_EQ(value, "Yes");
}
