#pragma once
// Readers of the skeleton (".qzs.msb", version "2.0") and animation (".qza.msb", version "3.0")
// files, handing their contents to the skeletal-animation library mv::warp. They touch no GL.
//
// The files come from packages: a joint's parent index must lie in -1..num_joints-1, a skeleton
// may have at most 64 joints (the skinning shaders' joint palette), and key arrays grow as their
// bytes arrive. Bad values raise mv::x_data naming the function and "qz/impl/warp"; the library's
// own checks raise its failures (morvane/warp/skeleton.h, anm.h); short data raises x_eof.

#include <memory>

namespace mv {
class binary_reader;
namespace warp {
class anm;
class dev;
class skeleton;
}  // namespace warp
}  // namespace mv

namespace qz {

struct anm {
    std::shared_ptr<mv::warp::anm> animation;
    // Discrete playback steps; 0 or 1 leave the phase continuous.
    int discrete_uv = 0;
};

std::shared_ptr<const mv::warp::skeleton> read_skeleton(
    const std::shared_ptr<mv::warp::dev>& device, mv::binary_reader& reader);
anm read_animation(const std::shared_ptr<mv::warp::dev>& device, mv::binary_reader& reader);
std::shared_ptr<mv::warp::dev> create_skel_device();

}  // namespace qz
