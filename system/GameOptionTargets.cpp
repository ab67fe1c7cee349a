/*
 * Keeps the fallback object in a function-local static, built on first call.
 */
#include "system/GameOptionTargets.h"

GameOptionTargets& GameOptionTargets::Get() {
    static GameOptionTargets defaults;
    return Seam<GameOptionTargets>::Get(defaults);
}
