#include "include_Z/Character/FightGlobals.h"

#include "morvane/poison_clock.h"

namespace {
FightGlobals* gInstalled = nullptr;
}  // namespace

FightGlobals& FightGlobals::Current() {
    if (gInstalled != nullptr) {
        return *gInstalled;
    }
    static FightGlobals fallback;
    return fallback;
}

void FightGlobals::Install(FightGlobals* globals) {
    gInstalled = globals;
}
