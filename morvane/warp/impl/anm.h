#pragma once
// The animation object behind mv::warp::anm's free functions. Track arrays are reserved for the
// declared counts and never grow past them, so the table's pointers into them stay valid.

#include <memory>
#include <vector>

#include "morvane/float_types.h"
#include "morvane/name.h"
#include "morvane/warp/impl/float33_track.h"
#include "morvane/warp/impl/float44_track.h"

namespace mv::warp {

class dev;

class anm final {
public:
    struct trk {
        name track_name;
        const track_base* track;
    };

    anm(std::shared_ptr<dev> device, int num_float44_tracks, int num_float33_tracks,
        float duration);
    anm(const anm&) = delete;
    anm& operator=(const anm&) = delete;

    void add_float44_track(const name& track_name, const float3* scale, int nscale,
                           const fquat* rot, int nrot, const float3* trans, int ntrans);
    void add_float33_track(const name& track_name, const float2* scale, int nscale,
                           const float* angle, int nangle, const float2* trans, int ntrans);

    static bool compare_name(const trk& entry, const name& track_name) {
        return entry.track_name == track_name;
    }

    const std::shared_ptr<dev>& device() const { return mDevice; }
    float duration() const { return mDuration; }
    const std::vector<trk>& tracks() const { return mTracks; }
    int num_float44_tracks() const { return static_cast<int>(mFloat44Tracks.size()); }
    int num_float33_tracks() const { return static_cast<int>(mFloat33Tracks.size()); }
    int find(const name& track_name) const;

private:
    // The checks every added track passes first; `room` is false when its kind is full.
    void check_new_track(const name& track_name, int nscale, int nrot, int ntrans, bool room) const;

    std::vector<float44_track> mFloat44Tracks;
    std::vector<float33_track> mFloat33Tracks;
    std::vector<trk> mTracks;
    std::shared_ptr<dev> mDevice;
    float mDuration;
};

}  // namespace mv::warp
