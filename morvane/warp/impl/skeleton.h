#pragma once
// The skeleton behind mv::warp::skeleton's free functions: joints in ascending order of depth,
// each parent index below the joint's own.

#include <memory>
#include <vector>

#include "morvane/name.h"

namespace mv::warp {

class dev;

class skeleton final {
public:
    struct joint {
        name joint_name;
        int parent;
    };

    skeleton(std::shared_ptr<dev> device, std::vector<joint> joints)
        : mDevice(std::move(device)), mJoints(std::move(joints)) {}

    const std::shared_ptr<dev>& device() const { return mDevice; }
    const std::vector<joint>& joints() const { return mJoints; }

private:
    std::shared_ptr<dev> mDevice;
    std::vector<joint> mJoints;
};

}  // namespace mv::warp
