/*
 * Builds skeletons from joints that name their parents, answers queries about them, and composes
 * joint transforms down the hierarchy. Building runs in a fixed order: names and parents are
 * checked, depths are measured, joints are sorted by depth, and parent names become indices. Each
 * step relies on the one before. The resulting order, with every parent ahead of its children, is
 * what lets apply_hierarchy finish in a single forward pass.
 */
#include "morvane/warp/skeleton.h"

#include <algorithm>
#include <vector>

#include "morvane/exception.h"
#include "morvane/warp/attr_mapping.h"
#include "morvane/warp/failures.h"
#include "morvane/warp/impl/first_names.h"
#include "morvane/warp/impl/skeleton.h"
#include "morvane/warp/impl/state.h"
#include "morvane/warp/state.h"

namespace mv::warp {

namespace {

// The first joint of that name in the order given, or -1.
int find_joint(const skeleton_joint* joints, int n, const name& joint_name) {
    for (int i = 0; i < n; ++i) {
        if (joints[i].name == joint_name) {
            return i;
        }
    }
    return -1;
}

void check_joint_names(const skeleton_joint* joints, int n) {
    for (int l = 0; l < n; ++l) {
        const skeleton_joint& joint = joints[l];
        if (joint.name.empty()) {
            MV_FAIL(x_empty_joint_name());
        }
        // Scanning the whole array, not just the later joints, reports a duplicate at its first
        // occurrence.
        for (int other = 0; other < n; ++other) {
            if (other != l && joints[other].name == joint.name) {
                MV_FAIL(x_duplicate_joint()) << xt_joint_name(joint.name);
            }
        }
        if (!joint.parent.empty()) {
            // Searches the joints as given, so a parent may be listed after its child.
            const int parent_index = find_joint(joints, n, joint.parent);
            if (parent_index == -1 || parent_index == l) {
                MV_FAIL(x_bad_parent_joint()) << xt_parent_joint_name(joint.parent);
            }
        }
    }
}

// Steps from each joint to a root along parent names. Every parent exists by now, so a walk
// longer than the number of joints has gone round a cycle, which has no depth.
std::vector<int> joint_depths(const skeleton_joint* joints, int n) {
    std::vector<int> depths(static_cast<size_t>(n), 0);
    for (int l = 0; l < n; ++l) {
        int at = l;
        int depth = 0;
        while (!joints[at].parent.empty()) {
            // Without a cycle the deepest of n joints is n - 1 steps from its root, so this limit
            // never rejects a valid chain. With two joints that name each other, the walk from
            // either reaches depth 2 and fails here.
            if (depth == n) {
                MV_FAIL(x_bad_parent_joint()) << xt_parent_joint_name(joints[l].parent);
            }
            at = find_joint(joints, n, joints[at].parent);
            ++depth;
        }
        depths[static_cast<size_t>(l)] = depth;
    }
    return depths;
}

std::shared_ptr<skeleton> build_skeleton(const std::shared_ptr<dev>& device,
                                         const skeleton_joint* joints, int n) {
    // The count is tested before any joint is read; the upper limit also keeps apply_hierarchy
    // within its fixed arrays.
    if (n < 1 || n > k_max_joints) {
        MV_FAIL(x_bad_num_joints());
    }
    check_joint_names(joints, n);
    const std::vector<int> depths = joint_depths(joints, n);

    // A stable sort keeps joints of equal depth in the order given, so equal input gives an
    // equal skeleton on every run.
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        order[static_cast<size_t>(i)] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return depths[static_cast<size_t>(a)] < depths[static_cast<size_t>(b)];
    });

    std::vector<skeleton::joint> table;
    table.reserve(static_cast<size_t>(n));
    for (const int given : order) {
        const skeleton_joint& joint = joints[given];
        int parent_index = -1;
        if (!joint.parent.empty()) {
            // The parent is one level shallower and so already in the table. Given hand (parent
            // arm), arm (parent root) and root, the depths are 2, 1, 0 and the table becomes root
            // -1, arm 0, hand 1.
            for (size_t earlier = 0; earlier < table.size(); ++earlier) {
                if (table[earlier].joint_name == joint.parent) {
                    parent_index = static_cast<int>(earlier);
                    break;
                }
            }
        }
        table.push_back(skeleton::joint{joint.name, parent_index});
    }
    return std::make_shared<skeleton>(device, std::move(table));
}

