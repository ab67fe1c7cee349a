#include "include_Z/Character/FightGlobals.h"

#include "morvane/poison_clock.h"

namespace {
// Kept apart from the fight's own state, so the two sequences start at unrelated points.
constexpr uint32_t kAISeedMix = 0x5A17C0DEu;
}  // namespace

FightGlobals& FightGlobals::Current() {
    static FightGlobals fallback;
    return Seam<FightGlobals>::Get(fallback);
}

ZRNG& FightGlobals::AIRandom() {
    FightGlobals& g = Current();
    if (g.aiRandomSeeded == 0) {
        // Reads the fight's state without drawing from it.
        g.aiRandom = ZRNG(g.random.GetSeed() ^ kAISeedMix);
        g.aiRandomSeeded = 1;
    }
    return g.aiRandom;
}
