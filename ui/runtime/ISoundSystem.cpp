/*
 * Ignores sound calls, so a game may override only some.
 */
#include "ui/runtime/ISoundSystem.h"

namespace Dodov {

void ISoundSystem::OnLoadSound(unsigned, const char*) {}
void ISoundSystem::OnUnloadSound(unsigned) {}
void ISoundSystem::OnPlaySound(unsigned, float) {}

}  // namespace Dodov
