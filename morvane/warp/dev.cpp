/*
 * Makes the animation device, an empty object handed out under shared ownership.
 */
#include "morvane/warp/dev.h"

namespace mv::warp {

class dev final {};

std::shared_ptr<dev> create_reference_device() {
    return std::make_shared<dev>();
}

}  // namespace mv::warp
