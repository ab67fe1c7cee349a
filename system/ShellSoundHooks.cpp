/*
 * Reports no packages, no music and no blind-help sounds until a driver is installed; Get hands
 * out that fallback through the seam.
 */
#include "system/ShellSoundHooks.h"

namespace {

class NotStarted final : public ShellSoundHooks {};

NotStarted gNotStarted;

}  // namespace

bool ShellSoundHooks::WantBlindHelpSoundsFromSprites() {
    return false;
}

bool ShellSoundHooks::HasVOPackage() {
    return false;
}

uint32_t ShellSoundHooks::LargestMusicFileSize() {
    return 0;
}

ShellSoundHooks& ShellSoundHooks::Get() {
    return Seam<ShellSoundHooks>::Get(gNotStarted);
}
