/*
 * Carries out the sequencer's requests on two views and the sound system: the dialogue view holds
 * labels and portraits, the script view the scene's animations and pictures. Calls are answered at
 * once and keep little state; the main piece is the record of which file each shot texture was
 * loaded from. A missing label, sprite or running animation is passed over with a neutral result
 * such as 0 or an empty string, which the sequencer's own branches then deal with.
 */
#include "ui/views/CutsceneViews.h"

#include <utility>

#include <SDL.h>

#include "include_Z/Modes/StoryAssets.h"
#include "include_Z/Sound/SoundEffect.h"
#include "system/StringUtil.h"
#include "ui/runtime/ActiveAnimation.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/Localizer.h"

namespace {

constexpr const char* kShotRoot = "temp/story_export_art/ArcadeModeTextures/";
// Render flag of a story texture: the renderer asks the story table for the batch's id.
constexpr Dodov::RenderFlags kStoryTextureFlag = 8;

// A missing view, a missing control and a control of another type all give null, so callers need a
// single check.
Dodov::Label* LabelOf(Dodov::View* view, const char* name) {
    return view != nullptr ? dynamic_cast<Dodov::Label*>(view->GetControl(name)) : nullptr;
}

}  // namespace

CutsceneViews::CutsceneViews(Dodov::View* dialogue, std::function<void()> completed)
    : mDialogue(dialogue), mCompleted(std::move(completed)) {}

Dodov::View* CutsceneViews::ViewOf(CutscenePlayer::ViewKind view) const {
    return view == CutscenePlayer::ViewKind::kDialogue ? mDialogue : mScript;
}

uint32_t CutsceneViews::Play(CutscenePlayer::ViewKind view, const char* name) {
    const int64_t id = ViewAnimations::Play(ViewOf(view), name);
    // A failed start comes back negative and is turned into 0; cast directly, -1 would become
    // 4294967295 and look like a real id.
    return id < 0 ? 0 : static_cast<uint32_t>(id);
}

void CutsceneViews::Stop(CutscenePlayer::ViewKind view, uint32_t id) {
    if (Dodov::View* v = ViewOf(view)) {
        v->StopAnimation(id);
    }
}

void CutsceneViews::SetSpeed(CutscenePlayer::ViewKind view, uint32_t id, float speed) {
    if (Dodov::View* v = ViewOf(view)) {
        v->SetAnimationPlaybackSpeed(id, speed, false);
    }
}

// Gives 0 both at the start of an animation and when the id is no longer active, so the result
// alone cannot tell the two apart.
float CutsceneViews::ScriptTime(uint32_t id) {
    const Dodov::ActiveAnimation* animation =
        mScript != nullptr ? mScript->GetActiveAnimationStruct(id) : nullptr;
    return animation != nullptr ? animation->currentFrameTime : 0.0f;
}

// Moves the playing animation by writing its clock; an id that is no longer active is ignored.
void CutsceneViews::SetScriptTime(uint32_t id, float seconds) {
    Dodov::ActiveAnimation* animation =
        mScript != nullptr ? mScript->GetActiveAnimationStruct(id) : nullptr;
    if (animation != nullptr) {
        animation->currentFrameTime = seconds;
    }
}

void CutsceneViews::SetLabel(const char* label, const std::string& text) {
    if (Dodov::Label* l = LabelOf(mDialogue, label)) {
        l->SetRawText(text.c_str(), false);
    }
}

// A missing label reads as empty, so ShowHeader sees it as different from a non-empty name.
std::string CutsceneViews::LabelText(const char* label) {
    const Dodov::Label* l = LabelOf(mDialogue, label);
    return l != nullptr ? std::string(l->GetText().CStr()) : std::string();
}

int CutsceneViews::ShowLine(const char* label, const std::string& text, int line) {
    // Stays 0 if the label is missing, and OnDialogueEnd takes that as a finished text, so the
    // scene does not wait for it.
    int status = 0;
    if (Dodov::Label* l = LabelOf(mDialogue, label)) {
        l->SetRawLine(text.c_str(), line, status);
    }
    return status;
}

