/*
 * Creates animations, fills them with named tracks and answers queries about them. The key data
 * sits in two arrays, one for each kind of track, while one table in adding order links every name
 * to its element in an array. The constructor reserves all three for the declared counts, and each
 * add call checks, appends the keys and then appends the table entry. The free functions are the
 * outer layer: creating and adding go through wrappers that attach the call's arguments to a
 * failure on its way out.
 */
#include "morvane/warp/anm.h"

#include <algorithm>
#include <utility>

#include "morvane/exception.h"
#include "morvane/name.h"
#include "morvane/warp/failures.h"
#include "morvane/warp/impl/anm.h"
#include "morvane/warp/impl/first_names.h"

namespace mv::warp {

namespace {

// Runs one add call; a failure leaving it carries the track's name and key counts.
template <class Add>
void with_track_details(const name& track_name, int nscale, int nrot, int ntrans, Add add) {
    // Only x_warp failures gain the details; other exceptions pass through unchanged.
    try {
        add();
    } catch (x_warp& failure) {
        failure << xt_track_name(track_name) << xt_nscale_keys(nscale) << xt_nrot_keys(nrot)
                << xt_ntrans_keys(ntrans);
        // A bare throw sends on the same object, so callers can still catch its specific type.
        throw;
    }
}

}  // namespace

anm::anm(std::shared_ptr<dev> device, int num_float44_tracks, int num_float33_tracks,
         float duration)
    : mDevice(std::move(device)), mDuration(duration) {
    // Each count is bounded before the sum, so the sum cannot overflow.
    if (num_float44_tracks < 0 || num_float33_tracks < 0 || num_float44_tracks > k_max_indices ||
        num_float33_tracks > k_max_indices || num_float44_tracks + num_float33_tracks == 0 ||
        num_float44_tracks + num_float33_tracks > k_max_indices) {
        MV_FAIL(x_bad_num_tracks());
    }
    if (duration <= 0.0f) {
        MV_FAIL(x_bad_duration());
    }
    // The capacity reserved here serves later as the limit on tracks of each kind: the add methods
    // compare size with capacity. The counts are known to be non-negative by now, so the casts
    // cannot turn them into huge sizes.
    mFloat44Tracks.reserve(static_cast<size_t>(num_float44_tracks));
    mFloat33Tracks.reserve(static_cast<size_t>(num_float33_tracks));
    mTracks.reserve(static_cast<size_t>(num_float44_tracks + num_float33_tracks));
}

// A linear search over at most 256 entries. The position found is the track index used by the
// other queries.
int anm::find(const name& track_name) const {
    const auto at = std::find_if(mTracks.begin(), mTracks.end(),
                                 [&](const trk& entry) { return compare_name(entry, track_name); });
    return at == mTracks.end() ? -1 : static_cast<int>(at - mTracks.begin());
}

// Runs before anything is appended, so a refused track leaves the animation as it was. Room is
// tested last: repeating a name in a full animation is reported as x_track_already_exists, not as
// x_bad_num_tracks.
void anm::check_new_track(const name& track_name, int nscale, int nrot, int ntrans,
                          bool room) const {
    if (track_name.empty()) {
        MV_FAIL(x_empty_track_name());
    }
    if (find(track_name) != -1) {
        MV_FAIL(x_track_already_exists());
    }
    // Keys spread evenly over 0..1 need one at each end; n keys leave n - 1 intervals, so 5 keys
    // lie 0.25 apart.
    if (nscale < 2 || nrot < 2 || ntrans < 2) {
        MV_FAIL(x_insufficient_keyframes());
    }
    // The table points into the track arrays, which must not reallocate.
    if (!room) {
        MV_FAIL(x_bad_num_tracks());
    }
}

// Each pointer must lead to as many elements as its count says; only the counts can be tested
// here.
void anm::add_float44_track(const name& track_name, const float3* scale, int nscale,
                            const fquat* rot, int nrot, const float3* trans, int ntrans) {
    check_new_track(track_name, nscale, nrot, ntrans,
                    mFloat44Tracks.size() < mFloat44Tracks.capacity());
    // The keys go in first because the table entry stores the address of the new element. That
    // address stays good since the array has spare capacity, and the table was reserved for both
    // kinds together.
    mFloat44Tracks.emplace_back(keyframes<float3>(scale, nscale), keyframes<fquat>(rot, nrot),
                                keyframes<float3>(trans, ntrans));
    mTracks.push_back(trk{track_name, &mFloat44Tracks.back()});
}

void anm::add_float33_track(const name& track_name, const float2* scale, int nscale,
                            const float* angle, int nangle, const float2* trans, int ntrans) {
    // The angle count stands in for the rotation count, so the same minimum of 2 applies to it.
    check_new_track(track_name, nscale, nangle, ntrans,
                    mFloat33Tracks.size() < mFloat33Tracks.capacity());
    mFloat33Tracks.emplace_back(keyframes<float2>(scale, nscale), keyframes<float>(angle, nangle),
                                keyframes<float2>(trans, ntrans));
    mTracks.push_back(trk{track_name, &mFloat33Tracks.back()});
}

std::shared_ptr<anm> create_anm(const std::shared_ptr<dev>& device, int num_float44_tracks,
                                int num_float33_tracks, float duration) {
    // The constructor raises its failures without details, so the requested counts and duration
    // are added here.
    try {
        return std::make_shared<anm>(device, num_float44_tracks, num_float33_tracks, duration);
    } catch (x_warp& failure) {
        failure << xt_num_float44_tracks(num_float44_tracks)
                << xt_num_float33_tracks(num_float33_tracks) << xt_duration(duration);
        throw;
    }
}

void add_float44_track(anm& animation, const name& track_name, const float3* scale, int nscale,
                       const fquat* rot, int nrot, const float3* trans, int ntrans) {
    with_track_details(track_name, nscale, nrot, ntrans, [&] {
        animation.add_float44_track(track_name, scale, nscale, rot, nrot, trans, ntrans);
    });
}

void add_float33_track(anm& animation, const name& track_name, const float2* scale, int nscale,
                       const float* angle, int nangle, const float2* trans, int ntrans) {
    // nangle travels as xt_nrot_keys, which gives failures for both kinds of track the same set of
    // details.
    with_track_details(track_name, nscale, nangle, ntrans, [&] {
        animation.add_float33_track(track_name, scale, nscale, angle, nangle, trans, ntrans);
    });
}

std::shared_ptr<dev> device(const anm& animation) {
    return animation.device();
}

float duration(const anm& animation) {
    return animation.duration();
}

int num_tracks(const anm& animation) {
    return static_cast<int>(animation.tracks().size());
}

int num_float44_tracks(const anm& animation) {
    return animation.num_float44_tracks();
}

int num_float33_tracks(const anm& animation) {
    return animation.num_float33_tracks();
}

// The -1 for an unknown name can go straight into add() or remove() of an attr_set, which ignore
// it.
int bind_track(const anm& animation, const name& track_name) {
    return animation.find(track_name);
}

// The name belongs to the animation, so the caller must keep the animation while using the
// reference.
const name& track_name(const anm& animation, int index) {
    return animation.tracks()[static_cast<size_t>(index)].track_name;
}

int get_track_names(const anm& animation, name* out, int max) {
    return copy_first_names(animation.tracks(), &anm::trk::track_name, out, max);
}

// The limit of 256 tracks set at creation keeps this within what attr_set_all_n() accepts.
attr_set all_tracks(const anm& animation) {
    return attr_set_all_n(num_tracks(animation));
}

}  // namespace mv::warp
