/*
 * Default answers for a host that overrides nothing: queries return false without touching their
 * output, and sound and sleep steps do nothing.
 */
#include "include_Z/World/WorldHost.h"

#include "morvane/poison_clock.h"

bool WorldHost::GetMatchConditions(WorldMatchConditions* /*out*/) const {
    return false;
}
bool WorldHost::SaveDataReady() const {
    return false;
}
bool WorldHost::AltMusicCodeEntered() const {
    return false;
}
void WorldHost::ScaleUISoundVolume(float /*v*/) {}
void WorldHost::StopUISounds() {}
void WorldHost::RestoreSoundVolumes() {}
void WorldHost::SleepMilliseconds(int /*ms*/) {}
