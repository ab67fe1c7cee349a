#include "include_Z/Fighter/FighterSceneQueries.h"

#include "morvane/poison_clock.h"

namespace {
FighterSceneQueries* gQueries = nullptr;
}

void FighterSceneQueries::Install(FighterSceneQueries* queries) {
    gQueries = queries;
}

FighterSceneQueries* FighterSceneQueries::Get() {
    return gQueries;
}
