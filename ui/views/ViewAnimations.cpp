/*
 * Starts and stops view animations through a handle where -1 stands for no animation, and switches
 * the music.
 */
#include "ui/views/ViewAnimations.h"

#include "include_Z/Sound/SoundEffect.h"
#include "system/ZOutput.h"
#include "ui/runtime/Matrix4.h"
#include "ui/runtime/RemapData.h"
#include "ui/runtime/View.h"

namespace ViewAnimations {

int64_t Play(Dodov::View* view, const char* name, uint32_t start, uint32_t end) {
    if (view == nullptr) {
        return -1;
    }
    const uint32_t id = view->PlayAnimation(name, start, end, false, false, Dodov::RemapDataPtr(),
                                            VectorMath::Matrix4());
    // Widening to 64 bits keeps even id 4294967295 positive, distinct from the -1 that replaces 0.
    return id == 0 ? -1 : static_cast<int64_t>(id);
}

void Stop(Dodov::View* view, int64_t* handle) {
    // The handle ends at -1 even with a null view, so a second Stop does nothing.
    if (*handle >= 0 && view != nullptr) {
        view->StopAnimation(static_cast<uint32_t>(*handle));
    }
    *handle = -1;
}

void SwitchMusic(const char* start, const char* loop, const char* trace) {
    ZOutputFunc("Loading Music %s\n", trace);
    // When this returns false, no stop, volume or start call follows.
    if (SoundEffect::LoadMusic(start, loop)) {
        ZOutputFunc("Stopping Music\n");
        SoundEffect::StopMusic();
        SoundEffect::SetMusicVolume(1.0f);
        SoundEffect::StartMusic(0.9f);
    }
}

}  // namespace ViewAnimations
