/*
 * Defines the one shared slow-motion value, which starts at 0.
 */
#include "include_Z/Controls/TrainingModeOptions.h"

#include "morvane/poison_clock.h"

namespace TrainingModeOptions {
int TrainingModeSlowMotionState = 0;
}  // namespace TrainingModeOptions
