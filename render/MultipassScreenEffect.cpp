/*
 * Fixes the drawing order of a chain of screen effects just before each one renders.
 */
#include "render/MultipassScreenEffect.h"

#include "render/ScreenEffect.h"

void MultipassScreenEffect::Render() {
    for (size_t i = 0; i < passes.size(); ++i) {
        passes[i]->group.sortKey = sortKey;
        passes[i]->group.subSortKey = static_cast<float>(i);
        passes[i]->Render();
    }
}
