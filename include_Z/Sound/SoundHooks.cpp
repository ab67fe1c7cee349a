/*
 * Gives the answers for a game without a scene: null fighters, zero positions, no camera, empty
 * lists. The base class is itself that answer, so a scene overrides just what it can supply.
 */
#include "include_Z/Sound/SoundHooks.h"

#include "include_Z/Character/SpriteData.h"

#include "morvane/poison_clock.h"

namespace {

class NoScene final : public SoundHooks {};

NoScene gNoScene;

}  // namespace

ZSprite* SoundHooks::Resolve(const SoundSpriteRef&) {
    return nullptr;
}

int32_t SoundHooks::PositionX(const ZSprite&) {
    return 0;
}

SlotValueHolder* SoundHooks::Slots(ZSprite*) {
    return nullptr;
}

const SpriteData* SoundHooks::Definition(const ZSprite&) {
    return nullptr;
}

// Asks the virtual Definition, so overriding that one also changes the name returned here.
std::string SoundHooks::DefinitionName(const ZSprite& fighter) {
    const SpriteData* definition = Definition(fighter);
    return definition ? definition->getNameString() : std::string();
}

const ZSprite* SoundHooks::Linked(const ZSprite&, Link) {
    return nullptr;
}

void SoundHooks::HandleSoundEvents(ZSprite*, const SpriteData*, const uint32_t*) {}

bool SoundHooks::CameraSpan(float*, float*) {
    return false;
}

// Emptied because callers reuse the list, which may still hold pointers from an earlier call.
void SoundHooks::SaveStateSoundTables(std::vector<const SoundTable*>* tables) {
    tables->clear();
}

SoundHooks& SoundHooks::Get() {
    return Seam<SoundHooks>::Get(gNoScene);
}
