#include "include_Z/Fighter/AIController.h"

#include "morvane/poison_clock.h"

void AIController::Init(Scene* scene) {
    mScene = scene;
}
