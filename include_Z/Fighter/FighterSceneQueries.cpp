/*
 * Holds the default-valued fight data and the shared fallback object that queries reach while no
 * scene has installed its answers.
 */
#include "include_Z/Fighter/FighterSceneQueries.h"

#include "morvane/poison_clock.h"

namespace {

class OutsideAFight final : public FighterSceneQueries {};

OutsideAFight gOutsideAFight;
const FightSceneValues kOutsideAFight;

}  // namespace

const FightSceneValues& FighterSceneQueries::Values() const {
    return kOutsideAFight;
}

FighterSceneQueries& FighterSceneQueries::Get() {
    return Seam<FighterSceneQueries>::Get(gOutsideAFight);
}
