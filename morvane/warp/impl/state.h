#pragma once
// The animation state behind mv::warp::state's free functions: every attribute's floats back to
// back in one array, and a table of {name, offset, size} in the order of binding. An attribute's
// index and offset never change once bound.

#include <memory>
#include <vector>

#include "morvane/name.h"

namespace mv::warp {

class attr_mapping;
class attr_set;
class dev;

class state final {
public:
    struct attr {
        name attr_name;
        int offset;
        int size;
    };

    explicit state(std::shared_ptr<dev> device) : mDevice(std::move(device)) {}

    // Fail with x_bad_state_attr_index (index outside the table) or x_bad_state_attr_size (size
    // other than the attribute's), both carrying xt_state_attr_index and xt_state_attr_size.
    float* attr_ptr(int index, int size);
    const float* attr_ptr(int index, int size) const;

    // Copy the attribute of each mapping entry {a, p} to or from the `size` floats at out[p *
    // size]. An entry whose element does not fit in the caller's `count` floats fails with
    // x_bad_state_attr_index. Failures carry xt_state_attr_index = a and xt_state_attr_size.
    void get_attr_raw(float* out, int count, int size, const attr_mapping& mapping) const;
    void set_attr_raw(const float* in, int count, int size, const attr_mapping& mapping);
    // Copies `value` into each attribute of the set, in set order.
    void clear_attr_raw(const float* value, int size, const attr_set& set);

    int bind_attr(const name& attr_name, int size);

    const std::shared_ptr<dev>& device() const { return mDevice; }
    const std::vector<attr>& attrs() const { return mAttrs; }

private:
    // The attribute's offset after the index and size checks (which carry only the index).
    int checked_offset(int index, int size) const;
    // Where entry {a, p} sits in the caller's buffer, after the attribute and buffer checks.
    int checked_element(int a, int p, int count, int size) const;

    std::shared_ptr<dev> mDevice;
    std::vector<float> mValues;
    std::vector<attr> mAttrs;
};

}  // namespace mv::warp
