#pragma once
// The sample match as character select hands it over: the build's Brasca on side 1 against its
// Lioth on side 2, in her second colour. Loading is the caller's.

#include "include_Z/Scene/Scene.h"

inline void FillSampleMatchSlots(Scene& scene) {
    scene.mMatchSlots[0].fileName = "temp/Brasca.foit";
    scene.mMatchSlots[3].fileName = "temp/Lioth.foit";
    scene.mMatchSlots[0].takesPart = scene.mMatchSlots[3].takesPart = true;
    scene.mMatchSlots[3].colour = 2;
}
