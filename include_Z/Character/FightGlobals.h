#pragma once
// The values a fight shares across all its objects: the 9 global slots that every slot-op holder
// and the AI scripts read and write, and the slot-op language's random generator. The fight owns
// one and installs it while it runs; savestates copy it as bytes, so a restored copy continues
// with the same random draws and slot values. Without an installed owner (menus, tools, tests)
// slot ops use one process-wide fallback that is never reset. Main thread only.

#include <array>
#include <type_traits>

#include "system/ZRNG.h"

struct FightGlobals final {
    static constexpr int kNumGlobalSlots = 9;

    // Global slots 0..8; never reset by the slot-op language itself.
    std::array<float, kNumGlobalSlots> slots{};
    // Seeded from the processor clock when made; online matches set the agreed seed.
    ZRNG random;

    // The installed owner's values, else the fallback.
    static FightGlobals& Current();
    // `globals` stays owned by the caller, who installs null before destroying it.
    static void Install(FightGlobals* globals);
};

// Savestates copy the record as bytes: no pointers, no padding that could hold stale bytes.
static_assert(std::is_trivially_copyable<FightGlobals>::value, "savestates copy FightGlobals");
static_assert(sizeof(FightGlobals) == FightGlobals::kNumGlobalSlots * 4 + 4,
              "FightGlobals must hold exactly the slots and the generator state");
