// SceneAnnouncer::LoadCorrectAnnouncerSoundSetIfNeeded: when the hit spark's sounds are read again.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundTable.h"
#include "system/ShellDataHooks.h"

namespace {

// Records the sound files the hit spark asks for; none exists.
class SoundFiles final : public ShellDataHooks {
public:
    // The empty pointer means no sound is loaded, so the tests tell a reread by the request alone.
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        bound.push_back(gamePath);
        return boost::shared_ptr<mv::input_file>();
    }
    std::vector<std::string> bound;
};

}  // namespace

TEST(SceneAnnouncer, RereadsTheHitSparkSoundsOnlyWhenTheVoiceChangesBeforeAFight) {
    SoundFiles files;
    // Locals are destroyed in reverse order, so the hooks are uninstalled before `files` goes. The
    // inner block ends the scene earlier still, while the hooks are in place.
    const ShellDataHooks::Installation installation(&files);
    SoundTable::InstallReader();
    {
        auto scene = std::make_unique<Scene>();
        scene->mSceneState = 1;
        scene->mGameOptions.SetOptionString("OPT_STR_ANNOUNCER_VOICE", "AnnouncerFemale");

        // Without the hit spark there is nothing to read.
        scene->mAnnouncer.LoadCorrectAnnouncerSoundSetIfNeeded();
        // The set stays 0 although the female voice is chosen. The first step below repeats the
        // same voice and state with the spark present and gets set 3, so the skipped call must not
        // count the voice as already taken up.
        EXPECT_EQ(scene->mAnnouncer.mSet, 0);
        EXPECT_TRUE(files.bound.empty());

        struct Step {
            int sceneState;
            const char* voice;
            int expectedSet;
            bool reads;
        };
        // The steps share one scene and depend on their order. The dazed voice is refused in state
        // 4 and must still be read in the next step, in state 2, so a change made during a fight
        // is put off, not lost.
        const Step steps[] = {
            {1, "AnnouncerFemale", 3, true},
            {2, "AnnouncerFemale", 3, false},  // same voice: nothing is read again
            {4, "AnnouncerDazed", 3, false},   // in a fight the sounds stay
            {2, "AnnouncerDazed", 2, true},
            {0, "AnnouncerMaleJP", 0, true},  // no Japanese voices installed: the default
        };
        scene->mHitsparkSpriteData = std::make_unique<SpriteData>();
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(s.voice) + " in state " + std::to_string(s.sceneState));
            // Leaves only this step's requests in the list, as a read in an earlier step would
            // otherwise pass for one here.
            files.bound.clear();
            scene->mSceneState = s.sceneState;
            scene->mGameOptions.SetOptionString("OPT_STR_ANNOUNCER_VOICE", s.voice);
            scene->mAnnouncer.LoadCorrectAnnouncerSoundSetIfNeeded();
            EXPECT_EQ(scene->mAnnouncer.mSet, s.expectedSet);
            EXPECT_EQ(!files.bound.empty(), s.reads);
        }
    }
}

TEST(SceneAnnouncer, EnteringCharacterSelectTakesUpTheChosenVoice) {
    SoundFiles files;
    const ShellDataHooks::Installation installation(&files);
    SoundTable::InstallReader();
    {
        auto scene = std::make_unique<Scene>();
        // Needed for the voice to be taken up at all: without the spark data the set would stay 0.
        scene->mHitsparkSpriteData = std::make_unique<SpriteData>();
        scene->mGameOptions.SetOptionString("OPT_STR_ANNOUNCER_VOICE", "AnnouncerDazed");
        scene->SetSceneState(Scene::SCENE_CHAR_SELECT, true);
        ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
        // The test never asks for the sounds itself; the update that enters character select has
        // to do it, giving set 2 for the dazed voice as in the steps above.
        scene->Update(true, inputs);
        EXPECT_EQ(scene->mAnnouncer.mSet, 2);
        EXPECT_FALSE(files.bound.empty());
    }
}
