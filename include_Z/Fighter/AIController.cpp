#include "include_Z/Fighter/AIController.h"

void AIController::Init(Scene* scene) {
    mScene = scene;
}