std::string CutsceneViews::Localize(const std::string& key) {
    return Localizer::TextOf(key);
}

// Pictures of the base folder lie directly under the root. Example: folder "a" and file "b" give
// the root followed by "a/b.dds".
std::string CutsceneViews::ShotPath(const std::string& folder, const std::string& file) {
    if (folder == kStoryBaseFolder) {
        return kShotRoot + file + ".dds";
    }
    return kShotRoot + folder + "/" + file + ".dds";
}

// Points a sprite at a picture, loading it first if it is a shot. Controls whose name starts with
// "Character" are portraits in the dialogue view, and their textures are not loaded here.
void CutsceneViews::SwapPicture(const StoryAssetInfoLite& asset) {
    const bool portrait = has_prefix(asset.mControlName.c_str(), "Character");
    // Shots are numbered after the portraits in the shared table: if the portrait maximum were 10,
    // shot slot 3 would get id 13.
    const int id = portrait ? asset.mTextureSlot : StoryAssets::sPortraitMax + asset.mTextureSlot;
    if (!portrait) {
        StoryAssets::Slot* slot = StoryAssets::GetSlot(id);
        const auto loaded = mShotTextureFiles.find(id);
        const std::string current = loaded != mShotTextureFiles.end() ? loaded->second : "";
        // Loading is skipped when the slot already holds this file, so repeating a picture costs
        // no file access.
        if (slot != nullptr && (!slot->filled || current != asset.mFileName)) {
            const std::string path = ShotPath(asset.mFolder, asset.mFileName);
            StoryAssets::CreateStoryTexture(slot, path.c_str());
            mShotTextureFiles[id] = asset.mFileName;
        }
    }
    Dodov::View* view = portrait ? mDialogue : mScript;
    auto* sprite = view != nullptr
                       ? dynamic_cast<Dodov::Sprite*>(view->GetControl(asset.mControlName.c_str()))
                       : nullptr;
    if (sprite != nullptr) {
        // The last argument is the table id and not a texture handle; the flag tells the renderer
        // to look it up.
        sprite->SetTexture(0xFFFFFFFFu, kStoryTextureFlag, static_cast<unsigned>(id));
    }
}

void CutsceneViews::StopVoices() {
    SoundEffect::StopAllLocalVO();
}

// Every voice uses channel 0, and the number is an index into the story's sound table, so callers
// keep out the negative values that mean no voice.
void CutsceneViews::PlayVoice(int sound) {
    SoundEffect::PlayParams params;
    params.isVO = true;
    params.channel = 0;
    params.voIndex = sound;
    params.volume = 255;
    params.sounds = &StoryAssets::Sounds();
    StoryAssets::StoryEffect().Play(&params);
}

bool CutsceneViews::VoiceEnded(float pauseSeconds) {
    return SoundEffect::IsVOEnded(pauseSeconds);
}

// AdvanceRequests calls this after using a voice end, so that the same end does not raise a second
// request.
void CutsceneViews::ClearVoiceEnd() {
    SoundEffect::UnsetVOEnd();
}

double CutsceneViews::Seconds() {
    // Both values become double before the division to keep the fraction: 1500 ticks at 1000 per
    // second give 1.5, not 1. The starting point is arbitrary, so use differences between two
    // calls.
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void CutsceneViews::StopMusic() {
    SoundEffect::StopMusic();
}

bool CutsceneViews::StartMusic(const std::string& start, const std::string& loop, float volume) {
    // Loading comes first, so that a failure returns before the current music is stopped.
    if (!SoundEffect::LoadMusic(start, loop)) {
        return false;
    }
    SoundEffect::StopMusic();
    SoundEffect::SetMusicVolume(1.0f);
    SoundEffect::StartMusic(volume);
    return true;
}

void CutsceneViews::Completed() {
    // Calling an empty std::function would throw, so a missing callback is skipped.
    if (mCompleted) {
        mCompleted();
    }
}
