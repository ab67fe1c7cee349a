/*
 * Connects scripts and replay playback to the scene's savestates, recorded inputs, input prompts
 * and random seeds. Savestates come in two forms: a raw block that the caller gives back through
 * FreeSaveState, and a SaveState object whose unique_ptr passes ownership to the caller. The two
 * LoadSaveState overloads match these forms.
 */
#include "include_Z/Scene/SceneModesHost.h"

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundChooser.h"

#include "morvane/poison_clock.h"

// Stamps the state with the current fight frame number. On failure out is left untouched, so its
// fields mean something only after a true result.
bool SceneModesHost::CreateSaveState(SaveStateBlock* out) {
    unsigned char* buffer = nullptr;
    int length = 0;
    int checksum = 0;
    if (!mScene->createSaveState(&buffer, &length, &checksum, mScene->mFight.mFightFrameNumber)) {
        return false;
    }
    out->block = buffer;
    out->length = static_cast<uint32_t>(length);
    out->checksum = static_cast<uint32_t>(checksum);
    return true;
}

bool SceneModesHost::LoadSaveState(const SaveStateBlock& state) {
    if (!mScene->loadSaveState(static_cast<unsigned char*>(state.block),
                               static_cast<int>(state.length))) {
        return false;
    }
    // The restored fight may have other point characters than the one it replaced, so their art is
    // checked again once the load has succeeded.
    mScene->RecheckPointCharLoadedArt();
    return true;
}

void SceneModesHost::FreeSaveState(const SaveStateBlock& state) {
    mScene->freeSaveStateBuffer(state.block);
}

bool SceneModesHost::ReadReplayInputsFromFile(const std::string& path, int mode) {
    return mScene->mReplays.ReadReplayInputsFromFile(path, mode);
}

void SceneModesHost::InitInputPrompts(const std::string& name) {
    mScene->mShowMeController.Init(name);
}

void SceneModesHost::AddInputPrompt(const std::string& motion, int frame, const std::string& input,
                                    const std::string& details) {
    mScene->mShowMeController.AddInput(motion, frame, input, details);
}

std::unique_ptr<SaveState> SceneModesHost::TakeSaveState() {
    return mScene->TakeSaveState();
}

bool SceneModesHost::LoadSaveState(const SaveState& state) {
    return mScene->RestoreSaveState(state);
}

int32_t SceneModesHost::SlotOpSeed() const {
    return SlotOpChain::GetCurrentRandomSeed();
}

int32_t SceneModesHost::SoundSeed() const {
    return SoundChooser::GetCurrentRandomSeed();
}

void SceneModesHost::SetSeeds(int32_t slotOpSeed, int32_t soundSeed) {
    SlotOpChain::SetCurrentRandomSeed(slotOpSeed);
    SoundChooser::SetCurrentRandomSeed(soundSeed);
}
