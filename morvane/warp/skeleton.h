#pragma once
// Skeletons: named joints, each with at most one parent, ordered parents first. create_skeleton
// validates the joints a reader describes, sorts them by depth and turns parent names into parent
// indices; apply_hierarchy turns the joints' local transforms in an animation state into
// transforms relative to the root. Skeletons are read-only once made, shared by reference count,
// and keep their device alive. Names compare by hash, so letter case does not matter.
//
// Failures are mv::warp::x_skeleton_error objects (morvane/warp/failures.h) sent to the failure
// sink. Index queries do not test their index: it must be below num_joints.

#include <memory>

#include "morvane/warp/attr_set.h"
#include "morvane/warp/skeleton_joint.h"

namespace mv::warp {

class attr_mapping;
class dev;
class skeleton;
class state;

// The most joints a skeleton may have (joint indices are bytes).
constexpr int k_max_joints = k_max_indices;

// Fails with x_bad_num_joints for fewer than 1 or more than 256 joints; then, joint by joint in
// the given order, with x_empty_joint_name, x_duplicate_joint (detail xt_joint_name) or
// x_bad_parent_joint (detail xt_parent_joint_name: a parent that names no joint, the joint itself,
// or a joint in a cycle of parents). Failures carry xt_num_joints.
std::shared_ptr<skeleton> create_skeleton(const std::shared_ptr<dev>& device,
                                          const skeleton_joint* joints, int num_joints);

std::shared_ptr<dev> device(const skeleton& skel);
int num_joints(const skeleton& skel);
// The index of the joint of that name, or -1.
int bind_joint(const skeleton& skel, const name& joint_name);
const name& joint_name(const skeleton& skel, int index);
// The parent's index (always below index), or -1 for a root.
int parent(const skeleton& skel, int index);
bool has_children(const skeleton& skel, int index);
// Copies the names of the first min(max, num_joints) joints; returns how many it copied.
int get_joint_names(const skeleton& skel, name* out, int max);
attr_set all_joints(const skeleton& skel);

// Binds one 16-float attribute per joint, named after it; names already bound stay as they are.
void add_joints_attributes(state& s, const skeleton& skel);

// Replaces each joint's local transform (the 16-float column-major attribute the mapping pairs
// with the joint index) by world = world[parent] * local. A joint the mapping leaves out counts
// as the identity and is not written. Fails through the state's tests (attribute index or size,
// or a mapped joint index not below num_joints). Allocates nothing.
void apply_hierarchy(state& s, const attr_mapping& mapping, const skeleton& skel);

}  // namespace mv::warp