// world = parent * local for column-major 4x4 matrices (float 4c + r is row r, column c).
void multiply(const float* parent, const float* local, float* world) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = parent[r] * local[4 * c];
            for (int m = 1; m < 4; ++m) {
                sum += parent[4 * m + r] * local[4 * c + m];
            }
            world[4 * c + r] = sum;
        }
    }
}

}  // namespace

std::shared_ptr<skeleton> create_skeleton(const std::shared_ptr<dev>& device,
                                          const skeleton_joint* joints, int num_joints) {
    try {
        return build_skeleton(device, joints, num_joints);
    } catch (x_warp& failure) {
        // Adds the count to the failure in flight; the bare throw then passes on the same object
        // with its exact type and other details.
        failure << xt_num_joints(num_joints);
        throw;
    }
}

std::shared_ptr<dev> device(const skeleton& skel) {
    return skel.device();
}

int num_joints(const skeleton& skel) {
    return static_cast<int>(skel.joints().size());
}

int bind_joint(const skeleton& skel, const name& joint_name) {
    const std::vector<skeleton::joint>& joints = skel.joints();
    for (size_t i = 0; i < joints.size(); ++i) {
        if (joints[i].joint_name == joint_name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const name& joint_name(const skeleton& skel, int index) {
    return skel.joints()[static_cast<size_t>(index)].joint_name;
}

int parent(const skeleton& skel, int index) {
    return skel.joints()[static_cast<size_t>(index)].parent;
}

// Joints do not store their children, so this scans the whole table on each call.
bool has_children(const skeleton& skel, int index) {
    const std::vector<skeleton::joint>& joints = skel.joints();
    return std::any_of(joints.begin(), joints.end(),
                       [index](const skeleton::joint& joint) { return joint.parent == index; });
}

int get_joint_names(const skeleton& skel, name* out, int max) {
    return copy_first_names(skel.joints(), &skeleton::joint::joint_name, out, max);
}

// Cannot exceed the index limit, because create_skeleton accepts at most 256 joints.
attr_set all_joints(const skeleton& skel) {
    return attr_set_all_n(num_joints(skel));
}

// Binds in joint order, but attribute indices equal joint indices only if the state had no
// attributes before; otherwise the mapping must relate the two.
void add_joints_attributes(state& s, const skeleton& skel) {
    for (const skeleton::joint& joint : skel.joints()) {
        s.bind_attr(joint.joint_name, 16);
    }
}

// Works in place, so it must run once per set of local transforms: a second call would take the
// world transforms for local ones and apply the parents again.
void apply_hierarchy(state& s, const attr_mapping& mapping, const skeleton& skel) {
    static constexpr float k_identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::vector<skeleton::joint>& joints = skel.joints();
    const int n = static_cast<int>(joints.size());
    // Sized for the largest skeleton, 256 * 16 floats each, so the two arrays take 32 KiB of stack
    // with 4-byte floats.
    float local[k_max_joints * 16];
    float world[k_max_joints * 16];
    for (int j = 0; j < n; ++j) {
        // The read below fills only the mapped joints, so the others must already hold the
        // identity or they would pass uninitialised floats to their children.
        std::copy(k_identity, k_identity + 16, local + 16 * j);
    }
    s.get_attr_raw(local, n * 16, 16, mapping);
    for (int j = 0; j < n; ++j) {
        const int p = joints[static_cast<size_t>(j)].parent;
        if (p < 0) {
            std::copy(local + 16 * j, local + 16 * j + 16, world + 16 * j);
        } else {
            // Since p is below j, world[p] is already final. With translations of 1 on the root
            // and 2 on its child along the same axis and no rotation or scale, the child ends at
            // 3.
            multiply(world + 16 * p, local + 16 * j, world + 16 * j);
        }
    }
    // The state is written only after all joints are computed, so a failure while reading leaves
    // it unchanged.
    s.set_attr_raw(world, n * 16, 16, mapping);
}

}  // namespace mv::warp
