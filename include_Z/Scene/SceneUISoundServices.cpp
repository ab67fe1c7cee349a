/*
 * Answers the UI's sound requests out of the scene. PlayEvent looks the event up in the hit-spark
 * sprite's sound table and starts it as a screen sound, returning false as soon as a link of that
 * chain is absent. UseJapaneseVoice asks the shell which voices exist before it reads the player's
 * option.
 */
#include "include_Z/Scene/SceneUISoundServices.h"

#include <algorithm>
#include <cctype>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundEffect.h"
#include "include_Z/Sound/SoundTable.h"
#include "system/ShellSceneHooks.h"

#include "morvane/poison_clock.h"

bool SceneUISoundServices::PlayEvent(uint32_t event, int pan, float slotValue, float /*volume*/) {
    const SpriteData* sparks = mScene->GetHitsparkSpriteData();
    if (sparks == nullptr || mScene->GetHitSparkZSprite() == nullptr) {
        return false;
    }
    const SoundTable* table = sparks->GetSoundTable();
    if (table == nullptr) {
        return false;
    }
    const auto entry = table->mSounds.find(event);
    if (entry == table->mSounds.end()) {
        return false;
    }
    // A screen sound: chosen by the description's slot value, panned by its pan, no fighter.
    SoundEffect::PlayParams params;
    params.isScreenSound = true;
    // Every call takes the next local channel instead of naming a fixed one.
    params.channel = SoundEffect::GetNextLocalChannel();
    params.volume = 255;
    params.pan = pan;
    params.soundSlotValue = slotValue;
    params.sounds = &table->mSoundList;
    entry->second.Play(&params);
    return true;
}

bool SceneUISoundServices::UseJapaneseVoice(const std::string& character) {
    ShellSceneHooks& shell = ShellSceneHooks::Get();
    if (!shell.JPCharacterVoicesExist() || !shell.JPVoiceExistsForCharacter(character)) {
        return false;
    }
    // Character "Abc" gives OPT_STR_CHARVOICE_ABC_NONJP; the whole key is upper-cased, so the
    // caller's spelling of the name doesn't matter.
    std::string key = "OPT_STR_CHARVOICE_" + character + "_NONJP";
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::string choice;
    // Without a stored choice the answer is Japanese, as the voice is known to exist by now.
    return !mScene->mGameOptions.GetOptionString(key, &choice) || choice == "Japanese";
}
