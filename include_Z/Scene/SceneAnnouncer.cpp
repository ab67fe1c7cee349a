/*
 * Plays announcer and menu events from the hit spark's sound table and rereads that table when the
 * options ask for another voice set. The play methods end in AnnouncerSounds::Play with a table
 * taken fresh from the scene, so a replaced definition is picked up on the next call. The
 * overloads that take bits turn them into a float slot value first. The voice set last read is
 * kept in mSet, which has to match what the hit spark's definition really holds, or a needed
 * reread is skipped.
 */
#include "include_Z/Scene/SceneAnnouncer.h"

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Scene/AnnouncerSounds.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundEffect.h"
#include "system/DJB2Hash.h"
#include "system/LogManager.h"
#include "system/ShellSceneHooks.h"

#include "morvane/poison_clock.h"

namespace {

constexpr int kNextLocalChannel = -1;
// Scene states from loading a fight on: the hit spark's sounds may be playing.

const SoundTable* AnnouncerTable(const SpriteData* hitspark, const ZSprite* hitsparkTemplate) {
    // Both the definition and its template must exist; otherwise the null table goes on to
    // AnnouncerSounds::Play.
    if (hitspark == nullptr || hitsparkTemplate == nullptr) {
        return nullptr;
    }
    return hitspark->GetSoundTable();
}

}  // namespace

void SceneAnnouncer::PlayMenuAnnouncerSFX(uint32_t eventHash, uint32_t soundSlotBits, int pan) {
    AnnouncerSounds::Play(
        AnnouncerTable(mScene->mHitsparkSpriteData.get(), mScene->mHitsparkZSprite.get()),
        eventHash, kNextLocalChannel, AnnouncerSounds::SlotValueFromBits(soundSlotBits), pan);
}

void SceneAnnouncer::PlayMenuAnnouncerSFX(uint32_t eventHash, float soundSlotValue, int pan) {
    AnnouncerSounds::Play(
        AnnouncerTable(mScene->mHitsparkSpriteData.get(), mScene->mHitsparkZSprite.get()),
        eventHash, kNextLocalChannel, soundSlotValue, pan);
}

void SceneAnnouncer::PlayMenuAnnouncerSFXOnChannel(uint32_t eventHash, int channel,
                                                   uint32_t soundSlotBits, int pan) {
    PlayMenuAnnouncerSFXOnChannel(eventHash, channel,
                                  AnnouncerSounds::SlotValueFromBits(soundSlotBits), pan);
}

void SceneAnnouncer::PlayMenuAnnouncerSFXOnChannel(uint32_t eventHash, int channel,
                                                   float soundSlotValue, int pan) {
    // This also keeps out -1, which Play would take as a request for the next local channel.
    if (channel < 0 || channel >= SoundEffect::kNumLocalChannels) {
        gLogManager.Log("PlayMenuAnnouncerSFXOnChannel: no local channel %d\n", channel);
        return;
    }
    AnnouncerSounds::Play(
        AnnouncerTable(mScene->mHitsparkSpriteData.get(), mScene->mHitsparkZSprite.get()),
        eventHash, channel, soundSlotValue, pan);
}

void SceneAnnouncer::PlayMenuErrorSFX() {
    static const uint32_t kAnnouncer = DJB2Hash("Announcer");
    static const uint32_t kMenuError = DJB2Hash("MenuError");
    // The hash is a uint32_t, so this picks the overload that converts bits, not the float one.
    PlayMenuAnnouncerSFX(kAnnouncer, kMenuError, 128);
}

void SceneAnnouncer::LoadCorrectAnnouncerSoundSetIfNeeded() {
    if (mScene->mHitsparkSpriteData == nullptr ||
        mScene->mSceneState >= Scene::SCENE_LOADING_FIGHT) {
        return;
    }
    gLogManager.Log("Checking if announcer sound set needs changing...\n");
    const int wanted = AnnouncerSounds::WantedAnnouncerSet(
        &mScene->mGameOptions, ShellSceneHooks::Get().JPCharacterVoicesExist());
    // Recording the set after the read makes later calls do nothing until the wanted set differs
    // again.
    if (wanted != mSet) {
        gLogManager.Log("Loading alternate announcer voice set number %d\n", wanted);
        mScene->mHitsparkSpriteData->ReadSoundFXFile("temp/hitspark.foit", wanted);
        mSet = wanted;
    }
    gLogManager.Log("...done with announcer sound set\n");
}
