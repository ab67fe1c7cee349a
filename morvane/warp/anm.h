#pragma once
// Key-frame animations of the animation library. An animation is a table of named transform
// tracks, each either a 4x4 channel (scale, rotation, translation keys) or a 3x3 channel (2D
// scale, angle, translation keys). Keys are evenly spaced over normalised time 0..1; the duration
// is stored for the caller and not used when sampling. A track's index is its position in the
// table (tracks of both kinds in the order added); names compare by hash, so letter case does not
// matter. Animations are made empty, filled once with the tracks declared at creation and
// read-only afterwards; they are shared by reference count and keep their device alive.
//
// Failures are mv::warp::x_anm_error objects (morvane/warp/failures.h) sent to the failure sink.
// Index queries do not test their index: it must be below num_tracks.

#include <memory>

#include "morvane/float_types.h"
#include "morvane/warp/attr_set.h"

namespace mv {
class name;
}

namespace mv::warp {

class anm;
class dev;

// Fails with x_bad_num_tracks when a count is negative, both are 0 or together they exceed 256
// (track indices are bytes), and with x_bad_duration when duration <= 0. Failures carry
// xt_num_float44_tracks, xt_num_float33_tracks and xt_duration.
std::shared_ptr<anm> create_anm(const std::shared_ptr<dev>& device, int num_float44_tracks,
                                int num_float33_tracks, float duration);

// Copy the keys (at least 2 per channel, rotation keys of unit length). Fail with
// x_empty_track_name, x_track_already_exists, x_insufficient_keyframes, tested in that order, and
// with x_bad_num_tracks when every track of that kind declared at creation is already there.
// Failures carry xt_track_name, xt_nscale_keys, xt_nrot_keys and xt_ntrans_keys.
void add_float44_track(anm& animation, const name& track_name, const float3* scale, int nscale,
                       const fquat* rot, int nrot, const float3* trans, int ntrans);
void add_float33_track(anm& animation, const name& track_name, const float2* scale, int nscale,
                       const float* angle, int nangle, const float2* trans, int ntrans);

std::shared_ptr<dev> device(const anm& animation);
float duration(const anm& animation);
int num_tracks(const anm& animation);
int num_float44_tracks(const anm& animation);
int num_float33_tracks(const anm& animation);
// The index of the track of that name, or -1.
int bind_track(const anm& animation, const name& track_name);
const name& track_name(const anm& animation, int index);
// Copies the names of the first min(max, num_tracks) tracks; returns how many it copied.
int get_track_names(const anm& animation, name* out, int max);
attr_set all_tracks(const anm& animation);

}  // namespace mv::warp
