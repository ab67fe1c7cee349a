/*
 * Supplies the fallback lights, full white ambient and zero light counts, that stand in while no
 * stage's record is installed.
 */
#include "render/StageLights.h"

namespace {

StageLights NoStage() {
    StageLights lights;
    lights.ambient = Vector3{1.0f, 1.0f, 1.0f};
    return lights;
}

const StageLights gNoStage = NoStage();

}  // namespace

const StageLights& StageLights::Current() {
    return Seam<const StageLights>::Get(gNoStage);
}
