/*
 * Answers stage queries from the installed stage, or from one shared default-valued object.
 */
#include "include_Z/Fighter/FighterWorldHost.h"

#include "morvane/poison_clock.h"

namespace {

class NoStage final : public FighterWorldHost {};

NoStage gNoStage;

}  // namespace

FighterWorldHost& FighterWorldHost::Get() {
    return Seam<FighterWorldHost>::Get(gNoStage);
}
