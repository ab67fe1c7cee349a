#pragma once
// The values a fight shares across all its objects: the 9 global slots that every slot-op holder
// and the AI scripts read and write, the slot-op language's random generator and the computer
// opponent's own generator. The fight owns one and installs it while it runs; savestates copy it
// as bytes, so a restored copy continues with the same random draws and slot values. Without an
// installed owner (menus, tools, tests) slot ops use one process-wide fallback that is never
// reset. Installed in the system/Seam.h shape. Main thread only.

#include <array>
#include <cstdint>
#include <type_traits>

#include "system/Seam.h"
#include "system/ZRNG.h"

struct FightGlobals final {
    static constexpr int kNumGlobalSlots = 9;

    // Global slots 0..8; never reset by the slot-op language itself.
    std::array<float, kNumGlobalSlots> slots{};
    // Seeded from the processor clock when made; online matches set the agreed seed.
    ZRNG random;
    // The computer opponent's scripts draw from their own generator, so what they choose never
    // moves the fight's sequence. It is seeded from the fight's generator at its first draw after
    // each round start (RestartAIRandom); 0 until then.
    ZRNG aiRandom{0u};
    uint32_t aiRandomSeeded = 0;

    // The installed owner's values, else the fallback.
    static FightGlobals& Current();
    using Installation = Seam<FightGlobals>::Installation;
    // The installed owner's computer-opponent generator, seeded now when it is not yet.
    static ZRNG& AIRandom();
    // The next draw of the computer opponent seeds its generator again.
    void RestartAIRandom() { aiRandomSeeded = 0; }
};

// Savestates copy the record as bytes: no pointers, no padding that could hold stale bytes.
static_assert(std::is_trivially_copyable<FightGlobals>::value, "savestates copy FightGlobals");
static_assert(sizeof(FightGlobals) == FightGlobals::kNumGlobalSlots * 4 + 12,
              "FightGlobals must hold exactly the slots and the generators' state");
