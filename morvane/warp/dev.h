#pragma once
// The animation device. It holds no data; every animation, skeleton and state keeps a shared
// reference to the device it was made on, so the device outlives them all. There is one kind.

#include <memory>

namespace mv::warp {

class dev;

std::shared_ptr<dev> create_reference_device();

}  // namespace mv::warp
