#pragma once
// Training-mode settings shared between the tutorial screens and the frame loop.

namespace TrainingModeOptions {
// The tutorial slow-motion speed code (0-4).
extern int TrainingModeSlowMotionState;
}  // namespace TrainingModeOptions
