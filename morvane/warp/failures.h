/*
 * Declares the exception types thrown for bad animations, skeletons and states, and the typed
 * details attached to them. Each group has its own base under x_warp, so a handler can catch one
 * exact failure, one group, or the whole library. Inheritance is virtual throughout, so a base
 * reached by several paths exists once and catching by that base stays unambiguous.
 */
#pragma once
// Failures of the skeletal-animation library: animation (x_anm_error), skeleton (x_skeleton_error)
// and state (x_state_error) failures with the details that name the bad track, joint or attribute.

#include "morvane/boost_fwd.h"
#include "morvane/exception.h"
#include "morvane/name.h"

namespace mv {
namespace warp {

class x_warp : public virtual x_exception {};
class x_anm_error : public virtual x_warp {};
class x_bad_num_tracks : public virtual x_anm_error {};
class x_bad_duration : public virtual x_anm_error {};
class x_track_already_exists : public virtual x_anm_error {};
class x_insufficient_keyframes : public virtual x_anm_error {};
class x_empty_track_name : public virtual x_anm_error, public virtual x_empty_name {
public:
    // Declaring the copy constructor suppresses the implicit default constructor, so it has to be
    // asked for explicitly.
    x_empty_track_name() = default;
    x_empty_track_name(const x_empty_track_name& other);
};
class x_skeleton_error : public virtual x_warp {};
class x_bad_num_joints : public virtual x_skeleton_error {};
class x_bad_parent_joint : public virtual x_skeleton_error {};
class x_duplicate_joint : public virtual x_skeleton_error, public virtual x_already_exists {
public:
    x_duplicate_joint() = default;
    x_duplicate_joint(const x_duplicate_joint& other);
};
class x_empty_joint_name : public virtual x_skeleton_error, public virtual x_empty_name {
public:
    x_empty_joint_name() = default;
    x_empty_joint_name(const x_empty_joint_name& other);
};
class x_state_error : public virtual x_warp {};
class x_bad_state_attr_index : public virtual x_state_error {};
class x_bad_state_attr_size : public virtual x_state_error {};

// The struct named first in each typedef is only a tag that makes the detail a distinct type:
// xt_nrot_keys and xt_num_joints both hold an int yet are stored and looked up separately. A
// failure holds one value per tag, so attaching the same detail again replaces the earlier value.
typedef boost::error_info<struct xt_track_name_, mv::name> xt_track_name;
typedef boost::error_info<struct xt_nscale_keys_, int> xt_nscale_keys;
typedef boost::error_info<struct xt_nrot_keys_, int> xt_nrot_keys;
typedef boost::error_info<struct xt_ntrans_keys_, int> xt_ntrans_keys;
typedef boost::error_info<struct xt_num_float44_tracks_, int> xt_num_float44_tracks;
typedef boost::error_info<struct xt_num_float33_tracks_, int> xt_num_float33_tracks;
typedef boost::error_info<struct xt_duration_, float> xt_duration;
typedef boost::error_info<struct xt_joint_name_, mv::name> xt_joint_name;
typedef boost::error_info<struct xt_parent_joint_name_, mv::name> xt_parent_joint_name;
typedef boost::error_info<struct xt_num_joints_, int> xt_num_joints;
typedef boost::error_info<struct xt_state_attr_index_, int> xt_state_attr_index;
typedef boost::error_info<struct xt_state_attr_size_, int> xt_state_attr_size;

}  // namespace warp
}  // namespace mv
