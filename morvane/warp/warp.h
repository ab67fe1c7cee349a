#pragma once
// The whole skeletal-animation library: index sets and mappings, the device, animations,
// skeletons and animation states with their typed accessors.

#include "morvane/warp/anm.h"
#include "morvane/warp/attr_mapping.h"
#include "morvane/warp/attr_set.h"
#include "morvane/warp/dev.h"
#include "morvane/warp/skeleton.h"
#include "morvane/warp/skeleton_joint.h"
#include "morvane/warp/state.h"
#include "morvane/warp/state_values.h"
