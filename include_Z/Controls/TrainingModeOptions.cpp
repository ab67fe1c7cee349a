#include "include_Z/Controls/TrainingModeOptions.h"

namespace TrainingModeOptions {
int TrainingModeSlowMotionState = 0;
}  // namespace TrainingModeOptions
