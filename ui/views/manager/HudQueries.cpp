/*
 * Supplies the fallback answers used when there is no fight: empty names, no point and reason 0.
 */
#include "ui/views/manager/HudQueries.h"

#include "ui/views/manager/HudState.h"

namespace {

class NoHudAnswers final : public HudQueries {};

}  // namespace

HudState& HudQueries::Hud() {
    // One static object, so callers share whatever is written into it.
    static HudState none;
    return none;
}

std::string HudQueries::OnlinePlayerName(int) const {
    return std::string();
}

int HudQueries::RoundEndReason() const {
    return 0;
}

std::vector<std::string> HudQueries::TeamCharacterNames(int, int* point) const {
    *point = -1;
    return {};
}

HudQueries& HudQueries::None() {
    static NoHudAnswers none;
    return none;
}
