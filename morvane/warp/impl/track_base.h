#pragma once
// A transform channel of an animation. Tracks live by value in their animation's arrays and die
// with it, so nothing deletes them through this base.

namespace mv::warp {

class track_base {
public:
    // Adds weight times the transform sampled at normalised time t to out[0 .. num_floats()-1],
    // a column-major matrix (float N*c + r is row r, column c).
    virtual void accumulate_transform(float t, float* out, int n, float weight) const = 0;
    virtual int num_floats() const = 0;

protected:
    track_base() = default;
    track_base(const track_base&) = default;
    track_base& operator=(const track_base&) = default;
    ~track_base() = default;
};

}  // namespace mv::warp
