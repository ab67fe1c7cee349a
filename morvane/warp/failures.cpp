#include "morvane/warp/failures.h"

namespace mv {
namespace warp {

// Out of line for the reason morvane/exception.h gives.
x_empty_track_name::x_empty_track_name(const x_empty_track_name&) = default;
x_duplicate_joint::x_duplicate_joint(const x_duplicate_joint&) = default;
x_empty_joint_name::x_empty_joint_name(const x_empty_joint_name&) = default;

}  // namespace warp
}  // namespace mv
