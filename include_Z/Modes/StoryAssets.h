#pragma once
// The process-wide story asset tables of the cutscene player: the story textures, through which
// the UI renderer finds the pictures on cutscene controls (render flag 8, the batch's program id
// is the slot), and the voice sounds of the current script with the sound table they play
// through. Slot 0 is never given to a control; slots 1..portraitMax are portraits, filled when a
// script is read; the slots above are shots, filled when a swap first needs them. A slot holds
// its own texture or none (a missing file). The tables keep every texture alive until the next
// read or CleanupDynamicAssets, so a pointer from GetStoryTexByID lives through the frame's draw.
// Main thread only.

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "include_Z/Sound/OneSound.h"
#include "include_Z/Sound/SoundEffect.h"

class Texture;

class StoryAssets final {
public:
    // One story texture slot: whether a picture was put into it, and its texture (none when the
    // file was missing).
    struct Slot {
        bool filled = false;
        boost::shared_ptr<Texture> texture;
    };

    // The texture of slot `id`, not owned by the caller; null for an id outside the table, an
    // empty slot or a slot without texture.
    static const Texture* GetStoryTexByID(int id);
    // Reads the DDS file at the game path into the slot's new texture; a null path or a missing
    // or unreadable file leaves the slot filled but without texture.
    static void CreateStoryTexture(Slot* slot, const char* path);
    // Releases every texture and makes `count` empty slots.
    static void ResetSlots(int count);
    static Slot* GetSlot(int id);
    static int SlotCount();

    // Loads a story voice file (game path) into the sound list; its byte size with its number
    // in *sound, or 0 when it could not be loaded.
    static int LoadVoice(const std::string& path, int* sound);
    static const std::vector<OneSound>& Sounds();

    // Releases the textures, stops every voice and waits until no story sound is still shared
    // with a playing voice, then frees the sounds and clears the sound table.
    static void CleanupDynamicAssets();

    // The sound table story voices play through.
    static SoundEffect& StoryEffect();

    static int sPortraitMax;
    static int sCutsceneMax;

private:
    static std::vector<Slot>& Slots();
    static std::vector<OneSound>& MutableSounds();
};
