/*
 * Supplies the answers used while no scene has installed its own. Get passes one shared fallback
 * object to the seam, which returns it when nothing is installed, so callers always receive a
 * usable reference.
 */
#include "include_Z/Fighter/AIControllerHost.h"

#include "morvane/poison_clock.h"

namespace {

class OutsideAFight final : public AIControllerHost {};

OutsideAFight gOutsideAFight;

}  // namespace

bool AIControllerHost::IsInFight() const {
    return false;
}

// The output arguments stay untouched, so callers must test the result before using them.
bool AIControllerHost::GetStageSize(int* /*width*/, int* /*height*/) const {
    return false;
}

bool AIControllerHost::GetStageBottom(int* /*bottom*/) const {
    return false;
}

void AIControllerHost::SetTutorialInputDisplay(bool /*player1*/, bool /*player2*/) {}

void AIControllerHost::SetTutorialSlowMotionState(int /*state*/) {}

void AIControllerHost::SetPendingMatchEnd(int /*code*/) {}

int AIControllerHost::SpecialMatchDifficulty() const {
    return -1;
}

bool AIControllerHost::IsUsingAI() const {
    return false;
}

AIControllerHost& AIControllerHost::Get() {
    return Seam<AIControllerHost>::Get(gOutsideAFight);
}
