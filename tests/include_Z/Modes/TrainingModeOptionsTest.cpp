#include "include_Z/Modes/TrainingModeOptions.h"

#include <array>

#include <gtest/gtest.h>

namespace {

std::array<bool, 5> Flags(const TrainingModeOptions& o) {
    return {{o.showBoxes, o.showBoxDetail, o.showBoxDetail2, o.extraBoxDisplay, o.showHitstunBar}};
}

}  // namespace

TEST(TrainingModeOptions, TheDebugKeyCyclesTheBoxDisplays) {
    TrainingModeOptions o;
    const std::array<bool, 5> cycle[] = {
        {{false, false, false, false, true}},  {{true, true, false, false, false}},
        {{false, false, true, false, false}},  {{false, false, false, true, false}},
        {{false, false, false, false, false}},
    };
    for (const auto& expected : cycle) {
        o.CycleBoxDisplay();
        EXPECT_EQ(Flags(o), expected);
    }
    // A combination the cycle does not hold counts as none.
    o.showBoxes = true;
    o.showHitstunBar = true;
    o.CycleBoxDisplay();
    EXPECT_EQ(Flags(o), cycle[0]);
}
