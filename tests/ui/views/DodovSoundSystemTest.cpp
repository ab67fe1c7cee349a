/*
 * Plays the same animation before and after its view is activated and reads back what the sound
 * system recorded, so that a play request is seen to depend on the sound being loaded at that
 * moment.
 */
#include "ui/views/DodovSoundSystem.h"

#include <gtest/gtest.h>

#include "tests/ui/runtime/SceneFixture.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/System.h"
#include "ui/runtime/View.h"

namespace {

TEST(DodovSoundSystem, PlaysOnlySoundsAViewHasLoaded) {
    DodovSoundSystem sound;
    Dodov::System system(0);
    system.SetSoundSystem(&sound);
    std::vector<uint8_t> bytes = uitest::Build(R"({"sounds": [{"id": 8, "name": "UISound/a.wav"}],
        "views": [{"name": "V", "resources": [8], "animations": [{"name": "Go", "length": 2,
          "frames": [{"frame": 0, "actions": [{"sound": 8, "parameter": 0.5}]}]}]}]})");
    Dodov::Scene* scene = nullptr;
    ASSERT_EQ(system.LoadScene(bytes.data(), static_cast<unsigned>(bytes.size()), true, nullptr,
                               &scene, true, 0),
              1);
    Dodov::View* view = scene->GetView("V");
    view->PlayAnimation("Go", 0, 0, false, false, nullptr, VectorMath::Matrix4());
    view->Update(1.0f);
    EXPECT_TRUE(sound.Plays().empty());  // the view is not active: its sound is not loaded
    scene->ActivateView(view);
    EXPECT_EQ(sound.SoundName(8), "UISound/a.wav");
    // Started again so that the frame 0 action is reached with the sound loaded.
    view->PlayAnimation("Go", 0, 0, false, false, nullptr, VectorMath::Matrix4());
    view->Update(1.0f);
    // A single pair shows that the request made before activation was dropped, not queued. 0.5 is
    // exact in a float, so no tolerance is needed.
    EXPECT_EQ(sound.Plays(), (std::vector<std::pair<unsigned, float>>{{8u, 0.5f}}));
    system.UnloadScene(scene);
    EXPECT_EQ(sound.SoundName(8), "");
}

}  // namespace
