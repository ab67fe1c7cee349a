/*
 * Keeps the attributes of a state in one float array, mValues, next to a table, mAttrs, that holds
 * each attribute's name, offset and size. bind_attr appends to both, and an attribute's index is
 * its place in the table. The accessors turn an index and a width into a place in the array
 * through checked_offset; the mapping forms also test the caller's buffer through checked_element.
 * The free functions mostly forward to the members, while accumulate_attr hands tracks a pointer
 * straight into the array.
 */
#include "morvane/warp/state.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "morvane/exception.h"
#include "morvane/name.h"
#include "morvane/warp/failures.h"
#include "morvane/warp/impl/anm.h"
#include "morvane/warp/impl/first_names.h"
#include "morvane/warp/impl/state.h"

namespace mv::warp {

// The index is tested before the table is read, and the width must match exactly: an attribute of
// 4 floats cannot be read as 3.
int state::checked_offset(int index, int size) const {
    if (index < 0 || index >= static_cast<int>(mAttrs.size())) {
        MV_FAIL(x_bad_state_attr_index()) << xt_state_attr_index(index);
    }
    const attr& entry = mAttrs[static_cast<size_t>(index)];
    if (size != entry.size) {
        MV_FAIL(x_bad_state_attr_size()) << xt_state_attr_index(index);
    }
    return entry.offset;
}

// The pointer holds until bind_attr adds an attribute, since growing mValues may move its floats.
const float* state::attr_ptr(int index, int size) const {
    try {
        return mValues.data() + checked_offset(index, size);
    } catch (x_warp& failure) {
        // checked_offset attaches only the index, so the width is added here; the bare throw
        // passes on the same exception object.
        failure << xt_state_attr_size(size);
        throw;
    }
}

float* state::attr_ptr(int index, int size) {
    return const_cast<float*>(static_cast<const state*>(this)->attr_ptr(index, size));
}

int state::checked_element(int a, int p, int count, int size) const {
    checked_offset(a, size);
    // The caller's buffer holds count floats; positions come from mappings built over data.
    const long long end = (static_cast<long long>(p) + 1) * size;
    // With size 3, position 2 ends at float 9: a count of 9 passes and gives offset 6, a count of
    // 8 fails. The sum is done in long long so that a large p cannot overflow before the test.
    if (end > count) {
        MV_FAIL(x_bad_state_attr_index()) << xt_state_attr_index(a);
    }
    return p * size;
}

// Entries are tested and copied one at a time, so a failure leaves the earlier ones already in
// out. When two entries name the same position, the later one wins.
void state::get_attr_raw(float* out, int count, int size, const attr_mapping& mapping) const {
    try {
        for (int i = 0; i < mapping.size(); ++i) {
            const int a = mapping.attr_indices()[i];
            const int element = checked_element(a, mapping.source_indices()[i], count, size);
            // mAttrs can be indexed directly here because checked_element has already tested a.
            const float* from = mValues.data() + mAttrs[static_cast<size_t>(a)].offset;
            std::copy(from, from + size, out + element);
        }
    } catch (x_warp& failure) {
        failure << xt_state_attr_size(size);
        throw;
    }
}

// The reverse of get_attr_raw, with the same tests; attributes set before a failing entry keep
// their new values.
void state::set_attr_raw(const float* in, int count, int size, const attr_mapping& mapping) {
    try {
        for (int i = 0; i < mapping.size(); ++i) {
            const int a = mapping.attr_indices()[i];
            const int element = checked_element(a, mapping.source_indices()[i], count, size);
            float* to = mValues.data() + mAttrs[static_cast<size_t>(a)].offset;
            std::copy(in + element, in + element + size, to);
        }
    } catch (x_warp& failure) {
        failure << xt_state_attr_size(size);
        throw;
    }
}

void state::clear_attr_raw(const float* value, int size, const attr_set& set) {
    try {
        for (const unsigned char a : set.bytes()) {
            float* to = mValues.data() + checked_offset(a, size);
            std::copy(value, value + size, to);
        }
    } catch (x_warp& failure) {
        failure << xt_state_attr_size(size);
        throw;
    }
}

int state::bind_attr(const name& attr_name, int size) {
    const auto at = std::find_if(mAttrs.begin(), mAttrs.end(),
                                 [&](const attr& entry) { return entry.attr_name == attr_name; });
    if (at != mAttrs.end()) {
        return static_cast<int>(at - mAttrs.begin());
    }
    const int index = static_cast<int>(mAttrs.size());
    const int offset = static_cast<int>(mValues.size());
    // Subtracting from INT_MAX tests the new total without overflowing, and keeps later offsets
    // within int.
    if (size < 0 || size > INT_MAX - offset) {
        MV_FAIL(x_bad_state_attr_size()) << xt_state_attr_index(index) << xt_state_attr_size(size);
    }
    // Binding sizes 3 and then 16 gives offsets 0 and 3 and 19 floats in all. The offset was taken
    // before this resize, so it points at the first new float.
    mValues.resize(mValues.size() + static_cast<size_t>(size), 0.0f);
    mAttrs.push_back(attr{attr_name, offset, size});
    return index;
}

std::shared_ptr<state> create_empty_state(const std::shared_ptr<dev>& device) {
    return std::make_shared<state>(device);
}

std::shared_ptr<state> copy(const state& source) {
    return std::make_shared<state>(source);
}

std::shared_ptr<dev> device(const state& s) {
    return s.device();
}

int num_attrs(const state& s) {
    return static_cast<int>(s.attrs().size());
}

int get_attr_names(const state& s, name* out, int max) {
    return copy_first_names(s.attrs(), &state::attr::attr_name, out, max);
}

attr_set all_attrs(const state& s) {
    return attr_set_all_n(num_attrs(s));
}

int bind_attr(state& s, const name& attr_name, int size) {
    return s.bind_attr(attr_name, size);
}

void accumulate_attr(state& s, const attr_mapping& mapping, const anm& animation, float t,
                     float weight) {
    if (weight == 0.0f) {
        return;
    }
    const std::vector<anm::trk>& tracks = animation.tracks();
    for (int i = 0; i < mapping.size(); ++i) {
        const int track_index = mapping.source_indices()[i];
        // Tested entry by entry, so tracks mapped before a bad index have already been added to
        // the state.
        if (track_index >= static_cast<int>(tracks.size())) {
            MV_FAIL(x_bad_num_tracks());
        }
        const track_base& track = *tracks[static_cast<size_t>(track_index)].track;
        // The track's own width is passed to attr_ptr, which makes a track and an attribute of
        // different sizes fail before anything is added for that entry.
        const int n = track.num_floats();
        track.accumulate_transform(t, s.attr_ptr(mapping.attr_indices()[i], n), n, weight);
    }
}

void get_attr_raw(const state& s, int index, float* out, int size) {
    // attr_ptr throws before the copy starts, so out is untouched on failure.
    const float* from = s.attr_ptr(index, size);
    std::copy(from, from + size, out);
}

void set_attr_raw(state& s, int index, const float* in, int size) {
    std::copy(in, in + size, s.attr_ptr(index, size));
}

void get_attr_array_raw(const state& s, const attr_mapping& mapping, float* out, int count,
                        int size) {
    s.get_attr_raw(out, count, size, mapping);
}

void set_attr_array_raw(state& s, const attr_mapping& mapping, const float* in, int count,
                        int size) {
    s.set_attr_raw(in, count, size, mapping);
}

void clear_attr_array_raw(state& s, const attr_set& set, const float* value, int size) {
    s.clear_attr_raw(value, size, set);
}

}  // namespace mv::warp
