/*
 * Keeps the cutscene player's textures and voice sounds in function-local statics that all callers
 * share. ResetSlots sizes the texture table, CreateStoryTexture fills one slot, and
 * GetStoryTexByID looks a texture up by slot number. LoadVoice appends to the sound list, and
 * CleanupDynamicAssets empties the textures, the sounds and the sound table together.
 */
#include "include_Z/Modes/StoryAssets.h"

#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "render/Texture.h"
#include "system/ShellDataHooks.h"
#include "system/ShellSceneHooks.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

int StoryAssets::sPortraitMax = 0;
int StoryAssets::sCutsceneMax = 0;

std::vector<StoryAssets::Slot>& StoryAssets::Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<OneSound>& StoryAssets::MutableSounds() {
    static std::vector<OneSound> sounds;
    return sounds;
}

const std::vector<OneSound>& StoryAssets::Sounds() {
    return MutableSounds();
}

SoundEffect& StoryAssets::StoryEffect() {
    static SoundEffect effect;
    return effect;
}

const Texture* StoryAssets::GetStoryTexByID(int id) {
    const std::vector<Slot>& slots = Slots();
    if (id < 0 || static_cast<size_t>(id) >= slots.size()) {
        return nullptr;
    }
    return slots[static_cast<size_t>(id)].texture.get();
}

// The pointer is good only until ResetSlots or CleanupDynamicAssets empties the table.
StoryAssets::Slot* StoryAssets::GetSlot(int id) {
    std::vector<Slot>& slots = Slots();
    if (id < 0 || static_cast<size_t>(id) >= slots.size()) {
        return nullptr;
    }
    return &slots[static_cast<size_t>(id)];
}

int StoryAssets::SlotCount() {
    return static_cast<int>(Slots().size());
}

void StoryAssets::ResetSlots(int count) {
    // Cleared first because resize alone would keep the old slots and their textures. A negative
    // count gives an empty table.
    Slots().clear();
    Slots().resize(count > 0 ? static_cast<size_t>(count) : 0);
}

void StoryAssets::CreateStoryTexture(Slot* slot, const char* path) {
    // Set before the early returns, so a filled slot may still have no texture.
    slot->filled = true;
    slot->texture.reset();
    if (path == nullptr) {
        return;
    }
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
    if (!file) {
        return;
    }
    const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    auto texture = boost::make_shared<Texture>();
    if (!reader || !texture->InitFromDDS(*reader, file->size())) {
        ZOutputFunc("(CS2013) - %s is no readable picture\n", path);
        return;
    }
    slot->texture = texture;
    ZOutputFunc("(CS2013) - Initialized texture %s\n", path);
}

// The sound's number is its index in the list: the third voice loaded gets 2. On failure *sound is
// left untouched and nothing is appended.
int StoryAssets::LoadVoice(const std::string& path, int* sound) {
    OneSound voice;
    const int bytes = voice.LoadFromFileVO(path.c_str());
    if (bytes == 0) {
        return 0;
    }
    MutableSounds().push_back(voice);
    *sound = static_cast<int>(MutableSounds().size()) - 1;
    return bytes;
}

void StoryAssets::CleanupDynamicAssets() {
    ZOutputFunc("(CS2013) CLEANUP DYNAMIC ASSETS!\n");
    Slots().clear();
    SoundEffect::StopAllLocalVO();
    std::vector<OneSound>& sounds = MutableSounds();
    // A voice channel shares its sound while it plays; freeing it under the channel would cut
    // the mixer's buffer away.
    for (int count = 0;; ++count) {
        // An empty list counts as unique and ends the wait at once. Otherwise every round stops
        // the voices again and sleeps 10 ms before and after, until no sound is shared.
        bool unique = true;
        for (const OneSound& sound : sounds) {
            unique = unique && sound.IsSoundUnique();
        }
        if (unique) {
            break;
        }
        ShellSceneHooks::Get().SleepMilliseconds(10);
        ZOutputFunc("VO wasn't unique! Count %d\n", count);
        SoundEffect::StopAllLocalVO();
        ShellSceneHooks::Get().SleepMilliseconds(10);
    }
    sounds.clear();
    StoryEffect().Clear();
}
