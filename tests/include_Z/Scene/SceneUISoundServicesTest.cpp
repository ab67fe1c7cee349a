#include "include_Z/Scene/SceneUISoundServices.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "system/ShellSceneHooks.h"

namespace {

// A Japanese voice pack with a voice for Brasca only.
class JapaneseVoices final : public ShellSceneHooks {
public:
    JapaneseVoices() = default;
    JapaneseVoices(const JapaneseVoices&) = delete;
    JapaneseVoices& operator=(const JapaneseVoices&) = delete;

    bool JPCharacterVoicesExist() override { return installed; }
    bool JPVoiceExistsForCharacter(const std::string& name) override { return name == "Brasca"; }

    bool installed = true;

private:
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellSceneHooks::Installation mSceneInstallation{this};
};

}  // namespace

TEST(SceneUISoundServices, ConfirmationVoiceIsJapaneseUnlessTheOptionSaysOtherwise) {
    JapaneseVoices shell;
    auto scene = std::make_unique<Scene>();
    SceneUISoundServices services(scene.get());
    EXPECT_TRUE(services.UseJapaneseVoice("Brasca"));
    EXPECT_FALSE(services.UseJapaneseVoice("Lioth"));
    // The option's key is upper-cased as a whole.
    scene->mGameOptions.SetOptionString("OPT_STR_CHARVOICE_BRASCA_NONJP", "English");
    EXPECT_FALSE(services.UseJapaneseVoice("Brasca"));
    scene->mGameOptions.SetOptionString("OPT_STR_CHARVOICE_BRASCA_NONJP", "Japanese");
    EXPECT_TRUE(services.UseJapaneseVoice("Brasca"));
    shell.installed = false;
    EXPECT_FALSE(services.UseJapaneseVoice("Brasca"));
}
