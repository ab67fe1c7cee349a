#include "include_Z/Character/SlotOpSceneQueries.h"

#include "morvane/poison_clock.h"

namespace {
SlotOpSceneQueries* gInstalled = nullptr;
}  // namespace

void SlotOpSceneQueries::Install(SlotOpSceneQueries* queries) {
    gInstalled = queries;
}

SlotOpSceneQueries* SlotOpSceneQueries::Get() {
    return gInstalled;
}
