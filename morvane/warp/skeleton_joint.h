#pragma once
// A joint as a skeleton's reader describes it: its name and its parent's name (empty for a root).

#include <utility>

#include "morvane/name.h"

namespace mv::warp {

struct skeleton_joint final {
    skeleton_joint() = default;
    explicit skeleton_joint(mv::name joint_name) : name(std::move(joint_name)) {}
    skeleton_joint(mv::name joint_name, mv::name parent_name)
        : name(std::move(joint_name)), parent(std::move(parent_name)) {}

    mv::name name;
    mv::name parent;
};

}  // namespace mv::warp
