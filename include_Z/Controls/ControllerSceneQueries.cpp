#include "include_Z/Controls/ControllerSceneQueries.h"

#include "morvane/poison_clock.h"

namespace {
ControllerSceneQueries* gInstalled = nullptr;
}  // namespace

void ControllerSceneQueries::Install(ControllerSceneQueries* queries) {
    gInstalled = queries;
}

ControllerSceneQueries* ControllerSceneQueries::Get() {
    return gInstalled;
}
