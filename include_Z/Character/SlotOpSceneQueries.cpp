#include "include_Z/Character/SlotOpSceneQueries.h"

namespace {
SlotOpSceneQueries* gInstalled = nullptr;
}  // namespace

void SlotOpSceneQueries::Install(SlotOpSceneQueries* queries) {
    gInstalled = queries;
}

SlotOpSceneQueries* SlotOpSceneQueries::Get() {
    return gInstalled;
}
