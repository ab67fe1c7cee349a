/*
 * Supplies the answers used when no scene is installed: the base class bodies return none, 0 or
 * false, and Get() gives the seam an instance that overrides nothing as its fallback.
 */
#include "include_Z/Character/SlotOpSceneQueries.h"

#include "morvane/poison_clock.h"

namespace {

class OutsideAFight final : public SlotOpSceneQueries {};

OutsideAFight gOutsideAFight;

}  // namespace

SlotValueOwner* SlotOpSceneQueries::GetPlayerByNum(int /*slot*/) const {
    return nullptr;
}

int SlotOpSceneQueries::GetNumCharactersOnTeam(int /*team*/) const {
    return 0;
}

bool SlotOpSceneQueries::IsLastLifebarForTeam(int /*team*/) const {
    return false;
}

uint32_t SlotOpSceneQueries::GetCurrentWorldNameHash() const {
    return 0;
}

SlotOpSceneQueries& SlotOpSceneQueries::Get() {
    return Seam<SlotOpSceneQueries>::Get(gOutsideAFight);
}
