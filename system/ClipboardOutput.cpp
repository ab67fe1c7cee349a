/*
 * Puts text on the system clipboard through SDL and lets the player hear whether that worked. The
 * label and speech functions have empty bodies, so calling them has no effect.
 */
#include "system/ClipboardOutput.h"

#include <SDL.h>

#include "include_Z/Scene/Scene.h"
#include "system/DJB2Hash.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"

void CopyTextToClipboard(const char* text, bool force) {
    if (!GameState::bCopyImportantTextToClipboard && !force) {
        return;
    }
    // SDL returns 0 on success. The copy needs no scene; only the sound does.
    const int result = SDL_SetClipboardText(text);
    if (GameState::pScene != nullptr) {
        const char* cue = result == 0 ? "WhiffedHit" : "20PercentHealthLeft";
        GameState::pScene->mAnnouncer.PlayMenuAnnouncerSFX(DJB2Hash(cue), 0u, 128);
    }
}

void CopyLabelToClipboard(Dodov::Label*, Dodov::Label*, bool) {}
void CopyLabelToClipboard(Dodov::Label*, const char*, bool) {}
void CopyLabelsToClipboard(Dodov::Label**, int) {}
void VisionImpairedTextOutputHelper(const wchar_t*, int, bool) {}
