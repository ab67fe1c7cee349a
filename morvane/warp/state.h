#pragma once
// Animation states: named float attributes that animations are played into (accumulate_attr) and
// that skeleton composition reads and writes. Attributes are bound by name once (names compare by
// hash, so letter case does not matter) and then addressed by index, singly or through attribute
// mappings and sets, with the width of each access tested against the attribute's size. Matrix
// attributes hold column-major transforms (float N*c + r is row r, column c). A state is made
// empty, shared by reference count and keeps its device alive; it is used on one thread.
//
// Failures are mv::warp::x_state_error objects (morvane/warp/failures.h) sent to the failure sink:
// x_bad_state_attr_index for an index outside the attribute table (or an array element outside
// the caller's buffer), x_bad_state_attr_size for a width other than the attribute's size.
// Typed accessors are declared in morvane/warp/state_values.h.

#include <memory>

#include "morvane/warp/attr_mapping.h"
#include "morvane/warp/attr_set.h"

namespace mv {
class name;
}

namespace mv::warp {

class anm;
class dev;
class state;

std::shared_ptr<state> create_empty_state(const std::shared_ptr<dev>& device);
// A new state with the same device, attribute table and values; the two share nothing else.
std::shared_ptr<state> copy(const state& source);

std::shared_ptr<dev> device(const state& s);
int num_attrs(const state& s);
// Copies the names of the first min(max, num_attrs) attributes; returns how many it copied.
int get_attr_names(const state& s, name* out, int max);
attr_set all_attrs(const state& s);

// The index of the attribute of that name. A new name is appended with `size` floats of 0; a
// bound name keeps its size whatever `size` says. A negative size for a new name fails with
// x_bad_state_attr_size.
int bind_attr(state& s, const name& attr_name, int size);

// Samples each mapped track (entry {attribute, track index}) at normalised time t, clamped to
// [0, 1], and adds weight times its transform to the attribute, whose size must be the track's
// width. Does nothing, and tests nothing, when weight is exactly 0. A track index not below
// num_tracks fails with x_bad_num_tracks.
void accumulate_attr(state& s, const attr_mapping& mapping, const anm& animation, float t,
                     float weight);

void get_attr_raw(const state& s, int index, float* out, int size);
void set_attr_raw(state& s, int index, const float* in, int size);
// `count` is the number of floats in the caller's buffer; element p of the buffer is the `size`
// floats from p * size.
void get_attr_array_raw(const state& s, const attr_mapping& mapping, float* out, int count,
                        int size);
void set_attr_array_raw(state& s, const attr_mapping& mapping, const float* in, int count,
                        int size);
void clear_attr_array_raw(state& s, const attr_set& set, const float* value, int size);

}  // namespace mv::warp
